// The pipeline stages driven alone: the clipper, and the eight-wide pixel loop against the
// scalar one on the same polygons.
#include <gtest/gtest.h>

#include <d3d8_software.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "clipper.h"
#include "draw_data.h"
#include "formats.h"
#include "random_triangle.h"
#include "rasterizer.h"
#include "setup.h"
#include "span_avx2.h"

namespace {

using namespace d3d8sw;
using testing_d3d8::RandomTriangle;

ClipVertex V(float x, float y, float z, float w) { return ClipVertex{x, y, z, w, 0, 0, 0, 0, 0}; }

TEST(Clipper, OutcodesNameTheCrossedPlanes) {
  ClipPlanes planes = GuardBandPlanes(100, 100);  // guard band at 81.92 w
  EXPECT_EQ(Outcode(planes, V(0, 0, 0.5f, 1)), 0u);
  EXPECT_EQ(Outcode(planes, V(0, 0, -0.1f, 1)), 1u << kNear);
  EXPECT_EQ(Outcode(planes, V(0, 0, 1.5f, 1)), 1u << kFar);
  EXPECT_EQ(Outcode(planes, V(-100, 0, 0.5f, 1)), 1u << kLeft);
  EXPECT_EQ(Outcode(planes, V(50, 90, 0.5f, 1)), 1u << kTop);
  EXPECT_EQ(Outcode(planes, V(std::nanf(""), 0, 0.5f, 1)), (1u << kPlaneCount) - 1);
}

// The batch form, four planes at a time, must name the planes Outcode names, NaNs and vertices
// on a plane included.
TEST(Clipper, BatchOutcodesMatchOneByOne) {
  ClipPlanes planes = GuardBandPlanes(321, 385);
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> coord(-40, 40);
  std::vector<ClipVertex> v;
  for (int i = 0; i < 200; ++i) v.push_back(V(coord(rng), coord(rng), coord(rng) / 20, coord(rng) / 20));
  v.push_back(V(0, 0, 0, 1));                 // on the near plane: inside
  v.push_back(V(0, 0, 1, 1));                 // on the far plane: inside
  v.push_back(V(std::nanf(""), 0, 0.5f, 1));  // outside everything
  v.push_back(V(0, 0, 0.5f, std::numeric_limits<float>::infinity()));
  std::vector<unsigned> codes(v.size());
  Outcodes(planes, v.data(), int(v.size()), codes.data());
  for (std::size_t i = 0; i < v.size(); ++i) EXPECT_EQ(codes[i], Outcode(planes, v[i])) << "vertex " << i;
}

TEST(Clipper, NearPlaneCutKeepsTheInsidePart) {
  ClipPlanes planes = GuardBandPlanes(100, 100);
  ClipPolygon p;
  p.count = 3;
  p.v[0] = V(0, 0, -1, 1);  // behind the near plane
  p.v[1] = V(1, 0, 1, 1);
  p.v[2] = V(0, 1, 1, 1);
  for (int i = 0; i < 3; ++i) p.edge[i] = p.corner[i] = true;
  ASSERT_TRUE(ClipToPlanes(p, planes, 1u << kNear));
  ASSERT_EQ(p.count, 4);  // one corner cut off leaves a quadrilateral
  int corners = 0, planeEdges = 0;
  for (int i = 0; i < p.count; ++i) {
    EXPECT_GE(p.v[i].z, 0.0f);
    corners += p.corner[i];
    planeEdges += !p.edge[i];
  }
  EXPECT_EQ(corners, 2);
  EXPECT_EQ(planeEdges, 1);  // the new edge along the plane is not drawn in wireframe
  // Wholly behind: nothing left.
  ClipPolygon q;
  q.count = 3;
  q.v[0] = V(0, 0, -1, 1);
  q.v[1] = V(1, 0, -1, 1);
  q.v[2] = V(0, 1, -2, 1);
  for (int i = 0; i < 3; ++i) q.edge[i] = q.corner[i] = true;
  EXPECT_FALSE(ClipToPlanes(q, planes, 1u << kNear));
}

// The largest difference of a channel between two pixels of `format`, in steps of that
// format's own channels.
int ChannelSteps(std::uint32_t a, std::uint32_t b, D3DFORMAT format) {
  struct Field {
    int shift, bits;
  };
  static const Field argb[] = {{16, 8}, {8, 8}, {0, 8}}, r5g6b5[] = {{11, 5}, {5, 6}, {0, 5}},
                     x1r5g5b5[] = {{10, 5}, {5, 5}, {0, 5}};
  const Field* fields = format == D3DFMT_R5G6B5 ? r5g6b5 : format == D3DFMT_X1R5G5B5 ? x1r5g5b5 : argb;
  int steps = 0;
  for (int i = 0; i < 3; ++i) {
    std::uint32_t mask = (1u << fields[i].bits) - 1;
    steps = std::max(steps, std::abs(int(a >> fields[i].shift & mask) - int(b >> fields[i].shift & mask)));
  }
  return steps;
}

// How the two loops' pictures of the same triangles differ, pixel by pixel.
struct LoopDifferences {
  int compared = 0;
  int depth = 0;  // depth differs
  int color = 0;  // same depth, colour differs
  int jumps = 0;  // depth by more than one unit, or colour by more than one step of a channel
};

// Random perspective triangles over a random 16 x 8 texture, drawn by both loops into two
// targets of `format`, for every stage operation and depth mode the eight-wide loop covers:
// four targets of 40 triangles each. Every third triangle is flat-shaded.
LoopDifferences CompareLoops(unsigned seed, D3DFORMAT format, Filter filter) {
  constexpr int W = 67, H = 53;  // an odd width: 16-bit rows end in padding
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> pos(-20, W + 20);
  // The texture in the sampler's paired layout (see TextureView).
  std::vector<std::uint32_t> plain(16 * 8), texels;
  for (auto& t : plain) t = rng();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x <= 16; ++x) {
      texels.push_back(plain[y * 16 + x % 16]);
      texels.push_back(plain[(y + 1) % 8 * 16 + x % 16]);
    }
  const int bytes = BytesPerPixel(format),
            pitch = (W * bytes + 3) & ~3;  // rows padded as the device pads them
  LoopDifferences out;
  for (Combine c : {Combine::Texture, Combine::Diffuse, Combine::Modulate})
    for (DepthMode d : {DepthMode::Off, DepthMode::LessEqualWrite}) {
      SpanFunction fast = ChooseSpanAvx2(filter, c, d, format), slow = ChooseSpan(filter, c, d);
      EXPECT_NE(fast, nullptr);
      if (!fast) return out;
      PixelState ps;
      ps.texture = TextureView{texels.data(), 16, 8, 17};
      ps.combine = c;
      ps.depth = d;
      for (int round = 0; round < 4; ++round) {
        std::vector<std::uint8_t> colorA(std::size_t(pitch) * H + 4 * kTargetSlack), colorB = colorA;
        std::vector<std::uint16_t> depthA(W * H + kTargetSlack, 0xFFFF), depthB = depthA;
        RenderTarget a{colorA.data(), pitch, format, depthA.data(), W, W, H};
        RenderTarget b{colorB.data(), pitch, format, depthB.data(), W, W, H};
        for (int tri = 0; tri < 40; ++tri) {
          ScreenPolygon poly;
          if (!RandomTriangle(rng, pos, 3, poly)) continue;
          Gradients g;
          EXPECT_TRUE(ComputeGradients(poly, g));
          g.flat = tri % 3 == 0;
          g.flatColor = 0xFF336699;
          Counters counters;
          SpanContext ca{&a, &ps, &g, &counters}, cb{&b, &ps, &g, &counters};
          FillPolygon(poly, a, fast, ca);
          FillPolygon(poly, b, slow, cb);
        }
        int painted = 0;
        for (int y = 0; y < H; ++y)
          for (int x = 0; x < W; ++x) {
            std::uint32_t pa = 0, pb = 0;
            std::memcpy(&pa, &colorA[std::size_t(y) * pitch + x * bytes], bytes);
            std::memcpy(&pb, &colorB[std::size_t(y) * pitch + x * bytes], bytes);
            int dz = std::abs(int(depthA[y * W + x]) - int(depthB[y * W + x]));
            painted += pb != 0;
            ++out.compared;
            if (dz != 0) {
              ++out.depth;
              out.jumps += dz > 1;
            } else if (pa != pb) {
              ++out.color;
              out.jumps += ChannelSteps(pa, pb, format) > 1;
            }
          }
        EXPECT_GT(painted, W * H / 2);  // the triangles do cover the target
        // The slack past the last row is put back as it was.
        EXPECT_EQ(colorA[std::size_t(pitch) * H], 0u);
        EXPECT_EQ(depthA[W * H], 0xFFFF);
      }
    }
  return out;
}

