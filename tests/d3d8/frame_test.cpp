// Whole frames held to stored checksums, so that a speed change which moves pixels is seen.
#include "device_fixture.h"

#include <d3dx8.h>

#include <random>

namespace testing_d3d8 {
namespace {

using namespace d3d8sw;

// FNV-1a over the visible bytes of each row of the back buffer.
std::uint64_t FrameChecksum(IDirect3DDevice8* device) {
  d3d8sw::BackBuffer b;
  EXPECT_TRUE(d3d8sw::GetBackBuffer(device, &b));
  int rowBytes = b.width * (b.format == D3DFMT_X8R8G8B8 ? 4 : 2);
  std::uint64_t h = 14695981039346656037ull;
  for (int y = 0; y < b.height; ++y) {
    const std::uint8_t* row = static_cast<const std::uint8_t*>(b.pixels) + std::size_t(y) * b.pitch;
    for (int i = 0; i < rowBytes; ++i) h = (h ^ row[i]) * 1099511628211ull;
  }
  return h;
}

class Frame : public DeviceTest {
 protected:
  // A small figure as the program draws one: perspective, one draw per polygon with the states
  // set before each, bilinear SELECTARG1 texturing, flat shading, culling, overlapping and
  // interpenetrating polygons, and a wireframe one; then a Gouraud triangle without a texture.
  void DrawScene(D3DFORMAT format) {
    Open(48, 40, format);
    std::vector<std::uint32_t> texels(16 * 16);
    std::mt19937 rng(99);
    for (auto& t : texels)
      t = format == D3DFMT_X8R8G8B8 ? 0xFF000000u | (rng() & 0xFFFFFF) : 0x8000u | (rng() & 0x7FFF);
    IDirect3DTexture8* tex =
        MakeTexture(16, 16, texels, format == D3DFMT_X8R8G8B8 ? D3DFMT_A8R8G8B8 : D3DFMT_X1R5G5B5);
    D3DXMATRIX proj, view, world;
    D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 3, 48.0f / 40.0f, 0.5f, 50.0f);
    D3DXVECTOR3 eye(0.4f, 0.6f, -3), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device_->SetTransform(D3DTS_PROJECTION, &proj);
    device_->SetTransform(D3DTS_VIEW, &view);
    ClearTo(0xFF204060);

    struct Polygon {
      std::vector<TexVertex> v;  // 3: a list of one triangle; 4: a strip of two
      DWORD cull, fill;
      float turn;  // about y, radians
    };
    const Polygon polygons[] = {
        {{{-1.5f, -1, -1, 0, 0}, {1.5f, -1, -1, 3, 0}, {-1.5f, -1, 2, 0, 3}, {1.5f, -1, 2, 3, 3}},
         D3DCULL_NONE,
         D3DFILL_SOLID,
         0},
        {{{-0.8f, 0.8f, 0, 0, 0}, {0.8f, 0.8f, 0, 1, 0}, {-0.8f, -0.7f, 0, 0, 1}, {0.8f, -0.7f, 0, 1, 1}},
         D3DCULL_CCW,
         D3DFILL_SOLID,
         0.5f},
        {{{-0.8f, 0.8f, 0, 0, 0}, {-0.8f, -0.7f, 0, 0, 1}, {0.8f, 0.8f, 0, 1, 0}, {0.8f, -0.7f, 0, 1, 1}},
         D3DCULL_CCW,
         D3DFILL_SOLID,
         1.2f},  // wound the other way: culled
        {{{-1, 0.2f, -0.6f, 0.1f, 0.1f}, {1.2f, 0.5f, 0.7f, 0.9f, 0.2f}, {0.1f, -0.9f, 0.3f, 0.5f, 0.9f}},
         D3DCULL_NONE,
         D3DFILL_SOLID,
         0.3f},  // passes through the quad
        {{{-1.3f, 1.1f, -0.4f, 0, 0}, {-0.2f, 1.2f, -0.5f, 1, 0}, {-0.9f, 0.1f, -0.6f, 0, 1}},
         D3DCULL_NONE,
         D3DFILL_WIREFRAME,
         0},
    };
    for (const Polygon& p : polygons) {
      D3DXMatrixRotationY(&world, p.turn);
      device_->SetTransform(D3DTS_WORLD, &world);
      device_->SetRenderState(D3DRS_FILLMODE, p.fill);
      device_->SetRenderState(D3DRS_CULLMODE, p.cull);
      device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
      device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
      device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
      device_->SetTexture(0, tex);
      Draw(p.v, p.v.size() == 4 ? D3DPT_TRIANGLESTRIP : D3DPT_TRIANGLELIST, p.v.size() == 4 ? 2 : 1);
    }
    device_->SetTexture(0, nullptr);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    D3DXMatrixIdentity(&world);
    device_->SetTransform(D3DTS_WORLD, &world);
    Draw(
        std::vector<ColorVertex>{
            {0.5f, 1.2f, 0.4f, 0xFFFF2000}, {1.6f, 0.9f, 0.2f, 0xFF00FF40}, {0.9f, -0.2f, -0.5f, 0xFF3010FF}},
        D3DPT_TRIANGLELIST, 1);
  }
};

// Checksums of what this device draws today. The eight-wide loop and the scalar one draw this
// scene alike, so each processor is held to the same frame. When a change moves pixels on
// purpose, look at the new frame before storing its checksum.
TEST_F(Frame, FrameMatchesStoredChecksum) {
  struct Case {
    D3DFORMAT format;
    std::uint64_t checksum;
  } cases[] = {
      {D3DFMT_X8R8G8B8, 12253862504022423060ull},
      {D3DFMT_R5G6B5, 8947384502786598596ull},
  };
  for (const Case& c : cases) {
    DrawScene(c.format);
    // The scene covers a good part of the target.
    d3d8sw::BackBuffer b;
    d3d8sw::GetBackBuffer(device_, &b);
    EXPECT_LT(CountPixels(Pixel(0, 0)), b.width * b.height * 3 / 4);
    EXPECT_GT(Counters().pixelsWritten, std::uint64_t(b.width * b.height / 3));
    EXPECT_EQ(FrameChecksum(device_), c.checksum) << "format " << c.format;
    TearDown();
    device_ = nullptr;
    d3d_ = nullptr;
    textures_.clear();
  }
}

}  // namespace
}  // namespace testing_d3d8
