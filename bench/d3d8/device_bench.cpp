// The software device on the draws the program makes: the figure1000 frame (one DrawPrimitive
// per polygon, nine states set before each), and fill rate beside memcpy of the same bytes.
//
// Counters of BM_Fill/*: ns_per_pixel, the draw's nanoseconds per pixel written;
// memcpy_ns_per_pixel, the same for a memcpy of the bytes the draw writes (6 a pixel), timed in
// the same iterations; fill_over_memcpy, their ratio.
#include <d3d8.h>
#include <d3d8_software.h>
#include <d3dx8.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "figure_device.h"
#include "scene_file.h"

namespace {

using bench_d3d8::DeviceFigure;
using bench_d3d8::Rig;
using bench_d3d8::Scene;
using bench_d3d8::TexVertex;

// Loaded on first use and kept for the whole process, which keeps valid the group pointers that
// the frame benchmark stores.
const Scene& Figure() {
  static const Scene scene = bench_d3d8::LoadScene(ORVANEL_BENCH_SCENES "/figure1000/scene.txt");
  return scene;
}

// The back buffer as B,G,R,A bytes, top row first, alpha 255, for a pixel comparison with
// another renderer.
void WriteFrame(const DeviceFigure& figure, const char* path) {
  std::vector<std::uint8_t> bytes;
  for (std::uint32_t rgb : figure.Pixels())
    bytes.insert(bytes.end(), {std::uint8_t(rgb), std::uint8_t(rgb >> 8), std::uint8_t(rgb >> 16), 255});
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Set ORVANEL_FRAME_OUT to a file name to have the last frame written there (WriteFrame).
void BM_Figure1000Frame(benchmark::State& state) {
  DeviceFigure figure(Figure(), state.range(0) == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8);
  for (auto _ : state) figure.Draw();
  if (const char* out = std::getenv("ORVANEL_FRAME_OUT")) WriteFrame(figure, out);
  d3d8sw::Counters c;
  d3d8sw::GetCounters(figure.Device(), &c);
  state.counters["frames_per_s"] =
      benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["pixels_per_frame"] = double(c.pixelsWritten) / double(c.presents);
  state.counters["tris_culled_per_frame"] = double(c.trianglesCulled) / double(c.presents);
}
// The desktop's bits per pixel: 32 (X8R8G8B8 back buffer) or 16 (R5G6B5).
BENCHMARK(BM_Figure1000Frame)->ArgName("bpp")->Arg(32)->Arg(16)->Unit(benchmark::kMicrosecond);

constexpr int kFillSize = 512;
// What a fill writes per pixel: colour (4 bytes) and depth (2).
constexpr std::size_t kFillBytesPerPixel = 6;

// memcpy of as many bytes as the fill writes.
struct FillBytesCopy {
  std::vector<std::uint8_t> from, to;
  explicit FillBytesCopy(std::size_t pixels) : from(pixels * kFillBytesPerPixel, 1), to(from.size()) {}
  void Run() {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
};

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

enum FillMode { kBilinear, kPoint, kUntextured };

// A few large bilinear-textured, depth-tested triangles: a quad filling the target, leaning
// back from z = 1 to z = 2 so that w varies across it, at 1.25 to 2.5 texels per pixel. It is
// redrawn at the same depth each time, so LESSEQUAL passes and writes every pixel. Each
// iteration also copies the bytes the draw wrote, timed apart: fill_over_memcpy is the draw's
// time over the copy's, both measured in turn on the same machine state. The iteration time is
// the draw alone.
void BM_Fill(benchmark::State& state, FillMode mode) {
  Rig rig(kFillSize, kFillSize);
  IDirect3DDevice8* d = rig.device;
  std::vector<std::uint32_t> texels(256 * 256);
  for (int i = 0; i < 256 * 256; ++i) texels[i] = 0xFF000000u | std::uint32_t(i * 2654435761u >> 8);
  IDirect3DTexture8* tex = rig.Texture(texels, 256);
  D3DXMATRIX proj;
  D3DXMatrixPerspectiveFovLH(&proj, D3DX_PI / 2, 1.0f, 0.5f, 100.0f);
  d->SetTransform(D3DTS_PROJECTION, &proj);
  std::vector<TexVertex> v = {
      {-2.4f, 2.4f, 2, 0, 0}, {2.4f, 2.4f, 2, 6, 0}, {-2.4f, -1.2f, 1, 0, 4}, {2.4f, -1.2f, 1, 6, 4}};
  IDirect3DVertexBuffer8* vb = rig.Buffer(v);
  d->SetStreamSource(0, vb, sizeof(TexVertex));
  d->SetVertexShader(bench_d3d8::kTexFvf);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  d->SetTextureStageState(0, D3DTSS_COLOROP, mode == kUntextured ? D3DTOP_DISABLE : D3DTOP_SELECTARG1);
  DWORD filter = mode == kPoint ? D3DTEXF_POINT : D3DTEXF_LINEAR;
  d->SetTextureStageState(0, D3DTSS_MAGFILTER, filter);
  d->SetTextureStageState(0, D3DTSS_MINFILTER, filter);
  d->SetTexture(0, tex);
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
  FillBytesCopy copy(std::size_t(kFillSize) * kFillSize);
  double fill = 0, memcpy = 0;
  d3d8sw::Counters before;
  d3d8sw::GetCounters(d, &before);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    d->BeginScene();
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
    d->EndScene();
    const auto t1 = std::chrono::steady_clock::now();
    copy.Run();
    const auto t2 = std::chrono::steady_clock::now();
    fill += Seconds(t0, t1);
    memcpy += Seconds(t1, t2);
    state.SetIterationTime(Seconds(t0, t1));
  }
  d3d8sw::Counters after;
  d3d8sw::GetCounters(d, &after);
  const double pixels = double(after.pixelsWritten - before.pixelsWritten);
  const double copied = double(state.iterations()) * double(kFillSize) * kFillSize;
  state.counters["pixels_per_draw"] = pixels / double(state.iterations());
  state.counters["ns_per_pixel"] = fill * 1e9 / pixels;
  state.counters["memcpy_ns_per_pixel"] = memcpy * 1e9 / copied;
  state.counters["fill_over_memcpy"] = (fill / pixels) / (memcpy / copied);
  d->SetTexture(0, nullptr);
  d->SetStreamSource(0, nullptr, 0);
  vb->Release();
  tex->Release();
}
BENCHMARK_CAPTURE(BM_Fill, bilinear, kBilinear)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Fill, point, kPoint)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_Fill, untextured, kUntextured)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor alone: memcpy of as many bytes as one BM_Fill draw writes (the whole target).
void BM_MemcpyFillBytes(benchmark::State& state) {
  const std::size_t pixels = std::size_t(state.range(0));
  FillBytesCopy copy(pixels);
  const auto t0 = std::chrono::steady_clock::now();
  for (auto _ : state) copy.Run();
  const double seconds = Seconds(t0, std::chrono::steady_clock::now());
  state.counters["ns_per_pixel"] = seconds * 1e9 / (double(pixels) * double(state.iterations()));
}
BENCHMARK(BM_MemcpyFillBytes)->ArgName("pixels")->Arg(kFillSize* kFillSize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
