// Forms: the form, the application object and its message loop, and the table through which a
// form file finds a form's published fields and handlers by name.
#pragma once

#include <typeinfo>

#include "controls.h"

enum TCloseAction { caNone, caHide, caFree, caMinimize };
typedef Closure<void(TObject* Sender, TCloseAction& Action)> TCloseEvent;
typedef Closure<void(TObject* Sender, bool& Done)> TIdleEvent;
typedef Closure<void(TObject* Sender, Exception* E)> TExceptionEvent;

class TForm;
class TApplication;

namespace vcl {

class PublishedTable;

// The class of a form, for TApplication::CreateForm: how big it is and how to build it.
struct TMetaClass {
  std::size_t size;
  TForm* (*construct)(void* memory, TComponent* owner);
  void (*store)(void* reference, void* instance);  // writes the form variable
  const std::type_info* type;
};

template <class T>
TMetaClass* ClassOf() {
  static_assert(std::is_base_of<TForm, T>::value, "CreateForm builds forms");
  static TMetaClass meta{
      sizeof(T), [](void* memory, TComponent* owner) -> TForm* { return new (memory) T(owner); },
      [](void* reference, void* instance) { *static_cast<T**>(reference) = static_cast<T*>(instance); },
      &typeid(T)};
  return &meta;
}

template <class MP>
struct MemberTraits;
template <class C, class T>
struct MemberTraits<T * C::*> {
  using Class = C;
  using Type = T;
};
template <class C, class... Args>
struct MemberTraits<void (C::*)(Args...)> {
  using Class = C;
  using Signature = void(Args...);
};

// One published field (a component pointer) or method (an event handler) of a form class.
struct PublishedEntry {
  const char* name = nullptr;
  bool isMethod = false;
  // Fields: stores the component, false when it is not of the field's class; nullptr clears.
  bool (*assign)(TForm* form, TComponent* component) = nullptr;
  // Methods: the handler's signature, and how to bind it into an event of that signature.
  const std::type_info* signature = nullptr;
  void (*bind)(TForm* form, void* closure) = nullptr;

  template <auto M>
  static PublishedEntry Field(const char* name) {
    using Tr = MemberTraits<decltype(M)>;
    PublishedEntry e;
    e.name = name;
    e.assign = [](TForm* form, TComponent* component) {
      auto* typed = dynamic_cast<typename Tr::Type*>(component);
      if (component && !typed) return false;
      static_cast<typename Tr::Class*>(form)->*M = typed;
      return true;
    };
    return e;
  }
  template <auto M>
  static PublishedEntry Method(const char* name) {
    using Tr = MemberTraits<decltype(M)>;
    using Event = Closure<typename Tr::Signature>;
    PublishedEntry e;
    e.name = name;
    e.isMethod = true;
    e.signature = &typeid(typename Tr::Signature);
    e.bind = [](TForm* form, void* closure) {
      *static_cast<Event*>(closure) = Event(static_cast<typename Tr::Class*>(form), M);
    };
    return e;
  }
};

class PublishedTable {
 public:
  template <std::size_t N>
  PublishedTable(const char* className, const PublishedEntry (&entries)[N])
      : className_(className), entries_(entries), count_(N) {}
  const char* ClassName() const { return className_; }
  const PublishedEntry* Find(const char* name, bool method) const;
  const PublishedEntry* begin() const { return entries_; }
  const PublishedEntry* end() const { return entries_ + count_; }

 private:
  const char* className_;
  const PublishedEntry* entries_;
  std::size_t count_;
};

// A member of every form class that declares VCL_PUBLISHED: constructed after the form's
// TForm part, it reads the form file of the class (unless the form was made with CreateNew).
class FormLoader {
 public:
  FormLoader(TForm* form, const PublishedTable& table);
  FormLoader(const FormLoader&) = delete;
};

// Runs what a user's action fires; an exception that escapes goes to the standard error box
// and the loop goes on. Widget sets deliver every event through this.
template <class F>
void Deliver(F&& f);
void HandleCurrentException(TObject* sender);

}  // namespace vcl

