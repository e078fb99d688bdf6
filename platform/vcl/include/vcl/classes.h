// Classes: persistent objects, components with owners, string lists, and the property objects
// through which the program reads and writes a component's state.
#pragma once

#include <iosfwd>
#include <vector>

#include "sysutils.h"

class TPersistent;

namespace vcl {

// What changed in a component, so its widget can follow.
enum class Aspect {
  Bounds,
  Caption,
  Text,
  Items,
  ItemIndex,
  Font,
  ParentFont,
  Color,
  Visible,
  Enabled,
  Range,
  Menu,
  Other
};

// A property whose value the component keeps. Reading gives the value; assigning a different
// value tells the owner (TPersistent::PropertyChanged), which tells its widget.
template <class T>
class Property {
 public:
  Property(TPersistent* owner, Aspect aspect, T initial = T())
      : owner_(owner), aspect_(aspect), value_(std::move(initial)) {}
  Property(const Property&) = delete;

  operator const T&() const { return value_; }
  const T& get() const { return value_; }
  Property& operator=(const T& v);
  Property& operator=(const Property& o) { return *this = o.value_; }
  template <class U>
  Property& operator+=(const U& d) {
    return *this = T(value_ + d);
  }
  template <class U>
  Property& operator-=(const U& d) {
    return *this = T(value_ - d);
  }

  // For string properties.
  template <class U = T, class = std::enable_if_t<std::is_same<U, AnsiString>::value>>
  const char* c_str() const {
    return value_.c_str();
  }
  template <class U = T, class = std::enable_if_t<std::is_same<U, AnsiString>::value>>
  int Length() const {
    return value_.Length();
  }
  template <class U = T, class = std::enable_if_t<std::is_same<U, AnsiString>::value>>
  bool IsEmpty() const {
    return value_.IsEmpty();
  }

  // The widget set mirrors what the user did (typed text, a resize) without echoing it back.
  void SetQuietly(const T& v) { value_ = v; }

 private:
  TPersistent* owner_;
  Aspect aspect_;
  T value_;
};

// A property computed by its owner, e.g. a list's Count or a control's Handle.
template <class O, class T, T (O::*Get)() const>
class ReadOnly {
 public:
  explicit ReadOnly(const O* owner) : owner_(owner) {}
  ReadOnly(const ReadOnly&) = delete;
  ReadOnly& operator=(const ReadOnly&) = delete;
  operator T() const { return (owner_->*Get)(); }
  T get() const { return (owner_->*Get)(); }
  template <class U = T, class = std::enable_if_t<std::is_pointer<U>::value>>
  U operator->() const {
    return get();
  }

 private:
  const O* owner_;
};

// Indexed read of an owner's item: owner->Items[i].
template <class O, class T, T (O::*Get)(int) const>
class Indexed {
 public:
  explicit Indexed(const O* owner) : owner_(owner) {}
  Indexed(const Indexed&) = delete;
  Indexed& operator=(const Indexed&) = delete;
  T operator[](int i) const { return (owner_->*Get)(i); }

 private:
  const O* owner_;
};

template <class T>
std::ostream& operator<<(std::ostream& os, const Property<T>& p) {
  return os << p.get();
}

}  // namespace vcl

std::ostream& operator<<(std::ostream& os, const AnsiString& s);

class EListError : public Exception {
 public:
  using Exception::Exception;
};
class EStringListError : public EListError {
 public:
  using EListError::EListError;
};
// A form file that cannot be read, names an unknown class, property, component or handler.
class EReadError : public Exception {
 public:
  using Exception::Exception;
};
class EResNotFound : public Exception {
 public:
  using Exception::Exception;
};
// A component name given twice among one owner's components.
class EComponentError : public Exception {
 public:
  using Exception::Exception;
};

class TPersistent : public TObject {
 public:
  // Called by a property of this object after its value changed.
  virtual void PropertyChanged(vcl::Aspect) {}
};

