// Textures filled from raw pixel pages: this build knows the 32-bit pages' format alone.
#include "DeviceSteps.h"
#include "dxDevice8.h"

// Null for any format but A8R8G8B8, as Orvanel's does for a format it does not know.
IDirect3DTexture8* dxDevice8::CrearTextura(int ancho, int alto, D3DFORMAT formato, void* pixeles) {
  if (Dispositivo == nullptr || formato != D3DFMT_A8R8G8B8) return nullptr;
  return devicesteps::FillTexture(Dispositivo, ancho, alto, formato, 4, pixeles);
}
