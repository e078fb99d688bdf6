// Message boxes, the error box and the open dialog.
#include <algorithm>
#include <unistd.h>

#include <FL/Fl_Box.H>
#include <FL/Fl_File_Chooser.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include "fltk.h"

namespace vcl {
namespace fltk {

namespace {
void CloseBox(Fl_Widget* w, void*) {
  Fl_Window* box = w->as_window() ? w->as_window() : w->window();
  box->hide();
}
}  // namespace

// A plain window with the text and an OK button; not modal (modal only for a box that has an
// owner, which nothing shows): the main window keeps getting its events from the loop below.
// Nested loops run no idle handler.
int RunMessageBox(const char* text, const char* caption, bool modal) {
  fl_font(FL_HELVETICA, 12);
  const int pad = 16, buttonW = 75, buttonH = 23;
  // Long texts wrap at about half the screen's width.
  int tw = std::max(200, std::min(Fl::w() / 2, 640)), th = 0;
  fl_measure(text, tw, th, 0);
  int plain = 0, plainH = 0;
  fl_measure(text, plain, plainH, 0);
  if (plain < tw) tw = plain;
  int w = std::max(tw + 2 * pad + 12, buttonW + 2 * pad);  // the label keeps a margin of its own
  int h = pad + std::max(th, 14) + pad + buttonH + 12;

  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  Fl_Window* box = new Fl_Window(w, h);
  Fl_Box* message = new Fl_Box(pad, pad, w - 2 * pad, std::max(th, 14));
  message->copy_label(text);
  message->labelsize(12);
  message->align(FL_ALIGN_LEFT | FL_ALIGN_INSIDE | FL_ALIGN_WRAP);
  Fl_Return_Button* ok = new Fl_Return_Button((w - buttonW) / 2, h - buttonH - 12, buttonW, buttonH, "OK");
  ok->labelsize(12);
  ok->callback(&CloseBox);
  box->end();
  Fl_Group::current(saved);
  box->copy_label(caption);
  box->callback(&CloseBox);  // the close box and Escape
  if (modal) box->set_modal();
  // Without a window manager an unplaced window lands in the corner: centre it on the screen.
  box->position(Fl::x() + (Fl::w() - w) / 2, Fl::y() + (Fl::h() - h) / 2);
  box->show();
  while (box->shown() && !(Application && Application->Terminated)) Fl::wait();
  box->hide();
  delete box;
  Fl::flush();
  return IDOK;
}

std::string ToFlFilter(const std::string& filter) {
  std::vector<std::string> parts;
  std::size_t b = 0;
  for (;;) {
    std::size_t e = filter.find('|', b);
    parts.push_back(filter.substr(b, e == std::string::npos ? std::string::npos : e - b));
    if (e == std::string::npos) break;
    b = e + 1;
  }
  std::string out;
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    std::string pattern = parts[i + 1];
    if (pattern.find(';') != std::string::npos) {  // "*.a;*.b" is FLTK's "{*.a,*.b}"
      std::replace(pattern.begin(), pattern.end(), ';', ',');
      pattern = "{" + pattern + "}";
    }
    std::string name = parts[i];
    // The name often repeats the pattern already ("Levels (*.tr4)"); FLTK reads what is in the
    // last parentheses, so cut it off before adding ours.
    std::size_t paren = name.rfind(" (");
    if (paren != std::string::npos && name.back() == ')') name.erase(paren);
    if (!out.empty()) out += '\t';
    out += name + " (" + pattern + ")";
  }
  return out;
}

// FLTK's own chooser: the same on every machine, and scriptable.
bool RunOpenDialog(TOpenDialog& dialog) {
  std::string start = dialog.InitialDir.str();
  if (!dialog.FileName.IsEmpty()) start = dialog.FileName.str();
  if (start.empty()) {
    char cwd[4096];
    start = getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" : std::string(".");
  }
  std::string filter = ToFlFilter(dialog.Filter.str());
  Fl_Group* saved = Fl_Group::current();
  Fl_Group::current(nullptr);
  Fl_File_Chooser chooser(start.c_str(), filter.empty() ? nullptr : filter.c_str(), Fl_File_Chooser::SINGLE,
                          dialog.Title.IsEmpty() ? "Open" : dialog.Title.c_str());
  Fl_Group::current(saved);
  if (dialog.FilterIndex >= 1) chooser.filter_value(dialog.FilterIndex - 1);
  chooser.show();
  while (chooser.shown() && !(Application && Application->Terminated)) Fl::wait();
  if (chooser.count() < 1 || !chooser.value() || !*chooser.value()) return false;
  dialog.FileName = AnsiString(chooser.value());
  dialog.FilterIndex = chooser.filter_value() + 1;
  return true;
}

}  // namespace fltk
}  // namespace vcl
