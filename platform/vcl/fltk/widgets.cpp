// The controls' widgets.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include <FL/Fl_Box.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Progress.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include "fltk.h"

namespace vcl {
namespace fltk {

// Takes bits 16 to 23 of what ColorToRGB returns as red, 8 to 15 as green and the low byte as
// blue, so 0xFF8000 becomes 255, 128, 0.
Fl_Color ToFlColor(TColor color) {
  std::uint32_t rgb = ColorToRGB(color);
  return fl_rgb_color(uchar(rgb >> 16), uchar(rgb >> 8), uchar(rgb));
}

// Matches names without regard to case: by prefix for Courier and Times, so "Courier New" and
// "Times New Roman" fit too, and whole for Fixedsys. Any other name, an empty one included, falls
// back to Helvetica.
Fl_Font ToFlFont(const TFont& font) {
  const char* name = font.Name.c_str();
  Fl_Font face = FL_HELVETICA;
  if (strncasecmp(name, "Courier", 7) == 0 || strcasecmp(name, "Fixedsys") == 0)
    face = FL_COURIER;
  else if (strncasecmp(name, "Times", 5) == 0)
    face = FL_TIMES;
  TFontStyles style = font.Style;
  // FLTK numbers the plain, bold, italic and bold italic variants of a built-in face in a row, so
  // adding the style constants to the plain face picks the variant. This holds just for the
  // built-in faces chosen above.
  if (style.Contains(fsBold)) face += FL_BOLD;
  if (style.Contains(fsItalic)) face += FL_ITALIC;
  return face;
}

// The sign of Height chooses the rule: -11 gives 11, while 16 gives 16 * 85 / 100 = 13 in integer
// arithmetic. A height of 1 would come out as 0, hence the floor of 1. Zero means no height was
// set and gives 12.
int ToFlSize(const TFont& font) {
  int h = font.Height;
  if (h < 0) return -h;                         // the character height: FLTK's size
  if (h > 0) return std::max(1, h * 85 / 100);  // the cell height, internal leading included
  return 12;
}

namespace {

// Mouse state as the library reports it: buttons held and modifier keys.
TShiftState ShiftFromState(int state) {
  TShiftState s;
  if (state & FL_SHIFT) s << ssShift;
  if (state & FL_ALT) s << ssAlt;
  if (state & FL_CTRL) s << ssCtrl;
  if (state & FL_BUTTON1) s << ssLeft;
  if (state & FL_BUTTON2) s << ssMiddle;
  if (state & FL_BUTTON3) s << ssRight;
  return s;
}

// Buttons other than right and middle, extra ones included, count as the left button.
TMouseButton ButtonFromFl(int button) {
  return button == FL_RIGHT_MOUSE ? mbRight : button == FL_MIDDLE_MOUSE ? mbMiddle : mbLeft;
}

// Mouse events of a control: press, moves and drags, release, as the library fires them.
int HandleMouse(TControl* control, int event) {
  // The result follows FLTK's rule for handle(): 1 claims the event, 0 lets the caller pass it on
  // to its base class. Claiming FL_PUSH is what makes FLTK send the drags and the release that
  // follow to the same widget.
  switch (event) {
    case FL_PUSH:
      // The lambda captures by reference, here and in the other Deliver calls, so it has to run
      // before Deliver returns.
      Deliver([&] {
        control->MouseDown(ButtonFromFl(Fl::event_button()), ShiftFromState(Fl::event_state()), Fl::event_x(),
                           Fl::event_y());
      });
      return 1;
    case FL_DRAG:
    case FL_MOVE:
      Deliver([&] { control->MouseMove(ShiftFromState(Fl::event_state()), Fl::event_x(), Fl::event_y()); });
      return 1;
    case FL_RELEASE:
      Deliver([&] {
        control->MouseUp(ButtonFromFl(Fl::event_button()), ShiftFromState(Fl::event_state()), Fl::event_x(),
                         Fl::event_y());
      });
      return 1;
    case FL_ENTER:
    case FL_LEAVE:
      return 1;  // without this FLTK sends no plain moves
  }
  return 0;
}

// ---- The form's window

class FormPeer;

// The form's FLTK window, which reports to its peer what happens to it from outside: size changes
// and exposure. The peer owns the window, and peer_ is a plain pointer back. placing_ is set while
// the peer itself resizes the window, so that resize() can tell the program's changes from the
// user's.
class FormWindow : public Fl_Double_Window {
 public:
  FormWindow(FormPeer* peer, int w, int h) : Fl_Double_Window(w, h), peer_(peer) {}
  void resize(int x, int y, int w, int h) override;
  void flush() override;
  int handle(int event) override;
  FormPeer* peer_;
  bool placing_ = false;
};

// Ties a TForm to its FormWindow. Geometry flows both ways: Place pushes the component's bounds to
// the window, and Resized writes the window's bounds back. The base class gets a null widget at
// first, because the window needs the peer's address; widget_ is set once the window exists.
class FormPeer : public Peer {
 public:
  explicit FormPeer(TForm* form) : Peer(form, nullptr), form_(form) {
    // FLTK adds each new widget to the current group. Clearing it keeps the form's window from
    // becoming a child of whatever group is open, and the old value is put back afterwards.
    Fl_Group* saved = Fl_Group::current();
    Fl_Group::current(nullptr);
    window_ = new FormWindow(this, std::max(1, form->Width - TForm::kFrameWidth),
                             std::max(1, form->Height - TForm::kFrameHeight));
    window_->end();
    Fl_Group::current(saved);
    widget_ = window_;
    // As its own resizable, the window can be resized by the user. FLTK then also scales the
    // children in proportion, which PlaceInside undoes by giving each its component's place again.
    window_->resizable(window_);
    window_->callback(&FormPeer::CloseCallback, this);
    window_->box(FL_FLAT_BOX);
    ApplyContent();
    ApplyFont();
    RebuildMenu();
    Place();
  }
  ~FormPeer() override {
    // A queued PaintNow holds a pointer to this peer, so it must be cancelled before the peer
    // goes.
    Fl::remove_timeout(&FormPeer::PaintNow, this);
    // The window takes its remaining children with it, the menu bar among them, while entries_ and
    // labels_, which the bar points into, are still alive. Clearing widget_ then keeps ~Peer from
    // deleting the window a second time.
    delete window_;
    widget_ = nullptr;
  }
  void Update(Aspect aspect) override {
    switch (aspect) {
      case Aspect::Visible:
        if (form_->Visible) {
          window_->position(form_->Left, form_->Top);
          window_->show();
        } else {
          window_->hide();
        }
        return;
      case Aspect::Menu:
        RebuildMenu();
        // ClientOrigin leaves room for the menu bar when the form has a menu, so gaining or losing
        // one shifts the controls.
        Place();
        return;
      default:
        Peer::Update(aspect);
    }
  }
  void Place() override {
    // Without the flag, FormWindow::resize would take this for a change by the user and write the
    // bounds back into the form.
    window_->placing_ = true;
    window_->resize(form_->Left, form_->Top, std::max(1, form_->Width - TForm::kFrameWidth),
                    std::max(1, form_->Height - TForm::kFrameHeight));
    window_->placing_ = false;
    PlaceInside();
  }
  // The menu bar spans the window; every control keeps the place its component gives.
  void PlaceInside() {
    if (menuBar_) menuBar_->resize(0, 0, window_->w(), TForm::kMenuBarHeight);
    PlaceChildren(form_);
    // redraw() marks the whole window damaged, which FormWindow::flush counts as exposure, so the
    // form's paint event follows a new placement as well.
    window_->redraw();
  }
  // The user (or a window manager) moved or resized the window.
  void Resized(int x, int y, int w, int h) {
    // The window has no frame in its own size, so the frame is added back here, the inverse of the
    // subtraction in Place. The values are set quietly because the window already has these
    // bounds.
    form_->Left.SetQuietly(x);
    form_->Top.SetQuietly(y);
    form_->Width.SetQuietly(w + TForm::kFrameWidth);
    form_->Height.SetQuietly(h + TForm::kFrameHeight);
    PlaceInside();
  }
  // The window was shown or uncovered. The paint event runs from the loop, not from inside
  // FLTK's flush: a handler may open a box, and a loop nested in the flush would lose the
  // damage that the box leaves behind.
  void PaintLater() {
    // Several exposures before the loop runs share one paint event.
    if (paintQueued_) return;
    paintQueued_ = true;
    Fl::add_timeout(0.0, &FormPeer::PaintNow, this);
  }
  Fl_Group* Group() { return window_; }

