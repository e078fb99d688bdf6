// The level's meshes: records as the mesh data stores them, the list that holds them in
// mesh-data order, and its per-mesh vertex buffers.
#pragma once

#include <cstdint>
#include <vector>

#include <windows.h>

// ORVANEL_MESH_OFFSET: whether meshes carry their offset and the list has BuscarOffset.
#include <orvanel_build_config.h>

class dxBufferTextura;
class dxDevice8;
class trTextura;
struct trNivel;

// One vertex or normal: 6 bytes as stored.
struct trVertice {
  int16_t x, y, z;
};

// 12 bytes as stored.
struct trRectangulo {
  uint16_t Vertices[4];  // indices into the mesh's own vertices
  uint16_t Textura;      // index into the level's object textures
  int16_t Efectos;
};

// 10 bytes as stored.
struct trTriangulo {
  uint16_t Vertices[3];
  uint16_t Textura;
  int16_t Efectos;
};

static_assert(sizeof(trVertice) == 6 && sizeof(trRectangulo) == 12 && sizeof(trTriangulo) == 10,
              "each array is read straight from the mesh data");

// One parsed mesh. An array whose count does not call for it stays null; readers go by the counts.
struct trMesh {
#if ORVANEL_MESH_OFFSET
  uint32_t Offset = 0;  // byte offset of the mesh's first byte in the mesh data
#endif
  int16_t CentroX = 0, CentroY = 0, CentroZ = 0;
  int32_t Radio = 0;
  int16_t NumVertices = 0;
  trVertice* Vertices = nullptr;
  int16_t NumNormales = 0;        // negative: minus the number of shades
  trVertice* Normales = nullptr;  // when NumNormales > 0
  int16_t* Sombras = nullptr;     // when NumNormales < 0
  int16_t NumRectangulos = 0;
  trRectangulo* Rectangulos = nullptr;
  int16_t NumTriangulos = 0;
  trTriangulo* Triangulos = nullptr;
  uint16_t Alineacion = 0;  // the padding word, 0 when the mesh has none
};

// Frees a mesh with its arrays; null does nothing.
void LiberarMesh(trMesh* mesh);

struct Nodo_Mesh {
  trMesh* Mesh;
  Nodo_Mesh* Siguiente;  // null at the tail
};

// Owns its nodes, every mesh with its arrays, the buffer array and every buffer in it; not the
// textures those buffers draw with. A mesh's position in the list is its index everywhere.
class Lista_Mesh {
 public:
  Lista_Mesh();
  ~Lista_Mesh();
  Lista_Mesh(const Lista_Mesh&) = delete;
  Lista_Mesh& operator=(const Lista_Mesh&) = delete;

  // Takes ownership of the mesh.
  void Agregar(trMesh* mesh);
  // 1 and *mesh set when index is 0..count-1; else 0 and *mesh untouched.
  int Obtener(int index, trMesh** mesh);
#if ORVANEL_MESH_OFFSET
  // Position of the first mesh whose offset equals the value; -1 when none does.
  int BuscarOffset(uint32_t offset);
#endif
  int Cantidad();
  // Null for an index outside 0..count-1 or before CrearBuffers.
  dxBufferTextura* Buffer(int index);

  // One uploaded buffer per mesh. E_FAIL when the list is empty or there is no device.
  HRESULT CrearBuffers(dxDevice8* device, trTextura* texturas, trNivel nivel);

  Nodo_Mesh* Cabeza;
  Nodo_Mesh* Cola;
  int NumMeshes;
  dxBufferTextura** Buffers;  // NumMeshes entries once CrearBuffers ran

  // Lists alive in the process, so that tests can see what a program keeps.
  static int Live() { return live_; }

 private:
  void LiberarBuffers();

  static int live_;

  // Direct access by position, so lookups need not walk the nodes. While offsets only grow
  // (as LeerMeshes appends them) BuscarOffset is a binary search.
  std::vector<trMesh*> indice_;
  bool crecientes_ = true;
};

// Parses `size` bytes of mesh data into a new list stored in *lista. Returns 0 (and leaves
// *lista alone) when size is 0, else 1. A mesh that runs past the end of the data is not
// appended, and parsing stops there.
int LeerMeshes(const void* data, uint32_t size, Lista_Mesh** lista);
