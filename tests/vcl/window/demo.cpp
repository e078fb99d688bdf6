// A small program on the FLTK widget set for the window test: it logs every event it gets to
// the file named on its command line and paints its panel in a colour that shows its state.
#include <cstdio>
#include <vector>

#include <vcl.h>

// VCL form loading matches published fields and handlers by name, so a rename here must also be
// made in the form file and in the VCL_PUBLISHED lists below.
class TDemoForm : public TForm {
  __published : TMainMenu* MainMenu1;
  TMenuItem* File1;
  TMenuItem* Open1;
  TMenuItem* Exit1;
  TGroupBox* GroupBox1;
  TListBox* ListBox1;
  TEdit* Edit1;
  TPanel* Panel1;
  TOpenDialog* OpenDialog1;
  void __fastcall FormCreate(TObject* Sender);
  void __fastcall FormPaint(TObject* Sender);
  void __fastcall FormClose(TObject* Sender, TCloseAction& Action);
  void __fastcall MyIdleHandler(TObject* Sender, bool& Done);
  void __fastcall Open1Click(TObject* Sender);
  void __fastcall Exit1Click(TObject* Sender);
  void __fastcall ListBox1Click(TObject* Sender);
  void __fastcall Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void __fastcall Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

 public:
  explicit __fastcall TDemoForm(TComponent* Owner) : TForm(Owner) {}
  // clang-format off
  VCL_PUBLISHED(TDemoForm,
      VCL_FIELDS(MainMenu1, File1, Open1, Exit1, GroupBox1, ListBox1, Edit1, Panel1, OpenDialog1)
      VCL_METHODS(FormCreate, FormPaint, FormClose, MyIdleHandler, Open1Click, Exit1Click, ListBox1Click,
                  Panel1MouseMove, Panel1MouseUp))
  // clang-format on
};

TDemoForm* DemoForm;

namespace {
// Stays stderr when the command line is empty; WinMain otherwise replaces it before the first Log
// call.
FILE* gLog = stderr;
long gIdles = 0;
std::uint32_t gColour = 0x0000C0;  // blue until a line is picked, then green

void Log(const AnsiString& line) {
  // Flushed after each line, so a reader can follow the log while the program is still running.
  std::fprintf(gLog, "%s\n", line.c_str());
  std::fflush(gLog);
}
}  // namespace

void __fastcall TDemoForm::FormCreate(TObject*) {
  Log("create");
  Application->OnIdle = VCL_METHOD(MyIdleHandler);
  Log(Panel1->Handle.get() ? "handle" : "no handle");
  Log("format " + IntToStr(win32::DesktopDisplay().Format()));
}

// Presents a frame of the state's colour, in the desktop's format.
void __fastcall TDemoForm::FormPaint(TObject* Sender) {
  // MyIdleHandler passes its own Sender through, which keeps idle frames from flooding the log
  // with "paint".
  if (Sender == this) Log("paint");  // the paint event, not the idle frame
  int w = 0, h = 0;
  HWND surface = Panel1->Handle;
  surface->GetClientSize(w, h);
  unsigned format = win32::DesktopDisplay().Format();
  // Format 22 takes four bytes a pixel; every other value is packed into two.
  int bpp = format == 22 ? 4 : 2;
  std::vector<std::uint8_t> frame(std::size_t(w) * h * bpp);
  unsigned r = (gColour >> 16) & 255, g = (gColour >> 8) & 255, b = gColour & 255;
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = &frame[std::size_t(i) * bpp];
    if (bpp == 4) {
      p[0] = std::uint8_t(b), p[1] = std::uint8_t(g), p[2] = std::uint8_t(r), p[3] = 0;
    } else {
      // Format 23 gives green six bits, the other two-byte case five. The picked green, 0x00C000,
      // has g = 192: 192 >> 2 = 48, shifted left by 5, gives 0x0600, against 0x0300 with five
      // bits. The low byte is stored first, so 0x0600 becomes 00 06.
      unsigned v = format == 23 ? ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)
                                : ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3);
      p[0] = std::uint8_t(v), p[1] = std::uint8_t(v >> 8);
    }
  }
  // Rows are packed without padding, so the pitch is exactly w * bpp.
  surface->PresentFrame(frame.data(), w * bpp, w, h, format);
}

void __fastcall TDemoForm::MyIdleHandler(TObject* Sender, bool& Done) {
  // Tells the application to wait for the next message instead of calling the idle handler again
  // at once.
  Done = true;
  ++gIdles;
  FormPaint(Sender);
}

void __fastcall TDemoForm::Open1Click(TObject*) {
  OpenDialog1->Title = "Open Demo File";
  OpenDialog1->Filter = "Tomb Raider 4|*.tr4";
  if (OpenDialog1->Execute())
    Log("open " + OpenDialog1->FileName);
  else
    Log("cancel");
  // Blocks until the box is dismissed, so "box closed" marks the moment the user answered it.
  MessageBoxA(NULL, "Se renderiza con 32 bits", "Demo Box", MB_OK);
  Log("box closed");
}

void __fastcall TDemoForm::Exit1Click(TObject*) {
  Log("exit");
  Close();
}

void __fastcall TDemoForm::ListBox1Click(TObject*) {
  Log("pick " + IntToStr(ListBox1->ItemIndex) + " " + ListBox1->Items->Strings[ListBox1->ItemIndex]);
  Log("idles " + IntToStr(gIdles));
  // Only the state changes here; the next idle or paint frame shows it.
  gColour = 0x00C000;
}

void __fastcall TDemoForm::Panel1MouseMove(TObject*, TShiftState Shift, int X, int Y) {
  // Moves count as a drag only while the right button is held. With Ctrl and Shift down at 10, 20
  // the line reads "drag CS 10 20"; with no modifier a "-" keeps the field count the same.
  if (!Shift.Contains(ssRight)) return;
  AnsiString mods;
  if (Shift.Contains(ssCtrl)) mods += "C";
  if (Shift.Contains(ssShift)) mods += "S";
  if (Shift.Contains(ssAlt)) mods += "A";
  Log("drag " + (mods.IsEmpty() ? AnsiString("-") : mods) + " " + IntToStr(X) + " " + IntToStr(Y));
}

void __fastcall TDemoForm::Panel1MouseUp(TObject*, TMouseButton Button, TShiftState, int, int) {
  Log(Button == mbRight ? "up right" : "up other");
  Log("idles " + IntToStr(gIdles));
}

// Leaves the close action as it came, so closing goes ahead as the form would do by default.
void __fastcall TDemoForm::FormClose(TObject*, TCloseAction&) {
  Log("close");
  Log("edit " + Edit1->Text);
  Log("size " + IntToStr(Width) + "x" + IntToStr(Height));
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR lpCmdLine, int) {
  // The whole command line is taken as one file name, and an existing file is emptied. If it can't
  // be opened, the program returns 1 before any form exists.
  if (lpCmdLine && *lpCmdLine) gLog = std::fopen(lpCmdLine, "w");
  if (!gLog) return 1;
  try {
    Application->Initialize();
    Application->CreateForm(__classid(TDemoForm), &DemoForm);
    Application->Run();
  } catch (Exception& exception) {
    // After the exception is shown, control still reaches the last log lines and returns 0, so
    // "end" alone doesn't prove a run without errors.
    Application->ShowException(&exception);
  }
  Log("idles " + IntToStr(gIdles));
  Log("end");
  return 0;
}
