#include "clipper.h"

#include <algorithm>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace d3d8sw {

namespace {

float Distance(const float (&p)[4], const ClipVertex& v) { return p[0] * v.x + p[1] * v.y + p[2] * v.z + p[3] * v.w; }

ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t) {
  auto mix = [t](float x, float y) { return x + (y - x) * t; };
  return {mix(a.x, b.x), mix(a.y, b.y), mix(a.z, b.z), mix(a.w, b.w), mix(a.r, b.r),
          mix(a.g, b.g), mix(a.b, b.b), mix(a.u, b.u), mix(a.v, b.v)};
}

// Sutherland-Hodgman against one plane, from `in` into `out`.
bool ClipAgainst(const float (&plane)[4], const ClipPolygon& in, ClipPolygon& out) {
  out.count = 0;
  for (int i = 0; i < in.count; ++i) {
    int j = i + 1 == in.count ? 0 : i + 1;
    const ClipVertex& a = in.v[i];
    const ClipVertex& b = in.v[j];
    float da = Distance(plane, a), db = Distance(plane, b);
    bool aIn = da >= 0.0f, bIn = db >= 0.0f;
    if (aIn && out.count < kMaxPolygon) {
      out.v[out.count] = a;
      out.edge[out.count] = in.edge[i];
      out.corner[out.count] = in.corner[i];
      ++out.count;
    }
    if (aIn != bIn && out.count < kMaxPolygon) {
      // Always from the inside vertex, so that two triangles sharing this edge cut it at
      // bit-identical points; otherwise a crack can open along the clipped edge.
      const ClipVertex& inside = aIn ? a : b;
      const ClipVertex& outside = aIn ? b : a;
      float di = aIn ? da : db, dout = aIn ? db : da;
      out.v[out.count] = Lerp(inside, outside, di / (di - dout));
      // Leaving: the next edge runs along the plane. Entering: it continues the old edge.
      out.edge[out.count] = aIn ? false : in.edge[i];
      out.corner[out.count] = false;
      ++out.count;
    }
  }
  return out.count >= 3;
}

}  // namespace

ClipPlanes GuardBandPlanes(int width, int height) {
  float g = std::max(1.0f, 8192.0f / float(std::max(1, std::max(width, height))));
  ClipPlanes planes = {{{0, 0, 1, 0}, {0, 0, -1, 1}, {1, 0, 0, g}, {-1, 0, 0, g}, {0, 1, 0, g}, {0, -1, 0, g}}, {}};
  for (int i = 0; i < kPlaneCount; ++i)
    for (int k = 0; k < 4; ++k) planes.columns[i / 4][k][i % 4] = planes.p[i][k];
  return planes;
}

unsigned Outcode(const ClipPlanes& planes, const ClipVertex& v) {
  unsigned code = 0;
  for (int i = 0; i < kPlaneCount; ++i)
    if (!(Distance(planes.p[i], v) >= 0.0f)) code |= 1u << i;
  return code;
}

void Outcodes(const ClipPlanes& planes, const ClipVertex* v, int count, unsigned* out) {
#if defined(__SSE2__)
  // Four planes at a time; the products are summed in Distance's order, so the signs agree
  // with Outcode's bit for bit, and a NaN distance compares not-greater-or-equal: outside.
  __m128 a[2][4];
  for (int h = 0; h < 2; ++h)
    for (int k = 0; k < 4; ++k) a[h][k] = _mm_loadu_ps(planes.columns[h][k]);
  const __m128 zero = _mm_setzero_ps();
  for (int n = 0; n < count; ++n) {
    const __m128 x = _mm_set1_ps(v[n].x), y = _mm_set1_ps(v[n].y), z = _mm_set1_ps(v[n].z), w = _mm_set1_ps(v[n].w);
    unsigned code = 0;
    for (int h = 0; h < 2; ++h) {
      __m128 d = _mm_mul_ps(a[h][0], x);
      d = _mm_add_ps(d, _mm_mul_ps(a[h][1], y));
      d = _mm_add_ps(d, _mm_mul_ps(a[h][2], z));
      d = _mm_add_ps(d, _mm_mul_ps(a[h][3], w));
      code |= unsigned(_mm_movemask_ps(_mm_cmpnge_ps(d, zero))) << (4 * h);
    }
    out[n] = code & ((1u << kPlaneCount) - 1);
  }
#else
  for (int n = 0; n < count; ++n) out[n] = Outcode(planes, v[n]);
#endif
}

bool ClipToPlanes(ClipPolygon& poly, const ClipPlanes& planes, unsigned mask) {
  ClipPolygon scratch;
  ClipPolygon* in = &poly;
  ClipPolygon* out = &scratch;
  for (int i = 0; i < kPlaneCount; ++i) {
    if (!(mask & (1u << i))) continue;
    if (!ClipAgainst(planes.p[i], *in, *out)) return false;
    std::swap(in, out);
  }
  if (in != &poly) poly = *in;
  return true;
}

}  // namespace d3d8sw