// The AVX2 loop must paint what the scalar loop paints, up to the order in which each works
// out its planes: the scalar loop keeps running sums along a row, the eight-wide one evaluates
// them once a group of four or steps them eight pixels at a time. Over 1000 seeds of this
// comparison, depth differs on 0.26% of a case's pixels (0.37% at most), by one unit, which may
// then decide a later depth tie the other way. At the same depth a colour differs, by one step
// of a channel, on 0.006% of pixels (point, 32-bit), 0.002% (16-bit), 0.16% (bilinear, 32-bit)
// and 0.03% (bilinear, 16-bit); with point sampling 0.001% (0.005% at most) show the
// neighbouring texel. The bounds keep a margin over the worst seed; an approximate division for
// w alone passes them by far.
TEST(PixelLoops, EightWideMatchesScalar) {
  if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  struct Case {
    D3DFORMAT format;
    Filter filter;
    double color;  // most pixels whose colour differs at the same depth, as a share
    double jumps;  // most pixels further apart than a unit of depth or a step of a channel
  } cases[] = {
      {D3DFMT_X8R8G8B8, Filter::None, 0.0003, 0.00005},   {D3DFMT_X8R8G8B8, Filter::Point, 0.0003, 0.0001},
      {D3DFMT_X8R8G8B8, Filter::Linear, 0.0035, 0.00005}, {D3DFMT_R5G6B5, Filter::None, 0.00015, 0.00005},
      {D3DFMT_R5G6B5, Filter::Point, 0.00015, 0.0001},    {D3DFMT_R5G6B5, Filter::Linear, 0.0008, 0.00005},
      {D3DFMT_X1R5G5B5, Filter::None, 0.00015, 0.00005},  {D3DFMT_X1R5G5B5, Filter::Point, 0.00015, 0.0001},
      {D3DFMT_X1R5G5B5, Filter::Linear, 0.0008, 0.00005},
  };
  for (const Case& k : cases) {
    LoopDifferences d = CompareLoops(12345, k.format, k.filter);
    const double n = d.compared;
    SCOPED_TRACE(testing::Message() << "format " << k.format << " filter " << int(k.filter) << ": depth "
                                    << d.depth << ", colour " << d.color << ", jumps " << d.jumps << " of "
                                    << n);
    EXPECT_LE(d.depth, 0.005 * n);
    EXPECT_LE(d.color, k.color * n);
    EXPECT_LE(d.jumps, k.jumps * n);
  }
}

}  // namespace
