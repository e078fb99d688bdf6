// Random perspective triangles in screen space, for comparing two pixel loops on the same
// polygons.
#pragma once

#include <cstdint>
#include <random>

#include "rasterizer.h"

namespace testing_d3d8 {

// A triangle with corners drawn from `pos` (in pixels, snapped to the rasterizer's grid), w in
// [0.5, 4.5], depth in [0, 1], texture coordinates in [0, repeat] and colours in [0, 255], wound
// clockwise. False when it came out with no area.
inline bool RandomTriangle(std::mt19937& rng, std::uniform_real_distribution<float>& pos, float repeat,
                           d3d8sw::ScreenPolygon& poly) {
  std::uniform_real_distribution<float> unit(0, 1);
  poly.count = 3;
  for (int i = 0; i < 3; ++i) {
    d3d8sw::ScreenVertex& v = poly.v[i];
    float w = 0.5f + 4 * unit(rng);
    v.X = std::int64_t(pos(rng) * 256);
    v.Y = std::int64_t(pos(rng) * 256);
    v.x = float(v.X) / 256;
    v.y = float(v.Y) / 256;
    v.iw = 1 / w;
    v.z = unit(rng);
    v.uw = repeat * unit(rng) * v.iw;
    v.vw = repeat * unit(rng) * v.iw;
    v.rw = 255 * unit(rng) * v.iw;
    v.gw = 255 * unit(rng) * v.iw;
    v.bw = 255 * unit(rng) * v.iw;
    poly.edge[i] = poly.corner[i] = true;
  }
  std::int64_t area = d3d8sw::SignedArea2(poly);
  if (area == 0) return false;
  if (area < 0) d3d8sw::Reverse(poly);
  return true;
}

}  // namespace testing_d3d8
