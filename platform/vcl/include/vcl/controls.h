// Graphics, Controls, StdCtrls, ExtCtrls, ComCtrls, Menus, Dialogs: the components a form holds.
#pragma once

#include <windows.h>

#include "classes.h"

namespace vcl {
class ControlPeer;
}

// ---- Graphics

typedef std::int32_t TColor;
// System colours, resolved by the widget set.
constexpr TColor clScrollBar = TColor(0x80000000u);
constexpr TColor clBackground = TColor(0x80000001u);
constexpr TColor clMenu = TColor(0x80000004u);
constexpr TColor clWindow = TColor(0x80000005u);
constexpr TColor clWindowFrame = TColor(0x80000006u);
constexpr TColor clMenuText = TColor(0x80000007u);
constexpr TColor clWindowText = TColor(0x80000008u);
constexpr TColor clCaptionText = TColor(0x80000009u);
constexpr TColor clHighlight = TColor(0x8000000Du);
constexpr TColor clHighlightText = TColor(0x8000000Eu);
constexpr TColor clBtnFace = TColor(0x8000000Fu);
constexpr TColor clBtnShadow = TColor(0x80000010u);
constexpr TColor clGrayText = TColor(0x80000011u);
constexpr TColor clBtnText = TColor(0x80000012u);
constexpr TColor clBtnHighlight = TColor(0x80000014u);
// Plain colours are 0x00BBGGRR.
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;

namespace vcl {
// 0x00RRGGBB of a colour, system colours as the classic desktop shows them.
std::uint32_t ColorToRGB(TColor color);
}  // namespace vcl

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
typedef Set<TFontStyle, fsBold, fsStrikeOut> TFontStyles;
typedef std::uint8_t TFontCharset;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

// A control's font. Height is the character height in pixels, negative as the library stores
// it (-11 is 8 points at 96 pixels per inch); changing any part tells the control.
class TFont : public TPersistent {
 public:
  TFont() = default;
  vcl::Property<AnsiString> Name{this, vcl::Aspect::Font, "MS Sans Serif"};
  vcl::Property<int> Height{this, vcl::Aspect::Font, -11};
  vcl::Property<TFontStyles> Style{this, vcl::Aspect::Font};
  vcl::Property<TColor> Color{this, vcl::Aspect::Font, clWindowText};
  vcl::Property<TFontCharset> Charset{this, vcl::Aspect::Font, DEFAULT_CHARSET};
  int GetSize() const;  // points at 96 pixels per inch
  void Assign(const TFont& other);
  void PropertyChanged(vcl::Aspect a) override;
  void SetWatcher(TPersistent* watcher) { watcher_ = watcher; }

 private:
  TPersistent* watcher_ = nullptr;
  bool assigning_ = false;
};

// ---- Controls

enum TShiftStateElement { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
typedef Set<TShiftStateElement, ssShift, ssDouble> TShiftState;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

typedef Closure<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)> TMouseEvent;
typedef Closure<void(TObject* Sender, TShiftState Shift, int X, int Y)> TMouseMoveEvent;

class TWinControl;

// A visible component with a place in its parent's client area (pixels, y downward) and an
// outer size.
class TControl : public TComponent {
 public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;
  const char* ClassName() const override { return "TControl"; }

  vcl::Property<int> Left{this, vcl::Aspect::Bounds};
  vcl::Property<int> Top{this, vcl::Aspect::Bounds};
  vcl::Property<int> Width{this, vcl::Aspect::Bounds};
  vcl::Property<int> Height{this, vcl::Aspect::Bounds};
  vcl::Property<bool> Visible{this, vcl::Aspect::Visible, true};
  vcl::Property<bool> Enabled{this, vcl::Aspect::Enabled, true};
  vcl::Property<AnsiString> Caption{this, vcl::Aspect::Caption};
  vcl::Property<TColor> Color{this, vcl::Aspect::Color, clBtnFace};
  TFont* const Font;
  // While true the font follows the parent's; setting any part of Font makes it false.
  vcl::Property<bool> ParentFont{this, vcl::Aspect::ParentFont, true};
  int TabOrder = -1;

  TWinControl* GetParent() const { return parent_; }
  void SetParent(TWinControl* parent);
  vcl::Accessor<TControl, TWinControl*, &TControl::GetParent, &TControl::SetParent> Parent{this};
  void SetBounds(int left, int top, int width, int height);
  virtual int GetClientWidth() const { return Width; }
  virtual int GetClientHeight() const { return Height; }
  vcl::ReadOnly<TControl, int, &TControl::GetClientWidth> ClientWidth{this};
  vcl::ReadOnly<TControl, int, &TControl::GetClientHeight> ClientHeight{this};

  TNotifyEvent OnClick;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;

  // Fired by the widget set (through vcl::Deliver) when the user acts.
  virtual void Click();
  virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
  virtual void MouseMove(TShiftState shift, int x, int y);

  // The form this control is on (itself for a form); nullptr when not on one.
  class TForm* GetParentForm() const;
  vcl::ControlPeer* Peer() const { return peer_; }
  void SetPeer(vcl::ControlPeer* peer);  // takes ownership
  void PropertyChanged(vcl::Aspect a) override;

 private:
  void ParentFontChanged();
  friend class TWinControl;
  TWinControl* parent_ = nullptr;
  vcl::ControlPeer* peer_ = nullptr;
};

// A control with a window of its own, which may hold other controls.
class TWinControl : public TControl {
 public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;
  const char* ClassName() const override { return "TWinControl"; }

