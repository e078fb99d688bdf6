#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

void __fastcall TForm1::Open1Click(TObject* Sender) {
  (void)Sender;
  // A second load from inside the first one's message box would free what the first is building.
  if (loadInProgress || tornDown) return;
  std::string nombre;
  if (!PedirNivel(OpenDialog1, nombre)) return;

  // From here to the end the level is half built; the boxes below let the window's events in.
  const CargaEnCurso carga;
  if (gListaMesh != nullptr) LiberarEscena();
  if (!CargarMeshes(nombre)) return;

  GroupBox1->Caption = "Meshes: " + IntToStr(gListaMesh->Cantidad());
  ListBox1->Clear();
#if ORVANEL_MOVEABLES
  for (uint32_t i = 0; i < gNivel.NumMoveables; ++i) ListBox1->AddItem("Moveable:" + IntToStr(i), nullptr);
#else
  for (int i = 0; i < gListaMesh->Cantidad(); ++i) ListBox1->AddItem("Objeto:" + IntToStr(i), nullptr);
#endif

  gTexturas = new trTextura(&gNivel);
  const bool usa32 = gDxMain.SoportaFormatoTextura(D3DFMT_A8R8G8B8);
  Aviso(usa32 ? "Se renderiza con 32 bits" : "Se renderiza con 16 bits");
  if (tornDown) return;  // the window was closed while the box was up: the teardown freed it all
  if (usa32)
    gTexturas->CrearTexturas32(gDevice);
  else
    gTexturas->CrearTexturas16(gDevice);

  gListaMesh->CrearBuffers(gDevice, gTexturas, gNivel);
#if ORVANEL_MOVEABLES
  gMoveables = new trMoveableD3D*[gNivel.NumMoveables];
  numMoveables = gNivel.NumMoveables;
  for (uint32_t j = 0; j < gNivel.NumMoveables; ++j) {
    gMoveables[j] = new trMoveableD3D(&gNivel, static_cast<int>(j), gListaMesh);
    gMoveables[j]->Armar();
  }
#endif
  ListBox1->ItemIndex = -1;  // a line picked while the box was up selected nothing
}
