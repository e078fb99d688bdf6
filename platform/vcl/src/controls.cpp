/*
 * Carries changes of control, font, list and menu state to the widgets that show them. Property
 * changes arrive at PropertyChanged, which settles dependent state, such as the fonts of child
 * controls or a list's selection, and then updates the control's peer if it has one. Peers come
 * from the current widget set, either for the whole form when a handle is first asked for, or
 * singly when a control joins a parent that already has one. Destructors set destroying_ first, so
 * that teardown sends no updates.
 */
#include <algorithm>

#include <vcl/widgetset.h>

namespace vcl {

// With the top bit set, the low byte picks a system colour; otherwise the bytes run blue, green,
// red and are swapped: 0x0000FF becomes 0xFF0000.
std::uint32_t ColorToRGB(TColor color) {
  std::uint32_t c = std::uint32_t(color);
  if (c & 0x80000000u) {
    switch (c & 0xFFu) {
      case 0x01:
        return 0x3A6EA5;  // clBackground
      case 0x05:
        return 0xFFFFFF;  // clWindow
      case 0x06:
        return 0x000000;  // clWindowFrame
      case 0x07:
        return 0x000000;  // clMenuText
      case 0x08:
        return 0x000000;  // clWindowText
      case 0x09:
        return 0xFFFFFF;  // clCaptionText
      case 0x0D:
        return 0x0A246A;  // clHighlight
      case 0x0E:
        return 0xFFFFFF;  // clHighlightText
      case 0x10:
        return 0x808080;  // clBtnShadow
      case 0x11:
        return 0x808080;  // clGrayText
      case 0x12:
        return 0x000000;  // clBtnText
      case 0x14:
        return 0xFFFFFF;  // clBtnHighlight
      default:
        return 0xD4D0C8;  // clBtnFace, clMenu, clScrollBar
    }
  }
  return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

}  // namespace vcl

// ---- TFont

int TFont::GetSize() const {
  int h = Height;
  // Converts pixels at 96 per inch to points, with 48 added to round to the nearest: -11 gives
  // (792 + 48) / 96 = 8.
  return h < 0 ? (-h * 72 + 48) / 96 : (h * 72 + 48) / 96;
}

void TFont::Assign(const TFont& other) {
  // Holds back the notifications of the five assignments, so that the watcher gets one Font
  // change.
  assigning_ = true;
  Name = other.Name.get();
  Height = other.Height.get();
  Style = other.Style.get();
  Color = other.Color.get();
  Charset = other.Charset.get();
  assigning_ = false;
  PropertyChanged(vcl::Aspect::Font);
}

void TFont::PropertyChanged(vcl::Aspect a) {
  if (!assigning_ && watcher_) watcher_->PropertyChanged(a);
}

// ---- TControl

TControl::TControl(TComponent* AOwner) : TComponent(AOwner), Font(new TFont) { Font->SetWatcher(this); }

TControl::~TControl() {
  destroying_ = true;
  delete peer_;
  peer_ = nullptr;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
  }
  delete Font;
}

namespace {
// Set while a control's font is being copied from its parent, so ParentFont stays true.
bool gFontFromParent = false;
}  // namespace

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent_) {
    auto& list = parent_->controls_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }
  parent_ = parent;
  if (!parent_) return;
  parent_->controls_.push_back(this);
  // The parent's font is taken over before AddControl, so the new widget starts with it.
  ParentFontChanged();
  if (parent_->Peer() && !peer_) vcl::CurrentWidgetSet().AddControl(this);
}

void TControl::ParentFontChanged() {
  if (!ParentFont || !parent_) return;
  // Saved and restored, not just cleared, because Assign leads through PropertyChanged into the
  // children's ParentFontChanged while this copy is still running.
  bool was = gFontFromParent;
  gFontFromParent = true;
  Font->Assign(*parent_->Font);
  gFontFromParent = was;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Stored quietly so that a move and resize reaches the peer as one Bounds update.
  Left.SetQuietly(left);
  Top.SetQuietly(top);
  Width.SetQuietly(width);
  Height.SetQuietly(height);
  PropertyChanged(vcl::Aspect::Bounds);
}

void TControl::PropertyChanged(vcl::Aspect a) {
  if (destroying_) return;
  if (a == vcl::Aspect::Font) {
    // A font set directly, not copied from the parent, ends the inheritance.
    if (!gFontFromParent) ParentFont.SetQuietly(false);
    if (auto* w = dynamic_cast<TWinControl*>(this))
      for (TControl* child : w->controls_) child->ParentFontChanged();
  } else if (a == vcl::Aspect::ParentFont) {
    ParentFontChanged();
    return;
  }
  if (peer_) peer_->Update(a);
}

TForm* TControl::GetParentForm() const {
  const TControl* c = this;
  while (c->parent_) c = c->parent_;
  return dynamic_cast<TForm*>(const_cast<TControl*>(c));
}

