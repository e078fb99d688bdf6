// The FLTK widget set: the display, the loop's steps, boxes and dialogs.
#include <memory>

#include <FL/x.H>

#include "fltk.h"

namespace vcl {
namespace fltk {
namespace {

// The desktop format from the X display: bits per pixel, not depth, tell 32-bit colour.
unsigned DesktopFormat() {
  int depth = DefaultDepth(fl_display, fl_screen);
  // Starts as the depth, so a failed or unmatched format list still leaves a usable figure.
  int bpp = depth;
  int count = 0;
  if (XPixmapFormatValues* formats = XListPixmapFormats(fl_display, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == depth) bpp = formats[i].bits_per_pixel;
    XFree(formats);
  }
  // Depths 15 and 16 can both take 16 bits per pixel, so the depth splits them: 15 gives 24, 16
  // gives 23. Any other pixel size falls through to 22.
  if (bpp == 16) return depth == 15 ? 24 : 23;  // X1R5G5B5, R5G6B5
  return 22;                                    // X8R8G8B8
}

class FltkWidgetSet : public WidgetSet {
 public:
  FltkWidgetSet() {
    // Must come first: fl_display and fl_screen, read below and in DesktopFormat, are set by this
    // call.
    fl_open_display();
    Fl::background(0xD4, 0xD0, 0xC8);  // clBtnFace
    Fl::background2(0xFF, 0xFF, 0xFF);
    Fl::foreground(0, 0, 0);
    Fl::visible_focus(0);
    display_ = std::make_unique<win32::Display>(DisplayWidth(fl_display, fl_screen),
                                                DisplayHeight(fl_display, fl_screen), DesktopFormat());
    // The desktop gets a bare pointer while display_ keeps ownership. The destructor's body takes
    // it back before the member is freed.
    win32::SetDesktopDisplay(display_.get());
  }
  ~FltkWidgetSet() override { win32::SetDesktopDisplay(nullptr); }

  void Realize(TForm* form) override { CreateTree(form); }
  void AddControl(TControl* control) override { CreateTree(control); }
  // Blocks until something happens, whereas CheckEvents handles what is ready and returns.
  void WaitForEvents() override { Fl::wait(); }
  void CheckEvents() override { Fl::check(); }
  void Flush() override { Fl::flush(); }
  int MessageBox(const char* text, const char* caption, unsigned) override {
    return RunMessageBox(text, caption, false);
  }
  void ErrorBox(const char* text, const char* caption) override { RunMessageBox(text, caption, false); }
  bool ExecuteOpenDialog(TOpenDialog& dialog) override { return RunOpenDialog(dialog); }

 private:
  std::unique_ptr<win32::Display> display_;
};

}  // namespace
}  // namespace fltk

std::unique_ptr<WidgetSet> CreateWidgetSet() { return std::make_unique<fltk::FltkWidgetSet>(); }

}  // namespace vcl
