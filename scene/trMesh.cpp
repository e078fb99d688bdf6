// The mesh list: nodes in mesh-data order, plus a position index for constant-time lookups.
#include "trMesh.h"

#include <algorithm>

#include "dxBufferColor8.h"

// Agregar extends the linked nodes and the vector in step, so position i names the same mesh in
// both, and Buffers follows that numbering. Lookups go through the vector, which only borrows its
// pointers. The destructor frees the meshes by walking the nodes.
int Lista_Mesh::live_ = 0;

Lista_Mesh::Lista_Mesh() : Cabeza(nullptr), Cola(nullptr), NumMeshes(0), Buffers(nullptr) { ++live_; }

Lista_Mesh::~Lista_Mesh() {
  --live_;
  LiberarBuffers();
  while (Cabeza) {
    Nodo_Mesh* nodo = Cabeza;
    Cabeza = nodo->Siguiente;
    LiberarMesh(nodo->Mesh);
    delete nodo;
  }
  Cola = nullptr;
}

void LiberarMesh(trMesh* m) {
  if (!m) return;
  delete[] m->Vertices;
  delete[] m->Normales;
  delete[] m->Sombras;
  delete[] m->Rectangulos;
  delete[] m->Triangulos;
  delete m;
}

// NumMeshes serves as the array's length, so it must not change while Buffers is set. Null entries
// are harmless to delete.
void Lista_Mesh::LiberarBuffers() {
  if (!Buffers) return;
  for (int i = 0; i < NumMeshes; ++i) delete Buffers[i];
  delete[] Buffers;
  Buffers = nullptr;
}

void Lista_Mesh::Agregar(trMesh* mesh) {
  Nodo_Mesh* nodo = new Nodo_Mesh{mesh, nullptr};
  if (Cola)
    Cola->Siguiente = nodo;
  else
    Cabeza = nodo;
  Cola = nodo;
#if ORVANEL_MESH_OFFSET
  // Equal offsets clear the flag too: 0, 40, 40 is not strictly growing.
  if (!indice_.empty() && !(indice_.back()->Offset < mesh->Offset)) crecientes_ = false;
#endif
  indice_.push_back(mesh);
  ++NumMeshes;
}

int Lista_Mesh::Obtener(int index, trMesh** mesh) {
  if (index < 0 || index >= NumMeshes) return 0;
  *mesh = indice_[index];
  return 1;
}

#if ORVANEL_MESH_OFFSET
int Lista_Mesh::BuscarOffset(uint32_t offset) {
  if (crecientes_) {
    auto it = std::lower_bound(indice_.begin(), indice_.end(), offset,
                               [](const trMesh* m, uint32_t o) { return m->Offset < o; });
    // lower_bound may stop at a larger offset: with 0, 40, 96, a search for 50 lands on 96 and
    // yields -1.
    if (it != indice_.end() && (*it)->Offset == offset) return static_cast<int>(it - indice_.begin());
    return -1;
  }
  for (size_t i = 0; i < indice_.size(); ++i)
    if (indice_[i]->Offset == offset) return static_cast<int>(i);
  return -1;
}

#endif

int Lista_Mesh::Cantidad() { return NumMeshes; }

dxBufferTextura* Lista_Mesh::Buffer(int index) {
  if (!Buffers || index < 0 || index >= NumMeshes) return nullptr;
  return Buffers[index];
}
