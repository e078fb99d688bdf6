// The pipeline stages driven alone: the clipper, and the eight-wide pixel loop against the
// scalar one on the same polygons.
#include <gtest/gtest.h>

#include <d3d8_software.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "clipper.h"
#include "draw_data.h"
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

// The AVX2 loop must paint what the scalar loop paints: random perspective triangles over a
// random texture, every filter, stage operation and depth mode it covers. Float rounding may
// differ in the last bit, so a handful of pixels may differ by a rounding step, no more.
TEST(PixelLoops, EightWideMatchesScalar) {
  if (!HaveAvx2()) GTEST_SKIP() << "no AVX2 on this processor";
  constexpr int W = 67, H = 53;
  std::mt19937 rng(12345);
  std::uniform_real_distribution<float> pos(-20, W + 20);
  // A 16 x 8 texture in the sampler's paired layout (see TextureView).
  std::vector<std::uint32_t> plain(16 * 8), texels;
  for (auto& t : plain) t = rng();
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x <= 16; ++x) {
      texels.push_back(plain[y * 16 + x % 16]);
      texels.push_back(plain[(y + 1) % 8 * 16 + x % 16]);
    }
  TextureView tex{texels.data(), 16, 8, 17};

  int compared = 0, differing = 0, jumps = 0;
  for (Filter f : {Filter::None, Filter::Point, Filter::Linear})
    for (Combine c : {Combine::Texture, Combine::Diffuse, Combine::Modulate})
      for (DepthMode d : {DepthMode::Off, DepthMode::LessEqualWrite}) {
        SpanFunction fast = ChooseSpanAvx2(f, c, d, D3DFMT_X8R8G8B8);
        ASSERT_NE(fast, nullptr);
        SpanFunction slow = ChooseSpan(f, c, d);
        std::vector<std::uint32_t> colorA(W * H + kTargetSlack), colorB = colorA;
        std::vector<std::uint16_t> depthA(W * H + kTargetSlack, 0xFFFF), depthB = depthA;
        for (int tri = 0; tri < 40; ++tri) {
          ScreenPolygon poly;
          if (!RandomTriangle(rng, pos, 3, poly)) continue;
          Gradients g;
          ASSERT_TRUE(ComputeGradients(poly, g));
          g.flat = tri % 3 == 0;
          g.flatColor = 0xFF336699;
          PixelState ps;
          ps.texture = tex;
          ps.combine = c;
          ps.depth = d;
          Counters counters;
          RenderTarget a{reinterpret_cast<std::uint8_t*>(colorA.data()), W * 4, D3DFMT_X8R8G8B8, depthA.data(), W, W, H};
          RenderTarget b{reinterpret_cast<std::uint8_t*>(colorB.data()), W * 4, D3DFMT_X8R8G8B8, depthB.data(), W, W, H};
          SpanContext ca{&a, &ps, &g, &counters}, cb{&b, &ps, &g, &counters};
          FillPolygon(poly, a, fast, ca);
          FillPolygon(poly, b, slow, cb);
        }
        int painted = 0;
        for (int i = 0; i < W * H; ++i) painted += colorB[i] != 0;
        EXPECT_GT(painted, W * H / 2);  // the triangles do cover the target
        for (int i = 0; i < W * H; ++i) {
          ++compared;
          if (colorA[i] == colorB[i] && depthA[i] == depthB[i]) continue;
          ++differing;
          // A differing pixel is a rounding step apart: a depth one unit off, or, at the same
          // depth, a channel a few. Only a very few may jump further: a texel boundary crossed,
          // or a depth tie with a later triangle decided the other way.
          EXPECT_LE(std::abs(int(depthA[i]) - int(depthB[i])), 1) << "pixel " << i;
          if (depthA[i] != depthB[i]) continue;
          int channel = 0;
          for (int shift : {0, 8, 16})
            channel =
                std::max(channel, std::abs(int(colorA[i] >> shift & 0xFF) - int(colorB[i] >> shift & 0xFF)));
          jumps += channel > 2;
        }
        // The slack past the last row is put back as it was.
        EXPECT_EQ(colorA[W * H], 0u);
        EXPECT_EQ(depthA[W * H], 0xFFFF);
      }
  EXPECT_LT(differing * 200, compared) << differing << " of " << compared;
  EXPECT_LT(jumps * 2000, compared) << jumps << " colours of " << compared << " far from the scalar loop's";
}

}  // namespace
