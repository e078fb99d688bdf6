// The 16-bit set, X1R5G5B5 pages uploaded as stored, and the flag saying which set is in use.
#include "trNivel.h"
#include "trTextura.h"
#include "trTexturaSet.h"

HRESULT trTextura::CrearTexturas16(dxDevice8* device) {
  if (!device) return E_FAIL;
  paginas::LiberarSet(Set16, NumPaginas);
  Set16 = Nivel ? paginas::CrearSet(device, NumPaginas, Nivel->Block2Data, Nivel->Block2Uncompressed,
                                    kBytesPagina16, D3DFMT_X1R5G5B5)
                : new IDirect3DTexture8*[0];
  Usa32 = false;
  return 0;
}

IDirect3DTexture8* trTextura::Textura16(int pagina) {
  return Set16 && pagina >= 0 && pagina < NumPaginas ? Set16[pagina] : nullptr;
}

bool trTextura::Es32Bits() { return Usa32; }