 protected:
  void ApplyContent() override { window_->copy_label(form_->Caption.c_str()); }
  void ApplyFont() override { window_->color(ToFlColor(form_->Color)); }

 private:
  static void PaintNow(void* data) {
    auto* self = static_cast<FormPeer*>(data);
    // Cleared before the handler runs, so that an exposure during Paint can queue another event.
    // The form may have been hidden since the timeout was set, hence the test of Visible.
    self->paintQueued_ = false;
    if (self->form_->Visible) Deliver([&] { self->form_->Paint(); });
  }
  static void CloseCallback(Fl_Widget*, void* data) {
    auto* self = static_cast<FormPeer*>(data);
    // Escape closes an FLTK window by default; a form closes only through its close box.
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    Deliver([&] { self->form_->Close(); });
  }
  static void MenuCallback(Fl_Widget*, void* data) {
    auto* item = static_cast<TMenuItem*>(data);
    Deliver([&] { item->Click(); });
  }
  // Appends the items below `parent` in FLTK's flat notation, where a submenu's entries follow its
  // title and an entry without text ends them. A menu with File (Open, Exit) and Help becomes
  // File, Open, Exit, end, Help, and RebuildMenu adds the final end. Invisible items are left out
  // together with everything below them.
  void AddItems(TMenuItem* parent) {
    for (int i = 0; i < parent->GetCount(); ++i) {
      TMenuItem* item = parent->GetItem(i);
      if (!item->Visible) continue;
      if (item->IsLine()) {
        if (!entries_.empty()) entries_.back().flags |= FL_MENU_DIVIDER;
        continue;
      }
      // The entry keeps a bare pointer to the text. Each string has its own allocation, because a
      // short string stored directly in the vector would move when the vector grows and leave
      // earlier entries pointing at freed memory.
      labels_.push_back(std::make_unique<std::string>(item->Caption.get().str()));
      Fl_Menu_Item e{};
      e.text = labels_.back()->c_str();
      e.labelsize_ = 12;
      e.labelfont_ = FL_HELVETICA;
      if (!item->Enabled) e.flags |= FL_MENU_INACTIVE;
      if (item->GetCount() > 0) {
        e.flags |= FL_SUBMENU;
        entries_.push_back(e);
        AddItems(item);
        entries_.push_back(Fl_Menu_Item{});
      } else {
        if (item->Checked) e.flags |= FL_MENU_TOGGLE | FL_MENU_VALUE;
        e.callback_ = &FormPeer::MenuCallback;
        // A plain pointer to the component's item: an item that is destroyed must be gone from
        // entries_ before the user can pick it, which takes a rebuild.
        e.user_data_ = item;
        entries_.push_back(e);
      }
    }
  }
  // Brings the menu bar in line with the form's menu by building all entries anew. The bar is
  // created on first need and deleted when the form has no menu.
  void RebuildMenu() {
    TMainMenu* menu = form_->Menu;
    if (!menu) {
      if (menuBar_) {
        window_->remove(menuBar_);
        delete menuBar_;
        menuBar_ = nullptr;
      }
      return;
    }
    if (!menuBar_) {
      Fl_Group* saved = Fl_Group::current();
      Fl_Group::current(nullptr);
      menuBar_ = new Fl_Menu_Bar(0, 0, window_->w(), TForm::kMenuBarHeight);
      Fl_Group::current(saved);
      menuBar_->box(FL_FLAT_BOX);
      menuBar_->textsize(12);
      window_->insert(*menuBar_, 0);
    }
    entries_.clear();
    labels_.clear();
    AddItems(menu->Items);
    entries_.push_back(Fl_Menu_Item{});
    // menu() keeps the pointer and copies nothing, so it is called after the last push_back. Any
    // later change to entries_ needs another call, since growth may move the array.
    menuBar_->menu(entries_.data());
    menuBar_->color(ToFlColor(clBtnFace));
    menuBar_->redraw();
  }

