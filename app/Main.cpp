#include "Main.h"

#include <cstdint>
#include <string>

TForm1* Form1;

// Lives as long as the process: built before WinMain runs, released after it returns.
dxMain gDxMain;
dxDevice8* gDevice;
trNivel gNivel;
trTextura* gTexturas;
Lista_Mesh* gListaMesh;
trMoveableD3D** gMoveables;
trMoveableD3D* gMoveableActual;
MouseD3D* gMouse;
dxBufferTextura* gBufferActual;
float gRotY = 0.0f;
float gRotX = 0.0f;
float gEscala = 6.0f;
float gPanX = 0.0f;
float gPanY = 0.0f;

namespace {

const float kCerca = 1.0f;
const float kLejos = 3000.0f;
const float kCampoVision = 0.78539819f;  // pi / 4 as a float
const float kDistanciaCamara = 700.0f;
const float kZoomInicial = 6.0f;
const float kFactorPan = 20.0f;

// Entries of gMoveables, so that every moveable is freed with the array.
uint32_t numMoveables = 0;
// Set while Open1Click runs: its message boxes let the window's events in while the level is
// half built.
bool loadInProgress = false;
// Set once the teardown has run; a load interrupted by closing the window stops there.
bool tornDown = false;
// The last "Spin Factor" text whose conversion error was shown; the box comes once per text.
std::string lastBadSpinText;
bool spinTextBad = false;

// The float view values as the drawing takes them: truncated toward zero. Out of range gives
// the lowest int, as the processor's own conversion does, instead of undefined behaviour.
int32_t Truncar(float v) {
  if (v > -2147483648.0f && v < 2147483648.0f) return static_cast<int32_t>(v);
  return INT32_MIN;
}

void LiberarMoveables() {
  if (gMoveables != nullptr) {
    for (uint32_t i = 0; i < numMoveables; ++i) delete gMoveables[i];
    delete[] gMoveables;
  }
  gMoveables = nullptr;
  numMoveables = 0;
  gMoveableActual = nullptr;
}

// The level's drawable objects go before its record; the buffers draw with the textures, so
// the textures go after the mesh list.
void LiberarEscena() {
  gBufferActual = nullptr;
  gMoveableActual = nullptr;
  delete gListaMesh;
  gListaMesh = nullptr;
  LiberarMoveables();
  delete gTexturas;
  gTexturas = nullptr;
}

void Aviso(const char* texto) { MessageBoxA(nullptr, texto, "", MB_OK); }

}  // namespace

float AspectoVentana(int ancho, int alto) {
  if (alto <= 0) return 1.0f;
  const int cociente = ancho / alto;
  return static_cast<float>(cociente < 1 ? 1 : cociente);
}

__fastcall TForm1::TForm1(TComponent* Owner) : TForm(Owner) {}

__fastcall TForm1::TForm1(TComponent* Owner, int Dummy) : TForm(Owner, Dummy) {}

__fastcall TForm1::~TForm1() {}

void __fastcall TForm1::FormCreate(TObject* Sender) {
  (void)Sender;
  DecimalSeparator = '.';
  ThousandSeparator = ',';
  const int iniciado = gDxMain.Iniciar();
  Application->OnIdle = VCL_METHOD(MyIdleHandler);
  const int creado = gDxMain.CrearDispositivo(Panel1->Handle, true, &gDevice);
  if (gDevice != nullptr) {
    gDevice->AsignarColorFondo(255, 255, 255);
    gDevice->AsignarProyeccion(kCerca, kLejos, AspectoVentana(Form1->Width, Form1->Height), kCampoVision);
  }
  gMouse = new MouseD3D(static_cast<float>(StrToFloat(Edit1->Text)), kZoomInicial);
  tornDown = false;
  loadInProgress = false;
  spinTextBad = false;
  // The window stays up without a device: levels can still be opened and listed, nothing is drawn.
  if (iniciado != 0)
    Aviso("No se pudo iniciar Direct3D: no se dibujará nada");
  else if (creado != 0)
    Aviso("No se pudo crear el dispositivo Direct3D: no se dibujará nada");
}

void __fastcall TForm1::FormPaint(TObject* Sender) {
  (void)Sender;
  if (gMouse == nullptr) return;  // after the teardown
  float factor;
  try {
    factor = static_cast<float>(StrToFloat(Edit1->Text));
  } catch (EConvertError&) {
    // The frame is given up for as long as the text is not a number, but the box is shown once
    // per text: shown at every frame it would come back each time it is closed, and the user
    // could never mend the field.
    const std::string texto = Edit1->Text.c_str();
    if (spinTextBad && texto == lastBadSpinText) return;
    spinTextBad = true;
    lastBadSpinText = texto;
    throw;
  }
  spinTextBad = false;
  gMouse->AsignarSpinFactor(factor);
  if (gDevice == nullptr) return;

  gDevice->Limpiar(true);
  if (gMoveableActual != nullptr) {
    gDevice->AsignarCamara(0.0f, 0.0f, kDistanciaCamara);
    gDevice->AsignarObjetivo(0.0f, 0.0f, 0.0f);
    gMoveableActual->Dibujar(gDevice, Truncar(gPanX), Truncar(gPanY), Truncar(gRotY), Truncar(gRotX),
                             Truncar(gEscala));
  }
  if (gDevice->Presentar() >= 0) return;

  // Lost device: textures and buffers are managed and survive; the device state does not.
  D3DPRESENT_PARAMETERS parametros = gDxMain.ParametrosPresentacion(true);
  gDevice->Reiniciar(parametros);
  gDevice->AsignarProyeccion(kCerca, kLejos, AspectoVentana(Form1->Width, Form1->Height), kCampoVision);
  gDevice->AsignarColorFondo(255, 255, 255);
  gDevice->AsignarCamara(0.0f, 0.0f, kDistanciaCamara);
  gDevice->AsignarObjetivo(0.0f, 0.0f, 0.0f);
}

