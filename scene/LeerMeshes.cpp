// The mesh-data parser: one trMesh per mesh, in the order the data holds them.
#include "trMesh.h"

#include "Lector_Memoria.h"

namespace {

// Reads `count` records of T into a new array, but only when the data still holds them all, so
// that a damaged count never allocates for bytes that are not there.
template <typename T>
bool LeerArreglo(Lector_Memoria& lector, int count, T** destino) {
  uint64_t bytes = static_cast<uint64_t>(count) * sizeof(T);
  if (bytes > lector.Remaining()) return false;
  *destino = new T[count];
  return lector.Leer(*destino, static_cast<uint32_t>(bytes)) == 1;
}

// One mesh from the cursor's position, or null (and nothing kept) when the data ends inside it.
trMesh* LeerMesh(Lector_Memoria& lector) {
  const uint32_t inicio = lector.Position;  // decides the alignment word
  trMesh* m = new trMesh;
#if ORVANEL_MESH_OFFSET
  m->Offset = inicio;
#endif
  bool ok;
  try {
    ok = lector.Leer(&m->CentroX, 2) && lector.Leer(&m->CentroY, 2) && lector.Leer(&m->CentroZ, 2) &&
         lector.Leer(&m->Radio, 4) && lector.Leer(&m->NumVertices, 2);
    if (ok && m->NumVertices > 0) ok = LeerArreglo(lector, m->NumVertices, &m->Vertices);
    ok = ok && lector.Leer(&m->NumNormales, 2);
    if (ok && m->NumNormales > 0) ok = LeerArreglo(lector, m->NumNormales, &m->Normales);
    if (ok && m->NumNormales < 0) ok = LeerArreglo(lector, -static_cast<int>(m->NumNormales), &m->Sombras);
    ok = ok && lector.Leer(&m->NumRectangulos, 2);
    if (ok && m->NumRectangulos > 0) ok = LeerArreglo(lector, m->NumRectangulos, &m->Rectangulos);
    ok = ok && lector.Leer(&m->NumTriangulos, 2);
    if (ok && m->NumTriangulos > 0) ok = LeerArreglo(lector, m->NumTriangulos, &m->Triangulos);
  } catch (...) {
    LiberarMesh(m);  // allocation failed: the list keeps the meshes appended so far
    throw;
  }
  if (!ok) {
    LiberarMesh(m);
    return nullptr;
  }
  // Padding only: data that ends where the word should be still gives a whole mesh (word 0).
  if ((lector.Position - inicio) & 3) lector.Leer(&m->Alineacion, 2);
  return m;
}

}  // namespace

int LeerMeshes(const void* data, uint32_t size, Lista_Mesh** lista) {
  Lector_Memoria lector;
  lector.Iniciar(size, data);
  if (size == 0) return 0;
  Lista_Mesh* l = new Lista_Mesh;
  *lista = l;
  while (lector.Position < size) {
    trMesh* m = LeerMesh(lector);
    if (!m) break;
    l->Agregar(m);
  }
  return 1;
}
