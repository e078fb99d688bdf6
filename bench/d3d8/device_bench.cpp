// The software device on the draws the program makes: the figure1000 frame (one DrawPrimitive
// per polygon, nine states set before each), and fill rate beside memcpy of the same bytes.
#include <d3d8.h>
#include <d3d8_software.h>
#include <d3dx8.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "scene_file.h"

namespace {

using bench_d3d8::Scene;

struct TexVertex {
  float x, y, z, u, v;
};
constexpr DWORD kTexFvf = D3DFVF_XYZ | D3DFVF_TEX1;

D3DMATRIX ToMatrix(const float* m) {
  D3DMATRIX out;
  std::memcpy(out.m, m, sizeof out.m);
  return out;
}

// A device on a headless window of the scene's size, on a desktop of `desktop` (X8R8G8B8 or
// R5G6B5), its back buffer in the same format.
struct Rig {
  win32::Display display;
  std::unique_ptr<win32::MemorySurface> window;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  D3DFORMAT format;

  Rig(int width, int height, D3DFORMAT desktop = D3DFMT_X8R8G8B8)
      : display(1280, 1024, desktop), window(new win32::MemorySurface(width, height)), format(desktop) {
    d3d = d3d8sw::CreateDirect3D(display);
    D3DPRESENT_PARAMETERS p;
    std::memset(&p, 0, sizeof p);
    p.BackBufferFormat = desktop;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    p.EnableAutoDepthStencil = TRUE;
    p.AutoDepthStencilFormat = D3DFMT_D16;
    d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.get(), D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                      &device);
  }
  ~Rig() {
    if (device) device->Release();
    if (d3d) d3d->Release();
  }

  // A8R8G8B8 on a 32-bit desktop; on a 16-bit one X1R5G5B5, as the program's 16-bit pages are.
  IDirect3DTexture8* Texture(const std::vector<std::uint32_t>& texels, int size) {
    bool wide = format == D3DFMT_X8R8G8B8;
    IDirect3DTexture8* t = nullptr;
    D3DFORMAT f = wide ? D3DFMT_A8R8G8B8 : D3DFMT_X1R5G5B5;
    D3DXCreateTexture(device, size, size, 0, 0, f, D3DPOOL_MANAGED, &t);
    D3DLOCKED_RECT r;
    t->LockRect(0, &r, nullptr, 0);
    for (int y = 0; y < size; ++y) {
      BYTE* row = static_cast<BYTE*>(r.pBits) + y * r.Pitch;
      if (wide) {
        std::memcpy(row, texels.data() + y * size, size * 4);
        continue;
      }
      for (int x = 0; x < size; ++x) {
        std::uint32_t c = texels[y * size + x];
        std::uint16_t v = std::uint16_t(0x8000 | (c >> 9 & 0x7C00) | (c >> 6 & 0x03E0) | (c >> 3 & 0x001F));
        std::memcpy(row + 2 * x, &v, 2);
      }
    }
    t->UnlockRect(0);
    return t;
  }

  IDirect3DVertexBuffer8* Buffer(const std::vector<TexVertex>& v) {
    IDirect3DVertexBuffer8* vb = nullptr;
    UINT bytes = UINT(v.size() * sizeof(TexVertex));
    device->CreateVertexBuffer(bytes, 0, kTexFvf, D3DPOOL_MANAGED, &vb);
    BYTE* data;
    vb->Lock(0, bytes, &data, 0);
    std::memcpy(data, v.data(), bytes);
    vb->Unlock();
    return vb;
  }
};

const Scene& Figure() {
  static const Scene scene = bench_d3d8::LoadScene(ORVANEL_BENCH_SCENES "/figure1000/scene.txt");
  return scene;
}

