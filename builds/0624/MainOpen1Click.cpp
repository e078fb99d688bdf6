#include "Main.h"

#include "MainInternal.h"
#include "MainMesh.h"

using namespace viewer;

namespace single_mesh {

D3DXVECTOR3 Centro(const trMesh* mesh) {
  return D3DXVECTOR3(float(int(mesh->CentroX)), float(-int(mesh->CentroY)), float(int(mesh->CentroZ)));
}

void ApuntarCamara(const trMesh* mesh) {
  const D3DXVECTOR3 centro = Centro(mesh);
  gDevice->AsignarCamara(centro.x, centro.y, float(int(mesh->CentroZ) + kDistanciaCamara));
  gDevice->AsignarObjetivo(centro.x, centro.y, centro.z);
}

}  // namespace single_mesh

void __fastcall TForm1::Open1Click(TObject* Sender) {
  (void)Sender;
  // A second load from inside the first one's message box would free what the first is building.
  if (loadInProgress || tornDown) return;
  std::string nombre;
  if (!PedirNivel(OpenDialog1, nombre)) return;

  // From here to the end the level is half built; the box below lets the window's events in.
  const CargaEnCurso carga;
  if (gListaMesh != nullptr) {
    LiberarEscena();
    gMeshActual = nullptr;  // it pointed into the list just destroyed
  }
  if (!CargarMeshes(nombre)) return;

  GroupBox1->Caption = "Meshes: " + IntToStr(gListaMesh->Cantidad());
  ListBox1->Clear();
  for (int i = 0; i < gListaMesh->Cantidad(); ++i) ListBox1->AddItem("Objeto:" + IntToStr(i), nullptr);

  gTexturas = new trTextura(&gNivel);
  const bool usa32 = gDxMain.SoportaFormatoTextura(D3DFMT_A8R8G8B8);
  Aviso(usa32 ? "Se renderiza con 32 bits" : "Se renderiza con 16 bits");
  if (tornDown) return;  // the window was closed while the box was up: the teardown freed it all
  if (usa32)
    gTexturas->CrearTexturas32(gDevice);
  else
    gTexturas->CrearTexturas16(gDevice);

  gListaMesh->CrearBuffers(gDevice, gTexturas, gNivel);
  ListBox1->ItemIndex = -1;  // a line picked while the box was up selected nothing
}

void __fastcall TForm1::ListBox1Click(TObject* Sender) {
  (void)Sender;
  // Only a line that names a mesh of a finished load selects.
  const int indice = ListBox1->ItemIndex;
  if (loadInProgress || gListaMesh == nullptr || gMouse == nullptr || indice < 0 ||
      indice >= gListaMesh->Cantidad())
    return;
  gMouse->Reiniciar();
  gMouse->AsignarZoom(kZoomInicial);
  gListaMesh->Obtener(indice, &gMeshActual);
  single_mesh::ApuntarCamara(gMeshActual);
  gBufferActual = gListaMesh->Buffer(ListBox1->ItemIndex);
  // One frame of the new mesh with the view values the last drags left; they reset after it.
  FormPaint(nullptr);
  if (spinTextBad) return;  // the frame was given up: the values stay until a frame is drawn
  gPanX = 0.0f;
  gPanY = 0.0f;
  gRotY = 0.0f;
  gRotX = 0.0f;
  gEscala = kZoomInicial;
}
