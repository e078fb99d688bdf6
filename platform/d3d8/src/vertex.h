// Vertex fetch by flexible vertex format, and the transform into clip space.
#pragma once

#include <d3d8.h>

namespace d3d8sw {

// A vertex in clip space with what the later stages interpolate. Colours are 0..255.
struct ClipVertex {
  float x, y, z, w;
  float r, g, b;
  float u, v;
};

// Where a format keeps what the pipeline reads; -1 when it has no such part.
struct VertexLayout {
  int size = 0;  // bytes of one vertex
  int diffuse = -1;
  int texcoord = -1;
  int texcoordFloats = 0;
};

// Bytes of one vertex of `fvf`; 0 for a code this device cannot draw (no XYZ position, a
// vertex-shader handle, unknown bits).
int FvfSize(DWORD fvf);

// The layout of `fvf` with texture coordinate set `texcoordIndex` for stage 0.
VertexLayout DecodeFvf(DWORD fvf, DWORD texcoordIndex);

// Reads `count` vertices of `stride` bytes from `data` and transforms them by `m` (row vectors,
// clip = v * m). With `lit`, the diffuse colour is what lighting without lights gives: black.
void ProcessVertices(const BYTE* data, int stride, int count, const VertexLayout& layout, const float (&m)[4][4],
                     bool lit, ClipVertex* out);

}  // namespace d3d8sw
