// A small main window for the class library's tests: a menu, a list, an edit field, a panel,
// with handlers that log what arrives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <vcl.h>
#include <vcl/headless.h>

class TTestForm : public TForm {
  __published : TMainMenu* MainMenu1;
  TMenuItem* File1;
  TMenuItem* Open1;
  TMenuItem* N1;
  TMenuItem* Exit1;
  TPanel* Panel1;
  TGroupBox* GroupBox1;
  TListBox* ListBox1;
  TListBox* ListBox2;
  TEdit* Edit1;
  TLabel* Label1;
  TProgressBar* ProgressBar1;
  TOpenDialog* OpenDialog1;
  void __fastcall FormCreate(TObject* Sender);
  void __fastcall FormPaint(TObject* Sender);
  void __fastcall Open1Click(TObject* Sender);
  void __fastcall MyIdleHandler(TObject* Sender, bool& Done);
  void __fastcall ListBox1Click(TObject* Sender);
  void __fastcall Exit1Click(TObject* Sender);
  void __fastcall FormClose(TObject* Sender, TCloseAction& Action);
  void __fastcall Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void __fastcall Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 public:
  explicit __fastcall TTestForm(TComponent* Owner);
  __fastcall TTestForm(TComponent* Owner, int Dummy) : TForm(Owner, Dummy) {}

  // What the handlers do beyond logging; set by each test.
  static std::vector<std::string> log;
  static bool idleDone;
  static TCloseAction closeAction;
  static std::function<void(TTestForm*)> onOpen, onCreate, onPaint, onIdle;
  static TTestForm* seenInConstructor;  // the form variable as the constructor saw it
  static void ResetHooks();

  // clang-format off
  VCL_PUBLISHED(TTestForm,
      VCL_FIELDS(MainMenu1, File1, Open1, N1, Exit1, Panel1, GroupBox1, ListBox1, ListBox2, Edit1, Label1,
                 ProgressBar1, OpenDialog1)
      VCL_METHODS(FormCreate, FormPaint, Open1Click, MyIdleHandler, ListBox1Click, Exit1Click, FormClose,
                  Panel1MouseMove, Panel1MouseUp))
  // clang-format on
};

extern TTestForm* TestForm;

// The form file of TTestForm (registered by RegisterTestForm).
extern const char* const kTestFormText;
void RegisterTestForm();

// A fresh application and desktop with the test form's file registered and hooks cleared.
void ResetForTest();

// "R C" style letters for a shift state, for the log.
std::string ShiftLetters(TShiftState s);