  TForm* form_;
  FormWindow* window_;
  Fl_Menu_Bar* menuBar_ = nullptr;
  bool paintQueued_ = false;
  std::vector<Fl_Menu_Item> entries_;
  std::vector<std::unique_ptr<std::string>> labels_;
};

void FormWindow::resize(int x, int y, int w, int h) {
  // Compared before the base class runs, because that updates w() and h(). The base call in turn
  // must precede Resized, which lays out the menu bar by the window's new width.
  bool sized = w != this->w() || h != this->h();
  Fl_Double_Window::resize(x, y, w, h);
  if (!placing_)
    peer_->Resized(x, y, w, h);
  else if (sized)
    redraw();
}

void FormWindow::flush() {
  // A window shown or uncovered is painted: that is the form's paint event. Redraws of single
  // widgets (a list's selection) are not.
  bool exposed = (damage() & (FL_DAMAGE_ALL | FL_DAMAGE_EXPOSE)) != 0;
  Fl_Double_Window::flush();
  if (exposed) peer_->PaintLater();
}

int FormWindow::handle(int event) { return Fl_Double_Window::handle(event); }

// ---- The panel: a child window with its own surface

class PanelWindow;

// The drawing target a panel offers to the renderer. PresentFrame keeps a copy of the latest
// frame, and Draw puts that copy on the screen, either at once or later when PanelWindow::draw
// repaints the panel.
class PanelSurface : public win32::WindowSurface {
 public:
  explicit PanelSurface(PanelWindow* window) : window_(window) {}
  void GetClientSize(int& width, int& height) const override;
  void PresentFrame(const void* pixels, int pitch, int width, int height, unsigned format) override;
  void Draw();

