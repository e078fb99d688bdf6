// Primitive assembly and triangle setup: triangles from lists, strips and fans, clipped,
// projected to the viewport, culled by winding and handed to the rasterizer.
#pragma once

#include "clipper.h"
#include "draw_data.h"
#include "rasterizer.h"
#include "vertex.h"

#include <d3d8_software.h>

namespace d3d8sw {

// Per-draw render states, read straight from the device at each draw.
struct RasterState {
  DWORD cull = D3DCULL_CCW;
  DWORD fill = D3DFILL_SOLID;
  DWORD shade = D3DSHADE_GOURAUD;
};

// What setup needs of a validated draw.
struct SetupData {
  RenderTarget target;
  PixelState pixel;
  ClipPlanes planes;
  SpanFunction spanMagnify = nullptr;
  SpanFunction spanMinify = nullptr;  // differs only when the two filters differ
};

// Vertices needed by `count` primitives of `type`; 0 for a type this device does not draw.
UINT VerticesFor(D3DPRIMITIVETYPE type, UINT count);

// Draws `count` primitives of `type` from transformed vertices.
void DrawTriangles(const SetupData& data, const RasterState& rs, D3DPRIMITIVETYPE type, const ClipVertex* v,
                   UINT count, Counters& counters);

// Projects a clip-space vertex to the viewport of a width x height target.
ScreenVertex Project(const ClipVertex& v, float halfWidth, float halfHeight);

}  // namespace d3d8sw
