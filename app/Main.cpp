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
#else
trMesh* gMeshActual;
#endif
dxBufferTextura* gBufferActual;
float gRotY = 0.0f;
#if ORVANEL_MOUSE_CONTROL
MouseD3D* gMouse;
float gRotX = 0.0f;
float gEscala = 6.0f;
float gPanX = 0.0f;
float gPanY = 0.0f;
#endif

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

void AvisarSinDispositivo(int iniciado, int creado) {
  // The window stays up without a device: levels can still be opened and listed, nothing is drawn.
  if (iniciado != 0)
    Aviso("No se pudo iniciar Direct3D: no se dibujará nada");
  else if (creado != 0)
    Aviso("No se pudo crear el dispositivo Direct3D: no se dibujará nada");
}

#if ORVANEL_MOUSE_CONTROL
bool AsignarSpinFactorDe(const std::string& texto) {
  float factor;
  try {
    factor = static_cast<float>(StrToFloat(AnsiString(texto.c_str())));
  } catch (EConvertError&) {
    // The frame is given up for as long as the text is not a number, but the box is shown once
    // per text: shown at every frame it would come back each time it is closed, and the user
    // could never mend the field.
    if (spinTextBad && texto == lastBadSpinText) return false;
    spinTextBad = true;
    lastBadSpinText = texto;
    throw;
  }
  spinTextBad = false;
  gMouse->AsignarSpinFactor(factor);
  return true;
}

void ReiniciarArrastre() {
  gMouse->Reiniciar();
  gMouse->AsignarZoom(kZoomInicial);
}

void ReiniciarValoresVista() {
  gPanX = 0.0f;
  gPanY = 0.0f;
  gRotY = 0.0f;
  gRotX = 0.0f;
  gEscala = kZoomInicial;
}
#endif

bool PedirNivel(TOpenDialog* dialogo, std::string& nombre) {
  dialogo->Title = "Abrir Archivo de Tomb Raider 4";
  dialogo->Filter = "Tomb Raider 4|*.tr4";
  if (!dialogo->Execute()) return false;
  nombre = dialogo->FileName.c_str();
  return true;
}

}  // namespace viewer

float AspectoVentana(int ancho, int alto) {
  if (alto <= 0) return 1.0f;
  const int cociente = ancho / alto;
  return static_cast<float>(cociente < 1 ? 1 : cociente);
}

__fastcall TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

__fastcall TForm1::TForm1(TComponent* Owner, int Dummy) : TForm(Owner, Dummy) {}

__fastcall TForm1::~TForm1() {}

#if ORVANEL_TEARDOWN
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
#endif

#if ORVANEL_MOUSE_CONTROL
void __fastcall TForm1::Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  (void)Sender;
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  if (gMouse != nullptr) gMouse->TerminarArrastre();
}
#endif