 private:
  static void Line(void* data, int x, int y, int w, uchar* out);
  PanelWindow* window_;
  std::vector<std::uint8_t> frame_;
  int width_ = 0, height_ = 0, pitch_ = 0;
  unsigned format_ = 0;
};

// The panel's own FLTK window. It paints background, bevel and caption from the component, then
// the last presented frame over them, then the child widgets, so a frame as large as the panel
// hides its caption.
class PanelWindow : public Fl_Window {
 public:
  PanelWindow(TPanel* panel, int x, int y, int w, int h)
      : Fl_Window(x, y, w, h), panel_(panel), surface_(this) {
    // Constructing an FLTK window opens it as the current group; closing it here keeps widgets
    // created next from landing in it by accident.
    end();
  }
  int handle(int event) override {
    int r = HandleMouse(panel_, event);
    return r ? r : Fl_Window::handle(event);
  }
  void draw() override {
    fl_color(ToFlColor(panel_->Color));
    fl_rectf(0, 0, w(), h());
    if (panel_->BevelOuter != bvNone)
      fl_draw_box(panel_->BevelOuter == bvLowered ? FL_THIN_DOWN_FRAME : FL_THIN_UP_FRAME, 0, 0, w(), h(),
                  FL_BLACK);
    fl_color(ToFlColor(panel_->Font->Color));
    fl_font(ToFlFont(*panel_->Font), ToFlSize(*panel_->Font));
    fl_draw(panel_->Caption.c_str(), 0, 0, w(), h(), FL_ALIGN_CENTER);
    surface_.Draw();
    draw_children();
  }
  TPanel* panel_;
  PanelSurface surface_;
};

// Reports the component's client size, not the FLTK window's, so it holds even before the window
// is shown.
void PanelSurface::GetClientSize(int& width, int& height) const {
  width = window_->panel_->ClientWidth;
  height = window_->panel_->ClientHeight;
}

void PanelSurface::PresentFrame(const void* pixels, int pitch, int width, int height, unsigned format) {
  if (!pixels || width <= 0 || height <= 0) return;
  int bpp = (format == 23 || format == 24) ? 2 : 4;
  // The copy drops the padding of the source rows: five 16-bit pixels with a pitch of 12 are
  // stored as rows of 10 bytes. The source pitch must cover at least one such row, and pitch_
  // keeps the tight one.
  std::size_t row = std::size_t(width) * bpp;
  frame_.resize(row * std::size_t(height));
  for (int y = 0; y < height; ++y)
    std::memcpy(frame_.data() + row * std::size_t(y),
                static_cast<const std::uint8_t*>(pixels) + std::size_t(pitch) * y, row);
  width_ = width;
  height_ = height;
  pitch_ = int(row);
  format_ = format;
  // Kept for draw() when the panel is uncovered (the X server keeps no copy).
  if (window_->shown() && window_->visible_r()) {
    // This runs outside FLTK's draw(), so the window must be made the target of the drawing calls
    // first. The frame appears without waiting for the event loop to repaint.
    window_->make_current();
    Draw();
  }
}

// Whether the X visual stores pixels exactly as the back buffer of this format does (32-bit
// B,G,R,X or 16-bit 5-6-5 / 1-5-5-5, low byte first): then the frame goes to the server as it
// is, with no conversion (about twice as fast as converting through fl_draw_image).
bool SameAsVisual(unsigned format) {
  if (!fl_display || !fl_visual || ImageByteOrder(fl_display) != LSBFirst) return false;
  const Visual* v = fl_visual->visual;
  int count = 0, bpp = 0;
  // The depth alone doesn't tell how pixels are stored: a visual of depth 24 may use 24 or 32 bits
  // for each. If no listed format has the visual's depth, bpp stays 0 and no case below matches.
  if (XPixmapFormatValues* formats = XListPixmapFormats(fl_display, &count)) {
    for (int i = 0; i < count; ++i)
      if (formats[i].depth == fl_visual->depth) bpp = formats[i].bits_per_pixel;
    XFree(formats);
  }
  switch (format) {
    case 21:
    case 22:
      return bpp == 32 && v->red_mask == 0xFF0000 && v->green_mask == 0xFF00 && v->blue_mask == 0xFF;
    case 23:
      return bpp == 16 && v->red_mask == 0xF800 && v->green_mask == 0x07E0 && v->blue_mask == 0x001F;
    case 24:
      return bpp == 16 && v->red_mask == 0x7C00 && v->green_mask == 0x03E0 && v->blue_mask == 0x001F;
  }
  return false;
}

// Draws the stored frame at the window's top-left corner, unscaled. It expects the panel's window
// to be the current drawing target, as it is inside draw() or after make_current().
void PanelSurface::Draw() {
  if (frame_.empty()) return;
  // The smaller of frame and window on each axis: a larger window must not read past the stored
  // rows, and a larger frame is cut off.
  int w = std::min(width_, window_->w()), h = std::min(height_, window_->h());
  // The answer depends on the format and the display's visual, so it is kept between frames to
  // spare the server query. The cache is shared by all panels and holds one format; panels with
  // different formats make it check again at each switch.
  static unsigned checkedFormat = 0;
  static bool direct = false;
  if (checkedFormat != format_) {
    direct = SameAsVisual(format_);
    checkedFormat = format_;
  }
  if (direct) {
    int bpp = (format_ == 23 || format_ == 24) ? 16 : 32;
    // The row padding passed is the pixel size in bits, which lets tight rows pass Xlib's check:
    // five 16-bit pixels take 10 bytes, where a padding of 32 would demand 12.
    XImage* image = XCreateImage(fl_display, fl_visual->visual, unsigned(fl_visual->depth), ZPixmap, 0,
                                 reinterpret_cast<char*>(frame_.data()), unsigned(width_), unsigned(height_),
                                 bpp, pitch_);
    if (image) {
      XPutImage(fl_display, fl_window, fl_gc, image, 0, 0, 0, 0, unsigned(w), unsigned(h));
      // XDestroyImage frees the image's data too, and this memory belongs to frame_.
      image->data = nullptr;  // the frame is ours
      XDestroyImage(image);
      return;
    }
  }
  fl_draw_image(&PanelSurface::Line, this, 0, 0, w, h, 3);
}

// The back buffer's pixels as the R, G, B that fl_draw_image wants.
void PanelSurface::Line(void* data, int x, int y, int w, uchar* out) {
  auto* self = static_cast<PanelSurface*>(data);
  int bpp = (self->format_ == 23 || self->format_ == 24) ? 2 : 4;
  const std::uint8_t* p = self->frame_.data() + std::size_t(self->pitch_) * y + std::size_t(x) * bpp;
  PixelsToRgb(p, self->format_, w, out);
}

}  // namespace

// Formats 23 and 24 are read as two bytes a pixel, every other value as four. Narrow channels are
// widened by repeating their top bits below, so that full intensity stays full: 31 becomes 248 | 7
// = 255, and 16 becomes 128 | 4 = 132. A plain shift would stop at 248.
void PixelsToRgb(const std::uint8_t* p, unsigned format, int count, std::uint8_t* out) {
  if (format == 23 || format == 24) {
    const bool r565 = format == 23;
    for (int i = 0; i < count; ++i, p += 2, out += 3) {
      unsigned v = p[0] | (p[1] << 8);
      unsigned r, g, b = v & 31;
      if (r565) {
        r = (v >> 11) & 31;
        g = (v >> 5) & 63;
        // Green has six bits here, so two top bits are repeated: 63 gives 252 | 3 = 255.
        g = (g << 2) | (g >> 4);
      } else {
        r = (v >> 10) & 31;
        g = (v >> 5) & 31;
        g = (g << 3) | (g >> 2);
      }
      out[0] = std::uint8_t((r << 3) | (r >> 2));
      out[1] = std::uint8_t(g);
      out[2] = std::uint8_t((b << 3) | (b >> 2));
    }
    return;
  }
  for (int i = 0; i < count; ++i, p += 4, out += 3) {  // B, G, R, X
    out[0] = p[2];
    out[1] = p[1];
    out[2] = p[0];
  }
}

namespace {

class PanelPeer : public Peer {
 public:
  PanelPeer(TPanel* panel, PanelWindow* window) : Peer(panel, window), window_(window) {}
  // The handle given out is the address of the surface inside the window, so it is valid for as
  // long as this peer's window lives.
  HWND Surface() override { return &window_->surface_; }
  void Update(Aspect aspect) override {
    if (aspect == Aspect::Caption || aspect == Aspect::Color) window_->redraw();
    Peer::Update(aspect);
  }

