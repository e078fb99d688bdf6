// The headless widget set: no display. A test pushes the user's input into the same message
// loop the program runs, answers dialogs and message boxes through a responder, and reads back
// what was shown and every panel's last frame.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include <vcl.h>

namespace vcl {
namespace headless {

// A box or dialog that the program showed.
struct Prompt {
  enum Kind { MessageBox, ErrorBox, OpenDialog } kind;
  std::string text;     // MessageBox, ErrorBox: the text; OpenDialog: the filter
  std::string caption;  // MessageBox, ErrorBox: the caption; OpenDialog: the title
  unsigned type = 0;    // MessageBox: the MB_ flags
};

// How the user answers: OK, or for the open dialog a file (ok false: Cancel).
struct Answer {
  bool ok = true;
  std::string fileName;
};

// Called while the box is up. Events it posts run inside the box's own loop, before the box
// closes and before anything queued earlier.
using Responder = std::function<Answer(const Prompt&)>;

class Desktop {
 public:
  // Input, queued in order. Events queued together form one burst: the loop handles a whole
  // burst before it runs OnIdle again. EndBurst starts the next one.
  void ClickMenu(TMenuItem* item);
  void PickListItem(TListBox* list, int index);  // selects the line, then OnClick
  void TypeText(TEdit* edit, const AnsiString& text);
  void MouseMove(TControl* control, TShiftState shift, int x, int y);
  void MouseDown(TControl* control, TMouseButton button, TShiftState shift, int x, int y);
  void MouseUp(TControl* control, TMouseButton button, TShiftState shift, int x, int y);
  void Paint(TForm* form);
  void CloseForm(TForm* form);  // the close box
  void Resize(TForm* form, int width, int height);
  void Post(std::function<void()> action);  // anything else, run as an event
  void EndBurst();
  std::size_t Pending() const { return queue_.size(); }

  void SetResponder(Responder responder) { responder_ = std::move(responder); }
  // Everything shown so far, in order.
  const std::vector<Prompt>& Prompts() const { return prompts_; }
  void ClearPrompts() { prompts_.clear(); }

  // Called when the loop waits and nothing is queued; without it (or if it queues nothing)
  // the application is terminated and ScriptEnded() turns true.
  std::function<void()> OnStarved;
  bool ScriptEnded() const { return scriptEnded_; }
  // Called at every pass of the loop (each wait or check), before events are handled.
  std::function<void()> OnLoopPass;
  // A loop that passes this many times ends (a test that forgot to close); 0: no limit.
  long MaxPasses = 1000000;
  long Passes() const { return passes_; }
  bool Shown(const TForm* form) const;

  // A panel's (or form's) surface: keeps the last frame presented into it.
  static win32::MemorySurface* SurfaceOf(TWinControl* control);

  // Internal: the widget set's side.
  struct Event {
    std::function<void()> action;
    bool input = true;  // ignored while a modal box (the open dialog) is up
    int boxToken = 0;   // non-zero: closes the box with this token
    bool burstEnd = false;
  };
  void Push(Event e);
  // The loop's step: wait (true) or check (false).
  void Process(bool wait);
  // A box's own loop: records it, asks the responder, runs what it posted, closes.
  Answer RunBox(const Prompt& prompt, bool modal);
  void FormShown(const TForm* form, bool shown);
  std::deque<Event> queue_;
  std::vector<Prompt> prompts_;
  Responder responder_;
  std::vector<const TForm*> shown_;
  bool scriptEnded_ = false;
  long passes_ = 0;
  int nextToken_ = 1;
  std::vector<Event>* capture_ = nullptr;  // events posted by a responder
  int modalDepth_ = 0;
};

// The desktop of the headless widget set (created with the application).
Desktop& TheDesktop();

// Destroys the application with its forms and starts a fresh one, with an empty desktop and
// the locale's number format: call at the start of each test.
void Reset();

}  // namespace headless
}  // namespace vcl
