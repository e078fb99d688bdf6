// Rasterization of convex polygons in screen space: integer edge functions on 24.8 fixed-point
// corners with pixel centres at whole coordinates, and a top-left rule, so that polygons sharing
// an edge cover each pixel along it exactly once.
#pragma once

#include "clipper.h"
#include "draw_data.h"

#include <cstdint>

namespace d3d8sw {

constexpr int kSubpixelBits = 8;
constexpr std::int64_t kSubpixelOne = 1 << kSubpixelBits;

struct ScreenVertex {
  std::int64_t X, Y;  // snapped position, kSubpixelBits of fraction
  float x, y;         // the same position as floats
  float z, iw, uw, vw, rw, gw, bw;
};

struct ScreenPolygon {
  int count = 0;
  ScreenVertex v[kMaxPolygon];
  bool edge[kMaxPolygon];
  bool corner[kMaxPolygon];
};

// Twice the signed area in fixed-point units; positive when clockwise on the screen (y down).
std::int64_t SignedArea2(const ScreenPolygon& poly);

// Reverses the corner order (and moves the edge marks along) so that the area turns positive.
void Reverse(ScreenPolygon& poly);

// The planes of the polygon's attributes, from its largest corner triangle. False when the
// polygon has no area. Without `colors` the colour planes stay zero: for a draw that reads
// no interpolated colour.
bool ComputeGradients(const ScreenPolygon& poly, Gradients& out, bool colors = true);

// Shades every pixel whose centre the clockwise convex polygon covers, within the target.
void FillPolygon(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx);

// Wireframe: the pixels along the polygon's original edges. Attributes follow the edge.
void DrawEdges(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx);

// Point fill: the pixels at the polygon's original corners.
void DrawCorners(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx);

}  // namespace d3d8sw
