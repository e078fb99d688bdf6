// Checks shared by the units that turn a mesh's faces into polygons.
#pragma once

#include <cstdint>

#include <d3d8.h>

class dxPoligono;
class trTextura;
struct trVertice;

namespace caras {

// A face whose vertex index lies outside its mesh is left out.
inline bool IndicesValidos(const uint16_t* indices, int n, int numVertices) {
  for (int i = 0; i < n; ++i)
    if (indices[i] >= numVertices) return false;
  return true;
}

// How a mesh's corners, texture coordinates and pages become a polygon's: the one unit of the
// mesh buffers that a build with other scene units replaces (trMeshEsquinas.cpp).
void AgregarEsquina(dxPoligono* p, const trVertice& v);
float Coordenada(uint8_t pixel);
IDirect3DTexture8* TexturaDePagina(trTextura* texturas, int pagina);
DWORD BanderasRectangulo();

}  // namespace caras
