// Textures filled from raw pixel pages. Orvanel-0618 brings its own version of this unit.
#include "DeviceSteps.h"
#include "dxDevice8.h"

// Null for a format whose pixel size is not known here.
IDirect3DTexture8* dxDevice8::CrearTextura(int ancho, int alto, D3DFORMAT formato, void* pixeles) {
  if (Dispositivo == nullptr) return nullptr;
  int bytesPixel;
  if (formato == D3DFMT_A8R8G8B8)
    bytesPixel = 4;
  else if (formato == D3DFMT_X1R5G5B5)
    bytesPixel = 2;
  else
    return nullptr;
  return devicesteps::FillTexture(Dispositivo, ancho, alto, formato, bytesPixel, pixeles);
}
