/*
 * Supplies a form that writes a line to a shared log for most events it handles, so tests can
 * compare the exact order of events. Its components and event bindings come from an embedded form
 * text, which has to be registered before the form is created. Handlers log first and then call an
 * optional static hook, through which a test injects its own behaviour. Log, hooks and settings
 * are static and therefore shared by all instances, so ResetForTest must run between tests.
 */
#include "test_form.h"

#include <vcl/formfile.h>

TTestForm* TestForm = nullptr;
std::vector<std::string> TTestForm::log;
bool TTestForm::idleDone = true;
TCloseAction TTestForm::closeAction = caHide;
// Empty by default; the handlers test each one before calling it, so a test sets only those it
// needs.
std::function<void(TTestForm*)> TTestForm::onOpen, TTestForm::onCreate, TTestForm::onPaint, TTestForm::onIdle;
TTestForm* TTestForm::seenInConstructor = nullptr;

// Tests rely on these values: positions, sizes, captions and the order of the objects. It
// deliberately names MainMenu1 before declaring it, and it sets ParentFont = False on ListBox1 but
// not on ListBox2.
const char* const kTestFormText = R"(object TestForm: TTestForm
  Left = 193
  Top = 108
  Width = 500
  Height = 400
  Caption = 'Test Window'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  OnClose = FormClose
  OnCreate = FormCreate
  OnPaint = FormPaint
  PixelsPerInch = 96
  TextHeight = 13
  object Label1: TLabel
    Left = 208
    Top = 16
    Width = 54
    Height = 13
    Caption = 'Spin Factor'
  end
  object Panel1: TPanel
    Left = 200
    Top = 48
    Width = 161
    Height = 121
    Caption = 'Panel1'
    TabOrder = 0
    OnMouseMove = Panel1MouseMove
    OnMouseUp = Panel1MouseUp
  end
  object ProgressBar1: TProgressBar
    Left = 200
    Top = 200
    Width = 161
    Height = 17
    Min = 0
    Max = 100
    TabOrder = 1
  end
  object GroupBox1: TGroupBox
    Left = 8
    Top = 8
    Width = 177
    Height = 300
    Caption = 'Source:'
    Font.Charset = DEFAULT_CHARSET
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ParentFont = False
    TabOrder = 2
    object ListBox1: TListBox
      Left = 8
      Top = 24
      Width = 161
      Height = 121
      Font.Charset = DEFAULT_CHARSET
      Font.Color = clWindowText
      Font.Height = -11
      Font.Name = 'MS Sans Serif'
      Font.Style = []
      ItemHeight = 13
      Items.Strings = (
        'alpha'
        'beta'
        'it''s')
      ParentFont = False
      TabOrder = 0
      OnClick = ListBox1Click
    end
    object ListBox2: TListBox
      Left = 8
      Top = 160
      Width = 161
      Height = 121
      ItemHeight = 16
      TabOrder = 1
    end
  end
  object Edit1: TEdit
    Left = 264
    Top = 12
    Width = 57
    Height = 21
    TabOrder = 3
    Text = '1.2'
  end
  object MainMenu1: TMainMenu
    Left = 8
    Top = 320
    object File1: TMenuItem
      Caption = 'File'
      object Open1: TMenuItem
        Caption = 'Open Source'
        OnClick = Open1Click
      end
      object N1: TMenuItem
        Caption = '-'
      end
      object Exit1: TMenuItem
        Caption = 'Exit'
        OnClick = Exit1Click
      end
    end
  end
  object OpenDialog1: TOpenDialog
    Left = 40
    Top = 320
  end
end
)";

void RegisterTestForm() { vcl::RegisterFormFile("TestForm.dfm", kTestFormText); }

void TTestForm::ResetHooks() {
  log.clear();
  idleDone = true;
  closeAction = caHide;
  onOpen = onCreate = onPaint = onIdle = nullptr;
  seenInConstructor = nullptr;
}

// The order matters. Reset destroys the application's forms, whose handlers may still write to the
// log, so the log is cleared afterwards. TestForm would then point to a destroyed form and is set
// to null, and the form text is registered last for the next CreateForm.
void ResetForTest() {
  vcl::headless::Reset();
  TTestForm::ResetHooks();
  TestForm = nullptr;
  RegisterTestForm();
}

std::string ShiftLetters(TShiftState s) {
  std::string out;
  // The table fixes the order of the letters: right plus control gives "CR" however the set was
  // built, and an empty set gives "-".
  const std::pair<TShiftStateElement, char> letters[] = {{ssShift, 'S'}, {ssAlt, 'A'},   {ssCtrl, 'C'},
                                                         {ssLeft, 'L'},  {ssRight, 'R'}, {ssMiddle, 'M'}};
  for (auto& l : letters)
    if (s.Contains(l.first)) out += l.second;
  return out.empty() ? "-" : out;
}

__fastcall TTestForm::TTestForm(TComponent* Owner) : TForm(Owner) {
  // Captures the form variable during construction, which lets a test see whether CreateForm
  // stored the pointer beforehand.
  seenInConstructor = TestForm;
  log.push_back("constructed");
}

void __fastcall TTestForm::FormCreate(TObject*) {
  log.push_back("create");
  // Binds the idle event to this instance, so creating a second form takes it away from the first.
  Application->OnIdle = VCL_METHOD(MyIdleHandler);
  if (onCreate) onCreate(this);
}

void __fastcall TTestForm::FormPaint(TObject*) {
  log.push_back("paint");
  if (onPaint) onPaint(this);
}

void __fastcall TTestForm::Open1Click(TObject*) {
  log.push_back("open");
  if (onOpen) onOpen(this);
}

void __fastcall TTestForm::MyIdleHandler(TObject*, bool& Done) {
  // Set before the hook runs, so the test's choice stands even when the hook throws. True lets the
  // loop wait for input; false makes it go on at once.
  Done = idleDone;
  log.push_back("idle");
  if (onIdle) onIdle(this);
}

void __fastcall TTestForm::ListBox1Click(TObject*) {
  log.push_back("pick " + std::to_string(ListBox1->ItemIndex));
}

void __fastcall TTestForm::Exit1Click(TObject*) {
  log.push_back("exit");
  // Leads to FormClose, so "close" follows "exit" in the log.
  Close();
}

void __fastcall TTestForm::FormClose(TObject*, TCloseAction& Action) {
  log.push_back("close");
  // The caller reads this back to decide the form's fate: caNone keeps it open, caHide hides it
  // and caFree destroys it.
  Action = closeAction;
}

void __fastcall TTestForm::Panel1MouseMove(TObject*, TShiftState Shift, int X, int Y) {
  log.push_back("move " + ShiftLetters(Shift) + " " + std::to_string(X) + " " + std::to_string(Y));
}

void __fastcall TTestForm::Panel1MouseUp(TObject*, TMouseButton Button, TShiftState Shift, int X, int Y) {
  // Anything that is neither left nor right is logged as middle.
  const char* b = Button == mbLeft ? "left" : Button == mbRight ? "right" : "middle";
  log.push_back(std::string("up ") + b + " " + ShiftLetters(Shift) + " " + std::to_string(X) + " " +
                std::to_string(Y));
}
