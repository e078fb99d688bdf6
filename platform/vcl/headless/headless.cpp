// The headless widget set: widgets are records, the user is a queue of events, the screen is a
// set of memory surfaces.
#include <algorithm>
#include <memory>

#include <vcl/headless.h>
#include <vcl/widgetset.h>

namespace vcl {
namespace headless {

namespace {

class Peer : public ControlPeer {
 public:
  explicit Peer(TControl* control) : control_(control) {
    form_ = dynamic_cast<TForm*>(control);
    // Only forms and panels draw into a surface; for other controls it stays null and Resize does
    // nothing.
    if (form_ || dynamic_cast<TPanel*>(control)) surface_ = std::make_unique<win32::MemorySurface>(0, 0);
    Resize();
  }
  ~Peer() override {
    // Takes the form off the shown list, which holds bare pointers.
    if (form_) TheDesktop().FormShown(form_, false);
  }
  void Update(Aspect aspect) override {
    // The surface has the client size, not the outer one, so a menu change is treated as a size
    // change too.
    if (aspect == Aspect::Bounds || aspect == Aspect::Menu) Resize();
    if (aspect == Aspect::Visible && form_) TheDesktop().FormShown(form_, form_->Visible);
  }
  HWND Surface() override { return surface_.get(); }

 private:
  void Resize() {
    if (surface_) surface_->SetClientSize(control_->ClientWidth, control_->ClientHeight);
  }
  TControl* control_;
  TForm* form_ = nullptr;
  std::unique_ptr<win32::MemorySurface> surface_;
};

void RealizeTree(TControl* control) {
  // A control that already has a peer keeps it, and its surface with the last frame, so calling
  // this again only fills in new controls.
  if (!control->Peer()) control->SetPeer(new Peer(control));
  if (auto* w = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < w->GetControlCount(); ++i) RealizeTree(w->GetControl(i));
}

class HeadlessWidgetSet : public WidgetSet {
 public:
  void Realize(TForm* form) override { RealizeTree(form); }
  void AddControl(TControl* control) override { RealizeTree(control); }
  void WaitForEvents() override { TheDesktop().Process(true); }
  void CheckEvents() override { TheDesktop().Process(false); }
  void Flush() override {}
  int MessageBox(const char* text, const char* caption, unsigned type) override {
    TheDesktop().RunBox(Prompt{Prompt::MessageBox, text, caption, type}, false);
    return IDOK;
  }
  void ErrorBox(const char* text, const char* caption) override {
    TheDesktop().RunBox(Prompt{Prompt::ErrorBox, text, caption, MB_OK}, false);
  }
  bool ExecuteOpenDialog(TOpenDialog& dialog) override {
    Answer a =
        TheDesktop().RunBox(Prompt{Prompt::OpenDialog, dialog.Filter.c_str(), dialog.Title.c_str(), 0}, true);
    // On Cancel the dialog's FileName keeps its old value.
    if (!a.ok) return false;
    dialog.FileName = AnsiString(a.fileName);
    return true;
  }
};

}  // namespace

Desktop& TheDesktop() {
  static Desktop desktop;
  return desktop;
}

void Reset() {
  // Goes first because a dying form's peer still calls FormShown on this desktop; the state is
  // wiped after that.
  ResetApplication();
  Desktop& d = TheDesktop();
  d.queue_.clear();
  d.prompts_.clear();
  d.responder_ = nullptr;
  d.OnStarved = nullptr;
  d.OnLoopPass = nullptr;
  d.MaxPasses = 1000000;
  d.shown_.clear();
  d.scriptEnded_ = false;
  d.passes_ = 0;
  d.capture_ = nullptr;
  d.modalDepth_ = 0;
}

void Desktop::Push(Event e) {
  // While a responder runs, its events go to RunBox's own list, which is later placed ahead of the
  // queue.
  if (capture_)
    capture_->push_back(std::move(e));
  else
    queue_.push_back(std::move(e));
}

void Desktop::ClickMenu(TMenuItem* item) {
  Push({[item] {
          // Enabled is tested when the event runs, not when it is pushed, so an earlier event can
          // still change it. The item must live until then.
          if (item->Enabled) Deliver([&] { item->Click(); });
        },
        true});
}

void Desktop::PickListItem(TListBox* list, int index) {
  Push({[list, index] {
          // The index is checked against the list as it stands when the event runs; one out of
          // range is dropped without a click.
          if (!list->Enabled || index < 0 || index >= list->Items->GetCount()) return;
          list->ItemIndex = index;
          Deliver([&] { list->Click(); });
        },
        true});
}

void Desktop::TypeText(TEdit* edit, const AnsiString& text) {
  Push({[edit, text] {
          if (edit->Enabled) edit->Text = text;
        },
        true});
}

void Desktop::MouseMove(TControl* control, TShiftState shift, int x, int y) {
  Push({[=] { Deliver([&] { control->MouseMove(shift, x, y); }); }, true});
}

void Desktop::MouseDown(TControl* control, TMouseButton button, TShiftState shift, int x, int y) {
  Push({[=] { Deliver([&] { control->MouseDown(button, shift, x, y); }); }, true});
}

void Desktop::MouseUp(TControl* control, TMouseButton button, TShiftState shift, int x, int y) {
  Push({[=] { Deliver([&] { control->MouseUp(button, shift, x, y); }); }, true});
}

void Desktop::Paint(TForm* form) {
  Push({[form] {
          if (form->Visible) Deliver([&] { form->Paint(); });
        },
        false});
}

void Desktop::CloseForm(TForm* form) {
  Push({[form] { Deliver([&] { form->Close(); }); }, true});
}

void Desktop::Resize(TForm* form, int width, int height) {
  Push({[=] { form->SetBounds(form->Left, form->Top, width, height); }, true});
}

void Desktop::Post(std::function<void()> action) {
  Push({[action] { Deliver(action); }, false});
}

void Desktop::EndBurst() {
  Event e;
  e.burstEnd = true;
  Push(std::move(e));
}

bool Desktop::Shown(const TForm* form) const {
  return std::find(shown_.begin(), shown_.end(), form) != shown_.end();
}

void Desktop::FormShown(const TForm* form, bool shown) {
  auto it = std::find(shown_.begin(), shown_.end(), form);
  // Acts only on a change, so showing a form twice queues one paint.
  if (shown && it == shown_.end()) {
    shown_.push_back(form);
    // Showing a window exposes it: a paint comes first.
    TForm* f = const_cast<TForm*>(form);
    Event e{[f] {
              if (f->Visible) Deliver([&] { f->Paint(); });
            },
            false};
    // Goes straight to the queue, not through Push, so it is not captured even while a responder
    // runs.
    queue_.push_front(std::move(e));
  } else if (!shown && it != shown_.end()) {
    shown_.erase(it);
  }
}

win32::MemorySurface* Desktop::SurfaceOf(TWinControl* control) {
  return static_cast<win32::MemorySurface*>(control->Handle.get());
}

void Desktop::Process(bool wait) {
  ++passes_;
  if (OnLoopPass) OnLoopPass();
  // With MaxPasses at 3, three passes run and the fourth ends the program.
  if (MaxPasses > 0 && passes_ > MaxPasses) {
    scriptEnded_ = true;
    Application->Terminate();
    return;
  }
  // The callback may queue events, so emptiness is tested again below.
  if (queue_.empty() && wait && OnStarved) OnStarved();
  if (queue_.empty()) {
    if (wait) {
      scriptEnded_ = true;
      Application->Terminate();
    }
    return;
  }
  // A burst boundary at the head is the time that passes before the next burst.
  if (queue_.front().burstEnd) queue_.pop_front();
  while (!queue_.empty() && !queue_.front().burstEnd && !Application->Terminated) {
    Event e = std::move(queue_.front());
    // Taken off before it runs, since the action may push events or open a box whose loop works on
    // this same queue.
    queue_.pop_front();
    if (e.boxToken) continue;  // a box that is no longer up
    if (e.action) e.action();
  }
}

Answer Desktop::RunBox(const Prompt& prompt, bool modal) {
  prompts_.push_back(prompt);
  std::vector<Event> posted;
  // Kept so that a box opened from within a responder hands capturing back to the outer one.
  std::vector<Event>* outer = capture_;
  capture_ = &posted;
  Answer answer;
  answer.ok = prompt.kind != Prompt::OpenDialog;  // no responder: boxes OK, dialogs cancelled
  try {
    if (responder_) answer = responder_(prompt);
  } catch (...) {
    // Without this, later pushes would go to the posted list after it is gone.
    capture_ = outer;
    throw;
  }
  capture_ = outer;

  // What the user does while the box is up comes before anything queued for later.
  int token = nextToken_++;
  Event close;
  close.boxToken = token;
  queue_.push_front(std::move(close));
  // Walks backwards because each push lands in front: with X queued and A, B posted, the queue
  // becomes A, B, close, X.
  for (auto it = posted.rbegin(); it != posted.rend(); ++it) queue_.push_front(std::move(*it));

  // A count rather than a flag, since boxes can nest; a plain message box opened under a dialog
  // ignores input as well.
  if (modal) ++modalDepth_;
  while (!queue_.empty()) {
    if (Application->Terminated) {
      // When the program ends early, the box removes its own marker and leaves the other events
      // queued.
      auto mine =
          std::find_if(queue_.begin(), queue_.end(), [token](const Event& e) { return e.boxToken == token; });
      if (mine != queue_.end()) queue_.erase(mine);
      break;
    }
    Event e = std::move(queue_.front());
    queue_.pop_front();
    // Stops at its own marker, so events queued before the box opened wait for the main loop.
    if (e.boxToken == token) break;
    // Burst boundaries do not split anything here: the box runs straight through them.
    if (e.boxToken || e.burstEnd) continue;
    // The event is already off the queue, so input skipped here is lost, not delayed until the
    // dialog closes.
    if (e.input && modalDepth_ > 0) continue;  // a modal box lets only paints through
    if (e.action) e.action();
  }
  if (modal) --modalDepth_;
  return answer;
}

}  // namespace headless

std::unique_ptr<WidgetSet> CreateWidgetSet() {
  headless::TheDesktop();  // made first, so it outlives the forms destroyed at exit
  return std::make_unique<headless::HeadlessWidgetSet>();
}

}  // namespace vcl
