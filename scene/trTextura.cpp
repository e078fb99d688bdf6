// Texture pages, uploaded as stored: A8R8G8B8 from the 32-bit block, X1R5G5B5 from the 16-bit one.
#include "trTextura.h"

#include "dxDevice8.h"
#include "trNivel.h"

namespace {

void LiberarSet(IDirect3DTexture8**& set, int n) {
  if (!set) return;
  for (int i = 0; i < n; ++i)
    if (set[i]) set[i]->Release();
  delete[] set;
  set = nullptr;
}

// One texture per page; a page that the block does not wholly hold gets none.
IDirect3DTexture8** CrearSet(dxDevice8* device, int n, uint8_t* bloque, uint32_t tamano, uint32_t paso,
                             D3DFORMAT formato) {
  IDirect3DTexture8** set = new IDirect3DTexture8*[n];
  for (int i = 0; i < n; ++i) {
    uint64_t fin = static_cast<uint64_t>(i + 1) * paso;
    set[i] = bloque && fin <= tamano ? device->CrearTextura(256, 256, formato, bloque + uint64_t(i) * paso)
                                     : nullptr;
  }
  return set;
}

}  // namespace

trTextura::trTextura(trNivel* nivel)
    : Set32(nullptr),
      Set16(nullptr),
      NumPaginas(nivel ? static_cast<int>(nivel->Block1Uncompressed >> 18) : 0),
      Nivel(nivel),
      Usa32(false) {}

trTextura::~trTextura() {
  LiberarSet(Set32, NumPaginas);
  LiberarSet(Set16, NumPaginas);
}

HRESULT trTextura::CrearTexturas32(dxDevice8* device) {
  if (!device) return E_FAIL;
  LiberarSet(Set32, NumPaginas);
  Set32 = Nivel ? CrearSet(device, NumPaginas, Nivel->Block1Data, Nivel->Block1Uncompressed, kBytesPagina32,
                           D3DFMT_A8R8G8B8)
                : new IDirect3DTexture8*[0];
  Usa32 = true;
  return 0;
}

HRESULT trTextura::CrearTexturas16(dxDevice8* device) {
  if (!device) return E_FAIL;
  LiberarSet(Set16, NumPaginas);
  Set16 = Nivel ? CrearSet(device, NumPaginas, Nivel->Block2Data, Nivel->Block2Uncompressed, kBytesPagina16,
                           D3DFMT_X1R5G5B5)
                : new IDirect3DTexture8*[0];
  Usa32 = false;
  return 0;
}

IDirect3DTexture8* trTextura::Textura32(int pagina) {
  return Set32 && pagina >= 0 && pagina < NumPaginas ? Set32[pagina] : nullptr;
}

IDirect3DTexture8* trTextura::Textura16(int pagina) {
  return Set16 && pagina >= 0 && pagina < NumPaginas ? Set16[pagina] : nullptr;
}

bool trTextura::Es32Bits() { return Usa32; }