// Strings with an attached object each. Index errors raise EStringListError
// "List index out of bounds (<i>)".
class TStrings : public TPersistent {
 public:
  TStrings() = default;
  int Add(const AnsiString& s) { return AddObject(s, nullptr); }
  int AddObject(const AnsiString& s, TObject* object);
  void Insert(int index, const AnsiString& s);
  void Delete(int index);
  void Clear();
  int IndexOf(const AnsiString& s) const;
  void Assign(const TStrings& other);

  int GetCount() const { return int(items_.size()); }
  AnsiString Get(int index) const;
  void Put(int index, const AnsiString& s);
  TObject* GetObject(int index) const;
  AnsiString operator[](int index) const { return Get(index); }

  vcl::ReadOnly<TStrings, int, &TStrings::GetCount> Count{this};
  vcl::Indexed<TStrings, AnsiString, &TStrings::Get> Strings{this};
  vcl::Indexed<TStrings, TObject*, &TStrings::GetObject> Objects{this};

  // Told after every change (the list box that shows these strings).
  void SetWatcher(TPersistent* watcher) { watcher_ = watcher; }

  // What the last change did, so that a widget showing the lines can follow one line at a
  // time (an Add is an insert at the end; Clear and Assign change everything). Changes are
  // numbered: a watcher that missed one must copy all the lines again.
  struct Change {
    enum Kind { All, Inserted, Deleted, Replaced };
    Kind kind;
    int index;
  };
  const Change& LastChange() const { return lastChange_; }
  unsigned ChangeCount() const { return changeCount_; }

 private:
  void Check(int index) const;
  void Changed(Change::Kind kind, int index);
  struct Item {
    AnsiString text;
    TObject* object;
  };
  std::vector<Item> items_;
  TPersistent* watcher_ = nullptr;
  Change lastChange_{Change::All, 0};
  unsigned changeCount_ = 0;
};
typedef TStrings TStringList;

// A component: named, owned by another component, which destroys it. Destroying a component
// destroys the components it owns, last created first.
class TComponent : public TPersistent {
 public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;

  AnsiString Name;
  int Tag = 0;

  TComponent* GetOwner() const { return owner_; }
  int GetComponentCount() const { return int(components_.size()); }
  TComponent* GetComponent(int index) const;
  TComponent* FindComponent(const AnsiString& name) const;

  vcl::ReadOnly<TComponent, TComponent*, &TComponent::GetOwner> Owner{this};
  vcl::ReadOnly<TComponent, int, &TComponent::GetComponentCount> ComponentCount{this};
  vcl::Indexed<TComponent, TComponent*, &TComponent::GetComponent> Components{this};

  // The class name as the form file names it (TPanel, TForm1, ...).
  virtual const char* ClassName() const { return "TComponent"; }
  // Runs once the form file that created this component has been read completely.
  virtual void Loaded() {}
  // Runs before its owner (or the application, for a released form) destroys it, while the
  // whole object still exists.
  virtual void BeforeDestruction() {}
  bool Destroying() const { return destroying_; }

 protected:
  // Destroys the owned components, last created first (a derived destructor that they call
  // back into runs this while it is still itself).
  void DestroyComponents();
  bool destroying_ = false;

 private:
  void Insert(TComponent* c);
  void Remove(TComponent* c);
  TComponent* owner_;
  std::vector<TComponent*> components_;
};

namespace vcl {

template <class T>
Property<T>& Property<T>::operator=(const T& v) {
  if (!(value_ == v)) {
    value_ = v;
    owner_->PropertyChanged(aspect_);
  }
  return *this;
}

// A property read and written through its owner's functions, for values with rules of their
// own (a list's ItemIndex, a control's Parent).
template <class O, class T, T (O::*Get)() const, void (O::*Set)(T)>
class Accessor {
 public:
  explicit Accessor(O* owner) : owner_(owner) {}
  Accessor(const Accessor&) = delete;
  operator T() const { return (owner_->*Get)(); }
  T get() const { return (owner_->*Get)(); }
  Accessor& operator=(T v) {
    (owner_->*Set)(v);
    return *this;
  }
  Accessor& operator=(const Accessor& o) { return *this = o.get(); }
  template <class U = T, class = std::enable_if_t<std::is_pointer<U>::value>>
  U operator->() const {
    return get();
  }

 private:
  O* owner_;
};

}  // namespace vcl