 private:
  PanelWindow* window_;
};

// ---- Group box: a frame with the caption on its top edge

class GroupBoxWidget : public Fl_Group {
 public:
  GroupBoxWidget(TGroupBox* box, int x, int y, int w, int h) : Fl_Group(x, y, w, h), box_(box) { end(); }
  void draw() override {
    // When just a child is damaged, the background stays as it is; filling it would wipe out
    // children that draw_children doesn't redraw.
    if (damage() & ~FL_DAMAGE_CHILD) {
      fl_color(ToFlColor(box_->Color));
      fl_rectf(x(), y(), w(), h());
      fl_font(ToFlFont(*box_->Font), ToFlSize(*box_->Font));
      // The frame's top edge runs through the middle of the caption: with a font height of 14 and
      // y() at 10 it lies at 17.
      int top = y() + fl_height() / 2;
      fl_draw_box(FL_ENGRAVED_FRAME, x(), top, w(), h() - (top - y()), FL_BLACK);
      const char* caption = box_->Caption.c_str();
      if (*caption) {
        int tw = 0, th = 0;
        fl_measure(caption, tw, th, 0);
        fl_color(ToFlColor(box_->Color));
        // Blanks the frame line behind the caption, with two pixels to spare on each side of the
        // text.
        fl_rectf(x() + 6, y(), tw + 4, fl_height());
        fl_color(ToFlColor(box_->Font->Color));
        fl_draw(caption, x() + 8, y() + fl_height() - fl_descent());
      }
    }
    draw_children();
  }
  TGroupBox* box_;
};

class GroupBoxPeer : public Peer {
 public:
  GroupBoxPeer(TGroupBox* box, GroupBoxWidget* w) : Peer(box, w) {}
  void Update(Aspect aspect) override {
    Peer::Update(aspect);
    if (aspect == Aspect::Caption || aspect == Aspect::Font) widget_->redraw();
  }
};

// ---- List box

// Follows the list one change at a time: copying every line again at each AddItem made filling
// a list of n lines cost n squared (2,000 meshes took a second under ASan).
class ListPeer : public Peer {
 public:
  ListPeer(TListBox* list, Fl_Hold_Browser* browser) : Peer(list, browser), list_(list), browser_(browser) {
    browser_->format_char(0);  // lines are text, not FLTK's @-codes
    // With FL_WHEN_NOT_CHANGED, a click on the line already selected also reaches Picked and so
    // the list's Click.
    browser_->when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED);
    browser_->callback(&ListPeer::Picked, this);
    browser_->box(FL_DOWN_BOX);
  }
  void Update(Aspect aspect) override {
    if (aspect == Aspect::Items) {
      syncing_ = true;
      FollowItems();
      ShowSelection();
      syncing_ = false;
      browser_->redraw();
    } else if (aspect == Aspect::ItemIndex) {
      syncing_ = true;
      ShowSelection();
      syncing_ = false;
    } else {
      Peer::Update(aspect);
    }
  }

