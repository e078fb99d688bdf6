// A moveable's meshes found in the mesh list and placed along the level's mesh tree.
#include "trMoveableD3D.h"

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "trNivel.h"

namespace {

// 16-bit wrap-around, read back as signed: the tree's sums live in the offsets' own width.
int16_t Sumar16(int16_t a, int b) { return static_cast<int16_t>(static_cast<uint16_t>(a + b)); }

trVertice Mover(const trVertice& desde, const trVertice& d) {
  return {Sumar16(desde.x, d.x), Sumar16(desde.y, d.y), Sumar16(desde.z, d.z)};
}

}  // namespace

trMoveableD3D::trMoveableD3D(trNivel* nivel, int indiceMoveable, Lista_Mesh* listaMesh)
    : Nivel(nivel),
      ListaMesh(listaMesh),
      NumMeshes(0),
      IndicesMesh(nullptr),
      Offsets(nullptr),
      IndiceMoveable(indiceMoveable),
      Pila(nullptr) {}

trMoveableD3D::~trMoveableD3D() {
  delete[] IndicesMesh;
  delete[] Offsets;
  delete[] Pila;
}

HRESULT trMoveableD3D::Armar() {
  if (!Nivel) return E_FAIL;
  delete[] IndicesMesh;
  delete[] Offsets;
  IndicesMesh = nullptr;
  Offsets = nullptr;
  NumMeshes = 0;
  if (IndiceMoveable < 0 || static_cast<uint32_t>(IndiceMoveable) >= Nivel->NumMoveables || !Nivel->Moveables)
    return E_FAIL;

  const trMoveable& mov = Nivel->Moveables[IndiceMoveable];
  NumMeshes = mov.NumMeshes;

  // A pointer entry outside the table places no mesh, like one that starts no mesh.
  IndicesMesh = new int[NumMeshes];
  for (int i = 0; i < NumMeshes; ++i) {
    uint32_t entrada = static_cast<uint32_t>(mov.StartingMesh) + static_cast<uint32_t>(i);
    IndicesMesh[i] = -1;
    if (ListaMesh && Nivel->MeshPointers && entrada < Nivel->NumMeshPointers)
      IndicesMesh[i] = ListaMesh->BuscarOffset(Nivel->MeshPointers[entrada]);
  }

  // Zeroed: a mesh whose tree entry cannot be used stays at the first mesh's place.
  Offsets = new trVertice[NumMeshes]();
  if (NumMeshes <= 1) return NumMeshes;

  Pila = new trVertice[kTamanoPila];
  int tope = -1;
  const trVertice origen = {0, 0, 0};
  // Word index of mesh k's entry; 64 bits so that no tree index can wrap into the table.
  int64_t t = static_cast<int32_t>(mov.MeshTree);
  for (int k = 1; k < NumMeshes; ++k, t += 4) {
    if (t < 0 || !Nivel->MeshTrees || static_cast<uint64_t>(t) + 4 > Nivel->NumMeshTrees) continue;
    const uint32_t* e = reinterpret_cast<const uint32_t*>(Nivel->MeshTrees) + t;
    const trVertice d = {static_cast<int16_t>(e[1] & 0xFFFF),
                         static_cast<int16_t>(-static_cast<int16_t>(e[2] & 0xFFFF)),
                         static_cast<int16_t>(e[3] & 0xFFFF)};
    // An empty stack reads as the first mesh's place; a push onto a full one is dropped.
    const trVertice& cima = tope >= 0 ? Pila[tope] : origen;
    switch (e[0]) {
      case 0:
        Offsets[k] = Mover(Offsets[k - 1], d);
        break;
      case 2:
        if (tope + 1 < kTamanoPila) Pila[++tope] = Offsets[k - 1];
        Offsets[k] = Mover(Offsets[k - 1], d);
        break;
      case 1:
        Offsets[k] = Mover(cima, d);
        if (tope >= 0) --tope;
        break;
      case 3:
        Offsets[k] = Mover(cima, d);
        break;
      default:
        break;  // unknown code: the mesh keeps (0, 0, 0)
    }
  }
  // Divided only now, so that no truncation builds up along a chain.
  for (int i = 0; i < NumMeshes; ++i) {
    Offsets[i].x = static_cast<int16_t>(Offsets[i].x / 10);
    Offsets[i].y = static_cast<int16_t>(Offsets[i].y / 10);
    Offsets[i].z = static_cast<int16_t>(Offsets[i].z / 10);
  }
  delete[] Pila;
  Pila = nullptr;
  return NumMeshes;
}

void trMoveableD3D::Dibujar(dxDevice8* device, int panX, int panY, int rotY, int rotX, int escala) {
  if (!device || !ListaMesh) return;
  for (int i = 0; i < NumMeshes; ++i) {
    dxBufferTextura* b = ListaMesh->Buffer(IndicesMesh[i]);
    if (!b) continue;
    b->Trasladar(static_cast<float>(panX), static_cast<float>(panY), 0.0f);
    b->RotarY(static_cast<float>(rotY));
    b->RotarX(static_cast<float>(rotX));
    b->Escalar(static_cast<float>(escala));
    b->Trasladar(Offsets[i].x, Offsets[i].y, Offsets[i].z);
    device->DibujarBuffer(b, 0);
  }
}
