// Pixel tests of the software device on small back buffers.
#include "device_fixture.h"

#include <d3dx8.h>

#include <cmath>

namespace testing_d3d8 {
namespace {

constexpr DWORD kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// A screen-space rectangle [x0, x1) x [y0, y1) as a strip of two triangles at depth z.
std::vector<ColorVertex> Rect(float x0, float y0, float x1, float y1, float z, DWORD c, int w, int h) {
  return {{ClipX(x0, w), ClipY(y0, h), z, c},
          {ClipX(x1, w), ClipY(y0, h), z, c},
          {ClipX(x0, w), ClipY(y1, h), z, c},
          {ClipX(x1, w), ClipY(y1, h), z, c}};
}

// Coverage: pixel centres sit at whole coordinates; the top-left rule keeps the left and
// top edges and drops the right and bottom ones, so a rectangle [x0, x1) x [y0, y1) with
// whole corners covers exactly (x1 - x0) * (y1 - y0) pixels, and one at fractional corners
// covers the centres inside it.
struct CoverageCase {
  float x0, y0, x1, y1;
  int left, top, right, bottom;  // covered pixels, inclusive
};

class Coverage : public DeviceTest, public ::testing::WithParamInterface<CoverageCase> {};

TEST_P(Coverage, StripCoversEachPixelOnce) {
  const CoverageCase& c = GetParam();
  Open(16, 16);
  ClearTo(kBlack);
  ASSERT_EQ(device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE), D3D_OK);
  Draw(Rect(c.x0, c.y0, c.x1, c.y1, 0.5f, kRed, 16, 16), D3DPT_TRIANGLESTRIP, 2);
  int expected = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
      expected += inside;
      ASSERT_EQ(Pixel(x, y), inside ? 0xFF0000u : 0u) << "pixel " << x << "," << y;
    }
  // Without depth test a pixel hit twice would count twice: the shared diagonal is drawn once.
  EXPECT_EQ(Counters().pixelsWritten, std::uint64_t(expected));
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, Coverage,
    ::testing::Values(CoverageCase{0, 0, 16, 16, 0, 0, 15, 15}, CoverageCase{2, 3, 5, 7, 2, 3, 4, 6},
                      CoverageCase{2.5f, 3.5f, 5.5f, 7.5f, 3, 4, 5, 7},
                      CoverageCase{1.25f, 1.75f, 1.75f, 2.25f, 0, 2, -1, 2},  // no centre inside
                      CoverageCase{-4, -4, 4, 4, 0, 0, 3, 3}));

// Two triangles meeting along a slanted edge, in either orientation: no gaps, no double hits.
TEST_F(DeviceTest, SharedSlantedEdgeHasNoCracksOrOverlap) {
  Open(32, 32);
  ClearTo(kBlack);
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  auto v = [](float x, float y, DWORD c) { return ColorVertex{ClipX(x, 32), ClipY(y, 32), 0.5f, c}; };
  // A fan of four triangles around an off-grid centre, covering the square [1, 30) x [2, 29).
  float cx = 13.37f, cy = 17.71f;
  std::vector<ColorVertex> tris = {v(1, 2, kRed),   v(30, 2, kRed),  v(cx, cy, kRed), v(30, 2, kRed),
                                   v(30, 29, kRed), v(cx, cy, kRed), v(30, 29, kRed), v(1, 29, kRed),
                                   v(cx, cy, kRed), v(1, 29, kRed),  v(1, 2, kRed),   v(cx, cy, kRed)};
  Draw(tris, D3DPT_TRIANGLELIST, 4);
  EXPECT_EQ(CountPixels(0xFF0000), 29 * 27);
  EXPECT_EQ(Counters().pixelsWritten, std::uint64_t(29 * 27));
}

