// Mesh data, mesh buffers and moveable assembly over untrusted bytes.
//
// Input: a 16-bit length L, L bytes of mesh data, then the tables a moveable reads (each taken
// from the rest, zeros once the input runs out): counts of moveables, mesh pointers, tree words
// and object textures, their records, and a byte choosing the texture pages.
#include <cstdint>
#include <cstring>
#include <vector>

#include <d3d8.h>
#include <windows.h>

#include "dxDevice8.h"
#include "dxMain.h"
#include "trMesh.h"
#include "trMoveableD3D.h"
#include "trNivel.h"
#include "trTextura.h"

namespace {

struct Cursor {
  const uint8_t* p;
  size_t n;
  template <typename T>
  T Get() {
    T v{};
    size_t k = n < sizeof(T) ? n : sizeof(T);
    std::memcpy(&v, p, k);
    p += k;
    n -= k;
    return v;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Cursor c{data, size};
  uint16_t largo = c.Get<uint16_t>();
  if (largo > c.n) largo = static_cast<uint16_t>(c.n);
  // An exact-size copy, so a read past the mesh data is caught.
  std::vector<uint8_t> meshData(c.p, c.p + largo);
  c.p += largo;
  c.n -= largo;

  Lista_Mesh* lista = nullptr;
  if (LeerMeshes(meshData.data(), largo, &lista) == 0) return 0;

  trNivel nivel{};
  std::vector<trMoveable> moveables(c.Get<uint8_t>() % 8);
  std::vector<uint32_t> punteros(c.Get<uint8_t>() % 32);
  std::vector<int32_t> arbol(c.Get<uint8_t>());
  std::vector<trObjectTexture> objetos(c.Get<uint8_t>() % 16);
  for (auto& m : moveables) {
    m.NumMeshes = c.Get<uint16_t>() % 256;  // huge counts are a unit test; here they only slow the search
    m.StartingMesh = c.Get<uint16_t>();
    m.MeshTree = c.Get<uint32_t>();
  }
  // A pointer with the top bit set names a mesh of the list, so that meshes are found often.
  for (auto& p : punteros) {
    uint32_t v = c.Get<uint32_t>();
    trMesh* m = nullptr;
    if ((v & 0x80000000u) && lista->Cantidad() > 0 &&
        lista->Obtener(int(v % uint32_t(lista->Cantidad())), &m))
      v = m->Offset;
    p = v;
  }
  for (size_t i = 0; i < arbol.size(); ++i) {
    int32_t w = c.Get<int32_t>();
    arbol[i] = (i % 4 == 0 && !(w & 0x100)) ? (w & 7) : w;  // codes mostly 0 to 7
  }
  for (auto& o : objetos) o = c.Get<trObjectTexture>();
  uint8_t paginas = c.Get<uint8_t>();

  nivel.NumMoveables = static_cast<uint32_t>(moveables.size());
  nivel.Moveables = moveables.data();
  nivel.NumMeshPointers = static_cast<uint32_t>(punteros.size());
  nivel.MeshPointers = punteros.data();
  nivel.NumMeshTrees = static_cast<uint32_t>(arbol.size());
  nivel.MeshTrees = arbol.data();
  nivel.NumObjectTextures = static_cast<uint32_t>(objetos.size());
  nivel.ObjectTextures = objetos.empty() ? nullptr : objetos.data();

  // Up to two 32-bit pages; a 16-bit block that may be short of them.
  std::vector<uint8_t> bloque32((paginas % 3) * 0x40000u), bloque16((paginas >> 2) * 0x8000u);
  nivel.Block1Uncompressed = static_cast<uint32_t>(bloque32.size());
  nivel.Block1Data = bloque32.empty() ? nullptr : bloque32.data();
  nivel.Block2Uncompressed = static_cast<uint32_t>(bloque16.size());
  nivel.Block2Data = bloque16.empty() ? nullptr : bloque16.data();

  {
    // The software device on a surface of its own; without it the buffers are built and not
    // uploaded, and the drawing is refused by the device wrapper.
    win32::MemorySurface surface(64, 48);
    dxMain main;
    main.Iniciar();
    dxDevice8* device = nullptr;
    main.CrearDispositivo(&surface, true, &device);
    if (!device) device = new dxDevice8;

    trTextura texturas(&nivel);
    if (paginas & 0x80)
      texturas.CrearTexturas16(device);
    else
      texturas.CrearTexturas32(device);
    lista->CrearBuffers(device, &texturas, nivel);
    for (uint32_t j = 0; j <= nivel.NumMoveables; ++j) {  // one past the table too
      trMoveableD3D mov(&nivel, static_cast<int>(j), lista);
      mov.Armar();
      mov.Dibujar(device, 1, -1, 1, 2, 3);
    }
    delete lista;  // buffers before the textures they point at
    lista = nullptr;
    (void)texturas;
    delete device;
  }
  return 0;
}
