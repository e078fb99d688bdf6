#include "rasterizer.h"

#include <algorithm>
#include <cmath>

namespace d3d8sw {

namespace {

// floor(a / b) for b > 0, |a| below 2^53 and |a / b| below 2^40, with inverse = 1.0 / b: one
// division serves both of an edge's quotients. A 64-bit integer division is several times
// slower than a double one here; the estimate is off by at most one, and corrected.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b, double inverse) {
  std::int64_t q = std::int64_t(double(a) * inverse);
  std::int64_t r = a - q * b;
  if (r < 0) --q;
  else if (r >= b) ++q;
  return q;
}
// The same by a whole pixel: a shift (arithmetic on negative values, so a floor).
std::int64_t FloorPixel(std::int64_t a) { return a >> kSubpixelBits; }
std::int64_t CeilPixel(std::int64_t a) { return -((-a) >> kSubpixelBits); }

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
  SpanRow row{y, x, x};
  span(one, &row, 1);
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

bool ComputeGradients(const ScreenPolygon& poly, Gradients& g, bool colors) {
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
  if (colors) {
    g.rw = plane(a.rw, b.rw, c.rw);
    g.gw = plane(a.gw, b.gw, c.gw);
    g.bw = plane(a.bw, b.bw, c.bw);
  }
  return true;
}

namespace {

// Edge function at pixel centre (px, y): E = dx * (Y - py) - dy * (X - px) = k(y) + m * px, and
// the centre is inside when E - bias >= 0. For m != 0 that bounds px by
// F(y) = floor((k(y) - bias) / |m|): px >= -F for m > 0 (a left edge), px <= F for m < 0.
// k grows by dx * one per row, so F is walked with a quotient and remainder: no division
// per row.
struct Walk {
  std::int64_t q, r;  // F = q, and k - bias = q * M + r with 0 <= r < M
  std::int64_t a, b;  // the row step dx * one as a * M + b with 0 <= b < M
  std::int64_t M;
};

// Branch-free: whether the remainder carries is as good as random, and a mispredicted
// branch here cost more than the rest of the row.
inline void Advance(Walk& w) {
  w.r += w.b;
  std::int64_t carry = w.r >= w.M;
  w.q += w.a + carry;
  w.r -= w.M & -carry;
}

// Rows handed to the span function together.
struct RowBatch {
  static constexpr int kRows = 64;
  SpanRow rows[kRows];
  int count = 0;
  void Add(int y, int x0, int x1, SpanFunction span, const SpanContext& ctx) {
    rows[count++] = SpanRow{y, x0, x1};
    if (count == kRows) Flush(span, ctx);
  }
  void Flush(SpanFunction span, const SpanContext& ctx) {
    if (count) span(ctx, rows, count);
    count = 0;
  }
};

// The rows of a polygon with L left and R right edges (a triangle has one edge on one side and
// one or two on the other). Each walk is a local of its own so that it stays in registers: as
// an array the walks stayed in memory, and each row waited on the stores of the row before.
template <int L, int R>
void WalkRows(const Walk* lefts, const Walk* rights, std::int64_t y0, std::int64_t y1, int width, SpanFunction span,
              const SpanContext& ctx) {
  static_assert(L >= 1 && L <= 2 && R >= 1 && R <= 2, "one or two edges a side");
  Walk l0 = lefts[0], l1 = L > 1 ? lefts[1] : lefts[0];
  Walk r0 = rights[0], r1 = R > 1 ? rights[1] : rights[0];
  RowBatch batch;
  for (std::int64_t y = y0; y <= y1; ++y) {
    std::int64_t left = std::max<std::int64_t>(0, -l0.q), right = std::min<std::int64_t>(width - 1, r0.q);
    Advance(l0);
    Advance(r0);
    if (L > 1) {
      left = std::max(left, -l1.q);
      Advance(l1);
    }
    if (R > 1) {
      right = std::min(right, r1.q);
      Advance(r1);
    }
    if (left <= right) batch.Add(int(y), int(left), int(right), span, ctx);
  }
  batch.Flush(span, ctx);
}

void WalkRows(Walk* lefts, int nLeft, Walk* rights, int nRight, std::int64_t y0, std::int64_t y1, int width,
              SpanFunction span, const SpanContext& ctx) {
  RowBatch batch;
  for (std::int64_t y = y0; y <= y1; ++y) {
    std::int64_t left = 0, right = width - 1;
    for (int i = 0; i < nLeft; ++i) {
      left = std::max(left, -lefts[i].q);
      Advance(lefts[i]);
    }
    for (int i = 0; i < nRight; ++i) {
      right = std::min(right, rights[i].q);
      Advance(rights[i]);
    }
    if (left <= right) batch.Add(int(y), int(left), int(right), span, ctx);
  }
  batch.Flush(span, ctx);
}

}  // namespace

void FillPolygon(const ScreenPolygon& poly, const RenderTarget& target, SpanFunction span, const SpanContext& ctx) {
  std::int64_t minY = poly.v[0].Y, maxY = poly.v[0].Y;
  for (int i = 1; i < poly.count; ++i) {
    minY = std::min(minY, poly.v[i].Y);
    maxY = std::max(maxY, poly.v[i].Y);
  }
  std::int64_t y0 = std::max<std::int64_t>(CeilPixel(minY), 0);
  std::int64_t y1 = std::min<std::int64_t>(FloorPixel(maxY), target.height - 1);
  // A horizontal edge keeps whole rows on its inside: dx * (y * one - py) - bias >= 0 holds
  // from a first row on (dx > 0) or up to a last one (dx < 0), so it narrows the rows.
  for (int i = 0; i < poly.count; ++i) {
    const ScreenVertex& p = poly.v[i];
    const ScreenVertex& q = poly.v[i + 1 == poly.count ? 0 : i + 1];
    std::int64_t dx = q.X - p.X;
    if (q.Y != p.Y || dx == 0) continue;
    std::int64_t bias = dx > 0 ? 0 : 1;
    if (dx > 0)
      y0 = std::max(y0, CeilPixel(p.Y + bias));
    else
      y1 = std::min(y1, FloorPixel(p.Y - bias));
  }
  if (y0 > y1) return;

  // Left edges first, then right ones, so that the row loop needs no branch per edge.
  Walk walks[kMaxPolygon];
  int nLeft = 0, nRight = 0;
  Walk* rights = walks + kMaxPolygon;  // filled downwards
  for (int i = 0; i < poly.count; ++i) {
    const ScreenVertex& p = poly.v[i];
    const ScreenVertex& q = poly.v[i + 1 == poly.count ? 0 : i + 1];
    std::int64_t dx = q.X - p.X, dy = q.Y - p.Y;
    if (dy == 0) continue;  // horizontal (or no edge at all): done above
    std::int64_t bias = dy < 0 ? 0 : 1;
    std::int64_t m = -dy * kSubpixelOne;
    Walk& w = m > 0 ? walks[nLeft++] : *(rights - ++nRight);
    w.M = m > 0 ? m : -m;
    std::int64_t num = dx * (y0 * kSubpixelOne - p.Y) + dy * p.X - bias;
    double inverse = 1.0 / double(w.M);
    w.q = FloorDiv(num, w.M, inverse);
    w.r = num - w.q * w.M;
    std::int64_t step = dx * kSubpixelOne;
    w.a = FloorDiv(step, w.M, inverse);
    w.b = step - w.a * w.M;
  }
  rights -= nRight;

  if (nLeft == 1 && nRight == 2)
    WalkRows<1, 2>(walks, rights, y0, y1, target.width, span, ctx);
  else if (nLeft == 2 && nRight == 1)
    WalkRows<2, 1>(walks, rights, y0, y1, target.width, span, ctx);
  else if (nLeft == 1 && nRight == 1)
    WalkRows<1, 1>(walks, rights, y0, y1, target.width, span, ctx);
  else
    WalkRows(walks, nLeft, rights, nRight, y0, y1, target.width, span, ctx);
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