// The back buffer as B,G,R,A bytes, top row first, alpha 255: what glref -r writes, for a
// pixel comparison with the reference.
void WriteFrame(IDirect3DDevice8* d, const char* path) {
  d3d8sw::BackBuffer b;
  d3d8sw::GetBackBuffer(d, &b);
  std::vector<std::uint8_t> bytes;
  for (int y = 0; y < b.height; ++y)
    for (int x = 0; x < b.width; ++x) {
      std::uint32_t rgb = d3d8sw::BackBufferPixel(d, x, y);
      bytes.insert(bytes.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 255});
    }
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Set ORVANEL_FRAME_OUT to a file name to have the last frame written there (WriteFrame).
// Argument: the desktop's bits per pixel, 32 (X8R8G8B8) or 16 (R5G6B5).
void BM_Figure1000Frame(benchmark::State& state) {
  const Scene& scene = Figure();
  Rig rig(scene.width, scene.height, state.range(0) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8);
  IDirect3DDevice8* d = rig.device;
  std::vector<IDirect3DTexture8*> textures;
  for (const auto& t : scene.textures) textures.push_back(rig.Texture(t, 256));
  struct Mesh {
    IDirect3DVertexBuffer8* vb;
    D3DMATRIX world;
    const bench_d3d8::SceneGroup* group;
  };
  std::vector<Mesh> meshes;
  for (const auto& g : scene.groups) {
    std::vector<TexVertex> v;
    for (const auto& p : g.primitives)
      for (int i = 0; i < (p.quad ? 4 : 3); ++i) v.push_back({p.v[i].x, p.v[i].y, p.v[i].z, p.v[i].u, p.v[i].v});
    meshes.push_back({rig.Buffer(v), ToMatrix(g.world), &g});
  }
  D3DMATRIX proj = ToMatrix(scene.proj), view = ToMatrix(scene.view);
  d->SetTransform(D3DTS_PROJECTION, &proj);
  d->SetTransform(D3DTS_VIEW, &view);

  for (auto _ : state) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, scene.clear, 1.0f, 0);
    for (const Mesh& m : meshes) {
      // As the program draws one buffer: once per buffer, then nine states before each polygon.
      d->SetStreamSource(0, m.vb, sizeof(TexVertex));
      d->SetVertexShader(kTexFvf);
      d->SetRenderState(D3DRS_LIGHTING, FALSE);
      d->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
      d->SetTransform(D3DTS_WORLD, &m.world);
      d->BeginScene();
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
        d->SetTexture(0, p.textured && p.texture >= 0 ? textures[p.texture] : nullptr);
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
  if (const char* out = std::getenv("ORVANEL_FRAME_OUT")) WriteFrame(d, out);
  d3d8sw::Counters c;
  d3d8sw::GetCounters(d, &c);
  state.counters["frames_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pixels_per_frame"] = double(c.pixelsWritten) / double(c.presents);
  state.counters["tris_culled_per_frame"] = double(c.trianglesCulled) / double(c.presents);
  d->SetTexture(0, nullptr);
  d->SetStreamSource(0, nullptr, 0);
  for (auto* t : textures) t->Release();
  for (auto& m : meshes) m.vb->Release();
}
BENCHMARK(BM_Figure1000Frame)->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

constexpr int kFillSize = 512;

// A few large bilinear-textured, depth-tested triangles: a quad filling the target, leaning
// back from z = 1 to z = 2 so that w varies across it, at 1.25 to 2.5 texels per pixel. It is
// redrawn at the same depth each time, so LESSEQUAL passes and writes every pixel.
void BM_Fill(benchmark::State& state) {
  Rig rig(kFillSize, kFillSize);
  IDirect3DDevice8* d = rig.device;
  std::vector<std::uint32_t> texels(256 * 256);
  for (int i = 0; i < 256 * 256; ++i) texels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
  IDirect3DTexture8* tex = rig.Texture(texels, 256);
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, 0.5f, 100.0f);
  d->SetTransform(D3DTS_PROJECTION, &proj);
  std::vector<TexVertex> v = {{-2.4f, 2.4f, 2, 0, 0}, {2.4f, 2.4f, 2, 6, 0}, {-2.4f, -1.2f, 1, 0, 4}, {2.4f, -1.2f, 1, 6, 4}};
  IDirect3DVertexBuffer8* vb = rig.Buffer(v);
  d->SetStreamSource(0, vb, sizeof(TexVertex));
  d->SetVertexShader(kTexFvf);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // 0: bilinear (the program's filter); 1: point; 2: no texture, the diffuse colour.
  int mode = int(state.range(0));
  d->SetTextureStageState(0, D3DTSS_COLOROP, mode == 2 ? D3DTOP_DISABLE : D3DTOP_SELECTARG1);
  DWORD filter = mode == 1 ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  d->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  d->SetTexture(0, tex);
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  d3d8sw::Counters before;
  d3d8sw::GetCounters(d, &before);
  for (auto _ : state) {
    d->BeginScene();
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    d->EndScene();
  }
  d3d8sw::Counters after;
  d3d8sw::GetCounters(d, &after);
  double pixels = double(after.pixelsWritten - before.pixelsWritten);
  state.counters["pixels_per_draw"] = pixels / double(state.iterations());
  state.counters["ns_per_pixel"] =
      benchmark::Counter(pixels * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  d->SetTexture(0, nullptr);
  d->SetStreamSource(0, nullptr, 0);
  vb->Release();
  tex->Release();
}
BENCHMARK(BM_Fill)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// The floor: memcpy of as many bytes as the fill writes (colour, 4 per pixel, plus depth, 2).
void BM_MemcpyFillBytes(benchmark::State& state) {
  std::size_t pixels = std::size_t(state.range(0));
  std::vector<std::uint8_t> from(pixels * 6, 1), to(pixels * 6);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_pixel"] =
      benchmark::Counter(double(pixels) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// The pixels one BM_Fill draw covers: the whole target.
BENCHMARK(BM_MemcpyFillBytes)->Arg(kFillSize * kFillSize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
