// The figure1000 frame on the software device against Mesa's llvmpipe drawing the same scene
// file with the same per-primitive calls, frame by frame in turn in one loop, and one frame of
// each compared pixel by pixel. Built only where Mesa's EGL and OpenGL development files are.
//
//   build/<dir>/bench/d3d8/d3d8_mesa_bench
//
// Counters: device_us and mesa_us, the mean frame of each (Mesa's includes glFinish);
// device_over_mesa, their ratio; differing_pct, the percentage of the frame's pixels where the
// two differ by more than kTolerance in a channel; figure_pixels, the pixels the figure covers.
// llvmpipe draws on LP_NUM_THREADS threads (default: one per core); the device on one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "figure_device.h"
#include "mesa_figure.h"
#include "scene_file.h"

namespace {

using bench_d3d8::DeviceFigure;
using bench_d3d8::MesaFigure;
using bench_d3d8::Scene;

// llvmpipe filters with 8-bit weights: most figure pixels are off by 1 or 2 in a channel, a few
// edge pixels by more. Frames that differ by more than kTolerance in more than kMostDifferingPct
// of their pixels are not the same picture, and nor are frames without the figure on them.
constexpr int kTolerance = 8;
constexpr double kMostDifferingPct = 1.0;
constexpr std::size_t kLeastFigurePixels = 1000;

const Scene& Figure() {
  static const Scene scene = bench_d3d8::LoadScene(ORVANEL_BENCH_SCENES "/figure1000/scene.txt");
  return scene;
}

std::unique_ptr<MesaFigure>& Mesa() {
  static std::unique_ptr<MesaFigure> mesa;
  return mesa;
}

int ChannelDifference(std::uint32_t a, std::uint32_t b) {
  int most = 0;
  for (int shift = 0; shift < 24; shift += 8)
    most = std::max(most, std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)));
  return most;
}

double DifferingPct(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.size(); ++i) differing += ChannelDifference(a[i], b[i]) > kTolerance;
  return 100.0 * double(differing) / double(a.size());
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Frame by frame in turn, the order flipped each iteration, so that both see the same machine
// and neither always runs on the caches the other left.
void BM_Figure1000FrameVsMesa(benchmark::State& state) {
  MesaFigure& mesa = *Mesa();
  DeviceFigure device(Figure(), D3DFMT_X8R8G8B8);
  for (int i = 0; i < 3; ++i) {  // llvmpipe compiles its shaders on the first frames
    device.Draw();
    mesa.Draw();
  }
  const std::vector<std::uint32_t> onDevice = device.Pixels();
  const double differing = DifferingPct(onDevice, mesa.Pixels());
  const std::size_t figure = std::size_t(std::count_if(
      onDevice.begin(), onDevice.end(), [](std::uint32_t p) { return p != (Figure().clear & 0xFFFFFF); }));
  if (differing > kMostDifferingPct || figure < kLeastFigurePixels) {
    state.SkipWithError("the device and Mesa draw different pictures");
    return;
  }
  double device_s = 0, mesa_s = 0;
  bool deviceFirst = true;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k) {
      const bool onDevice = (k == 0) == deviceFirst;
      const auto t0 = std::chrono::steady_clock::now();
      if (onDevice)
        device.Draw();
      else
        mesa.Draw();
      (onDevice ? device_s : mesa_s) += Seconds(t0, std::chrono::steady_clock::now());
    }
    deviceFirst = !deviceFirst;
  }
  const double n = double(state.iterations());
  state.counters["device_us"] = 1e6 * device_s / n;
  state.counters["mesa_us"] = 1e6 * mesa_s / n;
  state.counters["device_over_mesa"] = device_s / mesa_s;
  state.counters["differing_pct"] = differing;
  state.counters["figure_pixels"] = double(figure);
  state.SetLabel(mesa.Renderer());
}
// llvmpipe works on threads of its own: real time.
BENCHMARK(BM_Figure1000FrameVsMesa)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  // Being built means Mesa's files are installed: no context is a failure, not a skip.
  std::string error;
  Mesa() = MesaFigure::Create(Figure(), &error);
  if (!Mesa()) {
    std::fprintf(stderr, "d3d8_mesa_bench: no headless llvmpipe context: %s\n", error.c_str());
    return 1;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Mesa().reset();
  return 0;
}
