/*
 * Takes forms from creation to deletion and runs the program's event loop. CreateForm builds a
 * form in raw memory and makes the first one that succeeds the main form. Run then alternates idle
 * work, widget events and the deletion of forms queued by Release, until Terminate sets its flag.
 * The global Application exists before main starts, while the widget set is made on first use and
 * torn down after the application at exit.
 */
#include <cstdlib>
#include <cxxabi.h>
#include <errno.h>
#include <new>

#include <vcl/widgetset.h>

// ---- TForm

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner) {
  Visible.SetQuietly(false);
  ParentFont.SetQuietly(false);
  SetBounds(0, 0, 320, 240);
}

TForm::TForm(TComponent* AOwner, int) : TForm(AOwner) { createdNew_ = true; }

// Cuts the pointers that the menu and the application hold to this form, so neither can reach it
// once it is gone.
TForm::~TForm() {
  destroying_ = true;
  if (menu_) menu_->form_ = nullptr;
  menu_ = nullptr;
  if (Application) Application->FormDestroyed(this);
}

void TApplication::FormDestroyed(TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
  // Entries are nulled, not erased; FreeReleased skips the nulls.
  for (auto& f : released_)
    if (f == form) f = nullptr;
  // A handler of a form that is gone would be called on freed memory at the next idle pass.
  if (OnIdle.Data() == static_cast<void*>(form)) OnIdle = nullptr;
  if (OnException.Data() == static_cast<void*>(form)) OnException = nullptr;
}

// OnDestroy runs here, not in the destructor: by then the derived form that holds the
// handler is gone.
void TForm::BeforeDestruction() {
  vcl::Deliver([&] {
    if (OnDestroy) OnDestroy(this);
  });
}

void TForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  if (menu_) menu_->form_ = nullptr;
  menu_ = menu;
  if (menu_) {
    // A menu serves one form at a time, so the form that had it loses it before form_ is
    // overwritten.
    if (menu_->form_ && menu_->form_ != this) menu_->form_->menu_ = nullptr;
    menu_->form_ = this;
  }
  PropertyChanged(vcl::Aspect::Menu);
}

// OnShow fires only when the form goes from hidden to visible; the peer is made first, even for a
// form already marked visible.
void TForm::Show() {
  if (!Peer()) vcl::CurrentWidgetSet().Realize(this);
  if (Visible) return;
  Visible = true;
  vcl::Deliver([&] {
    if (OnShow) OnShow(this);
  });
}

void TForm::Hide() { Visible = false; }

// The action starts as caHide and OnClose may change it; caNone keeps the form open. For the main
// form, any other action ends the program, and Run hides the form after its loop.
void TForm::Close() {
  TCloseAction action = caHide;
  if (OnClose) OnClose(this, action);
  if (action == caNone) return;
  if (Application && Application->MainForm == this) {
    Application->Terminate();
  } else if (action == caFree) {
    Hide();
    // Deletion waits for FreeReleased, because Close may be running inside one of this form's own
    // handlers.
    if (Application) Application->Release(this);
  } else {
    Hide();
  }
}

int TForm::GetClientWidth() const { return std::max(0, Width - kFrameWidth); }
int TForm::GetClientHeight() const {
  return std::max(0, Height - kFrameHeight - (menu_ ? kMenuBarHeight : 0));
}

void TForm::Paint() {
  if (OnPaint) OnPaint(this);
}

void TForm::AfterConstruction() {
  vcl::Deliver([&] {
    if (OnCreate) OnCreate(this);
  });
}

// ---- TApplication

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) { Title = program_invocation_short_name; }

TApplication::~TApplication() {
  destroying_ = true;
  DestroyComponents();  // the forms, while this is still the application they report to
  mainForm_ = nullptr;
}

void TApplication::Initialize() { vcl::CurrentWidgetSet(); }

namespace {
std::string Demangle(const std::type_info& type) {
  int status = 0;
  char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : type.name();
  // The demangled name is allocated with malloc, so it is freed here; on failure the pointer is
  // null and free does nothing.
  std::free(name);
  return out;
}
}  // namespace

void TApplication::CreateForm(vcl::TMetaClass* formClass, void* reference) {
  vcl::CurrentWidgetSet();
  void* memory = ::operator new(formClass->size);
  // The caller's variable is set before the constructor runs, so code called during construction
  // can already use it. Both failure paths below set it back to null.
  formClass->store(reference, memory);
  TForm* form;
  try {
    form = formClass->construct(memory, this);
  } catch (...) {
    formClass->store(reference, nullptr);
    ::operator delete(memory);
    throw;
  }
  // A form must have read its form file or been made with the createdNew_ constructor; otherwise
  // it is destroyed and reported by class name.
  if (!form->FormFileRead() && !form->CreatedNew()) {
    std::string name = Demangle(*formClass->type);
    formClass->store(reference, nullptr);
    delete form;
    throw EResNotFound(AnsiString(name + " reads no form file: its class needs a VCL_PUBLISHED block"));
  }
  form->AfterConstruction();
  if (!mainForm_) mainForm_ = form;
}

