// Per-pixel operations after the sampler: stage 0's colour combine and the depth test.
#pragma once

#include "draw_data.h"
#include "sampler.h"

#include <cstdint>

namespace d3d8sw {

inline std::uint32_t StageArgument(DWORD arg, std::uint32_t diffuse, std::uint32_t texel, std::uint32_t factor) {
  std::uint32_t v;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
    case D3DTA_CURRENT:  // stage 0's current colour is the diffuse colour
      v = diffuse;
      break;
    case D3DTA_TEXTURE:
      v = texel;
      break;
    case D3DTA_TFACTOR:
      v = factor;
      break;
    default:  // no specular colour or temporary register here
      v = 0;
      break;
  }
  if (arg & D3DTA_COMPLEMENT) v = ~v;
  if (arg & D3DTA_ALPHAREPLICATE) v = (v >> 24) * 0x01010101u;
  return v;
}

inline std::uint32_t SaturatingAdd(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t s = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
    out |= (s > 255 ? 255 : s) << shift;
  }
  return out;
}

// Stage 0's colour operation. Operations this device does not know modulate, Direct3D's default.
inline std::uint32_t CombineStage(const PixelState& ps, std::uint32_t diffuse, std::uint32_t texel) {
  if (ps.colorOp == D3DTOP_DISABLE) return diffuse;
  std::uint32_t a1 = StageArgument(ps.colorArg1, diffuse, texel, ps.textureFactor);
  std::uint32_t a2 = StageArgument(ps.colorArg2, diffuse, texel, ps.textureFactor);
  switch (ps.colorOp) {
    case D3DTOP_SELECTARG1:
      return a1;
    case D3DTOP_SELECTARG2:
      return a2;
    case D3DTOP_MODULATE2X: {
      std::uint32_t m = ModulateArgb(a1, a2);
      return SaturatingAdd(m, m);
    }
    case D3DTOP_MODULATE4X: {
      std::uint32_t m = ModulateArgb(a1, a2);
      m = SaturatingAdd(m, m);
      return SaturatingAdd(m, m);
    }
    case D3DTOP_ADD:
      return SaturatingAdd(a1, a2);
    default:
      return ModulateArgb(a1, a2);
  }
}

inline bool DepthPasses(DWORD func, std::uint16_t z, std::uint16_t stored) {
  switch (func) {
    case D3DCMP_NEVER:
      return false;
    case D3DCMP_LESS:
      return z < stored;
    case D3DCMP_EQUAL:
      return z == stored;
    case D3DCMP_LESSEQUAL:
      return z <= stored;
    case D3DCMP_GREATER:
      return z > stored;
    case D3DCMP_NOTEQUAL:
      return z != stored;
    case D3DCMP_GREATEREQUAL:
      return z >= stored;
    default:
      return true;
  }
}

// Depth in [0, 1] to the 16-bit buffer's domain. We compare there, not in float: two
// polygons meeting at a pixel must agree on what the buffer holds, or their seams flicker.
inline std::uint16_t DepthToD16(float z) {
  z = z < 0.0f ? 0.0f : (z > 1.0f ? 1.0f : z);
  return std::uint16_t(z * 65535.0f + 0.5f);
}

}  // namespace d3d8sw
