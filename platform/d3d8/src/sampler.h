// Texture sampling from small pure functions, each testable on a 2 x 2 texture. Texel centres
// lie at (i + 0.5) / size, as in Direct3D.
#pragma once

#include "draw_data.h"

#include <cmath>
#include <cstdint>

namespace d3d8sw {

// The fraction of a coordinate in [0, 1]. Beyond 2^23 a float has no fraction left, and NaN
// and infinities read as 0, so no index can come from them. (std::floor is a library call on
// baseline x86-64 and cost a third of the sampler.)
inline float WrapCoordinate(float u) {
  if (!(std::fabs(u) < 8388608.0f)) return 0.0f;
  float t = float(int(u));
  t -= t > u ? 1.0f : 0.0f;
  return u - t;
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
  return t.texels[2 * (y * t.pitch + x)];
}

// Texel position in 1/256 texels, half a texel back so that texel centres weigh fully.
inline int LinearPosition(float u, int size) { return int(WrapCoordinate(u) * float(size * 256)) - 128; }

inline std::uint32_t SampleLinear(const TextureView& t, float u, float v) {
  int pu = LinearPosition(u, t.width), pv = LinearPosition(v, t.height);
  // pu is in [-128, width * 256 - 128]: the floor is in [-1, width - 1] and wraps once at most.
  int x = WrapIndex(pu >> 8, t.width), y = WrapIndex(pv >> 8, t.height);  // arithmetic shifts: floors
  std::uint32_t wu = std::uint32_t(pu & 255), wv = std::uint32_t(pv & 255);
  const std::uint32_t* q = t.texels + 2 * (y * t.pitch + x);  // (x, y), (x, y+1), (x+1, y), (x+1, y+1)
  return LerpArgb(LerpArgb(q[0], q[2], wu), LerpArgb(q[1], q[3], wu), wv);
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
