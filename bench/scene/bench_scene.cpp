// The scene build of a real-size level (mesh list, textures, every mesh buffer, every moveable
// assembled) against AbrirNivel of the same file, measured in the same run, on the level of
// bench_level and on the same with texture pages of about 80 to 1; and one frame that draws the
// largest moveable (the one of most polygons) on the software device.
//
//   taskset -c 4-7 build/plain/bench/scene/bench_scene
//
// Counters of BM_SceneBuildVsLoad: build_over_load, and each step in ms: meshes, textures,
// buffers, moveables, and free (the scene freed, as the next open does before it reads).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include <d3d8.h>
#include <windows.h>

#include "d3d8_software.h"
#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "dxMain.h"
#include "level_file.h"
#include "tr4_writer.h"
#include "trMesh.h"
#include "trMoveableD3D.h"
#include "trNivel.h"
#include "trTextura.h"

namespace {

const std::string& ArchivoGrande() {
  static const std::string ruta = bench_support::WriteLevel("large.tr4", tr4w::MakeLargeLevel());
  return ruta;
}

const std::string& ArchivoPaginasLisas() {
  static const std::string ruta =
      bench_support::WriteLevel("flat-pages.tr4", tr4w::MakeLargeLevelWithFlatPages());
  return ruta;
}

// The program's own device on a 640 x 480 view, as the viewer sets it up.
struct Vista {
  win32::MemorySurface surface{640, 480};
  dxMain main;
  dxDevice8* device = nullptr;
  Vista() {
    main.Iniciar();
    main.CrearDispositivo(&surface, true, &device);
    if (device) {
      device->AsignarColorFondo(255, 255, 255);
      device->AsignarProyeccion(1.0f, 3000.0f, 1.0f, 0.7853982f);
      device->AsignarCamara(0, 0, 700);
      device->AsignarObjetivo(0, 0, 0);
    }
  }
  ~Vista() { delete device; }
};

// What the viewer builds after a load, in its order.
struct Construida {
  Lista_Mesh* lista = nullptr;
  trTextura* texturas = nullptr;
  std::vector<trMoveableD3D*> moveables;

  // fases (if given) receives the seconds of each step: meshes, textures, buffers, moveables.
  void Construir(trNivel& nivel, dxDevice8* device, double* fases = nullptr) {
    auto t0 = std::chrono::steady_clock::now();
    LeerMeshes(nivel.MeshData, nivel.NumMeshData * 2, &lista);
    auto t1 = std::chrono::steady_clock::now();
    texturas = new trTextura(&nivel);
    texturas->CrearTexturas32(device);
    auto t2 = std::chrono::steady_clock::now();
    lista->CrearBuffers(device, texturas, nivel);
    auto t3 = std::chrono::steady_clock::now();
    for (uint32_t j = 0; j < nivel.NumMoveables; ++j) {
      moveables.push_back(new trMoveableD3D(&nivel, static_cast<int>(j), lista));
      moveables.back()->Armar();
    }
    auto t4 = std::chrono::steady_clock::now();
    if (fases) {
      fases[0] += std::chrono::duration<double>(t1 - t0).count();
      fases[1] += std::chrono::duration<double>(t2 - t1).count();
      fases[2] += std::chrono::duration<double>(t3 - t2).count();
      fases[3] += std::chrono::duration<double>(t4 - t3).count();
    }
  }
  void Liberar() {
    for (trMoveableD3D* m : moveables) delete m;
    moveables.clear();
    delete lista;
    lista = nullptr;
    delete texturas;
    texturas = nullptr;
  }
};

double Segundos(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// Iteration time is the scene build; the load of the same file in the same iteration is the peer.
void SceneBuildVsLoad(benchmark::State& state, const std::string& archivo) {
  Vista vista;
  if (!vista.device || !vista.device->ObtenerDispositivo()) {
    state.SkipWithError("no software device");
    return;
  }
  trNivel nivel{};
  double carga = 0, construccion = 0, liberacion = 0, fases[4] = {0, 0, 0, 0};
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    if (AbrirNivel(archivo.c_str(), &nivel) != 1) {
      state.SkipWithError("level refused");
      break;
    }
    auto t1 = std::chrono::steady_clock::now();
    Construida escena;
    escena.Construir(nivel, vista.device, fases);
    auto t2 = std::chrono::steady_clock::now();
    escena.Liberar();
    liberacion += Segundos(t2, std::chrono::steady_clock::now());
    carga += Segundos(t0, t1);
    construccion += Segundos(t1, t2);
    state.SetIterationTime(Segundos(t1, t2));
  }
  FreeLevel(&nivel);
  const double n = static_cast<double>(state.iterations());
  state.counters["load_ms"] = 1e3 * carga / n;
  state.counters["build_ms"] = 1e3 * construccion / n;
  state.counters["build_over_load"] = construccion / carga;
  state.counters["meshes_ms"] = 1e3 * fases[0] / n;
  state.counters["textures_ms"] = 1e3 * fases[1] / n;
  state.counters["buffers_ms"] = 1e3 * fases[2] / n;
  state.counters["moveables_ms"] = 1e3 * fases[3] / n;
  state.counters["free_ms"] = 1e3 * liberacion / n;
}
void BM_SceneBuildVsLoad(benchmark::State& state) { SceneBuildVsLoad(state, ArchivoGrande()); }
void BM_SceneBuildVsLoadFlatPages(benchmark::State& state) { SceneBuildVsLoad(state, ArchivoPaginasLisas()); }
// The mesh buffers are built on worker threads too: manual time, taken from the wall clock.
BENCHMARK(BM_SceneBuildVsLoad)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneBuildVsLoadFlatPages)->UseManualTime()->Unit(benchmark::kMillisecond);