// Depth: the nearer of two overlapping rectangles wins whichever is drawn first; with the
// depth test off the last one drawn wins.
TEST_F(DeviceTest, DepthTestKeepsNearerSurface) {
  Open(8, 8);
  for (bool nearFirst : {true, false}) {
    ClearTo(kBlack);
    auto nearRect = Rect(0, 0, 8, 8, 0.25f, kGreen, 8, 8);
    auto farRect = Rect(0, 0, 8, 8, 0.75f, kRed, 8, 8);
    Draw(nearFirst ? nearRect : farRect, D3DPT_TRIANGLESTRIP, 2);
    Draw(nearFirst ? farRect : nearRect, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(Pixel(4, 4), 0x00FF00u) << "near drawn first: " << nearFirst;
    std::uint16_t z = 0;
    ASSERT_TRUE(d3d8sw::DepthAt(device_, 4, 4, &z));
    EXPECT_EQ(z, 16384);  // 0.25 * 65535, rounded
  }
  device_->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
  ClearTo(kBlack);
  Draw(Rect(0, 0, 8, 8, 0.25f, kGreen, 8, 8), D3DPT_TRIANGLESTRIP, 2);
  Draw(Rect(0, 0, 8, 8, 0.75f, kRed, 8, 8), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(4, 4), 0xFF0000u);
}

// Each depth function and the depth-write switch, on every back-buffer format: a near rectangle
// over the left half, then one over the whole target with the states under test. Rows of 24
// pixels and of 12 take both the whole-group and the paired paths of the eight-wide loop.
TEST_F(DeviceTest, DepthFunctionsAndWrites) {
  constexpr int W = 24, H = 4;
  constexpr std::uint16_t kNear = 16384, kHalf = 32768, kCleared = 0xFFFF;  // 0.25, 0.5, 1.0
  struct Case {
    DWORD func, write;
    float z;                          // of the whole-target rectangle
    std::uint32_t leftRgb, rightRgb;  // over the near rectangle, and over the cleared half
    std::uint16_t leftZ, rightZ;
  } cases[] = {
      {D3DCMP_LESSEQUAL, FALSE, 0.5f, 0x00FF00, 0xFF0000, kNear, kCleared},  // tested, not written
      {D3DCMP_LESS, TRUE, 0.25f, 0x00FF00, 0xFF0000, kNear, kNear},          // a tie fails
      {D3DCMP_GREATER, TRUE, 0.5f, 0xFF0000, 0x000000, kHalf, kCleared},
      {D3DCMP_ALWAYS, FALSE, 0.75f, 0xFF0000, 0xFF0000, kNear, kCleared},
  };
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) {
    Open(W, H, format);
    for (const Case& c : cases) {
      ClearTo(kBlack);
      device_->SetRenderState(D3DRS_ZFUNC, D3DCMP_LESSEQUAL);
      device_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
      Draw(Rect(0, 0, W / 2, H, 0.25f, kGreen, W, H), D3DPT_TRIANGLESTRIP, 2);
      device_->SetRenderState(D3DRS_ZFUNC, c.func);
      device_->SetRenderState(D3DRS_ZWRITEENABLE, c.write);
      Draw(Rect(0, 0, W, H, c.z, kRed, W, H), D3DPT_TRIANGLESTRIP, 2);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
          bool left = x < W / 2;
          std::uint16_t z = 0;
          ASSERT_TRUE(d3d8sw::DepthAt(device_, x, y, &z));
          ASSERT_EQ(Pixel(x, y), left ? c.leftRgb : c.rightRgb)
              << "format " << format << " function " << c.func << " write " << c.write << " at " << x << ","
              << y;
          ASSERT_EQ(z, left ? c.leftZ : c.rightZ) << "format " << format << " function " << c.func
                                                  << " write " << c.write << " at " << x << "," << y;
        }
    }
    Close();
  }
}

// Rows that end at the target's right edge, each pixel drawn once by one triangle over the
// whole target: where a row's last group of four is short, the eight-wide loop's spare lanes
// run on into the next row, whose first pixels the same group may be writing. No colour or
// depth write may be lost there, on any format (16-bit rows of an even width have no padding).
TEST_F(DeviceTest, RowsEndingAtTheRightEdge) {
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5})
    for (int w : {3, 10}) {
      constexpr int H = 5;
      Open(w, H, format);
      ClearTo(kBlack);
      Draw(std::vector<ColorVertex>{{ClipX(0, w), ClipY(0, H), 0.5f, kGreen},
                                    {ClipX(2.0f * w + 1, w), ClipY(0, H), 0.5f, kGreen},
                                    {ClipX(0, w), ClipY(2.0f * H + 1, H), 0.5f, kGreen}},
           D3DPT_TRIANGLELIST, 1);
      for (int y = 0; y < H; ++y)
        for (int x = 0; x < w; ++x) {
          std::uint16_t z = 0;
          ASSERT_TRUE(d3d8sw::DepthAt(device_, x, y, &z));
          ASSERT_EQ(Pixel(x, y), 0x00FF00u)
              << "format " << format << " width " << w << " at " << x << "," << y;
          ASSERT_EQ(z, 32768) << "format " << format << " width " << w << " at " << x << "," << y;
        }
      EXPECT_EQ(Counters().pixelsWritten, std::uint64_t(w * H));
      Close();
    }
}

