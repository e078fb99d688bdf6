// Sampling: the pure sampler functions on 2 x 2 textures, then textured draws through the device.
#include "device_fixture.h"

#include <d3dx8.h>

#include "sampler.h"

namespace testing_d3d8 {
namespace {

using d3d8sw::TextureView;

// Texels: red, green / blue, white.
const std::vector<std::uint32_t> kTwoByTwo = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
// The sampler's layout of a w x h texture: texel (x, y) paired with (x, y + 1), one pair more
// per row, wrapping (see TextureView).
std::vector<std::uint32_t> Paired(const std::vector<std::uint32_t>& t, int w, int h) {
  std::vector<std::uint32_t> out;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x <= w; ++x) {
      out.push_back(t[y * w + x % w]);
      out.push_back(t[(y + 1) % h * w + x % w]);
    }
  return out;
}
const std::vector<std::uint32_t> kPaired = Paired(kTwoByTwo, 2, 2);
TextureView View() { return TextureView{kPaired.data(), 2, 2, 3}; }

struct SampleCase {
  float u, v;
  std::uint32_t point, linear;
};

class Sampler : public ::testing::TestWithParam<SampleCase> {};

TEST_P(Sampler, PointAndLinear) {
  const SampleCase& c = GetParam();
  EXPECT_EQ(d3d8sw::SamplePoint(View(), c.u, c.v), c.point);
  EXPECT_EQ(d3d8sw::SampleLinear(View(), c.u, c.v), c.linear);
}

INSTANTIATE_TEST_SUITE_P(
    TwoByTwo, Sampler,
    ::testing::Values(
        // Texel centres sample one texel exactly under either filter.
        SampleCase{0.25f, 0.25f, 0xFFFF0000, 0xFFFF0000}, SampleCase{0.75f, 0.25f, 0xFF00FF00, 0xFF00FF00},
        SampleCase{0.25f, 0.75f, 0xFF0000FF, 0xFF0000FF}, SampleCase{0.75f, 0.75f, 0xFFFFFFFF, 0xFFFFFFFF},
        // Half way between red and green.
        SampleCase{0.5f, 0.25f, 0xFF00FF00, 0xFF7F7F00},
        // The middle: the mean of all four.
        SampleCase{0.5f, 0.5f, 0xFFFFFFFF, 0xFF7F7F7F},
        // Wrap addressing: u = 1.25 is u = 0.25, and u = 0 blends the first and last columns.
        SampleCase{1.25f, -0.75f, 0xFFFF0000, 0xFFFF0000}, SampleCase{0.0f, 0.25f, 0xFFFF0000, 0xFF7F7F00},
        // A tiny negative coordinate wraps to a fraction of exactly 1: the last texel (point),
        // and half way between it and the first (linear).
        SampleCase{-1e-9f, 0.25f, 0xFF00FF00, 0xFF7F7F00}, SampleCase{0.25f, -1e-9f, 0xFF0000FF, 0xFF7F007F},
        // Non-finite coordinates read as 0 rather than indexing anywhere.
        SampleCase{std::nanf(""), 0.25f, 0xFFFF0000, 0xFF7F7F00},
        SampleCase{1e30f, 0.25f, 0xFFFF0000, 0xFF7F7F00}));

TEST(SamplerParts, WrapAndLerp) {
  EXPECT_FLOAT_EQ(d3d8sw::WrapCoordinate(2.75f), 0.75f);
  EXPECT_FLOAT_EQ(d3d8sw::WrapCoordinate(-0.25f), 0.75f);
  EXPECT_FLOAT_EQ(d3d8sw::WrapCoordinate(-3.0f), 0.0f);
  EXPECT_EQ(d3d8sw::WrapCoordinate(-1e-9f), 1.0f);  // 1 - 1e-9 rounds up to 1
  EXPECT_EQ(d3d8sw::WrapIndex(-1, 4), 3);
  EXPECT_EQ(d3d8sw::WrapIndex(4, 4), 0);
  EXPECT_EQ(d3d8sw::LerpArgb(0x00000000, 0xFFFFFFFF, 0), 0x00000000u);
  EXPECT_EQ(d3d8sw::LerpArgb(0x00000000, 0xFFFFFFFF, 256), 0xFFFFFFFFu);
  EXPECT_EQ(d3d8sw::LerpArgb(0xFF000000, 0x00FF0000, 128), 0x7F7F0000u);
  EXPECT_EQ(d3d8sw::ModulateArgb(0xFFFFFFFF, 0x80FF4000), 0x80FF4000u);
  EXPECT_EQ(d3d8sw::ModulateArgb(0xFF808080, 0xFF808080), 0xFF404040u);
}

// A full-target quad with uv 0..1 on a 4 x 4 target: with pixel centres at whole coordinates
// pixel (x, y) samples at u = x / 4, so point sampling of a 2 x 2 texture puts each texel on a
// 2 x 2 block of pixels.
std::vector<TexVertex> FullQuad(int w, int h, float uMax = 1, float vMax = 1) {
  return {{ClipX(0, w), ClipY(0, h), 0.5f, 0, 0},
          {ClipX(float(w), w), ClipY(0, h), 0.5f, uMax, 0},
          {ClipX(0, w), ClipY(float(h), h), 0.5f, 0, vMax},
          {ClipX(float(w), w), ClipY(float(h), h), 0.5f, uMax, vMax}};
}

struct FormatCase {
  D3DFORMAT format;
  std::vector<std::uint32_t> texels;  // in the format's own layout
  std::uint32_t topLeft, topRight;    // rgb on screen
};

class TexturedDraw : public DeviceTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TexturedDraw, PointSamplingBothFormats) {
  Open(4, 4);
  ClearTo(0xFF000000);
  IDirect3DTexture8* t = MakeTexture(2, 2, GetParam().texels, GetParam().format);
  device_->SetTexture(0, t);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Draw(FullQuad(4, 4), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(0, 0), GetParam().topLeft);
  EXPECT_EQ(Pixel(1, 1), GetParam().topLeft);
  EXPECT_EQ(Pixel(2, 0), GetParam().topRight);
  EXPECT_EQ(Pixel(3, 1), GetParam().topRight);
  device_->SetTexture(0, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TexturedDraw,
    ::testing::Values(FormatCase{D3DFMT_A8R8G8B8, kTwoByTwo, 0xFF0000, 0x00FF00},
                      // X1R5G5B5: red 0x7C00, green 0x03E0, blue 0x001F, white 0x7FFF
                      FormatCase{D3DFMT_X1R5G5B5, {0x7C00, 0x03E0, 0x001F, 0x7FFF}, 0xFF0000, 0x00FF00},
                      FormatCase{D3DFMT_X1R5G5B5, {0x4210, 0x0000, 0x0000, 0x0000}, 0x848484, 0x000000}));

// Point sampling at a coordinate that wraps to a fraction of exactly 1 takes the last texel,
// not the first, in both pixel loops: LESSEQUAL with depth writes runs the eight-wide one where
// the processor has it, any other depth function the scalar one.
TEST_F(DeviceTest, PointSamplingAtAWrappedOne) {
  Open(12, 4);
  IDirect3DTexture8* t = MakeTexture(2, 2, kTwoByTwo);
  device_->SetTexture(0, t);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // w = 1 everywhere and the coordinates constant, so every pixel samples at exactly them.
  struct Case {
    float u, v;
    std::uint32_t rgb;
  } cases[] = {{-1e-9f, 0.25f, 0x00FF00}, {0.25f, -1e-9f, 0x0000FF}};
  for (const Case& c : cases)
    for (DWORD func : {D3DCMP_LESSEQUAL, D3DCMP_ALWAYS}) {
      std::vector<TexVertex> quad = FullQuad(12, 4);
      for (TexVertex& v : quad) v.u = c.u, v.v = c.v;
      ClearTo(0xFF000000);
      device_->SetRenderState(D3DRS_ZFUNC, func);
      Draw(quad, D3DPT_TRIANGLESTRIP, 2);
      EXPECT_EQ(CountPixels(c.rgb), 12 * 4) << "u " << c.u << " v " << c.v << " depth function " << func;
    }
  device_->SetTexture(0, nullptr);
}

// Bilinear filtering on the device: between two texel centres the colour blends, in both formats.
TEST_F(DeviceTest, BilinearBlendsNeighbours) {
  Open(4, 4);
  for (D3DFORMAT f : {D3DFMT_A8R8G8B8, D3DFMT_X1R5G5B5}) {
    ClearTo(0xFF000000);
    // One row: black, white. Sampled at u = x / 8 over a 4-pixel row with uv 0..0.5 wrapping.
    std::vector<std::uint32_t> texels = f == D3DFMT_A8R8G8B8
                                            ? std::vector<std::uint32_t>{0xFF000000, 0xFFFFFFFF}
                                            : std::vector<std::uint32_t>{0x0000, 0x7FFF};
    IDirect3DTexture8* t = MakeTexture(2, 1, texels, f);
    device_->SetTexture(0, t);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Draw(FullQuad(4, 4, 1, 1), D3DPT_TRIANGLESTRIP, 2);
    // u = 0.25: the black centre; u = 0.5: half way; u = 0.75: white; u = 0: half way (wrap).
    EXPECT_EQ(Pixel(1, 0), 0x000000u) << f;
    EXPECT_EQ(Pixel(2, 0), 0x7F7F7Fu) << f;
    EXPECT_EQ(Pixel(3, 0), 0xFFFFFFu) << f;
    EXPECT_EQ(Pixel(0, 0), 0x7F7F7Fu) << f;
    device_->SetTexture(0, nullptr);
  }
}

// Texture coordinates follow the perspective: on a floor receding from the eye, the texel
// boundary at v = 0.5 lies where the floor's depth is half way in world units, not on screen.
TEST_F(DeviceTest, TextureCoordinatesArePerspectiveCorrect) {
  Open(64, 64);
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, 0.5f, 100.0f);
  device_->SetTransform(D3DTS_PROJECTION, &proj);
  ClearTo(0xFF000000);
  // Two texel rows: v < 0.5 red (near), v >= 0.5 green (far).
  IDirect3DTexture8* t = MakeTexture(1, 2, {0xFFFF0000, 0xFF00FF00});
  device_->SetTexture(0, t);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  // Floor y = -1 from z = 1 (v = 0) to z = 9 (v = 1): v = 0.5 at z = 5, on row 32 + 32 / 5 = 38.4.
  // Screen-linear interpolation would put it half way between rows 64 and 35.6, near row 50.
  std::vector<TexVertex> floor = {{-9, -1, 1, 0, 0}, {9, -1, 1, 0, 0}, {-9, -1, 9, 0, 1}, {9, -1, 9, 0, 1}};
  Draw(floor, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(32, 40), 0xFF0000u);  // z = 4
  EXPECT_EQ(Pixel(32, 37), 0x00FF00u);  // z = 6.4
  EXPECT_EQ(Pixel(32, 50), 0xFF0000u);
  device_->SetTexture(0, nullptr);
}