// A frame as the viewer draws it: clear, the largest moveable (most polygons) at the starting
// zoom, present.
void BM_FrameLargestMoveable(benchmark::State& state) {
  Vista vista;
  if (!vista.device || !vista.device->ObtenerDispositivo()) {
    state.SkipWithError("no software device");
    return;
  }
  trNivel nivel{};
  if (AbrirNivel(ArchivoGrande().c_str(), &nivel) != 1) {
    state.SkipWithError("level refused");
    return;
  }
  Construida escena;
  escena.Construir(nivel, vista.device);
  // The largest moveable is the one of most polygons, as in bench_app: what a frame costs.
  auto poligonosDe = [&](const trMoveableD3D* m) {
    int n = 0;
    for (int i = 0; i < m->NumMeshes; ++i)
      if (dxBufferTextura* b = escena.lista->Buffer(m->IndicesMesh[i]))
        n += b->CantidadTriangulos() + b->CantidadCuadrados();
    return n;
  };
  trMoveableD3D* mayor = nullptr;
  int poligonos = -1;
  for (trMoveableD3D* m : escena.moveables) {
    const int n = poligonosDe(m);
    if (n > poligonos) {
      mayor = m;
      poligonos = n;
    }
  }
  if (mayor == nullptr) {
    state.SkipWithError("no moveable");
    escena.Liberar();
    FreeLevel(&nivel);
    return;
  }

  IDirect3DDevice8* d3d = vista.device->ObtenerDispositivo();
  d3d8sw::Counters antes{}, despues{};
  d3d8sw::GetCounters(d3d, &antes);
  for (auto _ : state) {
    vista.device->Limpiar(true);
    mayor->Dibujar(vista.device, 0, 0, 0, 0, 6);
    vista.device->Presentar();
  }
  d3d8sw::GetCounters(d3d, &despues);
  const double n = static_cast<double>(state.iterations());
  state.counters["meshes"] = mayor->NumMeshes;
  state.counters["polygons"] = poligonos;
  state.counters["pixels_per_frame"] = static_cast<double>(despues.pixelsWritten - antes.pixelsWritten) / n;
  escena.Liberar();
  FreeLevel(&nivel);
}
BENCHMARK(BM_FrameLargestMoveable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
