#include "rasterizer.h"

#include <algorithm>
#include <cmath>

namespace d3d8sw {

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {  // b > 0
  std::int64_t q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}
std::int64_t CeilDiv(std::int64_t a, std::int64_t b) { return -FloorDiv(-a, b); }

struct Edge {
  std::int64_t dx, dy, px, py;
  std::int64_t bias;  // 0 on top and left edges, where a centre exactly on the edge is inside
};

// A point between two corners with screen-linear attributes at parameter t.
ScreenVertex Between(const ScreenVertex& a, const ScreenVertex& b, float t) {
  auto mix = [t](float p, float q) { return p + (q - p) * t; };
  ScreenVertex o = a;
  o.x = mix(a.x, b.x);
  o.y = mix(a.y, b.y);
  o.z = mix(a.z, b.z);
  o.iw = mix(a.iw, b.iw);
  o.uw = mix(a.uw, b.uw);
  o.vw = mix(a.vw, b.vw);
  o.rw = mix(a.rw, b.rw);
  o.gw = mix(a.gw, b.gw);
  o.bw = mix(a.bw, b.bw);
  return o;
}

// Shades one pixel with the attributes of `at` (constant planes through it).
void ShadePoint(int x, int y, const ScreenVertex& at, const RenderTarget& target, SpanFunction span,
                const SpanContext& ctx) {
  if (x < 0 || y < 0 || x >= target.width || y >= target.height) return;
  Gradients g;
  g.x0 = float(x);
  g.y0 = float(y);
  g.z.at = at.z;
  g.iw.at = at.iw;
  g.uw.at = at.uw;
  g.vw.at = at.vw;
  g.rw.at = at.rw;
  g.gw.at = at.gw;
  g.bw.at = at.bw;
  g.flat = ctx.grad->flat;
  g.flatColor = ctx.grad->flatColor;
  SpanContext one = ctx;
  one.grad = &g;
  span(one, x, x, y);
}

}  // namespace

std::int64_t SignedArea2(const ScreenPolygon& poly) {
  std::int64_t sum = 0;
  for (int i = 0; i < poly.count; ++i) {
    const ScreenVertex& a = poly.v[i];
    const ScreenVertex& b = poly.v[i + 1 == poly.count ? 0 : i + 1];
    sum += a.X * b.Y - b.X * a.Y;
  }
  return sum;
}

void Reverse(ScreenPolygon& poly) {
  // Edge i joined v[i] and v[i + 1]; after reversal it joins the same two corners, which now
  // sit at n - 2 - i and n - 1 - i.
  ScreenPolygon r;
  r.count = poly.count;
  int n = poly.count;
  for (int i = 0; i < n; ++i) {
    r.v[i] = poly.v[n - 1 - i];
    r.corner[i] = poly.corner[n - 1 - i];
  }
  for (int i = 0; i < n; ++i) r.edge[(2 * n - 2 - i) % n] = poly.edge[i];
  poly = r;
}

bool ComputeGradients(const ScreenPolygon& poly, Gradients& g) {
  const ScreenVertex& a = poly.v[0];
  int best = -1;
  double bestArea = 0;
  for (int k = 1; k + 1 < poly.count; ++k) {
    const ScreenVertex& b = poly.v[k];
    const ScreenVertex& c = poly.v[k + 1];
    double area = double(b.x - a.x) * double(c.y - a.y) - double(c.x - a.x) * double(b.y - a.y);
    if (std::fabs(area) > std::fabs(bestArea)) bestArea = area, best = k;
  }
  if (best < 0) return false;
  const ScreenVertex& b = poly.v[best];
  const ScreenVertex& c = poly.v[best + 1];
  double d1x = b.x - a.x, d1y = b.y - a.y, d2x = c.x - a.x, d2y = c.y - a.y;
  double inv = 1.0 / bestArea;
  auto plane = [&](float pa, float pb, float pc) {
    double da1 = double(pb) - pa, da2 = double(pc) - pa;
    return Plane{pa, float((da1 * d2y - da2 * d1y) * inv), float((da2 * d1x - da1 * d2x) * inv)};
  };
  g.x0 = a.x;
  g.y0 = a.y;
  g.z = plane(a.z, b.z, c.z);
  g.iw = plane(a.iw, b.iw, c.iw);
  g.uw = plane(a.uw, b.uw, c.uw);
  g.vw = plane(a.vw, b.vw, c.vw);
  g.rw = plane(a.rw, b.rw, c.rw);
  g.gw = plane(a.gw, b.gw, c.gw);
  g.bw = plane(a.bw, b.bw, c.bw);
  return true;
}