// Stage 0 operations: MODULATE (the default) multiplies texel and diffuse; DISABLE shows the
// diffuse colour; with no texture bound the stage samples opaque white.
TEST_F(DeviceTest, StageOperations) {
  Open(4, 4);
  IDirect3DTexture8* t = MakeTexture(1, 1, {0xFF808080});
  std::vector<ColorVertex> quad = {{-1, 1, 0.5f, 0xFFFF8000},
                                   {1, 1, 0.5f, 0xFFFF8000},
                                   {-1, -1, 0.5f, 0xFFFF8000},
                                   {1, -1, 0.5f, 0xFFFF8000}};
  // A diffuse-only format has no coordinates: it samples at (0, 0).
  struct Case {
    IDirect3DTexture8* texture;
    DWORD op;
    std::uint32_t rgb;
  } cases[] = {{t, D3DTOP_MODULATE, 0x804000},
               {t, D3DTOP_DISABLE, 0xFF8000},
               {t, D3DTOP_SELECTARG1, 0x808080},
               {nullptr, D3DTOP_MODULATE, 0xFF8000},
               {nullptr, D3DTOP_SELECTARG1, 0xFFFFFF},
               {t, D3DTOP_SELECTARG2, 0xFF8000},
               {t, D3DTOP_ADD, 0xFFFF80}};
  for (const Case& c : cases) {
    ClearTo(0xFF000000);
    device_->SetTexture(0, c.texture);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, c.op);
    Draw(quad, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(Pixel(1, 1), c.rgb) << "op " << c.op << (c.texture ? " textured" : " untextured");
  }
  device_->SetTexture(0, nullptr);
}

// Changing a bound texture's texels shows in the next draw without binding it again.
TEST_F(DeviceTest, RelockedTextureIsSampledAfresh) {
  Open(2, 2);
  IDirect3DTexture8* t = MakeTexture(1, 1, {0x7C00}, D3DFMT_X1R5G5B5);  // red
  device_->SetTexture(0, t);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Draw(FullQuad(2, 2), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  D3DLOCKED_RECT r;
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
  *static_cast<std::uint16_t*>(r.pBits) = 0x03E0;  // green
  ASSERT_EQ(t->UnlockRect(0), D3D_OK);
  Draw(FullQuad(2, 2), D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u);
  device_->SetTexture(0, nullptr);
}

}  // namespace
}  // namespace testing_d3d8
