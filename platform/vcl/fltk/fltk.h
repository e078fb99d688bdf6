// The FLTK widget set's own pieces, shared by its files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Menu_Bar.H>
#include <FL/Fl_Window.H>

#include <vcl/widgetset.h>

#include "filter.h"
#include "pixels.h"

namespace vcl {
namespace fltk {

Fl_Color ToFlColor(TColor color);
// The face and pixel size FLTK uses for a font ("MS Sans Serif" and other sans faces map to
// Helvetica).
Fl_Font ToFlFont(const TFont& font);
int ToFlSize(const TFont& font);

// A control's widget. The widget sits in the FLTK window of the nearest form or panel, at the
// place the control's Left/Top give in its parent's client area.
class Peer : public ControlPeer {
 public:
  Peer(TControl* control, Fl_Widget* widget) : control_(control), widget_(widget) {}
  ~Peer() override;
  void Update(Aspect aspect) override;
  Fl_Widget* Widget() const { return widget_; }
  TControl* Control() const { return control_; }
  // Puts the widget, and its children's, where the components say.
  virtual void Place();

 protected:
  virtual void ApplyFont();
  virtual void ApplyContent() {}  // caption, text, items, range
  TControl* control_;
  Fl_Widget* widget_;
};

// The group children are added to: the form's window, a panel's window, a group box.
Fl_Group* ChildGroup(TWinControl* control);
// The top-left corner of a control's client area in the coordinates of its FLTK window.
void ClientOrigin(TWinControl* control, int& x, int& y);
// Creates widgets for a control and everything in it (the parent's group must exist).
void CreateTree(TControl* control);
void PlaceChildren(TWinControl* control);

// Boxes and dialogs (boxes.cpp).
int RunMessageBox(const char* text, const char* caption, bool modal);
bool RunOpenDialog(TOpenDialog& dialog);

}  // namespace fltk
}  // namespace vcl