void TControl::Click() {
  if (OnClick) OnClick(this);
}
void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}
void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}
void TControl::MouseMove(TShiftState shift, int x, int y) {
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

// ---- TWinControl

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl() {
  // A child's destructor takes it out of controls_ and out of its owner's list, so the loop below
  // ends and the owner does not delete the child again.
  destroying_ = true;
  // Children go first, while this control's widget still holds theirs.
  while (!controls_.empty()) delete controls_.back();
}

TControl* TWinControl::GetControl(int index) const {
  if (index < 0 || index >= GetControlCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return controls_[std::size_t(index)];
}

HWND TWinControl::GetHandle() const {
  if (!Peer()) {
    TForm* form = GetParentForm();
    // The first request for a handle realizes the whole form. A control with no peer and no form
    // at the top of its parent chain gets nullptr.
    if (form && !form->Peer()) vcl::CurrentWidgetSet().Realize(form);
  }
  return Peer() ? Peer()->Surface() : nullptr;
}

bool TWinControl::HandleAllocated() const { return Peer() != nullptr; }

// ---- Standard controls: the library's default sizes and colours.

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) { SetBounds(0, 0, 65, 13); }

TPanel::TPanel(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 41); }

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 185, 105); }

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 21);
  Color = clWindow;
}

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner), Items(new TStrings) {
  Items->SetWatcher(this);
  SetBounds(0, 0, 121, 97);
  Color = clWindow;
}

TListBox::~TListBox() {
  // PropertyChanged reads Items, so it must be shut off before Items goes.
  destroying_ = true;
  delete Items;
}

void TListBox::SetItemIndex(int index) {
  if (index < -1 || index >= Items->GetCount()) index = -1;
  if (index == itemIndex_) return;
  itemIndex_ = index;
  PropertyChanged(vcl::Aspect::ItemIndex);
}

void TListBox::PropertyChanged(vcl::Aspect a) {
  if (destroying_) return;
  // Selection 2 of three items is dropped once one is deleted, since 2 >= 2; an index still in
  // range stays, whatever text it now meets.
  if (a == vcl::Aspect::Items && itemIndex_ >= Items->GetCount()) itemIndex_ = -1;
  TWinControl::PropertyChanged(a);
}

TProgressBar::TProgressBar(TComponent* AOwner) : TWinControl(AOwner) { SetBounds(0, 0, 150, 16); }

// Clamps to the range: at 95 with Max 100, a step of 10 stops at 100.
void TProgressBar::StepBy(int delta) { Position = std::min<int>(Max, std::max<int>(Min, Position + delta)); }

// ---- Menus

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() {
  destroying_ = true;
  // Child items are detached, not deleted: their lifetime belongs to their component owner.
  for (TMenuItem* child : items_) child->parent_ = nullptr;
  items_.clear();
  if (parent_) parent_->Remove(this);
}

void TMenuItem::Add(TMenuItem* item) {
  if (!item || item->parent_ == this) return;
  if (item->parent_) item->parent_->Remove(item);
  item->parent_ = this;
  items_.push_back(item);
  PropertyChanged(vcl::Aspect::Menu);
}

void TMenuItem::Remove(TMenuItem* item) {
  auto it = std::find(items_.begin(), items_.end(), item);
  if (it == items_.end()) return;
  items_.erase(it);
  item->parent_ = nullptr;
  PropertyChanged(vcl::Aspect::Menu);
}

TMenuItem* TMenuItem::GetItem(int index) const {
  if (index < 0 || index >= GetCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return items_[std::size_t(index)];
}

// TMenu's constructor puts the menu pointer on its root item, hence the walk up.
TMenu* TMenuItem::GetMenu() const {
  const TMenuItem* root = this;
  while (root->parent_) root = root->parent_;
  return root->menu_;
}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

void TMenuItem::PropertyChanged(vcl::Aspect) {
  if (destroying_) return;
  if (TMenu* menu = GetMenu()) menu->MenuChanged();
}

// The root item has the menu as its component owner, which deletes it, so the destructor leaves
// Items alone.
TMenu::TMenu(TComponent* AOwner) : TComponent(AOwner), Items(new TMenuItem(this)) { Items->menu_ = this; }

void TMenu::MenuChanged() {
  if (form_ && !form_->Destroying() && !destroying_) form_->PropertyChanged(vcl::Aspect::Menu);
}

// ---- Dialogs

bool TOpenDialog::Execute() { return vcl::CurrentWidgetSet().ExecuteOpenDialog(*this); }

TMenu::~TMenu() {
  destroying_ = true;
  if (form_) {
    TForm* form = form_;
    form_ = nullptr;
    // Another menu may have taken this one's place in the form; that one stays.
    if (form->GetMenu() == this) form->Menu = nullptr;
  }
}

void TControl::SetPeer(vcl::ControlPeer* peer) {
  // Without this, setting the same peer again would delete it and keep the dangling pointer.
  if (peer == peer_) return;
  delete peer_;
  peer_ = peer;
}