// The window classes the program derives from.
class TForm : public TWinControl {
 public:
  // Builds the form from its class's form file (read by the class's VCL_PUBLISHED block).
  explicit TForm(TComponent* AOwner);
  // CreateNew: an empty form, no form file read.
  TForm(TComponent* AOwner, int Dummy);
  ~TForm() override;
  const char* ClassName() const override { return "TForm"; }

  TMainMenu* GetMenu() const { return menu_; }
  void SetMenu(TMainMenu* menu);
  vcl::Accessor<TForm, TMainMenu*, &TForm::GetMenu, &TForm::SetMenu> Menu{this};
  bool OldCreateOrder = false;
  int PixelsPerInch = 96;
  int TextHeight = 13;

  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;
  TNotifyEvent OnPaint;
  TNotifyEvent OnShow;
  TCloseEvent OnClose;

  void Show();
  void Hide();
  // As the close box: OnClose with caHide; caNone keeps the form; closing the main form ends
  // the application's loop; caFree destroys another form once the loop is idle.
  void Close();

  // Width and Height are the outer size: a client area of Width - 8 by Height - 27, less the
  // menu bar's 19 pixels when there is a menu.
  static constexpr int kFrameWidth = 8;
  static constexpr int kFrameHeight = 27;
  static constexpr int kMenuBarHeight = 19;
  int GetClientWidth() const override;
  int GetClientHeight() const override;

  // Fired by the widget set.
  virtual void Paint();  // OnPaint
  // Fired by TApplication::CreateForm once the constructor has finished.
  void AfterConstruction();
  void BeforeDestruction() override;  // OnDestroy
  bool FormFileRead() const { return formFileRead_; }
  bool CreatedNew() const { return createdNew_; }

 private:
  friend class vcl::FormLoader;
  TMainMenu* menu_ = nullptr;
  bool createdNew_ = false;
  bool formFileRead_ = false;
};

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;
  const char* ClassName() const override { return "TApplication"; }

  void Initialize();
  // Allocates the form, stores it in *reference, then constructs it (the form file is read),
  // then fires OnCreate. The first form created is the main form. If construction fails
  // *reference is set back to nullptr and the exception goes on.
  void CreateForm(vcl::TMetaClass* formClass, void* reference);
  // The message loop: runs OnIdle (Done starts true), then with Done true waits for the next
  // burst of events and handles it, with Done false handles what is pending and goes on at
  // once; until Terminate (closing the main form).
  void Run();
  void Terminate();
  void ProcessMessages();
  bool GetTerminated() const { return terminated_; }
  vcl::ReadOnly<TApplication, bool, &TApplication::GetTerminated> Terminated{this};
  TForm* GetMainForm() const { return mainForm_; }
  vcl::ReadOnly<TApplication, TForm*, &TApplication::GetMainForm> MainForm{this};
  AnsiString Title;

  // The standard error box: the message and one OK button, one box at a time. While it is up
  // the windows keep working and further exceptions are not shown.
  void ShowException(Exception* E);
  // Inside a catch block: shows the exception being handled (OnException when set).
  void HandleException(TObject* Sender);
  int MessageBox(const char* Text, const char* Caption, int Flags);

  TIdleEvent OnIdle;
  TExceptionEvent OnException;

  // Runs OnIdle once as the loop does; returns Done.
  bool Idle();
  bool ShowingError() const { return showingError_; }
  // A form closed with caFree: destroyed once the loop has handled the current burst.
  void Release(TForm* form);
  void FormDestroyed(TForm* form);

 private:
  void FreeReleased();
  TForm* mainForm_ = nullptr;
  std::vector<TForm*> released_;
  bool terminated_ = false;
  bool showingError_ = false;
};

extern TApplication* Application;

namespace vcl {

template <class F>
void Deliver(F&& f) {
  try {
    f();
  } catch (...) {
    HandleCurrentException(nullptr);
  }
}

// Makes a fresh Application (the old one and its forms are destroyed) and puts the number
// format back: for tests that run several programs in one process.
void ResetApplication();

}  // namespace vcl

