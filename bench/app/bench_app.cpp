// The viewer's frame and its open, headless: the frame (FormPaint with a moveable selected)
// on the sample figure and on the largest moveable of a real-size level; File > Open Source of
// the real-size level end to end, against AbrirNivel of the same file in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <vcl/headless.h>

#include "Main.h"
#include "sample_level.h"
#include "tr4_writer.h"

namespace {

const std::string& LargeLevelPath() {
  static const std::string path = [] {
    const std::string p = "/tmp/orvanel-bench-large.tr4";
    tr4w::WriteFile(p, tr4w::Build(tr4w::MakeLargeLevel()).bytes);
    return p;
  }();
  return path;
}

const std::string& SamplePath() {
  static const std::string path = [] {
    const std::string p = "/tmp/orvanel-bench-sample.tr4";
    tr4w::WriteFile(p, tr4w::Build(samples::MakeSampleLevel()).bytes);
    return p;
  }();
  return path;
}

// A fresh main window whose open dialog answers `file` and whose boxes are closed at once.
void StartViewer(const std::string& file) {
  vcl::headless::Reset();
  vcl::headless::TheDesktop().SetResponder([file](const vcl::headless::Prompt& p) {
    vcl::headless::Answer a;
    if (p.kind == vcl::headless::Prompt::OpenDialog) a.fileName = file;
    return a;
  });
  Application->CreateForm(__classid(TForm1), &Form1);
}

void StopViewer() {
  LiberarRecursos();
  vcl::headless::Reset();
  if (gDxMain.D3D) {
    gDxMain.D3D->Release();
    gDxMain.D3D = nullptr;
  }
}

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
  StartViewer(file);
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
void BM_FrameLargestMoveableOfRealSizeLevel(benchmark::State& state) { Frame(state, LargeLevelPath(), true); }

void BM_OpenRealSizeLevelThroughOpen1Click(benchmark::State& state) {
  StartViewer(LargeLevelPath());
  for (auto _ : state) Form1->Open1Click(Form1);
  state.counters["moveables"] = Form1->ListBox1->Items->GetCount();
  StopViewer();
}

void BM_AbrirNivelOfTheSameFile(benchmark::State& state) {
  const std::string& file = LargeLevelPath();
  trNivel nivel{};
  for (auto _ : state) {
    if (AbrirNivel(file.c_str(), &nivel) != 1) state.SkipWithError("the level did not read");
  }
  FreeLevel(&nivel);
}

BENCHMARK(BM_FrameSampleFigure)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameLargestMoveableOfRealSizeLevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRealSizeLevelThroughOpen1Click)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirNivelOfTheSameFile)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
