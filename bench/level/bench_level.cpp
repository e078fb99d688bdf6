// AbrirNivel on a level the size of a real one, against the bare inflate of its four blocks,
// and the peak heap of a load against what the loaded record holds.
//
//   build/<dir>/bench/level/bench_level
//
// Counters of BM_LoadVsInflate (and of its FlatPages and Sample forms): ratio = best AbrirNivel time / best
// bare uncompress time of the same four streams (goal <= 1.10). Counters of BM_LoadPeakMemory: peak heap
// during a load into an empty record, the heap the record holds afterwards, the file's compressed bytes (the
// four streams, all held while they expand side by side), and peak_over_budget =
// peak / ((held + compressed) x 1.10): the budget allows 10% over what must be held at once,
// so the goal is peak_over_budget <= 1.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "sample_level.h"
#include "temp_dir.h"
#include "tr4_writer.h"
#include "trNivel.h"

// Heap accounting: every malloc-family call of the process (operator new included, which
// glibc's libstdc++ builds on malloc) goes through these.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
std::atomic<long long> g_current{0};
std::atomic<long long> g_peak{0};

void Add(void* p) {
  if (p == nullptr) return;
  long long now =
      g_current.fetch_add(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed) +
      static_cast<long long>(malloc_usable_size(p));
  long long peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}
void Sub(void* p) {
  if (p != nullptr)
    g_current.fetch_sub(static_cast<long long>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

extern "C" {
void* malloc(size_t n) {
  void* p = __libc_malloc(n);
  Add(p);
  return p;
}
void* calloc(size_t n, size_t m) {
  void* p = __libc_calloc(n, m);
  Add(p);
  return p;
}
void* realloc(void* old, size_t n) {
  Sub(old);
  void* p = __libc_realloc(old, n);
  Add(p != nullptr ? p : (n == 0 ? nullptr : old));
  return p;
}
void free(void* p) {
  Sub(p);
  __libc_free(p);
}
}

namespace {

struct Fixture {
  std::string path;
  tr4w::Built built;
  size_t fileBytes = 0;
  Fixture(const char* name, const tr4w::Level& lv) : path(bench_support::TempPath(name)) {
    built = tr4w::Build(lv);
    tr4w::WriteFile(path, built.bytes);
    fileBytes = built.bytes.size();
  }
  ~Fixture() { std::remove(path.c_str()); }
};

Fixture& Large() {
  static Fixture f("large.tr4", tr4w::MakeLargeLevel());
  return f;
}

// Texture pages of about 80 to 1: the level data is then the largest block.
Fixture& FlatPages() {
  static Fixture f("flat-pages.tr4", tr4w::MakeLargeLevelWithFlatPages());
  return f;
}

// The sample level: blocks of a few KiB, where starting a thread costs as much as inflating.
Fixture& Sample() {
  static Fixture f("sample.tr4", samples::MakeSampleLevel());
  return f;
}

// The floor: uncompress of the four streams, already in memory, into buffers already touched.
void InflateAll(const Fixture& f, std::vector<std::vector<uint8_t>>& out) {
  const tr4w::Built& b = f.built;
  for (int i = 0; i < 4; ++i) {
    uLongf n = static_cast<uLongf>(out[i].size());
    int z = uncompress(out[i].data(), &n, b.streams[i].data(), static_cast<uLong>(b.streams[i].size()));
    if (z != Z_OK) std::abort();
    benchmark::DoNotOptimize(out[i].data());
  }
}

std::vector<std::vector<uint8_t>> InflateBuffers(const Fixture& f) {
  trNivel n{};
  if (AbrirNivel(f.path.c_str(), &n) != 1) std::abort();
  std::vector<std::vector<uint8_t>> out = {
      std::vector<uint8_t>(n.Block1Uncompressed, 1), std::vector<uint8_t>(n.Block2Uncompressed, 1),
      std::vector<uint8_t>(n.Block3Uncompressed, 1), std::vector<uint8_t>(n.Block4Uncompressed, 1)};
  FreeLevel(&n);
  return out;
}

double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

void BM_AbrirNivel(benchmark::State& state) {
  Fixture& f = Large();
  for (auto _ : state) {
    trNivel n{};
    if (AbrirNivel(f.path.c_str(), &n) != 1) state.SkipWithError("load failed");
    state.PauseTiming();
    FreeLevel(&n);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * f.fileBytes));
  state.counters["file_MiB"] = f.fileBytes / 1048576.0;
  state.counters["level_data_MiB"] = f.built.levelData.size() / 1048576.0;
}
// AbrirNivel expands its blocks on threads of its own: the main thread's CPU time would leave
// their work out, so every load below is timed in real time.
BENCHMARK(BM_AbrirNivel)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_BareUncompress(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> out = InflateBuffers(Large());
  for (auto _ : state) InflateAll(Large(), out);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Large().fileBytes));
}
BENCHMARK(BM_BareUncompress)->Unit(benchmark::kMillisecond);

