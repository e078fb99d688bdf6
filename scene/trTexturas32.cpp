// The 32-bit set: A8R8G8B8 pages uploaded as stored. Without the 16-bit set there is no flag
// saying which set is in use.
#include "trNivel.h"
#include "trTextura.h"
#include "trTexturaSet.h"

HRESULT trTextura::CrearTexturas32(dxDevice8* device) {
  if (!device) return E_FAIL;
  paginas::LiberarSet(Set32, NumPaginas);
  Set32 = Nivel ? paginas::CrearSet(device, NumPaginas, Nivel->Block1Data, Nivel->Block1Uncompressed,
                                    kBytesPagina32, D3DFMT_A8R8G8B8)
                : new IDirect3DTexture8*[0];
#if ORVANEL_TEXTURES_16
  Usa32 = true;
#endif
  return 0;
}
