#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

// Nothing of an earlier level is freed: its list, buffers and textures stay, and the mesh on
// view stays on view until a line of the new list is picked.
void __fastcall TForm1::Open1Click(TObject* Sender) {
  (void)Sender;
  std::string nombre;
  if (!PedirNivel(OpenDialog1, nombre)) return;

  const int leido = AbrirNivel(nombre.c_str(), &gNivel);
  Lista_Mesh* anterior = gListaMesh;
  LeerMeshes(gNivel.MeshData, gNivel.NumMeshData * 2u, &gListaMesh);
  if (gListaMesh == anterior) {
    // No new list: building on the old one would free the buffer on view. Nothing changes.
    Aviso(leido == 1 ? "El nivel no tiene meshes" : "No se pudo abrir el nivel");
    return;
  }

  GroupBox1->Caption = "Meshes: " + IntToStr(gListaMesh->Cantidad());
  ListBox1->Clear();
  for (int i = 0; i < gListaMesh->Cantidad(); ++i) ListBox1->AddItem("Objeto:" + IntToStr(i), nullptr);

  gTexturas = new trTextura(&gNivel);
  gTexturas->CrearTexturas32(gDevice);
  gListaMesh->CrearBuffers(gDevice, gTexturas, gNivel);
}

// Aims the camera 1000 units from the mesh centre along +z; the mesh turns from the next frame.
void __fastcall TForm1::ListBox1Click(TObject* Sender) {
  (void)Sender;
  const int indice = ListBox1->ItemIndex;
  if (gListaMesh == nullptr || indice < 0 || indice >= gListaMesh->Cantidad()) return;  // no mesh named
  gListaMesh->Obtener(indice, &gMeshActual);
  const int x = gMeshActual->CentroX;
  const int y = -int(gMeshActual->CentroY);
  const int z = gMeshActual->CentroZ;
  if (gDevice != nullptr) {
    gDevice->AsignarCamara(float(x), float(y), float(z + 1000));
    gDevice->AsignarObjetivo(float(x), float(y), float(z));
  }
  gBufferActual = gListaMesh->Buffer(ListBox1->ItemIndex);
}
