// Building and releasing one set of texture pages, for the units that fill trTextura's sets.
#pragma once

#include <cstdint>

#include <d3d8.h>

#include "dxDevice8.h"

namespace paginas {

inline void LiberarSet(IDirect3DTexture8**& set, int n) {
  if (!set) return;
  for (int i = 0; i < n; ++i)
    if (set[i]) set[i]->Release();
  delete[] set;
  set = nullptr;
}

// One texture per page; a page that the block does not wholly hold gets none.
inline IDirect3DTexture8** CrearSet(dxDevice8* device, int n, uint8_t* bloque, uint32_t tamano, uint32_t paso,
                                    D3DFORMAT formato) {
  IDirect3DTexture8** set = new IDirect3DTexture8*[n];
  for (int i = 0; i < n; ++i) {
    uint64_t fin = static_cast<uint64_t>(i + 1) * paso;
    set[i] = bloque && fin <= tamano ? device->CrearTextura(256, 256, formato, bloque + uint64_t(i) * paso)
                                     : nullptr;
  }
  return set;
}

}  // namespace paginas
