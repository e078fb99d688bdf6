/*
 * Puts a software Direct3D 8 device on an in-memory window, uploads a scene to it once and replays
 * that scene frame by frame. Rig owns the window, the interface and the device; the textures and
 * vertex buffers it makes belong to the caller. DeviceFigure packs each group's corners into one
 * buffer when it is built, and Draw walks the same primitives in the same order to find their
 * vertices again. The scene is held by reference and the meshes point into its groups, so it must
 * outlive the figure.
 */
#include "figure_device.h"

#include <d3dx8.h>

#include <cstring>

namespace bench_d3d8 {

namespace {

D3DMATRIX ToMatrix(const float* m) {
  D3DMATRIX out;
  std::memcpy(out.m, m, sizeof out.m);
  return out;
}

}  // namespace

Rig::Rig(int width, int height, D3DFORMAT desktop)
    : display(1280, 1024, desktop), window(new win32::MemorySurface(width, height)), format(desktop) {
  d3d = d3d8sw::CreateDirect3D(display);
  D3DPRESENT_PARAMETERS p = d3d8sw::WindowedParameters(desktop);
  d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.get(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                    &device);
}

Rig::~Rig() {
  // The device goes before the interface that made it; the window is a member, so it is destroyed
  // only after this body.
  if (device) device->Release();
  if (d3d) d3d->Release();
}

IDirect3DTexture8* Rig::Texture(const std::vector<std::uint32_t>& texels, int size) {
  bool wide = format == D3DFMT_X8R8G8B8;
  IDirect3DTexture8* t = nullptr;
  D3DFORMAT f = wide ? D3DFMT_A8R8G8B8 : D3DFMT_X1R5G5B5;
  // Zero levels asks for a full mip chain, but only level 0 is filled: the mip filter stays at its
  // default, none, so no other level is sampled.
  D3DXCreateTexture(device, size, size, 0, 0, f, D3DPOOL_MANAGED, &t);
  D3DLOCKED_RECT r;
  t->LockRect(0, &r, nullptr, 0);
  for (int y = 0; y < size; ++y) {
    // Pitch may be wider than the texels of a row, so rows are copied one at a time.
    BYTE* row = static_cast<BYTE*>(r.pBits) + y * r.Pitch;
    if (wide) {
      std::memcpy(row, texels.data() + y * size, size * 4);
      continue;
    }
    for (int x = 0; x < size; ++x) {
      std::uint32_t c = texels[y * size + x];
      // Keeps the top five bits of each channel and sets the top bit whatever the alpha:
      // 0xFFFF8040 becomes 0xFE08.
      std::uint16_t v = std::uint16_t(0x8000 | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F));
      std::memcpy(row + 2 * x, &v, 2);
    }
  }
  t->UnlockRect(0);
  return t;
}

IDirect3DVertexBuffer8* Rig::Buffer(const std::vector<TexVertex>& v) {
  IDirect3DVertexBuffer8* vb = nullptr;
  UINT bytes = UINT(v.size() * sizeof(TexVertex));
  device->CreateVertexBuffer(bytes, 0, kTexFvf, D3DPOOL_MANAGED, &vb);
  BYTE* data;
  vb->Lock(0, bytes, &data, 0);
  std::memcpy(data, v.data(), bytes);
  vb->Unlock();
  return vb;
}

DeviceFigure::DeviceFigure(const Scene& scene, D3DFORMAT desktop)
    : scene_(scene), rig_(scene.width, scene.height, desktop) {
  // File order is kept, so a primitive's texture number indexes textures_ directly.
  for (const auto& t : scene.textures) textures_.push_back(rig_.Texture(t, 256));
  for (const auto& g : scene.groups) {
    std::vector<TexVertex> v;
    for (const auto& p : g.primitives)
      for (int i = 0; i < (p.quad ? 4 : 3); ++i)
        v.push_back({p.v[i].x, p.v[i].y, p.v[i].z, p.v[i].u, p.v[i].v});
    meshes_.push_back({rig_.Buffer(v), ToMatrix(g.world), &g});
  }
  D3DMATRIX proj = ToMatrix(scene.proj), view = ToMatrix(scene.view);
  rig_.device->SetTransform(D3DTS_PROJECTION, &proj);
  rig_.device->SetTransform(D3DTS_VIEW, &view);
}

DeviceFigure::~DeviceFigure() {
  IDirect3DDevice8* d = rig_.device;
  // Unbinding comes first so that the device, still alive until rig_ is destroyed, lets go of the
  // last texture and buffer before they are released.
  d->SetTexture(0, nullptr);
  d->SetStreamSource(0, nullptr, 0);
  for (auto* t : textures_) t->Release();
  for (auto& m : meshes_) m.vb->Release();
}

void DeviceFigure::Draw() {
  IDirect3DDevice8* d = rig_.device;
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene_.clear, 1.0f, 0);
  for (const Mesh& m : meshes_) {
    // As the program draws one buffer: once per buffer, then nine states before each polygon.
    d->SetStreamSource(0, m.vb, sizeof(TexVertex));
    d->SetVertexShader(kTexFvf);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
    d->SetTransform(D3DTS_WORLD, &m.world);
    d->BeginScene();
    // Counts vertices, not primitives, in step with the constructor's packing: a quad, a triangle
    // and a quad start at 0, 4 and 7.
    UINT start = 0;
    for (const auto& p : m.group->primitives) {
      d->SetRenderState(D3DRS_FILLMODE, p.wire ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
      d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
      if (p.cullCw) d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
      if (p.cullCcw) d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
      d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
      d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
      d->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
      d->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
      d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
      d->SetTexture(0, p.textured && p.texture >= 0 ? textures_[p.texture] : nullptr);
      if (p.quad) {
        d->DrawPrimitive(D3DPT_TRIANGLESTRIP, start, 2);
        start += 4;
      } else {
        d->DrawPrimitive(D3DPT_TRIANGLELIST, start, 1);
        start += 3;
      }
    }
    d->EndScene();
  }
  d->Present(nullptr, nullptr, nullptr, nullptr);
}

std::vector<std::uint32_t> DeviceFigure::Pixels() const {
  std::vector<std::uint32_t> out;
  out.reserve(std::size_t(scene_.width) * std::size_t(scene_.height));
  for (int y = 0; y < scene_.height; ++y)
    for (int x = 0; x < scene_.width; ++x) out.push_back(d3d8sw::BackBufferPixel(rig_.device, x, y));
  return out;
}

}  // namespace bench_d3d8
