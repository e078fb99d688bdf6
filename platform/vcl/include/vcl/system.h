// The class library's core: strings, sets, method pointers, TObject, and the keywords of its
// C++ dialect, defined away so the program's code reads as it was written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

#define __fastcall
#define __published public
#define PACKAGE
#define DYNAMIC virtual
// Names the class of a form for Application->CreateForm.
#define __classid(T) (::vcl::ClassOf<T>())
// The project file's list of forms; the form files are embedded by CMake (vcl_add_form).
#define USEFORM(file, name) static_assert(true, "")

// A string of chars, as the program uses it.
class AnsiString {
 public:
  AnsiString() = default;
  AnsiString(const char* s) : s_(s ? s : "") {}
  AnsiString(const char* s, std::size_t n) : s_(s, n) {}
  AnsiString(const std::string& s) : s_(s) {}
  AnsiString(std::string&& s) : s_(std::move(s)) {}
  explicit AnsiString(char c) : s_(1, c) {}
  explicit AnsiString(int v) : s_(std::to_string(v)) {}
  explicit AnsiString(unsigned v) : s_(std::to_string(v)) {}
  explicit AnsiString(long long v) : s_(std::to_string(v)) {}

  const char* c_str() const { return s_.c_str(); }
  int Length() const { return int(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  // 1-based, as the library's strings are.
  char operator[](int index) const { return s_[std::size_t(index - 1)]; }
  AnsiString SubString(int index, int count) const;
  int Pos(const AnsiString& sub) const;  // 1-based; 0 when absent
  AnsiString Trim() const;
  const std::string& str() const { return s_; }

  AnsiString& operator+=(const AnsiString& o) {
    s_ += o.s_;
    return *this;
  }
  friend AnsiString operator+(const AnsiString& a, const AnsiString& b) { return AnsiString(a.s_ + b.s_); }
  friend bool operator==(const AnsiString& a, const AnsiString& b) { return a.s_ == b.s_; }
  friend bool operator!=(const AnsiString& a, const AnsiString& b) { return a.s_ != b.s_; }
  friend bool operator<(const AnsiString& a, const AnsiString& b) { return a.s_ < b.s_; }

 private:
  std::string s_;
};
typedef AnsiString String;
typedef long double Extended;

// A set of a small enumeration, with the library's operators: << adds, >> removes.
template <class T, int MinEl, int MaxEl>
class Set {
  static_assert(MaxEl - MinEl < 64, "sets hold at most 64 elements");

 public:
  Set() = default;
  Set& operator<<(T e) {
    bits_ |= Bit(e);
    return *this;
  }
  Set& operator>>(T e) {
    bits_ &= ~Bit(e);
    return *this;
  }
  bool Contains(T e) const { return (bits_ & Bit(e)) != 0; }
  bool Empty() const { return bits_ == 0; }
  void Clear() { bits_ = 0; }
  Set operator+(const Set& o) const { return FromBits(bits_ | o.bits_); }
  Set operator-(const Set& o) const { return FromBits(bits_ & ~o.bits_); }
  Set operator*(const Set& o) const { return FromBits(bits_ & o.bits_); }
  bool operator==(const Set& o) const { return bits_ == o.bits_; }
  bool operator!=(const Set& o) const { return bits_ != o.bits_; }
  std::uint64_t Bits() const { return bits_; }
  static Set FromBits(std::uint64_t b) {
    Set s;
    s.bits_ = b;
    return s;
  }

 private:
  static std::uint64_t Bit(T e) { return std::uint64_t(1) << (int(e) - MinEl); }
  std::uint64_t bits_ = 0;
};

// A method pointer bound to its object, as the library's events hold them: the object is not
// owned; the pair compares equal when both halves do.
template <class Sig>
class Closure;

namespace vcl {
class ClosureTarget;  // stands for the object's class while the pair is stored
}

template <class... Args>
class Closure<void(Args...)> {
  using Generic = void (vcl::ClosureTarget::*)(Args...);

 public:
  Closure() = default;
  Closure(std::nullptr_t) {}
  template <class C, class B, class = std::enable_if_t<std::is_base_of<B, C>::value>>
  Closure(C* object, void (B::*method)(Args...)) {
    if (!object || !method) return;
    B* target = object;
    object_ = target;
    // Converting a member pointer to another member pointer type and back gives the original.
    method_ = reinterpret_cast<Generic>(method);
    thunk_ = &Call<B>;
  }

  explicit operator bool() const { return thunk_ != nullptr; }
  void operator()(Args... args) const {
    if (thunk_) thunk_(object_, method_, std::forward<Args>(args)...);
  }
  void* Data() const { return object_; }  // the object half
  bool operator==(const Closure& o) const {
    return thunk_ == o.thunk_ && object_ == o.object_ && method_ == o.method_;
  }
  bool operator!=(const Closure& o) const { return !(*this == o); }

 private:
  template <class B>
  static void Call(void* object, Generic method, Args... args) {
    auto typed = reinterpret_cast<void (B::*)(Args...)>(method);
    (static_cast<B*>(object)->*typed)(std::forward<Args>(args)...);
  }
  using Thunk = void (*)(void*, Generic, Args...);
  void* object_ = nullptr;
  Thunk thunk_ = nullptr;
  Generic method_ = nullptr;
};

namespace vcl {
template <class C, class B, class... Args>
Closure<void(Args...)> MakeClosure(C* object, void (B::*method)(Args...)) {
  return Closure<void(Args...)>(object, method);
}
}  // namespace vcl

// Inside a member function: the method `m` of this object as an event handler, e.g.
//   Application->OnIdle = VCL_METHOD(MyIdleHandler);
#define VCL_METHOD(m) (::vcl::MakeClosure(this, &std::remove_pointer_t<decltype(this)>::m))

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
  void Free() { delete this; }
};

typedef Closure<void(TObject* Sender)> TNotifyEvent;