// Depths closer than the 16-bit buffer can tell apart compare equal, and LESSEQUAL lets the
// later one through; a clear to Z 1.0 lets geometry at the far plane through. On every back
// buffer format: the 16-bit ones have pixel loops of their own.
TEST_F(DeviceTest, DepthComparesInSixteenBits) {
  for (D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) {
    Open(4, 4, format);
    ClearTo(kBlack);
    Draw(Rect(0, 0, 4, 4, 1.0f, kRed, 4, 4), D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(Pixel(1, 1), 0xFF0000u) << format;
    Draw(Rect(0, 0, 4, 4, 0.5f, kGreen, 4, 4), D3DPT_TRIANGLESTRIP, 2);
    Draw(Rect(0, 0, 4, 4, 0.5f + 1e-6f, kBlue, 4, 4), D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(Pixel(1, 1), 0x0000FFu) << format;
    Draw(Rect(0, 0, 4, 4, 0.5f + 1.0f / 32768, kRed, 4, 4), D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(Pixel(1, 1), 0x0000FFu) << format;
    Close();
  }
}

// Culling by screen winding: clockwise on the screen survives D3DCULL_CCW.
struct CullCase {
  DWORD mode;
  bool clockwiseDrawn, counterClockwiseDrawn;
};

class Culling : public DeviceTest, public ::testing::WithParamInterface<CullCase> {};

TEST_P(Culling, ByScreenWinding) {
  Open(8, 8);
  ClearTo(kBlack);
  device_->SetRenderState(D3DRS_CULLMODE, GetParam().mode);
  auto v = [](float x, float y) { return ColorVertex{ClipX(x, 8), ClipY(y, 8), 0.5f, kRed}; };
  // Left half: clockwise on the screen (y down). Right half: the same, counter-clockwise.
  Draw(std::vector<ColorVertex>{v(0, 0), v(4, 0), v(0, 8)}, D3DPT_TRIANGLELIST, 1);
  Draw(std::vector<ColorVertex>{v(4, 0), v(4, 8), v(8, 0)}, D3DPT_TRIANGLELIST, 1);
  EXPECT_EQ(Pixel(1, 1), GetParam().clockwiseDrawn ? 0xFF0000u : 0u);
  EXPECT_EQ(Pixel(5, 1), GetParam().counterClockwiseDrawn ? 0xFF0000u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Modes, Culling,
                         ::testing::Values(CullCase{D3DCULL_NONE, true, true},
                                           CullCase{D3DCULL_CW, false, true},
                                           CullCase{D3DCULL_CCW, true, false}));

// A strip keeps one winding for all of its triangles: a quad as the program draws it is
// either wholly culled or wholly drawn.
TEST_F(DeviceTest, StripTrianglesShareWinding) {
  Open(8, 8);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  ClearTo(kBlack);
  Draw(Rect(0, 0, 8, 8, 0.5f, kRed, 8, 8), D3DPT_TRIANGLESTRIP, 2);  // clockwise on screen
  EXPECT_EQ(CountPixels(0xFF0000), 64);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  ClearTo(kBlack);
  Draw(Rect(0, 0, 8, 8, 0.5f, kRed, 8, 8), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(CountPixels(0xFF0000), 0);
  EXPECT_EQ(Counters().trianglesCulled, 2u);
}

// Wireframe draws the triangle's edges, including the diagonal of a strip, and not its inside.
TEST_F(DeviceTest, WireframeDrawsEdgesOnly) {
  Open(16, 16);
  ClearTo(kBlack);
  device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  Draw(Rect(2, 2, 12, 12, 0.5f, kRed, 16, 16), D3DPT_TRIANGLESTRIP, 2);
  for (int i = 2; i <= 12; ++i) {
    EXPECT_EQ(Pixel(i, 2), 0xFF0000u) << i;   // top edge
    EXPECT_EQ(Pixel(2, i), 0xFF0000u) << i;   // left edge
    EXPECT_EQ(Pixel(12, i), 0xFF0000u) << i;  // right edge
    EXPECT_EQ(Pixel(i, 12), 0xFF0000u) << i;  // bottom edge
  }
  EXPECT_EQ(Pixel(7, 7), 0xFF0000u);  // on the diagonal from (12, 2) to (2, 12)
  EXPECT_EQ(Pixel(5, 5), 0u);
  EXPECT_EQ(Pixel(9, 9), 0u);
  EXPECT_EQ(Pixel(0, 0), 0u);
}

// Perspective scenes for the clipping cases: camera at the origin looking down +z.
class PerspectiveTest : public DeviceTest {
 protected:
  void OpenPerspective(int size, float zn, float zf) {
    Open(size, size);
    D3DXMATRIX proj;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, zn, zf);
    ASSERT_EQ(device_->SetTransform(D3DTS_PROJECTION, &proj), D3D_OK);
  }
};

// Geometry beyond the far plane disappears; geometry crossing it is cut there.
TEST_F(PerspectiveTest, FarPlaneRemovesWhatLiesBeyond) {
  OpenPerspective(64, 1.0f, 10.0f);
  ClearTo(kBlack);
  // A wall at z = 20 filling the view: wholly beyond the far plane.
  std::vector<ColorVertex> wall = {
      {-40, 40, 20, kRed}, {40, 40, 20, kRed}, {-40, -40, 20, kRed}, {40, -40, 20, kRed}};
  Draw(wall, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(CountPixels(0xFF0000), 0);
  EXPECT_EQ(Counters().trianglesRejected, 2u);
  // A floor one unit below the eye from z = 2 to z = 30. Row r shows the floor at depth
  // 32 / (r - 32): z = 30 lands on row 33.07 and the far plane z = 10 on row 35.2, so rows
  // 34 and 35 would show it without the far plane and stay clear with it.
  std::vector<ColorVertex> floor = {
      {-20, -1, 2, kGreen}, {-20, -1, 30, kGreen}, {20, -1, 2, kGreen}, {20, -1, 30, kGreen}};
  Draw(floor, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(32, 40), 0x00FF00u);  // z = 4
  EXPECT_EQ(Pixel(32, 36), 0x00FF00u);
  EXPECT_EQ(Pixel(32, 35), 0u);
  EXPECT_EQ(Pixel(32, 34), 0u);
  EXPECT_GT(Counters().trianglesClipped, 0u);
}

// Geometry crossing the near plane is cut, not dropped: what lies beyond it still shows.
TEST_F(PerspectiveTest, NearPlaneCutsButKeeps) {
  OpenPerspective(16, 1.0f, 100.0f);
  ClearTo(kBlack);
  // A floor from behind the eye (z = -5) to z = 50.
  std::vector<ColorVertex> floor = {
      {-20, -1, -5, kGreen}, {-20, -1, 50, kGreen}, {20, -1, -5, kGreen}, {20, -1, 50, kGreen}};
  Draw(floor, D3DPT_TRIANGLESTRIP, 2);
  // At the near plane (z = 1) y = -1 projects to the bottom row; rows below the horizon show floor.
  EXPECT_EQ(Pixel(8, 15), 0x00FF00u);
  EXPECT_EQ(Pixel(8, 9), 0x00FF00u);
  EXPECT_EQ(Pixel(8, 7), 0u);  // above the horizon
  EXPECT_EQ(Counters().trianglesRejected, 0u);
  EXPECT_EQ(Counters().trianglesClipped, 2u);
}

// Corners far outside the target are cut at the guard band, so a huge triangle still covers
// the whole target; a triangle with a NaN or infinite corner draws nothing.
TEST_F(DeviceTest, HugeAndNonFiniteCorners) {
  Open(8, 8);
  ClearTo(kBlack);
  Draw(std::vector<ColorVertex>{{-1e7f, 1e7f, 0.5f, kRed}, {1e7f, 1e7f, 0.5f, kRed}, {0, -1e7f, 0.5f, kRed}},
       D3DPT_TRIANGLELIST, 1);
  EXPECT_EQ(CountPixels(0xFF0000), 64);
  EXPECT_EQ(Counters().trianglesClipped, 1u);
  ClearTo(kBlack);
  float nan = std::nanf(""), inf = HUGE_VALF;
  Draw(std::vector<ColorVertex>{{-1, 1, 0.5f, kRed},
                                {1, 1, 0.5f, kRed},
                                {nan, -1, 0.5f, kRed},
                                {-1, 1, 0.5f, kRed},
                                {inf, 1, 0.5f, kRed},
                                {0, -1, 0.5f, kRed},
                                {-1, 1, 0.5f, kRed},
                                {1, 1, nan, kRed},
                                {0, -1, 0.5f, kRed}},
       D3DPT_TRIANGLELIST, 3);
  EXPECT_EQ(CountPixels(0xFF0000), 0);
}

// Flat shading takes the first vertex's colour; Gouraud blends across the triangle.
TEST_F(DeviceTest, FlatAndGouraudShading) {
  Open(16, 16);
  std::vector<ColorVertex> tri = {{ClipX(0, 16), ClipY(0, 16), 0.5f, kRed},
                                  {ClipX(16, 16), ClipY(0, 16), 0.5f, kGreen},
                                  {ClipX(0, 16), ClipY(16, 16), 0.5f, kBlue}};
  ClearTo(kBlack);
  device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
  Draw(tri, D3DPT_TRIANGLELIST, 1);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(10, 2), 0xFF0000u);
  EXPECT_EQ(Pixel(2, 10), 0xFF0000u);

  ClearTo(kBlack);
  device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
  Draw(tri, D3DPT_TRIANGLELIST, 1);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Pixel(8, 0), 0x808000u);  // half way to green: 127.5 rounds to 128
  EXPECT_EQ(Pixel(0, 8), 0x800080u);
  EXPECT_EQ(Pixel(4, 4), 0x804040u);
}

// With lighting on (the default) and no lights, vertices are black, as on a Direct3D device.
TEST_F(DeviceTest, LightingWithoutLightsIsBlack) {
  Open(4, 4);
  ClearTo(0xFFFFFFFF);
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  Draw(Rect(0, 0, 4, 4, 0.5f, kRed, 4, 4), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(1, 1), 0u);
}

// The clear colour reaches the back buffer in each display format with its top bits.
struct ClearCase {
  D3DFORMAT format;
  D3DCOLOR color;
  std::uint32_t rgb;  // what the buffer holds, widened back to 8 bits a channel
};

class ClearFormats : public DeviceTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(ClearFormats, ClearColour) {
  Open(4, 4, GetParam().format);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, GetParam().color, 1.0f, 0), D3D_OK);
  EXPECT_EQ(Pixel(0, 0), GetParam().rgb);
  EXPECT_EQ(Pixel(3, 3), GetParam().rgb);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(window_->FrameFormat(), unsigned(GetParam().format));
  EXPECT_EQ(window_->Pixel(2, 2), GetParam().rgb);
}

INSTANTIATE_TEST_SUITE_P(Formats, ClearFormats,
                         ::testing::Values(ClearCase{D3DFMT_X8R8G8B8, 0xFF123456, 0x123456},
                                           ClearCase{D3DFMT_X8R8G8B8, 0xFFFFFFFF, 0xFFFFFF},
                                           ClearCase{D3DFMT_R5G6B5, 0xFFFFFFFF, 0xFFFFFF},
                                           ClearCase{D3DFMT_R5G6B5, 0xFF808080, 0x848284},
                                           ClearCase{D3DFMT_X1R5G5B5, 0xFFFF00FF, 0xFF00FF},
                                           ClearCase{D3DFMT_X1R5G5B5, 0xFF808080, 0x848484}));

// Clear with rectangles touches only their pixels; a depth-only clear keeps the colour.
TEST_F(DeviceTest, ClearRectanglesAndDepthOnly) {
  Open(8, 8);
  ClearTo(kBlack);
  D3DRECT r[2] = {{1, 1, 3, 3}, {6, 6, 20, 20}};
  ASSERT_EQ(device_->Clear(2, r, D3DCLEAR_TARGET, kRed, 1.0f, 0), D3D_OK);
  EXPECT_EQ(CountPixels(0xFF0000), 4 + 4);
  EXPECT_EQ(Pixel(2, 2), 0xFF0000u);
  EXPECT_EQ(Pixel(3, 3), 0u);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, kGreen, 0.0f, 0), D3D_OK);
  EXPECT_EQ(Pixel(2, 2), 0xFF0000u);
  Draw(Rect(0, 0, 8, 8, 0.5f, kBlue, 8, 8), D3DPT_TRIANGLESTRIP, 2);  // behind Z 0: hidden
  EXPECT_EQ(CountPixels(0x0000FF), 0);
}

}  // namespace
}  // namespace testing_d3d8