// ---- The published block of a form class.
//
//   class TForm1 : public TForm {
//   __published:
//     TPanel* Panel1;
//     void __fastcall FormCreate(TObject* Sender);
//   public:
//     __fastcall TForm1(TComponent* Owner);
//     VCL_PUBLISHED(TForm1, VCL_FIELDS(Panel1) VCL_METHODS(FormCreate))
//   };
//
// Put it last in the class: it adds the member that reads the form file.
#define VCL_PUBLISHED(Class, ...)                                                        \
 public:                                                                                 \
  static const ::vcl::PublishedTable& VclPublishedTable() {                              \
    using VclSelf = Class;                                                               \
    static const ::vcl::PublishedEntry entries[] = {__VA_ARGS__::vcl::PublishedEntry()}; \
    static const ::vcl::PublishedTable table(#Class, entries);                           \
    return table;                                                                        \
  }                                                                                      \
  const char* ClassName() const override { return #Class; }                              \
                                                                                         \
 private:                                                                                \
  ::vcl::FormLoader vclFormLoader_{this, VclPublishedTable()};                           \
                                                                                         \
 public:
#define VCL_FIELDS(...) VCL_FOR_EACH(VCL_FIELD_ENTRY_, __VA_ARGS__)
#define VCL_METHODS(...) VCL_FOR_EACH(VCL_METHOD_ENTRY_, __VA_ARGS__)
#define VCL_FIELD_ENTRY_(x) ::vcl::PublishedEntry::Field<&VclSelf::x>(#x),
#define VCL_METHOD_ENTRY_(x) ::vcl::PublishedEntry::Method<&VclSelf::x>(#x),

#define VCL_FE_1(m, x) m(x)
#define VCL_FE_2(m, x, ...) m(x) VCL_FE_1(m, __VA_ARGS__)
#define VCL_FE_3(m, x, ...) m(x) VCL_FE_2(m, __VA_ARGS__)
#define VCL_FE_4(m, x, ...) m(x) VCL_FE_3(m, __VA_ARGS__)
#define VCL_FE_5(m, x, ...) m(x) VCL_FE_4(m, __VA_ARGS__)
#define VCL_FE_6(m, x, ...) m(x) VCL_FE_5(m, __VA_ARGS__)
#define VCL_FE_7(m, x, ...) m(x) VCL_FE_6(m, __VA_ARGS__)
#define VCL_FE_8(m, x, ...) m(x) VCL_FE_7(m, __VA_ARGS__)
#define VCL_FE_9(m, x, ...) m(x) VCL_FE_8(m, __VA_ARGS__)
#define VCL_FE_10(m, x, ...) m(x) VCL_FE_9(m, __VA_ARGS__)
#define VCL_FE_11(m, x, ...) m(x) VCL_FE_10(m, __VA_ARGS__)
#define VCL_FE_12(m, x, ...) m(x) VCL_FE_11(m, __VA_ARGS__)
#define VCL_FE_13(m, x, ...) m(x) VCL_FE_12(m, __VA_ARGS__)
#define VCL_FE_14(m, x, ...) m(x) VCL_FE_13(m, __VA_ARGS__)
#define VCL_FE_15(m, x, ...) m(x) VCL_FE_14(m, __VA_ARGS__)
#define VCL_FE_16(m, x, ...) m(x) VCL_FE_15(m, __VA_ARGS__)
#define VCL_FE_17(m, x, ...) m(x) VCL_FE_16(m, __VA_ARGS__)
#define VCL_FE_18(m, x, ...) m(x) VCL_FE_17(m, __VA_ARGS__)
#define VCL_FE_19(m, x, ...) m(x) VCL_FE_18(m, __VA_ARGS__)
#define VCL_FE_20(m, x, ...) m(x) VCL_FE_19(m, __VA_ARGS__)
#define VCL_FE_21(m, x, ...) m(x) VCL_FE_20(m, __VA_ARGS__)
#define VCL_FE_22(m, x, ...) m(x) VCL_FE_21(m, __VA_ARGS__)
#define VCL_FE_23(m, x, ...) m(x) VCL_FE_22(m, __VA_ARGS__)
#define VCL_FE_24(m, x, ...) m(x) VCL_FE_23(m, __VA_ARGS__)
#define VCL_FE_25(m, x, ...) m(x) VCL_FE_24(m, __VA_ARGS__)
#define VCL_FE_26(m, x, ...) m(x) VCL_FE_25(m, __VA_ARGS__)
#define VCL_FE_27(m, x, ...) m(x) VCL_FE_26(m, __VA_ARGS__)
#define VCL_FE_28(m, x, ...) m(x) VCL_FE_27(m, __VA_ARGS__)
#define VCL_FE_29(m, x, ...) m(x) VCL_FE_28(m, __VA_ARGS__)
#define VCL_FE_30(m, x, ...) m(x) VCL_FE_29(m, __VA_ARGS__)
#define VCL_FE_31(m, x, ...) m(x) VCL_FE_30(m, __VA_ARGS__)
#define VCL_FE_32(m, x, ...) m(x) VCL_FE_31(m, __VA_ARGS__)
#define VCL_FE_33(m, x, ...) m(x) VCL_FE_32(m, __VA_ARGS__)
#define VCL_FE_34(m, x, ...) m(x) VCL_FE_33(m, __VA_ARGS__)
#define VCL_FE_35(m, x, ...) m(x) VCL_FE_34(m, __VA_ARGS__)
#define VCL_FE_36(m, x, ...) m(x) VCL_FE_35(m, __VA_ARGS__)
#define VCL_FE_37(m, x, ...) m(x) VCL_FE_36(m, __VA_ARGS__)
#define VCL_FE_38(m, x, ...) m(x) VCL_FE_37(m, __VA_ARGS__)
#define VCL_FE_39(m, x, ...) m(x) VCL_FE_38(m, __VA_ARGS__)
#define VCL_FE_40(m, x, ...) m(x) VCL_FE_39(m, __VA_ARGS__)
#define VCL_FE_41(m, x, ...) m(x) VCL_FE_40(m, __VA_ARGS__)
#define VCL_FE_42(m, x, ...) m(x) VCL_FE_41(m, __VA_ARGS__)
#define VCL_FE_43(m, x, ...) m(x) VCL_FE_42(m, __VA_ARGS__)
#define VCL_FE_44(m, x, ...) m(x) VCL_FE_43(m, __VA_ARGS__)
#define VCL_FE_45(m, x, ...) m(x) VCL_FE_44(m, __VA_ARGS__)
#define VCL_FE_46(m, x, ...) m(x) VCL_FE_45(m, __VA_ARGS__)
#define VCL_FE_47(m, x, ...) m(x) VCL_FE_46(m, __VA_ARGS__)
#define VCL_FE_48(m, x, ...) m(x) VCL_FE_47(m, __VA_ARGS__)
#define VCL_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, \
                    _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36,  \
                    _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47, _48, N, ...)                   \
  N
#define VCL_FOR_EACH(m, ...)                                                                            \
  VCL_FE_PICK(__VA_ARGS__, VCL_FE_48, VCL_FE_47, VCL_FE_46, VCL_FE_45, VCL_FE_44, VCL_FE_43, VCL_FE_42, \
              VCL_FE_41, VCL_FE_40, VCL_FE_39, VCL_FE_38, VCL_FE_37, VCL_FE_36, VCL_FE_35, VCL_FE_34,   \
              VCL_FE_33, VCL_FE_32, VCL_FE_31, VCL_FE_30, VCL_FE_29, VCL_FE_28, VCL_FE_27, VCL_FE_26,   \
              VCL_FE_25, VCL_FE_24, VCL_FE_23, VCL_FE_22, VCL_FE_21, VCL_FE_20, VCL_FE_19, VCL_FE_18,   \
              VCL_FE_17, VCL_FE_16, VCL_FE_15, VCL_FE_14, VCL_FE_13, VCL_FE_12, VCL_FE_11, VCL_FE_10,   \
              VCL_FE_9, VCL_FE_8, VCL_FE_7, VCL_FE_6, VCL_FE_5, VCL_FE_4, VCL_FE_3, VCL_FE_2, VCL_FE_1) \
  (m, __VA_ARGS__)
