// Texture sampling from small pure functions, each testable on a 2 x 2 texture. Texel centres
// lie at (i + 0.5) / size, as in Direct3D.
#pragma once

#include "draw_data.h"

#include <cmath>
#include <cstdint>

namespace d3d8sw {

// The fraction of a coordinate in [0, 1]; NaN and infinities read as 0 so that no index can
// come from them.
inline float WrapCoordinate(float u) {
  float f = u - std::floor(u);
  return f >= 0.0f && f <= 1.0f ? f : 0.0f;
}

// An index one step outside [0, size) brought back in by wrapping.
inline int WrapIndex(int i, int size) { return i < 0 ? i + size : (i >= size ? i - size : i); }

// a + (b - a) * w / 256 per 8-bit channel, w in [0, 256]; two channels per multiply.
inline std::uint32_t LerpArgb(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
  std::uint32_t iw = 256 - w;
  std::uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
  std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
  return rb | ag;
}

inline std::uint32_t SamplePoint(const TextureView& t, float u, float v) {
  int x = int(WrapCoordinate(u) * float(t.width));
  int y = int(WrapCoordinate(v) * float(t.height));
  if (x >= t.width) x = t.width - 1;  // a fraction of exactly 1
  if (y >= t.height) y = t.height - 1;
  return t.texels[y * t.pitch + x];
}

inline std::uint32_t SampleLinear(const TextureView& t, float u, float v) {
  float fu = WrapCoordinate(u) * float(t.width) - 0.5f;
  float fv = WrapCoordinate(v) * float(t.height) - 0.5f;
  // fu is in [-0.5, width - 0.5], so the floor is at least -1 and the index wraps once at most.
  float iu = std::floor(fu), iv = std::floor(fv);
  std::uint32_t wu = std::uint32_t((fu - iu) * 256.0f);
  std::uint32_t wv = std::uint32_t((fv - iv) * 256.0f);
  int x0 = WrapIndex(int(iu), t.width), x1 = WrapIndex(int(iu) + 1, t.width);
  int y0 = WrapIndex(int(iv), t.height), y1 = WrapIndex(int(iv) + 1, t.height);
  const std::uint32_t* r0 = t.texels + y0 * t.pitch;
  const std::uint32_t* r1 = t.texels + y1 * t.pitch;
  return LerpArgb(LerpArgb(r0[x0], r0[x1], wu), LerpArgb(r1[x0], r1[x1], wu), wv);
}

// Per channel a * b / 255, rounded.
inline std::uint32_t ModulateArgb(std::uint32_t a, std::uint32_t b) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    std::uint32_t p = ((a >> shift) & 0xFF) * ((b >> shift) & 0xFF) + 128;
    out |= ((p + (p >> 8)) >> 8) << shift;
  }
  return out;
}

}  // namespace d3d8sw