void FillPolygon(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx) {
  Edge edges[kMaxPolygon];
  int n = 0;
  std::int64_t minY = poly.v[0].Y, maxY = poly.v[0].Y;
  for (int i = 0; i < poly.count; ++i) {
    const ScreenVertex& p = poly.v[i];
    const ScreenVertex& q = poly.v[i + 1 == poly.count ? 0 : i + 1];
    minY = std::min(minY, p.Y);
    maxY = std::max(maxY, p.Y);
    Edge e{q.X - p.X, q.Y - p.Y, p.X, p.Y, 0};
    if (e.dx == 0 && e.dy == 0) continue;
    e.bias = (e.dy < 0 || (e.dy == 0 && e.dx > 0)) ? 0 : 1;
    edges[n++] = e;
  }
  std::int64_t y0 = std::max<std::int64_t>(CeilDiv(minY, kSubpixelOne), 0);
  std::int64_t y1 = std::min<std::int64_t>(FloorDiv(maxY, kSubpixelOne), target.height - 1);
  for (std::int64_t y = y0; y <= y1; ++y) {
    // Edge function at pixel centre (px, y): E = dx * (Y - py) - dy * (X - px) = k + m * px.
    std::int64_t left = 0, right = target.width - 1;
    std::int64_t sy = y * kSubpixelOne;
    for (int i = 0; i < n && left <= right; ++i) {
      const Edge& e = edges[i];
      std::int64_t k = e.dx * (sy - e.py) + e.dy * e.px;
      std::int64_t m = -e.dy * kSubpixelOne;
      // Inside where k + m * px - bias >= 0.
      if (m > 0)
        left = std::max(left, CeilDiv(e.bias - k, m));
      else if (m < 0)
        right = std::min(right, FloorDiv(k - e.bias, -m));
      else if (k - e.bias < 0)
        right = -1;
    }
    if (left <= right) span(ctx, int(left), int(right), int(y));
  }
}

void DrawEdges(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx) {
  for (int i = 0; i < poly.count; ++i) {
    if (!poly.edge[i]) continue;
    const ScreenVertex& a = poly.v[i];
    const ScreenVertex& b = poly.v[i + 1 == poly.count ? 0 : i + 1];
    float dx = b.x - a.x, dy = b.y - a.y;
    bool xMajor = std::fabs(dx) >= std::fabs(dy);
    float from = xMajor ? a.x : a.y, to = xMajor ? b.x : b.y;
    float length = to - from;
    if (length == 0.0f) {
      ShadePoint(int(std::floor(a.x + 0.5f)), int(std::floor(a.y + 0.5f)), a, target, span, ctx);
      continue;
    }
    // Every pixel whose centre row (or column) the edge passes, end pixels included.
    float lo = std::min(from, to), hi = std::max(from, to);
    int limit = xMajor ? target.width : target.height;
    int s0 = std::max(0, int(std::floor(lo + 0.5f)));
    int s1 = std::min(limit - 1, int(std::floor(hi + 0.5f)));
    for (int s = s0; s <= s1; ++s) {
      float t = std::min(1.0f, std::max(0.0f, (float(s) - from) / length));
      ScreenVertex p = Between(a, b, t);
      float minor = xMajor ? p.y : p.x;
      int m = int(std::floor(minor + 0.5f));
      if (xMajor)
        ShadePoint(s, m, p, target, span, ctx);
      else
        ShadePoint(m, s, p, target, span, ctx);
    }
  }
}

void DrawCorners(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx) {
  for (int i = 0; i < poly.count; ++i)
    if (poly.corner[i])
      ShadePoint(int(std::floor(poly.v[i].x + 0.5f)), int(std::floor(poly.v[i].y + 0.5f)), poly.v[i], target, span,
                 ctx);
}

}  // namespace d3d8sw
