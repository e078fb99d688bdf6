// Between the class library and a widget set (fltk/ or headless/); the program never sees it.
#pragma once

#include <memory>

#include "forms.h"

namespace vcl {

// A control's widget: follows the component's state when it changes. The control owns it
// (TControl::SetPeer) and deletes it before the control goes.
class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  virtual void Update(Aspect aspect) = 0;
  // The drawing surface behind a TWinControl's Handle; nullptr when it has none.
  virtual HWND Surface() { return nullptr; }
};

class WidgetSet {
 public:
  virtual ~WidgetSet() = default;
  // Makes widgets for the form and all its controls (TControl::SetPeer), not yet shown;
  // the form's peer shows and hides the window as its Visible changes.
  virtual void Realize(TForm* form) = 0;
  // A control added to a form that is already realized.
  virtual void AddControl(TControl* control) = 0;

  // The message loop's three steps: block until the next burst of events and handle it;
  // handle what is pending without blocking; push what was drawn to the screen.
  virtual void WaitForEvents() = 0;
  virtual void CheckEvents() = 0;
  virtual void Flush() = 0;

  // A box with no owner and one OK button: runs its own loop, the other windows stay enabled;
  // returns once the box is closed (or the application ends).
  virtual int MessageBox(const char* text, const char* caption, unsigned type) = 0;
  // The standard error box: like MessageBox. It leaves the windows usable, so that the user can
  // mend what keeps failing (a field parsed at every frame) while it is up.
  virtual void ErrorBox(const char* text, const char* caption) = 0;
  // Shows the open dialog; true and dialog.FileName set when the user chose a file.
  virtual bool ExecuteOpenDialog(TOpenDialog& dialog) = 0;
};

// The widget set linked into the program: each widget-set library defines CreateWidgetSet.
WidgetSet& CurrentWidgetSet();
std::unique_ptr<WidgetSet> CreateWidgetSet();

}  // namespace vcl