  int GetControlCount() const { return int(controls_.size()); }
  TControl* GetControl(int index) const;
  vcl::ReadOnly<TWinControl, int, &TWinControl::GetControlCount> ControlCount{this};
  vcl::Indexed<TWinControl, TControl*, &TWinControl::GetControl> Controls{this};

  // The window's drawing surface; asking for it creates the form's windows if they do not
  // exist yet. Panels and forms have one; other controls give nullptr.
  HWND GetHandle() const;
  vcl::ReadOnly<TWinControl, HWND, &TWinControl::GetHandle> Handle{this};
  bool HandleAllocated() const;

 private:
  friend class TControl;
  std::vector<TControl*> controls_;
};

class TGraphicControl : public TControl {
 public:
  using TControl::TControl;
};

// ---- StdCtrls, ExtCtrls, ComCtrls

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  const char* ClassName() const override { return "TLabel"; }
  bool AutoSize = true;
};

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TWinControl {
 public:
  explicit TPanel(TComponent* AOwner);
  const char* ClassName() const override { return "TPanel"; }
  TBevelCut BevelOuter = bvRaised;
  TBevelCut BevelInner = bvNone;
};

class TGroupBox : public TWinControl {
 public:
  explicit TGroupBox(TComponent* AOwner);
  const char* ClassName() const override { return "TGroupBox"; }
};

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  const char* ClassName() const override { return "TEdit"; }
  vcl::Property<AnsiString> Text{this, vcl::Aspect::Text};
};

// OnClick fires when the user picks a line (ItemIndex already names it).
class TListBox : public TWinControl {
 public:
  explicit TListBox(TComponent* AOwner);
  ~TListBox() override;
  const char* ClassName() const override { return "TListBox"; }

  TStrings* const Items;
  vcl::Property<int> ItemHeight{this, vcl::Aspect::Items, 16};
  int GetItemIndex() const { return itemIndex_; }
  void SetItemIndex(int index);  // -1, or out of range: no line selected
  vcl::Accessor<TListBox, int, &TListBox::GetItemIndex, &TListBox::SetItemIndex> ItemIndex{this};

  void Clear() { Items->Clear(); }
  void AddItem(const AnsiString& item, TObject* object) { Items->AddObject(item, object); }
  void PropertyChanged(vcl::Aspect a) override;

 private:
  int itemIndex_ = -1;
};

class TProgressBar : public TWinControl {
 public:
  explicit TProgressBar(TComponent* AOwner);
  const char* ClassName() const override { return "TProgressBar"; }
  vcl::Property<int> Min{this, vcl::Aspect::Range, 0};
  vcl::Property<int> Max{this, vcl::Aspect::Range, 100};
  vcl::Property<int> Position{this, vcl::Aspect::Range, 0};
  int Step = 10;
  void StepIt() { StepBy(Step); }
  void StepBy(int delta);
};

// ---- Menus

class TMenu;

// A menu entry; a Caption of "-" makes it a separator line.
class TMenuItem : public TComponent {
 public:
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;
  const char* ClassName() const override { return "TMenuItem"; }

  vcl::Property<AnsiString> Caption{this, vcl::Aspect::Menu};
  vcl::Property<bool> Enabled{this, vcl::Aspect::Menu, true};
  vcl::Property<bool> Visible{this, vcl::Aspect::Menu, true};
  vcl::Property<bool> Checked{this, vcl::Aspect::Menu, false};
  TNotifyEvent OnClick;

  void Add(TMenuItem* item);
  void Remove(TMenuItem* item);
  int GetCount() const { return int(items_.size()); }
  TMenuItem* GetItem(int index) const;
  TMenuItem* GetParentItem() const { return parent_; }
  vcl::ReadOnly<TMenuItem, int, &TMenuItem::GetCount> Count{this};
  vcl::Indexed<TMenuItem, TMenuItem*, &TMenuItem::GetItem> Items{this};
  bool IsLine() const { return Caption.get() == "-"; }
  TMenu* GetMenu() const;

  virtual void Click();  // fires OnClick
  void PropertyChanged(vcl::Aspect a) override;

 private:
  friend class TMenu;
  TMenuItem* parent_ = nullptr;
  TMenu* menu_ = nullptr;  // set on the root item only
  std::vector<TMenuItem*> items_;
};

class TMenu : public TComponent {
 public:
  explicit TMenu(TComponent* AOwner);
  ~TMenu() override;
  const char* ClassName() const override { return "TMenu"; }
  TMenuItem* const Items;  // the root; its children are the top-level entries
  // The form that shows this menu as its menu bar.
  class TForm* GetForm() const {
    return form_;
  }
  void MenuChanged();

 private:
  friend class TForm;
  class TForm* form_ = nullptr;
};

class TMainMenu : public TMenu {
 public:
  explicit TMainMenu(TComponent* AOwner) : TMenu(AOwner) {}
  const char* ClassName() const override { return "TMainMenu"; }
};

// ---- Dialogs

class TCommonDialog : public TComponent {
 public:
  using TComponent::TComponent;
  virtual bool Execute() = 0;
};

// Filter holds "name|pattern" pairs joined by "|" (patterns joined by ";"); FilterIndex counts
// from 1. Execute shows the dialog and returns true when the user chose a file (FileName).
class TOpenDialog : public TCommonDialog {
 public:
  explicit TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  const char* ClassName() const override { return "TOpenDialog"; }
  AnsiString Title;
  AnsiString Filter;
  AnsiString FileName;
  AnsiString InitialDir;
  AnsiString DefaultExt;
  int FilterIndex = 1;
  bool Execute() override;
};