// Both in one loop, alternating, so they see the same machine; the best of each is compared.
void LoadVsInflate(benchmark::State& state, Fixture& f) {
  std::vector<std::vector<uint8_t>> out = InflateBuffers(f);
  double best_load = 1e30, best_inflate = 1e30, sum_load = 0, sum_inflate = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    trNivel n{};
    if (AbrirNivel(f.path.c_str(), &n) != 1) state.SkipWithError("load failed");
    auto t1 = std::chrono::steady_clock::now();
    FreeLevel(&n);
    auto t2 = std::chrono::steady_clock::now();
    InflateAll(f, out);
    auto t3 = std::chrono::steady_clock::now();
    best_load = std::min(best_load, Seconds(t0, t1));
    best_inflate = std::min(best_inflate, Seconds(t2, t3));
    sum_load += Seconds(t0, t1);
    sum_inflate += Seconds(t2, t3);
  }
  state.counters["load_ms"] = best_load * 1e3;
  state.counters["inflate_ms"] = best_inflate * 1e3;
  state.counters["ratio"] = best_load / best_inflate;
  state.counters["mean_ratio"] = sum_load / sum_inflate;
}
void BM_LoadVsInflate(benchmark::State& state) { LoadVsInflate(state, Large()); }
void BM_LoadVsInflateFlatPages(benchmark::State& state) { LoadVsInflate(state, FlatPages()); }
BENCHMARK(BM_LoadVsInflate)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(30);
void BM_LoadVsInflateSample(benchmark::State& state) { LoadVsInflate(state, Sample()); }
BENCHMARK(BM_LoadVsInflateFlatPages)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_LoadVsInflateSample)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

void LoadPeakMemory(benchmark::State& state, Fixture& f) {
  size_t compressed = 0;
  for (const auto& s : f.built.streams) compressed += s.size();
  long long peak = 0, held = 0;
  for (auto _ : state) {
    trNivel n{};
    long long base = g_current.load();
    g_peak.store(base);
    if (AbrirNivel(f.path.c_str(), &n) != 1) state.SkipWithError("load failed");
    peak = g_peak.load() - base;
    held = g_current.load() - base;
    FreeLevel(&n);
  }
  // 10% of slack over the record and the compressed streams, which all live at the peak.
  double budget = (static_cast<double>(held) + static_cast<double>(compressed)) * 1.10;
  state.counters["peak_MiB"] = peak / 1048576.0;
  state.counters["held_MiB"] = held / 1048576.0;
  state.counters["compressed_MiB"] = compressed / 1048576.0;
  state.counters["peak_over_budget"] = peak / budget;
}
void BM_LoadPeakMemory(benchmark::State& state) { LoadPeakMemory(state, Large()); }
void BM_LoadPeakMemoryFlatPages(benchmark::State& state) { LoadPeakMemory(state, FlatPages()); }
BENCHMARK(BM_LoadPeakMemory)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_LoadPeakMemoryFlatPages)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