 protected:
  void ApplyContent() override {
    syncing_ = true;
    CopyItems();
    ShowSelection();
    syncing_ = false;
  }
  void ApplyFont() override {
    Peer::ApplyFont();
    browser_->textfont(ToFlFont(*list_->Font));
    browser_->textsize(ToFlSize(*list_->Font));
    browser_->color(ToFlColor(list_->Color));
  }

 private:
  void CopyItems() {
    browser_->clear();
    const TStrings& items = *list_->Items;
    for (int i = 0; i < items.GetCount(); ++i) browser_->add(items.Get(i).c_str());
    // The browser is now in step with this count. clear() also dropped the selection, so shown_
    // becomes -1 and ShowSelection selects again if the list has an index.
    copied_ = items.ChangeCount();
    shown_ = -1;
  }
  // Applies the one change since the browser was last in step; anything else copies it all.
  void FollowItems() {
    const TStrings& items = *list_->Items;
    if (items.ChangeCount() == copied_) return;  // a property of the list, not its lines
    const TStrings::Change& change = items.LastChange();
    int line = change.index + 1;
    if (items.ChangeCount() != copied_ + 1 || change.kind == TStrings::Change::All) {
      CopyItems();
      return;
    }
    switch (change.kind) {
      case TStrings::Change::Inserted:
        browser_->insert(line, items.Get(change.index).c_str());
        break;
      case TStrings::Change::Deleted:
        browser_->remove(line);
        break;
      case TStrings::Change::Replaced:
        browser_->text(line, items.Get(change.index).c_str());
        break;
      case TStrings::Change::All:
        break;
    }
    copied_ = items.ChangeCount();
    // A differing number of lines means the browser is out of step after all, and a full copy
    // restores it.
    if (browser_->size() != items.GetCount()) {
      CopyItems();
    } else if (change.kind != TStrings::Change::Replaced && change.index <= shown_) {
      // With index 4 selected and a line inserted at 2, FLTK's selection ends up at index 5, so
      // shown_ no longer tells the truth. The value -2 matches no ItemIndex, not even -1 for no
      // selection, and so forces ShowSelection to act.
      shown_ = -2;  // FLTK's selection moved with its line: select by number again
    }
  }
  // The browser selects line ItemIndex + 1. Only a change of either costs a look-up.
  void ShowSelection() {
    int index = list_->ItemIndex;
    if (index == shown_) return;
    if (index >= 0)
      browser_->select(index + 1);
    else
      browser_->deselect();
    shown_ = index;
  }
  // The user clicked a line (or moved the selection with the keys).
  static void Picked(Fl_Widget*, void* data) {
    auto* self = static_cast<ListPeer*>(data);
    if (self->syncing_) return;
    int line = self->browser_->value();
    if (line <= 0) {
      self->shown_ = -2;  // a click below the lines clears FLTK's selection
      return;
    }
    self->syncing_ = true;
    // Set before ItemIndex, so that an update caused by that assignment finds the browser already
    // showing the index and leaves it alone.
    self->shown_ = line - 1;
    self->list_->ItemIndex = line - 1;
    self->syncing_ = false;
    TListBox* list = self->list_;
    // The click comes last, with syncing_ cleared and the peer's state settled, because the
    // handler may change the list's lines or selection. Nothing after it touches the peer.
    Deliver([&] { list->Click(); });
  }
  TListBox* list_;
  Fl_Hold_Browser* browser_;
  bool syncing_ = false;
  unsigned copied_ = 0;  // the list's ChangeCount that the browser's lines show
  int shown_ = -1;       // the index the browser's selection shows; -2 when unknown
};

// ---- Edit field

class EditPeer : public Peer {
 public:
  EditPeer(TEdit* edit, Fl_Input* input) : Peer(edit, input), edit_(edit), input_(input) {
    input_->when(FL_WHEN_CHANGED);
    input_->callback(&EditPeer::Typed, this);
  }

