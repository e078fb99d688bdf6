// The level's texture pages as 256 x 256 Direct3D textures, from the 32-bit or the 16-bit
// page block. Owns the textures: it must outlive every buffer that draws with them.
#pragma once

#include <cstdint>

#include <d3d8.h>
#include <windows.h>

// ORVANEL_TEXTURES_16: whether the 16-bit set and the flag choosing between the sets exist.
#include <orvanel_build_config.h>

class dxDevice8;
struct trNivel;

class trTextura {
 public:
  // The page count comes from the 32-bit block alone; no texture exists yet.
  explicit trTextura(trNivel* nivel);
  // Releases every texture of both sets.
  ~trTextura();
  trTextura(const trTextura&) = delete;
  trTextura& operator=(const trTextura&) = delete;

  // E_FAIL for a null device (nothing changes); else 0. A page the device cannot create, or
  // one the block does not wholly hold, is a null entry.
  HRESULT CrearTexturas32(dxDevice8* device);
#if ORVANEL_TEXTURES_16
  HRESULT CrearTexturas16(dxDevice8* device);
#endif
  // Null for a page outside 0..page count-1 or a set never filled: the polygon goes untextured.
  IDirect3DTexture8* Textura32(int pagina);
#if ORVANEL_TEXTURES_16
  IDirect3DTexture8* Textura16(int pagina);
  bool Es32Bits();
#endif

  IDirect3DTexture8** Set32;
  IDirect3DTexture8** Set16;  // only ever filled where the 16-bit set exists
  int NumPaginas;
  trNivel* Nivel;
#if ORVANEL_TEXTURES_16
  bool Usa32 = false;
#endif

  static const uint32_t kBytesPagina32 = 0x40000;
  static const uint32_t kBytesPagina16 = 0x20000;

  // Texture sets alive in the process, so that tests can see what a program keeps.
  static int Live() { return live_; }

 private:
  static int live_;
};
