#include "Main.h"

#include "MainInternal.h"
#include "MainOnView.h"

using namespace viewer;

Lista_Mesh* gListOnView = nullptr;
trTextura* gTexturesOnView = nullptr;

namespace {

bool HoldsBuffer(Lista_Mesh* lista, dxBufferTextura* buffer) {
  if (lista == nullptr || buffer == nullptr) return false;
  for (int i = 0; i < lista->Cantidad(); ++i)
    if (lista->Buffer(i) == buffer) return true;
  return false;
}

// A list goes before the texture set its buffers draw with.
void FreeLevelObjects(Lista_Mesh*& lista, trTextura*& texturas) {
  delete lista;
  delete texturas;
  lista = nullptr;
  texturas = nullptr;
}

// The level just replaced as the current one: kept while the mesh on view is one of its
// meshes, and then whatever an earlier level kept for the view goes; otherwise it goes itself.
// So at most two lists and two texture sets live: the current level's and the view's.
void KeepOnlyWhatIsOnView(Lista_Mesh* lista, trTextura* texturas) {
  if (HoldsBuffer(lista, gBufferActual)) {
    FreeLevelObjects(gListOnView, gTexturesOnView);
    gListOnView = lista;
    gTexturesOnView = texturas;
  } else {
    FreeLevelObjects(lista, texturas);
  }
}

}  // namespace

// An earlier level's list, buffers and textures are freed, except those of the mesh on view,
// which stays on view until a line of the new list is picked.
void __fastcall TForm1::Open1Click(TObject* Sender) {
  (void)Sender;
  std::string nombre;
  if (!PedirNivel(OpenDialog1, nombre)) return;

  const int leido = AbrirNivel(nombre.c_str(), &gNivel);
  // Said before the level in the record is built again: rebuilt silently, it would look as if
  // the chosen file had opened.
  if (leido != 1) Aviso("No se pudo abrir el nivel");
  Lista_Mesh* anterior = gListaMesh;
  LeerMeshes(gNivel.MeshData, gNivel.NumMeshData * 2u, &gListaMesh);
  if (gListaMesh == anterior) {
    // No new list: building on the old one would free the buffer on view. Nothing changes.
    if (leido == 1) Aviso("El nivel no tiene meshes");
    return;
  }
  KeepOnlyWhatIsOnView(anterior, gTexturas);
  gTexturas = nullptr;

  GroupBox1->Caption = "Meshes: " + IntToStr(gListaMesh->Cantidad());
  ListBox1->Clear();
  for (int i = 0; i < gListaMesh->Cantidad(); ++i) ListBox1->AddItem("Objeto:" + IntToStr(i), nullptr);

  gTexturas = new trTextura(&gNivel);
  gTexturas->CrearTexturas32(gDevice);
  gListaMesh->CrearBuffers(gDevice, gTexturas, gNivel);
}