 protected:
  void ApplyContent() override {
    // Setting an FLTK input's value moves the caret, so an equal text is left alone.
    if (std::strcmp(input_->value(), edit_->Text.c_str()) != 0) input_->value(edit_->Text.c_str());
  }
  void ApplyFont() override {
    Peer::ApplyFont();
    input_->textfont(ToFlFont(*edit_->Font));
    input_->textsize(ToFlSize(*edit_->Font));
    input_->color(ToFlColor(edit_->Color));
  }

 private:
  static void Typed(Fl_Widget*, void* data) {
    auto* self = static_cast<EditPeer*>(data);
    // Runs at every change the user makes. The input already shows the text, so the component
    // takes it over quietly.
    self->edit_->Text.SetQuietly(AnsiString(self->input_->value()));
  }
  TEdit* edit_;
  Fl_Input* input_;
};

// ---- Label, progress bar

class LabelWidget : public Fl_Box {
 public:
  LabelWidget(TLabel* label, int x, int y, int w, int h) : Fl_Box(x, y, w, h), label_(label) {}
  int handle(int event) override {
    int r = HandleMouse(label_, event);
    return r ? r : Fl_Box::handle(event);
  }
  // The form file sized the label for the original face, which is narrower than FLTK's sans:
  // a caption that does not fit is drawn a size or two smaller rather than cut off.
  void draw() override {
    const char* text = label_->Caption.c_str();
    // Starts from the component's font size at each draw, so a shorter caption or a wider label
    // gets its full size back. Shrinking stops at 8, and what still doesn't fit is clipped.
    int size = ToFlSize(*label_->Font);
    fl_font(labelfont(), size);
    while (size > 8 && fl_width(text) > w()) fl_font(labelfont(), --size);
    fl_color(labelcolor());
    fl_draw(text, x(), y(), w(), h(), FL_ALIGN_LEFT | FL_ALIGN_TOP | FL_ALIGN_INSIDE | FL_ALIGN_CLIP);
  }
  TLabel* label_;
};

class LabelPeer : public Peer {
 public:
  // Without a box the label fills no background of its own, so drawing a new caption alone would
  // leave the old one visible beneath it.
  LabelPeer(TLabel* label, LabelWidget* box) : Peer(label, box) { box->box(FL_NO_BOX); }

 protected:
  // The label draws on its parent's background: a new caption repaints the parent.
  void ApplyContent() override {
    if (widget_->parent()) widget_->parent()->redraw();
  }
};

class ProgressPeer : public Peer {
 public:
  ProgressPeer(TProgressBar* bar, Fl_Progress* progress)
      : Peer(bar, progress), bar_(bar), progress_(progress) {
    progress_->box(FL_THIN_DOWN_BOX);
    progress_->selection_color(ToFlColor(clHighlight));
  }

 protected:
  void ApplyContent() override {
    progress_->minimum(float(bar_->Min));
    progress_->maximum(float(bar_->Max));
    // Position is held within Min and Max for display, and the component's value stays as it is:
    // with a range of 0 to 10, a position of 12 shows a full bar.
    progress_->value(float(std::min<int>(bar_->Max, std::max<int>(bar_->Min, bar_->Position))));
    progress_->color(ToFlColor(bar_->Color));
  }

