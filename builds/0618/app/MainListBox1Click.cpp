#include "Main.h"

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
