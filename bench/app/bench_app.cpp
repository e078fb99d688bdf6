// The viewer's frame and its open, headless: the frame (FormPaint with a moveable selected)
// on the sample figure and on the largest moveable (most polygons) of a real-size level;
// File > Open Source of a real-size level end to end (the message box answered at once),
// AbrirNivel of the same file and the bare sequential uncompress of its four streams, side by
// side in one loop; and reopening a large level and the sample in turn (reopen.cpp).
//
//   taskset -c 4-7 build/plain/bench/app/bench_app --benchmark_filter=Open
//
// Counters of BM_Open*: open_ms, load_ms and inflate_ms, the best of each; open_over_inflate
// and load_over_inflate, their ratios (goal: open_over_inflate <= 1.0), and the same of the
// means (mean_*); largest_block_ms, the best uncompress of the slowest block alone, the floor of
// a load that expands the blocks side by side. RealSizeLevel's pages compress about 2 to 1,
// FlatPages' about 80 to 1.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <vcl/headless.h>

#include "Main.h"
#include "temp_dir.h"
#include "tr4_writer.h"
#include "viewer_rig.h"

namespace {

// A level on disk, with its four streams kept in memory for the bare inflate.
struct LevelOnDisk {
  std::string path;
  tr4w::Built built;
  std::vector<std::vector<uint8_t>> out;  // the inflate's destinations, touched before timing

  LevelOnDisk(const char* name, const tr4w::Level& lv)
      : path(bench_support::TempPath(name)), built(tr4w::Build(lv)) {
    tr4w::WriteFile(path, built.bytes);
    const std::vector<uint8_t>* contents[4] = {&lv.pages32, &lv.pages16, &lv.extra, &built.levelData};
    for (const std::vector<uint8_t>* c : contents) out.emplace_back(c->size() + 1, 1);
  }
  ~LevelOnDisk() { std::remove(path.c_str()); }

  double bestBlock[4] = {1e30, 1e30, 1e30, 1e30};

  // The floor: zlib's uncompress of the four streams one after another, as the reader once did.
  // Each block's best time is kept: the largest is what expanding them side by side cannot beat.
  void InflateAll() {
    for (int i = 0; i < 4; ++i) {
      const auto t0 = std::chrono::steady_clock::now();
      uLongf n = static_cast<uLongf>(out[i].size());
      if (uncompress(out[i].data(), &n, built.streams[i].data(),
                     static_cast<uLong>(built.streams[i].size())) != Z_OK)
        std::abort();
      benchmark::DoNotOptimize(out[i].data());
      bestBlock[i] = std::min(bestBlock[i],
                              std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
  }
};

LevelOnDisk& LargeLevel() {
  static LevelOnDisk level("large.tr4", tr4w::MakeLargeLevel());
  return level;
}

LevelOnDisk& FlatPagesLevel() {
  static LevelOnDisk level("flat-pages.tr4", tr4w::MakeLargeLevelWithFlatPages());
  return level;
}

using bench_app::SamplePath;
using bench_app::StartViewer;
using bench_app::StopViewer;

// A moveable's polygons: the largest moveable is the one of most (bench_scene picks the same way).
int Polygons(trMoveableD3D* m) {
  int n = 0;
  for (int i = 0; i < m->NumMeshes; ++i) {
    trMesh* mesh = nullptr;
    if (gListaMesh->Obtener(m->IndicesMesh[i], &mesh))
      n += (mesh->NumRectangulos > 0 ? mesh->NumRectangulos : 0) +
           (mesh->NumTriangulos > 0 ? mesh->NumTriangulos : 0);
  }
  return n;
}

void Frame(benchmark::State& state, const std::string& file, bool largest) {
  StartViewer(&file);
  Form1->Open1Click(Form1);
  int pick = 0;
  if (largest)
    for (uint32_t i = 0; i < gNivel.NumMoveables; ++i)
      if (Polygons(gMoveables[i]) > Polygons(gMoveables[pick])) pick = int(i);
  Form1->ListBox1->ItemIndex = pick;
  Form1->ListBox1Click(Form1->ListBox1);
  win32::MemorySurface* panel = vcl::headless::Desktop::SurfaceOf(Form1->Panel1);
  for (auto _ : state) Form1->FormPaint(Form1);
  state.counters["polygons"] = Polygons(gMoveableActual);
  state.counters["frames"] = panel->FrameCount();
  StopViewer();
}

void BM_FrameSampleFigure(benchmark::State& state) { Frame(state, SamplePath(), false); }
void BM_FrameLargestMoveableOfRealSizeLevel(benchmark::State& state) {
  Frame(state, LargeLevel().path, true);
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// The three side by side, their order turned each iteration so that none always runs on the
// caches the one before left.
void OpenVsLoadVsInflate(benchmark::State& state, LevelOnDisk& level) {
  StartViewer(&level.path);
  Form1->Open1Click(Form1);  // from here on each open frees the level before, as in use
  trNivel nivel{};
  if (AbrirNivel(level.path.c_str(), &nivel) != 1) state.SkipWithError("the level did not read");
  double best[3] = {1e30, 1e30, 1e30}, sum[3] = {0, 0, 0};
  int turn = 0;
  for (auto _ : state) {
    for (int k = 0; k < 3; ++k) {
      const int which = (k + turn) % 3;
      const auto t0 = std::chrono::steady_clock::now();
      if (which == 0)
        Form1->Open1Click(Form1);
      else if (which == 1)
        AbrirNivel(level.path.c_str(), &nivel);
      else
        level.InflateAll();
      const double t = Seconds(t0, std::chrono::steady_clock::now());
      best[which] = std::min(best[which], t);
      sum[which] += t;
    }
    ++turn;
  }
  state.counters["moveables"] = Form1->ListBox1->Items->GetCount();
  state.counters["open_ms"] = best[0] * 1e3;
  state.counters["load_ms"] = best[1] * 1e3;
  state.counters["inflate_ms"] = best[2] * 1e3;
  state.counters["open_over_inflate"] = best[0] / best[2];
  state.counters["load_over_inflate"] = best[1] / best[2];
  state.counters["mean_open_over_inflate"] = sum[0] / sum[2];
  state.counters["mean_load_over_inflate"] = sum[1] / sum[2];
  const double largest = *std::max_element(level.bestBlock, level.bestBlock + 4);
  state.counters["largest_block_ms"] = largest * 1e3;
  state.counters["largest_block_over_inflate"] = largest / best[2];
  FreeLevel(&nivel);
  StopViewer();
}

void BM_OpenRealSizeLevel(benchmark::State& state) { OpenVsLoadVsInflate(state, LargeLevel()); }
void BM_OpenRealSizeLevelWithFlatPages(benchmark::State& state) {
  OpenVsLoadVsInflate(state, FlatPagesLevel());
}

BENCHMARK(BM_FrameSampleFigure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLargestMoveableOfRealSizeLevel)->Unit(benchmark::kMicrosecond);
// The open's load and buffer build run on threads of their own: real time, not this thread's CPU.
BENCHMARK(BM_OpenRealSizeLevel)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_OpenRealSizeLevelWithFlatPages)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
