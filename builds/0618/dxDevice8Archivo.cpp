// Textures loaded from an image file, with the loader's own choices of size and format.
#include "dxDevice8.h"

IDirect3DTexture8* dxDevice8::CrearTexturaArchivo(const char* archivo) {
  IDirect3DTexture8* textura = nullptr;
  if (Dispositivo == nullptr) return nullptr;
  // A missing or unreadable file leaves the pointer null: that is the whole report.
  D3DXCreateTextureFromFileA(Dispositivo, archivo, &textura);
  return textura;
}
