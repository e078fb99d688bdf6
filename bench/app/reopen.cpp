// File > Open Source end to end, a large level and the sample in turn, 100 rounds: the resident
// set after the last open of the large level against after the first. A program that frees what
// one open built before the next stays near 1.0. Built into bench_app (the figure) and, with each
// earlier program's app library, into bench_reopen_0624 and bench_reopen_0618.
//
// Counters: rss_first_MB and rss_last_MB, the resident set after the first and the last open of
// the large level; rss_last_over_first, their ratio, and rss_growth_MB, their difference;
// large_file_MB, the large level's file. Benchmarks run before it in the same process leave the
// heap larger, which raises the baseline and lowers the ratio (not the growth): the figure is
// of a run of its own,
//
//   build/<dir>/bench/app/bench_app --benchmark_filter=Reopen
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Main.h"
#include "level_file.h"
#include "viewer_rig.h"

namespace {

// In MB (10^6 bytes), from /proc/self/statm: its second field is the resident set in pages.
double ResidentMB() {
  long size = 0, resident = 0;
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return 0;
  const int read = std::fscanf(f, "%ld %ld", &size, &resident);
  std::fclose(f);
  return read == 2 ? double(resident) * double(sysconf(_SC_PAGESIZE)) / 1e6 : 0;
}

// 2,000 meshes, texture pages of about 80 to 1.
const std::string& LargePath() {
  static const std::string path =
      bench_support::WriteLevel("reopen-large.tr4", tr4w::MakeLargeLevelWithFlatPages());
  return path;
}

double FileMB(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return 0;
  std::fseek(f, 0, SEEK_END);
  const long bytes = std::ftell(f);
  std::fclose(f);
  return double(bytes) / 1e6;
}

// One iteration is one round: the large level, then the sample.
void BM_ReopenLargeLevelAndSample(benchmark::State& state) {
  const std::string& large = LargePath();
  const std::string& sample = bench_app::SamplePath();
  // What writing the levels (and any benchmark before) freed goes back to the system first, so
  // that the opens cannot hide their growth in it.
  malloc_trim(0);
  std::string next;
  bench_app::StartViewer(&next);
  double first = 0, last = 0;
  for (auto _ : state) {
    next = large;
    Form1->Open1Click(Form1);
    last = ResidentMB();
    if (first == 0) {
      first = last;
      if (Form1->ListBox1->Items->GetCount() == 0) {
        state.SkipWithError("the large level did not open");
        break;
      }
    }
    next = sample;
    Form1->Open1Click(Form1);
  }
  state.counters["rss_first_MB"] = first;
  state.counters["rss_last_MB"] = last;
  state.counters["rss_last_over_first"] = first > 0 ? last / first : 0;
  state.counters["rss_growth_MB"] = last - first;
  state.counters["large_file_MB"] = FileMB(large);
  bench_app::StopViewer();
}
// The load and the buffer build run on threads of their own: real time.
BENCHMARK(BM_ReopenLargeLevelAndSample)->Iterations(100)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
