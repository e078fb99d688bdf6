#include "setup.h"

#include <cmath>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace d3d8sw {

namespace {

// To the nearest subpixel. Any rounding does as long as every vertex is snapped alike; the
// SSE conversion rounds in one instruction where floor needed a call and a branch.
std::int64_t Snap(float v) {
#if defined(__SSE2__)
  return _mm_cvtss_si64(_mm_set_ss(v * float(kSubpixelOne)));
#else
  return std::llrint(v * float(kSubpixelOne));
#endif
}

bool Finite(const ScreenVertex& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Minification when the triangle covers more texels than pixels; decides which filter applies.
bool Minifies(const ScreenPolygon& poly, const Gradients& g, const TextureView& tex) {
  // Texel footprint of one pixel at the reference corner, from the screen derivatives of u, v.
  float w = 1.0f / poly.v[0].iw;
  float u = poly.v[0].uw * w, v = poly.v[0].vw * w;
  float dudx = (g.uw.dx - u * g.iw.dx) * w, dudy = (g.uw.dy - u * g.iw.dy) * w;
  float dvdx = (g.vw.dx - v * g.iw.dx) * w, dvdy = (g.vw.dy - v * g.iw.dy) * w;
  float texels = std::fabs(dudx * dvdy - dudy * dvdx) * float(tex.width) * float(tex.height);
  return texels > 1.0f;
}

// Outcodes and projections of a draw's vertices, worked out once for the vertices that
// neighbouring triangles of a strip or fan share. Draws of more vertices than fit work them
// out per triangle.
struct VertexCache {
  static constexpr UINT kSize = 16;
  bool used = false;
  unsigned codes[kSize];
  ScreenVertex screen[kSize];  // valid where the code is 0
};

void DrawTriangle(const SetupData& data, const RasterState& rs, const ClipVertex* v, const VertexCache& cache,
                  UINT ia, UINT ib, UINT ic, UINT provokingIndex, Counters& counters) {
  ++counters.triangles;
  const ClipPlanes& planes = data.planes;
  const ClipVertex& a = v[ia];
  const ClipVertex& b = v[ib];
  const ClipVertex& c = v[ic];
  const ClipVertex& provoking = v[provokingIndex];
  unsigned ca, cb, cc;
  if (cache.used) {
    ca = cache.codes[ia], cb = cache.codes[ib], cc = cache.codes[ic];
  } else {
    ca = Outcode(planes, a), cb = Outcode(planes, b), cc = Outcode(planes, c);
  }
  if (ca & cb & cc) {
    ++counters.trianglesRejected;
    return;
  }
  float halfWidth = float(data.target.width) * 0.5f, halfHeight = float(data.target.height) * 0.5f;
  ScreenPolygon sp;
  if ((ca | cb | cc) == 0) {
    sp.count = 3;
    if (cache.used) {
      sp.v[0] = cache.screen[ia];
      sp.v[1] = cache.screen[ib];
      sp.v[2] = cache.screen[ic];
    } else {
      sp.v[0] = Project(a, halfWidth, halfHeight);
      sp.v[1] = Project(b, halfWidth, halfHeight);
      sp.v[2] = Project(c, halfWidth, halfHeight);
    }
    for (int i = 0; i < 3; ++i) sp.edge[i] = sp.corner[i] = true;
  } else {
    ClipPolygon poly;
    poly.count = 3;
    poly.v[0] = a;
    poly.v[1] = b;
    poly.v[2] = c;
    for (int i = 0; i < 3; ++i) poly.edge[i] = poly.corner[i] = true;
    if (!ClipToPlanes(poly, planes, ca | cb | cc)) {
      ++counters.trianglesRejected;
      return;
    }
    ++counters.trianglesClipped;
    sp.count = poly.count;
    for (int i = 0; i < poly.count; ++i) {
      sp.v[i] = Project(poly.v[i], halfWidth, halfHeight);
      sp.edge[i] = poly.edge[i];
      sp.corner[i] = poly.corner[i];
    }
  }
  for (int i = 0; i < sp.count; ++i) {
    if (!Finite(sp.v[i])) {
      ++counters.trianglesRejected;
      return;
    }
  }

  std::int64_t area = SignedArea2(sp);
  bool clockwise = area > 0;
  if (area == 0 || (rs.cull == D3DCULL_CW && clockwise) || (rs.cull == D3DCULL_CCW && !clockwise)) {
    ++counters.trianglesCulled;
    return;
  }
  if (!clockwise) Reverse(sp);

  Gradients g;
  bool colors = rs.shade != D3DSHADE_FLAT && data.pixel.combine != Combine::Texture;
  if (!ComputeGradients(sp, g, colors)) {
    ++counters.trianglesCulled;
    return;
  }
  g.flat = rs.shade == D3DSHADE_FLAT;
  g.flatColor = 0xFF000000u | std::uint32_t(provoking.r) << 16 | std::uint32_t(provoking.g) << 8 |
                std::uint32_t(provoking.b);

  SpanFunction span = data.spanMagnify;
  if (data.spanMinify != data.spanMagnify && Minifies(sp, g, data.pixel.texture)) span = data.spanMinify;
  SpanContext ctx{&data.target, &data.pixel, &g, &counters};
  if (rs.fill == D3DFILL_WIREFRAME)
    DrawEdges(sp, data.target, span, ctx);
  else if (rs.fill == D3DFILL_POINT)
    DrawCorners(sp, data.target, span, ctx);
  else
    FillPolygon(sp, data.target, span, ctx);
}

}  // namespace

ScreenVertex Project(const ClipVertex& v, float halfWidth, float halfHeight) {
  ScreenVertex s;
  float iw = 1.0f / v.w;
  s.x = (v.x * iw + 1.0f) * halfWidth;
  s.y = (1.0f - v.y * iw) * halfHeight;
  // A vertex that is not finite keeps its NaN or infinity for Finite() to refuse; it has no
  // whole-number position.
  if (std::isfinite(s.x) && std::isfinite(s.y)) {
    s.X = Snap(s.x);
    s.Y = Snap(s.y);
    // Interpolate at the snapped position the rasterizer covers.
    s.x = float(s.X) / float(kSubpixelOne);
    s.y = float(s.Y) / float(kSubpixelOne);
  } else {
    s.X = s.Y = 0;
  }
  s.z = v.z * iw;
  s.iw = iw;
  s.uw = v.u * iw;
  s.vw = v.v * iw;
  s.rw = v.r * iw;
  s.gw = v.g * iw;
  s.bw = v.b * iw;
  return s;
}

UINT VerticesFor(D3DPRIMITIVETYPE type, UINT count) {
  switch (type) {
    case D3DPT_TRIANGLELIST:
      return count * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return count + 2;
    default:
      return 0;
  }
}

void DrawTriangles(const SetupData& data, const RasterState& rs, D3DPRIMITIVETYPE type, const ClipVertex* v,
                   UINT count, Counters& counters) {
  VertexCache cache;
  UINT n = VerticesFor(type, count);
  if (n <= VertexCache::kSize) {
    cache.used = true;
    float halfWidth = float(data.target.width) * 0.5f, halfHeight = float(data.target.height) * 0.5f;
    Outcodes(data.planes, v, int(n), cache.codes);
    for (UINT i = 0; i < n; ++i)
      if (cache.codes[i] == 0) cache.screen[i] = Project(v[i], halfWidth, halfHeight);
  }
  for (UINT k = 0; k < count; ++k) {
    switch (type) {
      case D3DPT_TRIANGLELIST:
        DrawTriangle(data, rs, v, cache, 3 * k, 3 * k + 1, 3 * k + 2, 3 * k, counters);
        break;
      case D3DPT_TRIANGLESTRIP:
        // Every other triangle of a strip runs the other way round; swapping two corners
        // keeps the winding of the whole strip alike.
        if (k & 1)
          DrawTriangle(data, rs, v, cache, k + 1, k, k + 2, k, counters);
        else
          DrawTriangle(data, rs, v, cache, k, k + 1, k + 2, k, counters);
        break;
      case D3DPT_TRIANGLEFAN:
        DrawTriangle(data, rs, v, cache, 0, k + 1, k + 2, k + 1, counters);
        break;
      default:
        return;
    }
  }
}

}  // namespace d3d8sw
