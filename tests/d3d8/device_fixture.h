// A software device on a display and headless window of its own, with helpers to draw
// small scenes and read pixels back.
#pragma once

#include <d3d8.h>
#include <d3d8_software.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace testing_d3d8 {

// Position + diffuse (0x42) and position + one texture coordinate (0x102).
struct ColorVertex {
  float x, y, z;
  DWORD color;
};
struct TexVertex {
  float x, y, z;
  float u, v;
};
constexpr DWORD kColorFvf = D3DFVF_XYZ | D3DFVF_DIFFUSE;
constexpr DWORD kTexFvf = D3DFVF_XYZ | D3DFVF_TEX1;

using d3d8sw::WindowedParameters;

class DeviceTest : public ::testing::Test {
 protected:
  // A display in `format` and a device on a `width` x `height` window with its back buffer.
  void Open(int width, int height, D3DFORMAT format = D3DFMT_X8R8G8B8) {
    display_ = std::make_unique<win32::Display>(1280, 1024, unsigned(format));
    window_ = std::make_unique<win32::MemorySurface>(width, height);
    d3d_ = d3d8sw::CreateDirect3D(*display_);
    ASSERT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS p = WindowedParameters(format);
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_.get(),
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device_),
              D3D_OK);
    // What the program draws with: no lighting, no culling unless a test asks.
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  }

  void TearDown() override { Close(); }

  // Releases what Open made, so that a test can open another device.
  void Close() {
    for (IDirect3DTexture8* t : textures_) t->Release();
    textures_.clear();
    if (device_) {
      EXPECT_EQ(device_->Release(), 0u);
    }
    if (d3d_) {
      EXPECT_EQ(d3d_->Release(), 0u);
    }
    device_ = nullptr;
    d3d_ = nullptr;
  }

  template <class V>
  IDirect3DVertexBuffer8* Buffer(const std::vector<V>& vertices, DWORD fvf, D3DPOOL pool = D3DPOOL_MANAGED) {
    IDirect3DVertexBuffer8* vb = nullptr;
    UINT bytes = UINT(vertices.size() * sizeof(V));
    EXPECT_EQ(device_->CreateVertexBuffer(bytes, 0, fvf, pool, &vb), D3D_OK);
    BYTE* data = nullptr;
    EXPECT_EQ(vb->Lock(0, bytes, &data, 0), D3D_OK);
    std::memcpy(data, vertices.data(), bytes);
    EXPECT_EQ(vb->Unlock(), D3D_OK);
    return vb;
  }

  // Draws `vertices` as `count` primitives of `type` in a scene of its own.
  template <class V>
  void Draw(const std::vector<V>& vertices, D3DPRIMITIVETYPE type, UINT count) {
    DWORD fvf = sizeof(V) == sizeof(ColorVertex) ? kColorFvf : kTexFvf;
    IDirect3DVertexBuffer8* vb = Buffer(vertices, fvf);
    ASSERT_EQ(device_->SetStreamSource(0, vb, sizeof(V)), D3D_OK);
    ASSERT_EQ(device_->SetVertexShader(fvf), D3D_OK);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    ASSERT_EQ(device_->DrawPrimitive(type, 0, count), D3D_OK);
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    device_->SetStreamSource(0, nullptr, 0);
    vb->Release();
  }

  // A texture whose level 0 holds `texels` (A8R8G8B8 words, or 16-bit values for 16-bit formats).
  IDirect3DTexture8* MakeTexture(int width, int height, const std::vector<std::uint32_t>& texels,
                                 D3DFORMAT format = D3DFMT_A8R8G8B8) {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, &t), D3D_OK);
    D3DLOCKED_RECT r;
    EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        BYTE* row = static_cast<BYTE*>(r.pBits) + y * r.Pitch;
        std::uint32_t v = texels[y * width + x];
        if (format == D3DFMT_A8R8G8B8 || format == D3DFMT_X8R8G8B8)
          std::memcpy(row + 4 * x, &v, 4);
        else
          std::memcpy(row + 2 * x, &v, 2);
      }
    EXPECT_EQ(t->UnlockRect(0), D3D_OK);
    textures_.push_back(t);
    return t;
  }

  void ClearTo(D3DCOLOR color) {
    ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, color, 1.0f, 0), D3D_OK);
  }

  std::uint32_t Pixel(int x, int y) { return d3d8sw::BackBufferPixel(device_, x, y); }

  int CountPixels(std::uint32_t rgb) {
    d3d8sw::BackBuffer b;
    d3d8sw::GetBackBuffer(device_, &b);
    int n = 0;
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) n += Pixel(x, y) == rgb;
    return n;
  }

  d3d8sw::Counters Counters() {
    d3d8sw::Counters c;
    d3d8sw::GetCounters(device_, &c);
    return c;
  }

  std::unique_ptr<win32::Display> display_;
  std::unique_ptr<win32::MemorySurface> window_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  std::vector<IDirect3DTexture8*> textures_;
};

// A pixel-exact screen mapping for tests: with identity transforms, screen pixel (px, py) of a
// width x height target is clip-space (2 px / width - 1, 1 - 2 py / height).
inline float ClipX(float px, int width) { return 2.0f * px / float(width) - 1.0f; }
inline float ClipY(float py, int height) { return 1.0f - 2.0f * py / float(height); }

}  // namespace testing_d3d8