void __fastcall TForm1::MyIdleHandler(TObject* Sender, bool& Done) {
  Done = true;
  FormPaint(Sender);
}

void __fastcall TForm1::Open1Click(TObject* Sender) {
  (void)Sender;
  // A second load from inside the first one's message box would free what the first is building.
  if (loadInProgress || tornDown) return;
  OpenDialog1->Title = "Abrir Archivo de Tomb Raider 4";
  OpenDialog1->Filter = "Tomb Raider 4|*.tr4";
  if (!OpenDialog1->Execute()) return;
  const std::string nombre = OpenDialog1->FileName.c_str();

  // From here to the end the level is half built; the boxes below let the window's events in.
  struct Cargando {
    Cargando() { loadInProgress = true; }
    ~Cargando() { loadInProgress = false; }
  } cargando;
  if (gListaMesh != nullptr) LiberarEscena();

  // Read into a record of its own first: a level without mesh data must not replace the one
  // on show. A file that cannot be read leaves gNivel as it was, and that level is built again.
  trNivel nuevo{};
  const bool leido = AbrirNivel(nombre.c_str(), &nuevo) == 1;
  const bool sinMeshes = leido && nuevo.NumMeshData == 0;
  if (sinMeshes) {
    FreeLevel(&nuevo);
    Aviso("El nivel no tiene meshes");
    if (tornDown) return;
  } else if (leido) {
    FreeLevel(&gNivel);
    gNivel = nuevo;
  }
  LeerMeshes(gNivel.MeshData, gNivel.NumMeshData * 2u, &gListaMesh);
  if (gListaMesh == nullptr) {
    // Nothing was on show and nothing could be loaded: the window stays as it was.
    if (!sinMeshes) Aviso("No se pudo abrir el nivel");
    return;
  }

  GroupBox1->Caption = "Meshes: " + IntToStr(gListaMesh->Cantidad());
  ListBox1->Clear();
  for (uint32_t i = 0; i < gNivel.NumMoveables; ++i) ListBox1->AddItem("Moveable:" + IntToStr(i), nullptr);

  gTexturas = new trTextura(&gNivel);
  const bool usa32 = gDxMain.SoportaFormatoTextura(D3DFMT_A8R8G8B8);
  Aviso(usa32 ? "Se renderiza con 32 bits" : "Se renderiza con 16 bits");
  if (tornDown) return;  // the window was closed while the box was up: the teardown freed it all
  if (usa32)
    gTexturas->CrearTexturas32(gDevice);
  else
    gTexturas->CrearTexturas16(gDevice);

  gListaMesh->CrearBuffers(gDevice, gTexturas, gNivel);
  gMoveables = new trMoveableD3D*[gNivel.NumMoveables];
  numMoveables = gNivel.NumMoveables;
  for (uint32_t j = 0; j < gNivel.NumMoveables; ++j) {
    gMoveables[j] = new trMoveableD3D(&gNivel, static_cast<int>(j), gListaMesh);
    gMoveables[j]->Armar();
  }
  ListBox1->ItemIndex = -1;  // a line picked while the box was up selected nothing
}

void __fastcall TForm1::ListBox1Click(TObject* Sender) {
  (void)Sender;
  // Only a line that names a built moveable selects: none while a load is half done.
  const int indice = ListBox1->ItemIndex;
  if (gMoveables == nullptr || gMouse == nullptr || indice < 0 || uint32_t(indice) >= numMoveables) return;
  gMouse->Reiniciar();
  gMouse->AsignarZoom(kZoomInicial);
  gMoveableActual = gMoveables[indice];
  gPanX = 0.0f;
  gPanY = 0.0f;
  gRotY = 0.0f;
  gRotX = 0.0f;
  gEscala = kZoomInicial;
}

void __fastcall TForm1::Exit1Click(TObject* Sender) {
  (void)Sender;
  Close();
}

void __fastcall TForm1::FormClose(TObject* Sender, TCloseAction& Action) {
  (void)Sender;
  (void)Action;
  LiberarRecursos();
}

void LiberarRecursos() {
  gBufferActual = nullptr;
  delete gListaMesh;
  gListaMesh = nullptr;
  delete gTexturas;
  gTexturas = nullptr;
  delete gDevice;
  gDevice = nullptr;
  delete gMouse;
  gMouse = nullptr;
  LiberarMoveables();
  FreeLevel(&gNivel);
  tornDown = true;
}

void __fastcall TForm1::Panel1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
  (void)Sender;
  if (!Shift.Contains(ssRight) || gMouse == nullptr) return;
  if (Shift.Contains(ssCtrl)) {
    gEscala = gMouse->ActualizarZoom(Y);
  } else if (Shift.Contains(ssShift)) {
    gPanX = gMouse->ActualizarPanX(X) * kFactorPan;
    gPanY = gMouse->ActualizarPanY(Y) * kFactorPan;
  } else {
    gRotY = gMouse->ActualizarAnguloX(X);
    gRotX = gMouse->ActualizarAnguloY(Y);
  }
}

void __fastcall TForm1::Panel1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y) {
  (void)Sender;
  (void)Button;
  (void)Shift;
  (void)X;
  (void)Y;
  if (gMouse != nullptr) gMouse->TerminarArrastre();
}
