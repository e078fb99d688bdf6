// Clipping in clip space: near and far planes, and the sides of a guard band wide enough
// that rasterizer coordinates stay small. Outcodes name the planes a triangle crosses, and
// only those are clipped against.
#pragma once

#include "vertex.h"

namespace d3d8sw {

constexpr int kMaxPolygon = 16;  // a triangle clipped by six planes has at most nine corners

enum ClipPlane { kNear, kFar, kLeft, kRight, kBottom, kTop, kPlaneCount };

struct ClipPlanes {
  float p[kPlaneCount][4];  // inside where dot(p, (x, y, z, w)) >= 0
  // The same planes four at a time, by coefficient: columns[h][k][i] = p[4 * h + i][k], zero
  // past the last plane. Outcodes() reads these.
  float columns[2][4][4];
};

// Planes for a target of width x height pixels (both forms): the sides lie far enough outside the
// viewport that no corner lands more than about 12,000 pixels from it.
ClipPlanes GuardBandPlanes(int width, int height);

struct ClipPolygon {
  int count = 0;
  ClipVertex v[kMaxPolygon];
  bool edge[kMaxPolygon];    // v[i] -> v[i + 1] lies on an edge of the original triangle
  bool corner[kMaxPolygon];  // v[i] is a corner of the original triangle
};

// One bit per plane the vertex lies outside of; NaNs count as outside every plane.
unsigned Outcode(const ClipPlanes& planes, const ClipVertex& v);

// Outcode() of each of `count` vertices.
void Outcodes(const ClipPlanes& planes, const ClipVertex* v, int count, unsigned* out);

// Clips `poly` against the planes named in `mask`. False when nothing is left.
bool ClipToPlanes(ClipPolygon& poly, const ClipPlanes& planes, unsigned mask);

}  // namespace d3d8sw
