// Pixel formats the software device stores: sizes and conversions to and from A8R8G8B8.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace d3d8sw {

inline int BytesPerPixel(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return 4;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
      return 2;
    default:
      return 0;
  }
}

// What a window can show and a back buffer can be.
inline bool IsDisplayFormat(D3DFORMAT f) {
  return f == D3DFMT_X8R8G8B8 || f == D3DFMT_R5G6B5 || f == D3DFMT_X1R5G5B5;
}

inline bool IsThirtyTwoBit(D3DFORMAT f) { return f == D3DFMT_A8R8G8B8 || f == D3DFMT_X8R8G8B8; }

// Texture formats the sampler reads; the 32-bit ones only on a 32-bit desktop.
inline bool IsTextureFormat(D3DFORMAT f, D3DFORMAT adapterFormat) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
      return adapterFormat == D3DFMT_X8R8G8B8;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
      return IsDisplayFormat(adapterFormat);
    default:
      return false;
  }
}

inline bool IsDepthFormat(D3DFORMAT f) { return f == D3DFMT_D16 || f == D3DFMT_D16_LOCKABLE; }

// Widens 5 or 6 bits to 8 so that full intensity stays full (31 -> 255).
inline std::uint32_t Widen5(std::uint32_t v) { return (v << 3) | (v >> 2); }
inline std::uint32_t Widen6(std::uint32_t v) { return (v << 2) | (v >> 4); }

// A texel or pixel of a stored format as A8R8G8B8; formats without alpha read opaque.
inline std::uint32_t ToArgb(std::uint32_t v, D3DFORMAT f) {
  switch (f) {
    case D3DFMT_A8R8G8B8:
      return v;
    case D3DFMT_X8R8G8B8:
      return v | 0xFF000000u;
    case D3DFMT_R5G6B5:
      return 0xFF000000u | Widen5((v >> 11) & 31) << 16 | Widen6((v >> 5) & 63) << 8 | Widen5(v & 31);
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      std::uint32_t a = (f == D3DFMT_X1R5G5B5 || (v & 0x8000)) ? 0xFF000000u : 0;
      return a | Widen5((v >> 10) & 31) << 16 | Widen5((v >> 5) & 31) << 8 | Widen5(v & 31);
    }
    default:
      return 0;
  }
}

// A8R8G8B8 to a back-buffer format, keeping the top bits of each channel.
inline std::uint32_t FromArgb(std::uint32_t c, D3DFORMAT f) {
  switch (f) {
    case D3DFMT_R5G6B5:
      return ((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F);
    case D3DFMT_X1R5G5B5:
      return ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
    case D3DFMT_A1R5G5B5:
      return ((c >> 16) & 0x8000) | ((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F);
    default:
      return c;
  }
}

}  // namespace d3d8sw
