// The picked mesh alone, the camera aimed at its centre, with the view values as they are.
#include "Main.h"

#include "MainInternal.h"
#include "MainMesh.h"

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

namespace viewer {

// Without a picked mesh there is nothing to aim at; the next pick aims the camera itself.
void RestaurarCamara() {
  if (gMeshActual != nullptr) single_mesh::ApuntarCamara(gMeshActual);
}

// The frame sets no camera: the last pick or recovery did. The last transform given acts first:
// scale, turn about X, then Y, move to the mesh centre, then pan.
void DibujarVista() {
  if (gBufferActual == nullptr) return;
  const D3DXVECTOR3 centro = single_mesh::Centro(gMeshActual);
  gBufferActual->Trasladar(gPanX, gPanY, 0.0f);
  gBufferActual->Trasladar(centro.x, centro.y, centro.z);
  gBufferActual->RotarY(gRotY);
  gBufferActual->RotarX(gRotX);
  gBufferActual->Escalar(gEscala);
  gDevice->DibujarBuffer(gBufferActual, 0);
}

}  // namespace viewer