 private:
  TProgressBar* bar_;
  Fl_Progress* progress_;
};

}  // namespace

// ---- Peer

Peer::~Peer() {
  // A null widget means the derived class has already deleted it, as FormPeer does. Otherwise the
  // widget leaves its group first, so that the group keeps no pointer to it.
  if (widget_) {
    if (Fl_Group* g = widget_->parent()) g->remove(widget_);
    delete widget_;
  }
}

void Peer::Update(Aspect aspect) {
  switch (aspect) {
    case Aspect::Bounds:
      Place();
      // The parent has to repaint the area the widget has left. A form's window has no parent,
      // hence the test.
      if (widget_->parent()) widget_->parent()->redraw();
      break;
    case Aspect::Visible:
      if (control_->Visible)
        widget_->show();
      else
        widget_->hide();
      if (widget_->parent()) widget_->parent()->redraw();
      break;
    case Aspect::Enabled:
      if (control_->Enabled)
        widget_->activate();
      else
        widget_->deactivate();
      break;
    case Aspect::Font:
    case Aspect::Color:
      ApplyFont();
      widget_->redraw();
      break;
    default:
      // Caption, text, items and range changes end up here; each derived class copies what it
      // shows in ApplyContent.
      ApplyContent();
      widget_->redraw();
  }
}

void Peer::ApplyFont() {
  widget_->labelfont(ToFlFont(*control_->Font));
  widget_->labelsize(ToFlSize(*control_->Font));
  widget_->labelcolor(ToFlColor(control_->Font->Color));
  widget_->color(ToFlColor(control_->Color));
}

// Turns the component's place, relative to its parent's client area, into the coordinates of the
// FLTK window around it. Sizes are at least 1 because components may have none.
void Peer::Place() {
  TWinControl* parent = control_->Parent;
  int ox = 0, oy = 0;
  if (parent) ClientOrigin(parent, ox, oy);
  int x = ox + control_->Left, y = oy + control_->Top;
  int w = std::max(1, int(control_->Width)), h = std::max(1, int(control_->Height));
  if (dynamic_cast<Fl_Window*>(widget_)) {
    // A window needs its own resize so that the system's window moves along. For other widgets the
    // base version is named outright, since a group's resize would move and scale its children.
    widget_->resize(x, y, w, h);
  } else {
    widget_->Fl_Widget::resize(x, y, w, h);  // a group's children are placed one by one
  }
  // Children of a group box use the coordinates of the surrounding window, so they must follow
  // when the box moves.
  if (auto* wc = dynamic_cast<TWinControl*>(control_)) PlaceChildren(wc);
}

void PlaceChildren(TWinControl* control) {
  // Controls without a peer are skipped, which happens while a tree is still being created. The
  // cast relies on every peer coming from this widget set.
  for (int i = 0; i < control->GetControlCount(); ++i)
    if (auto* p = static_cast<Peer*>(control->GetControl(i)->Peer())) p->Place();
}

void ClientOrigin(TWinControl* control, int& x, int& y) {
  if (auto* form = dynamic_cast<TForm*>(control)) {
    x = 0;
    y = form->Menu ? TForm::kMenuBarHeight : 0;
  } else if (dynamic_cast<TPanel*>(control)) {
    x = y = 0;  // its own window
  } else {
    // A group box has no window of its own, so its offset adds to its parent's. A box at 10, 20 on
    // a panel gives 10, 20; on a form with a menu, kMenuBarHeight is added to y.
    int px = 0, py = 0;
    if (TWinControl* parent = control->Parent) ClientOrigin(parent, px, py);
    x = px + control->Left;
    y = py + control->Top;
  }
}

// Null when the control has no peer yet or its widget can't hold children; CreateTree then creates
// nothing for the child.
Fl_Group* ChildGroup(TWinControl* control) {
  auto* p = static_cast<Peer*>(control->Peer());
  return p ? p->Widget()->as_group() : nullptr;
}

// Works from the outside in: a control gets its widget and peer first, then its children, which
// look up their group through that peer. A control that already has a peer is left alone along
// with its children, so a control added later needs a call of its own. A form's window is built
// but not shown here.
void CreateTree(TControl* control) {
  if (control->Peer()) return;
  Peer* peer = nullptr;
  if (auto* form = dynamic_cast<TForm*>(control)) {
    peer = new FormPeer(form);
    form->SetPeer(peer);
  } else {
    TWinControl* parent = control->Parent;
    Fl_Group* group = parent ? ChildGroup(parent) : nullptr;
    if (!group) return;
    Fl_Group* saved = Fl_Group::current();
    // No group is current during construction, so each widget joins its parent through the add()
    // below and nowhere else. The size of 1 x 1 is a placeholder until Place().
    Fl_Group::current(nullptr);
    if (auto* panel = dynamic_cast<TPanel*>(control)) {
      peer = new PanelPeer(panel, new PanelWindow(panel, 0, 0, 1, 1));
    } else if (auto* box = dynamic_cast<TGroupBox*>(control)) {
      peer = new GroupBoxPeer(box, new GroupBoxWidget(box, 0, 0, 1, 1));
    } else if (auto* list = dynamic_cast<TListBox*>(control)) {
      peer = new ListPeer(list, new Fl_Hold_Browser(0, 0, 1, 1));
    } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
      peer = new EditPeer(edit, new Fl_Input(0, 0, 1, 1));
    } else if (auto* label = dynamic_cast<TLabel*>(control)) {
      peer = new LabelPeer(label, new LabelWidget(label, 0, 0, 1, 1));
    } else if (auto* bar = dynamic_cast<TProgressBar*>(control)) {
      peer = new ProgressPeer(bar, new Fl_Progress(0, 0, 1, 1));
    } else {
      // A control of no known class still gets a widget, a flat box in its colour, so that it
      // takes up its place.
      Fl_Box* plain = new Fl_Box(0, 0, 1, 1);
      plain->box(FL_FLAT_BOX);
      peer = new Peer(control, plain);
    }
    Fl_Group::current(saved);
    group->add(peer->Widget());
    control->SetPeer(peer);
    // A new widget knows nothing of its component, so each group of properties is pushed once:
    // fonts and colours, then content, then the enabled state. Update would also handle
    // visibility, but hiding directly spares a redraw of the parent.
    peer->Update(Aspect::Font);
    peer->Update(Aspect::Other);
    peer->Update(Aspect::Enabled);
    if (!control->Visible) peer->Widget()->hide();
    peer->Place();
  }
  if (auto* w = dynamic_cast<TWinControl*>(control))
    for (int i = 0; i < w->GetControlCount(); ++i) CreateTree(w->GetControl(i));
}

}  // namespace fltk
}  // namespace vcl
