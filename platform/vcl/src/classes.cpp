/*
 * Implements a string list that reports its edits and a tree of components that own one another.
 * Edits to the list end in Changed, which records the edit and then notifies the watcher, if one
 * is set. A component joins its owner's list when constructed and leaves it when destroyed, after
 * deleting the components it owns itself.
 */
#include <algorithm>
#include <strings.h>

#include <vcl.h>

// ---- TStrings

void TStrings::Check(int index) const {
  if (index < 0 || index >= GetCount())
    throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

void TStrings::Changed(Change::Kind kind, int index) {
  lastChange_ = {kind, index};
  // Kind, index and count are updated before the watcher is called, so a handler that reads them
  // sees this edit.
  ++changeCount_;
  if (watcher_) watcher_->PropertyChanged(vcl::Aspect::Items);
}

int TStrings::AddObject(const AnsiString& s, TObject* object) {
  items_.push_back({s, object});
  Changed(Change::Inserted, GetCount() - 1);
  return GetCount() - 1;
}

void TStrings::Insert(int index, const AnsiString& s) {
  // An index equal to the count appends: with 3 items, 3 is accepted and 4 raises.
  if (index != GetCount()) Check(index);
  items_.insert(items_.begin() + index, {s, nullptr});
  Changed(Change::Inserted, index);
}

void TStrings::Delete(int index) {
  Check(index);
  items_.erase(items_.begin() + index);
  Changed(Change::Deleted, index);
}

void TStrings::Clear() {
  if (items_.empty()) return;
  items_.clear();
  Changed(Change::All, 0);
}

int TStrings::IndexOf(const AnsiString& s) const {
  // Case is ignored and the first of several matches wins.
  for (int i = 0; i < GetCount(); ++i)
    if (strcasecmp(items_[std::size_t(i)].text.c_str(), s.c_str()) == 0) return i;
  return -1;
}

void TStrings::Assign(const TStrings& other) {
  if (&other == this) return;
  items_ = other.items_;
  Changed(Change::All, 0);
}

AnsiString TStrings::Get(int index) const {
  Check(index);
  return items_[std::size_t(index)].text;
}

void TStrings::Put(int index, const AnsiString& s) {
  Check(index);
  items_[std::size_t(index)].text = s;
  Changed(Change::Replaced, index);
}

TObject* TStrings::GetObject(int index) const {
  Check(index);
  return items_[std::size_t(index)].object;
}

// ---- TComponent

TComponent::TComponent(TComponent* AOwner) : owner_(AOwner) {
  if (owner_) owner_->Insert(this);
}

TComponent::~TComponent() {
  destroying_ = true;
  DestroyComponents();
  if (owner_) owner_->Remove(this);
}

void TComponent::DestroyComponents() {
  // Each one takes itself out of the list as it goes.
  while (!components_.empty()) {
    // Newest first; BeforeDestruction runs while the derived object is still whole.
    TComponent* c = components_.back();
    c->BeforeDestruction();
    delete c;
  }
}

void TComponent::Insert(TComponent* c) { components_.push_back(c); }

void TComponent::Remove(TComponent* c) {
  auto it = std::find(components_.begin(), components_.end(), c);
  if (it != components_.end()) components_.erase(it);
  // Ownership ends here without deleting c.
  c->owner_ = nullptr;
}

TComponent* TComponent::GetComponent(int index) const {
  if (index < 0 || index >= GetComponentCount())
    throw EListError("List index out of bounds (" + IntToStr(index) + ")");
  return components_[std::size_t(index)];
}

TComponent* TComponent::FindComponent(const AnsiString& name) const {
  // Without this, an empty name would match the first unnamed component.
  if (name.IsEmpty()) return nullptr;
  for (TComponent* c : components_)
    if (strcasecmp(c->Name.c_str(), name.c_str()) == 0) return c;
  return nullptr;
}
