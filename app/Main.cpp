#include "Main.h"

#include "MainInternal.h"

TForm1* Form1;

// Lives as long as the process: built before WinMain runs, released after it returns.
dxMain gDxMain;
dxDevice8* gDevice;
trNivel gNivel;
trTextura* gTexturas;
Lista_Mesh* gListaMesh;
#if ORVANEL_MOVEABLES
trMoveableD3D** gMoveables;
trMoveableD3D* gMoveableActual;
#endif
MouseD3D* gMouse;
dxBufferTextura* gBufferActual;
float gRotY = 0.0f;
float gRotX = 0.0f;
float gEscala = 6.0f;
float gPanX = 0.0f;
float gPanY = 0.0f;

namespace viewer {

bool loadInProgress = false;
bool tornDown = false;
std::string lastBadSpinText;
bool spinTextBad = false;

int32_t Truncar(float v) {
  if (v > -2147483648.0f && v < 2147483648.0f) return static_cast<int32_t>(v);
  return INT32_MIN;
}

void Aviso(const char* texto) { MessageBoxA(nullptr, texto, "", MB_OK); }

}  // namespace viewer

float AspectoVentana(int ancho, int alto) {
  if (alto <= 0) return 1.0f;
  const int cociente = ancho / alto;
  return static_cast<float>(cociente < 1 ? 1 : cociente);
}

__fastcall TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

__fastcall TForm1::TForm1(TComponent* Owner, int Dummy) : TForm(Owner, Dummy) {}

__fastcall TForm1::~TForm1() {}

void __fastcall TForm1::MyIdleHandler(TObject* Sender, bool& Done) {
  Done = true;
  FormPaint(Sender);
}

void __fastcall TForm1::Exit1Click(TObject* Sender) {
  (void)Sender;
  Close();
}

void __fastcall TForm1::FormClose(TObject* Sender, TCloseAction& Action) {
  (void)Sender;
  (void)Action;
  LiberarRecursos();
  viewer::tornDown = true;
}

void __fastcall TForm1::Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  (void)Sender;
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  if (gMouse != nullptr) gMouse->TerminarArrastre();
}