void TApplication::Release(TForm* form) { released_.push_back(form); }

void TApplication::FreeReleased() {
  std::vector<TForm*> forms;
  // The swap lets handlers release more forms while this loop runs: those land in the emptied list
  // and wait for the next call.
  forms.swap(released_);
  for (TForm* f : forms)
    if (f) {
      f->BeforeDestruction();
      delete f;
    }
}

bool TApplication::Idle() {
  // A handler that sets done to false keeps Run polling instead of waiting for an event.
  bool done = true;
  try {
    if (OnIdle) OnIdle(this, done);
  } catch (...) {
    HandleException(this);
  }
  return done;
}

void TApplication::Run() {
  if (!mainForm_) return;
  vcl::WidgetSet& ws = vcl::CurrentWidgetSet();
  if (!terminated_) mainForm_->Show();
  while (!terminated_) {
    bool done = Idle();
    // Checked again because OnIdle may have called Terminate, and WaitForEvents could then block
    // with nothing left to do.
    if (terminated_) break;
    if (done)
      ws.WaitForEvents();
    else
      ws.CheckEvents();
    FreeReleased();
    if (!terminated_) ws.Flush();
  }
  // Catches forms released in the pass that left the loop early. One of them may be the main form,
  // hence the null test that follows.
  FreeReleased();
  if (mainForm_) mainForm_->Hide();
  ws.Flush();
}

void TApplication::Terminate() { terminated_ = true; }

void TApplication::ProcessMessages() {
  vcl::CurrentWidgetSet().CheckEvents();
  FreeReleased();
}

void TApplication::ShowException(Exception* E) {
  if (showingError_) return;  // one box at a time
  showingError_ = true;
  // Clears the flag on every way out, even if ErrorBox throws.
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{showingError_};
  vcl::CurrentWidgetSet().ErrorBox(E ? E->Message.c_str() : "", Title.c_str());
}

// Call this only from inside a catch block: the bare throw rethrows the current exception to sort
// it by type, and with none active it ends the process. The wrapped exceptions are locals, so
// OnException must not keep the pointer.
void TApplication::HandleException(TObject* Sender) {
  try {
    throw;
  } catch (Exception& e) {
    if (OnException)
      OnException(Sender, &e);
    else
      ShowException(&e);
  } catch (const std::exception& e) {
    Exception wrapped{AnsiString(e.what())};
    if (OnException)
      OnException(Sender, &wrapped);
    else
      ShowException(&wrapped);
  } catch (...) {
    Exception wrapped{AnsiString("")};
    if (OnException)
      OnException(Sender, &wrapped);
    else
      ShowException(&wrapped);
  }
}

int TApplication::MessageBox(const char* Text, const char* Caption, int Flags) {
  return MessageBoxA(nullptr, Text, Caption, UINT(Flags));
}

namespace {
TApplication* NewApplication() { return new TApplication(nullptr); }
}  // namespace

TApplication* Application = NewApplication();

namespace vcl {

void HandleCurrentException(TObject* sender) {
  if (Application) {
    Application->HandleException(sender);
  }
}

namespace {
std::unique_ptr<WidgetSet>& WidgetSetSlot() {
  static std::unique_ptr<WidgetSet> slot;
  return slot;
}
// Forms go before the widget set they live on.
void DestroyAtExit() {
  delete Application;
  Application = nullptr;
  WidgetSetSlot().reset();
}
}  // namespace

WidgetSet& CurrentWidgetSet() {
  auto& slot = WidgetSetSlot();
  if (!slot) {
    slot = CreateWidgetSet();
    // Registered after the slot's static is constructed, so at exit it runs before that static is
    // destroyed.
    std::atexit(DestroyAtExit);
  }
  return *slot;
}

void ResetApplication() {
  // Application still points to the old object during the delete, so its forms can report their
  // destruction to it.
  delete Application;
  Application = NewApplication();
  ResetNumberFormat();
}

}  // namespace vcl

int MessageBoxA(HWND, LPCSTR lpText, LPCSTR lpCaption, UINT uType) {
  return vcl::CurrentWidgetSet().MessageBox(lpText ? lpText : "", lpCaption ? lpCaption : "", uType);
}
