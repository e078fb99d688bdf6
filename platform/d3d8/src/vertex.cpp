/*
 * Turns raw vertex bytes into ClipVertex records. FvfSize checks a format code and adds up its
 * parts; DecodeFvf relies on that check, then walks the same parts in the same order to find the
 * offsets that ProcessVertices reads. The two walks must stay in step, or offsets and size would
 * disagree.
 */
#include "vertex.h"

#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace d3d8sw {

namespace {

// Floats of texture coordinate set `i` as D3DFVF_TEXCOORDSIZEn encodes them.
int TexcoordFloats(DWORD fvf, int i) {
  // Each set has two bits from bit 16 up, so set 1 uses bits 18 and 19. Zero means two floats,
  // hence the default.
  switch ((fvf >> (16 + 2 * i)) & 3) {
    case D3DFVF_TEXTUREFORMAT1:
      return 1;
    case D3DFVF_TEXTUREFORMAT3:
      return 3;
    case D3DFVF_TEXTUREFORMAT4:
      return 4;
    default:
      return 2;
  }
}

constexpr DWORD kKnownBits = D3DFVF_POSITION_MASK | D3DFVF_NORMAL | D3DFVF_PSIZE | D3DFVF_DIFFUSE |
                             D3DFVF_SPECULAR | D3DFVF_TEXCOUNT_MASK | 0xFFFF0000u;

}  // namespace

int FvfSize(DWORD fvf) {
  if ((fvf & ~kKnownBits) || (fvf & D3DFVF_POSITION_MASK) != D3DFVF_XYZ) return 0;
  int texCount = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  // The count field can hold up to 15, but the upper 16 bits describe only eight sets; a larger
  // index would shift past the DWORD.
  if (texCount > 8) return 0;
  int size = 12;
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  // Position, diffuse and one two-float set give 12 + 4 + 8 = 24 bytes.
  for (int i = 0; i < texCount; ++i) size += 4 * TexcoordFloats(fvf, i);
  return size;
}

VertexLayout DecodeFvf(DWORD fvf, DWORD texcoordIndex) {
  VertexLayout l;
  l.size = FvfSize(fvf);
  // A refused format keeps size 0 and offsets of -1.
  if (l.size == 0) return l;
  int offset = 12;
  if (fvf & D3DFVF_NORMAL) offset += 12;
  if (fvf & D3DFVF_PSIZE) offset += 4;
  if (fvf & D3DFVF_DIFFUSE) {
    l.diffuse = offset;
    offset += 4;
  }
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  int texCount = int((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT);
  // The low 16 bits hold the set number; the flags above them are dropped. A set the format lacks
  // leaves texcoord at -1, and its coordinates become 0. With position, diffuse and two two-float
  // sets, set 1 lies at 12 + 4 + 8 = 24.
  int set = int(texcoordIndex & 0xFFFF);
  for (int i = 0; i < texCount; ++i) {
    if (i == set) {
      l.texcoord = offset;
      l.texcoordFloats = TexcoordFloats(fvf, i);
    }
    offset += 4 * TexcoordFloats(fvf, i);
  }
  return l;
}

void ProcessVertices(const BYTE* data, int stride, int count, const VertexLayout& layout, const float (&m)[4][4],
                     bool lit, ClipVertex* out) {
#if defined(__SSE2__)
  // One row of the matrix per vector, summed in the scalar order below: the same bits.
  const __m128 r0 = _mm_loadu_ps(m[0]), r1 = _mm_loadu_ps(m[1]), r2 = _mm_loadu_ps(m[2]), r3 = _mm_loadu_ps(m[3]);
#endif
  for (int i = 0; i < count; ++i, data += stride) {
    float p[3];
    // Copied because vertex data need not be aligned for floats.
    std::memcpy(p, data, sizeof p);
    ClipVertex& o = out[i];
#if defined(__SSE2__)
    __m128 q = _mm_mul_ps(_mm_set1_ps(p[0]), r0);
    q = _mm_add_ps(q, _mm_mul_ps(_mm_set1_ps(p[1]), r1));
    q = _mm_add_ps(q, _mm_mul_ps(_mm_set1_ps(p[2]), r2));
    // The position's w is taken as 1, so the last row is added unscaled. There is no divide by w
    // here; the result stays in clip space.
    q = _mm_add_ps(q, r3);
    float clip[4];
    _mm_storeu_ps(clip, q);
    o.x = clip[0];
    o.y = clip[1];
    o.z = clip[2];
    o.w = clip[3];
#else
    o.x = p[0] * m[0][0] + p[1] * m[1][0] + p[2] * m[2][0] + m[3][0];
    o.y = p[0] * m[0][1] + p[1] * m[1][1] + p[2] * m[2][1] + m[3][1];
    o.z = p[0] * m[0][2] + p[1] * m[1][2] + p[2] * m[2][2] + m[3][2];
    o.w = p[0] * m[0][3] + p[1] * m[1][3] + p[2] * m[2][3] + m[3][3];
#endif
    // Without a diffuse colour in the format Direct3D uses opaque white.
    DWORD c = 0xFFFFFFFFu;
    if (lit)
      c = 0xFF000000u;
    else if (layout.diffuse >= 0)
      std::memcpy(&c, data + layout.diffuse, 4);
    // The colour is packed as ARGB and its alpha is not kept: 0xFFFF8000 gives 255, 128, 0.
    o.r = float((c >> 16) & 0xFF);
    o.g = float((c >> 8) & 0xFF);
    o.b = float(c & 0xFF);
    o.u = o.v = 0.0f;
    if (layout.texcoord >= 0) {
      std::memcpy(&o.u, data + layout.texcoord, 4);
      // A one-float set leaves v at 0; third and fourth floats are ignored.
      if (layout.texcoordFloats >= 2) std::memcpy(&o.v, data + layout.texcoord + 4, 4);
    }
  }
}

}  // namespace d3d8sw
