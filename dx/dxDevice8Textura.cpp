// Textures filled from raw pixel pages. Orvanel-0618 brings its own version of this unit.
#include <cstring>

#include "dxDevice8.h"

// Fills level 0 only; the drawing never enables mipmapping, so the other levels are not sampled.
// Returns null for a format whose pixel size is not known here, and releases the texture when
// level 0 cannot be locked or D3DX made it smaller than the page or in another format: a page
// copied into such a level would show garbage or overrun it.
IDirect3DTexture8* dxDevice8::CrearTextura(int ancho, int alto, D3DFORMAT formato, void* pixeles) {
  if (Dispositivo == nullptr) return nullptr;
  int bytesPixel;
  if (formato == D3DFMT_A8R8G8B8)
    bytesPixel = 4;
  else if (formato == D3DFMT_X1R5G5B5)
    bytesPixel = 2;
  else
    return nullptr;

  IDirect3DTexture8* textura = nullptr;
  if (FAILED(D3DXCreateTexture(Dispositivo, ancho, alto, 0, 0, formato, D3DPOOL_MANAGED, &textura)))
    return nullptr;
  if (textura == nullptr) return nullptr;

  const std::size_t bytesFila = std::size_t(ancho) * std::size_t(bytesPixel);
  D3DSURFACE_DESC nivel;
  std::memset(&nivel, 0, sizeof(nivel));
  D3DLOCKED_RECT bloqueo;
  std::memset(&bloqueo, 0, sizeof(bloqueo));
  if (FAILED(textura->GetLevelDesc(0, &nivel)) || nivel.Format != formato || nivel.Width < UINT(ancho) ||
      nivel.Height < UINT(alto) || FAILED(textura->LockRect(0, &bloqueo, nullptr, 0))) {
    textura->Release();
    return nullptr;
  }
  if (bloqueo.pBits == nullptr || bloqueo.Pitch < 0 || std::size_t(bloqueo.Pitch) < bytesFila) {
    textura->UnlockRect(0);
    textura->Release();
    return nullptr;
  }

  const unsigned char* origen = static_cast<const unsigned char*>(pixeles);
  unsigned char* destino = static_cast<unsigned char*>(bloqueo.pBits);
  if (std::size_t(bloqueo.Pitch) == bytesFila) {
    std::memcpy(destino, origen, bytesFila * std::size_t(alto));
  } else {
    for (int fila = 0; fila < alto; ++fila)
      std::memcpy(destino + std::size_t(fila) * std::size_t(bloqueo.Pitch),
                  origen + std::size_t(fila) * bytesFila, bytesFila);
  }
  textura->UnlockRect(0);
  return textura;
}
