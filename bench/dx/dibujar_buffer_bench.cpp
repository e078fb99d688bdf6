// A frame of a 1,000-primitive buffer drawn through dxDevice8::DibujarBuffer against the same
// calls issued straight to the device. The scene is the device benchmark's figure: its parts'
// world matrices are baked into the vertices so that the whole figure is one buffer.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

#include <d3d8_software.h>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "dxMain.h"

namespace {

// A scene flattened into world space: no world matrix is kept, because CargarEscena applies it to
// the corners while reading.
struct Escena {
  int ancho = 0, alto = 0;
  D3DCOLOR fondo = 0;
  D3DXMATRIX proyeccion, vista;
  std::vector<std::vector<unsigned char>> texturas;  // 256 x 256 A8R8G8B8 pages
  struct Prim {
    // The parser sets only the wire and cull bits here; texture and shape are carried by the next
    // two fields.
    int flags;  // BANDERA_* mode bits
    // Index into texturas, or -1 for an untextured primitive.
    int textura;
    bool cuadrado;
    dxVerticeTextura v[4];
  };
  std::vector<Prim> prims;
};

// Fills the matrix row by row, so value 6, counting from 0, lands in m[1][2] and the translation
// in the last row.
D3DXMATRIX LeerMatriz(std::istringstream& in) {
  D3DXMATRIX m;
  for (int i = 0; i < 16; ++i) in >> m.m[i / 4][i % 4];
  return m;
}

// Reads one command per line and skips words it does not know. A world line holds for the
// primitives after it until the next one, so line order matters. Returns false when the scene or a
// texture page cannot be read, or when there is no width or no primitive.
bool CargarEscena(const std::string& ruta, Escena& e) {
  std::ifstream f(ruta);
  if (!f) return false;
  // Texture names are relative to the scene's folder. The slash is kept; a path without one gives
  // an empty prefix, because npos + 1 wraps to 0.
  const std::string dir = ruta.substr(0, ruta.find_last_of('/') + 1);
  D3DXMatrixIdentity(&e.proyeccion);
  D3DXMatrixIdentity(&e.vista);
  D3DXMATRIX mundo;
  D3DXMatrixIdentity(&mundo);
  std::string linea;
  while (std::getline(f, linea)) {
    // A # starts a comment anywhere in the line; a line left blank by the cut yields no command
    // and is skipped.
    const std::size_t hash = linea.find('#');
    if (hash != std::string::npos) linea.resize(hash);
    std::istringstream in(linea);
    std::string cmd;
    if (!(in >> cmd)) continue;
    if (cmd == "viewport") {
      in >> e.ancho >> e.alto;
    } else if (cmd == "clear") {
      std::string hex;
      in >> hex;
      e.fondo = D3DCOLOR(std::strtoul(hex.c_str(), nullptr, 16));
    } else if (cmd == "proj") {
      e.proyeccion = LeerMatriz(in);
    } else if (cmd == "view") {
      e.vista = LeerMatriz(in);
    } else if (cmd == "world") {
      mundo = LeerMatriz(in);
    } else if (cmd == "texture") {
      std::string nombre;
      in >> nombre;
      std::ifstream t(dir + nombre, std::ios::binary);
      std::vector<unsigned char> bytes(256 * 256 * 4);
      // A page must supply all 262,144 bytes; a shorter file fails the whole load.
      if (!t.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return false;
      e.texturas.push_back(std::move(bytes));
    } else if (cmd == "tri" || cmd == "quad") {
      // Zeroed, since flags is built up with |= and a triangle leaves v[3] unread.
      Escena::Prim p{};
      p.cuadrado = cmd == "quad";
      std::string flags;
      in >> flags >> p.textura;
      std::stringstream fl(flags);
      std::string f1;
      while (std::getline(fl, f1, ',')) {
        if (f1 == "wire") p.flags |= BANDERA_ALAMBRE;
        if (f1 == "cullcw") p.flags |= BANDERA_CULL_CW;
        if (f1 == "cullccw") p.flags |= BANDERA_CULL_CCW;
      }
      // The index is present on the line even for untextured primitives, so it is read first and
      // dropped here unless the flags contain "tex".
      if (flags.find("tex") == std::string::npos) p.textura = -1;
      for (int c = 0; c < (p.cuadrado ? 4 : 3); ++c) {
        float x, y, z;
        in >> x >> y >> z >> p.v[c].u >> p.v[c].v;
        // Row vector times matrix with w = 1: under an identity rotation and _41 = 10, x = 2
        // becomes 12. The fourth column is ignored, so the world matrix has to be affine.
        p.v[c].x = x * mundo._11 + y * mundo._21 + z * mundo._31 + mundo._41;
        p.v[c].y = x * mundo._12 + y * mundo._22 + z * mundo._32 + mundo._42;
        p.v[c].z = x * mundo._13 + y * mundo._23 + z * mundo._33 + mundo._43;
      }
      e.prims.push_back(p);
    }
  }
  return e.ancho > 0 && !e.prims.empty();
}

// The program's own path: dxMain creates the device on a window, the buffer is uploaded once.
struct Montaje {
  Escena escena;
  win32::MemorySurface* ventana = nullptr;
  // Held by value, so it is destroyed after ~Montaje's body has deleted the device it created.
  dxMain principal;
  dxDevice8* dispositivo = nullptr;
  // Borrowed from dispositivo and not released here.
  IDirect3DDevice8* dev = nullptr;
  std::vector<IDirect3DTexture8*> texturas;
  dxBufferTextura* buffer = nullptr;
  // True only when every setup step succeeded and both paths drew the same picture; the benchmarks
  // test it before using the other members.
  bool listo = false;

  // Each early return leaves listo false and the later pointers null, which the destructor
  // accepts.
  Montaje() {
    if (!CargarEscena(ORVANEL_BENCH_SCENE, escena)) return;
    ventana = new win32::MemorySurface(escena.ancho, escena.alto);
    principal.Iniciar();
    if (principal.CrearDispositivo(ventana, true, &dispositivo) != 0) return;
    dev = dispositivo->ObtenerDispositivo();
    // One texture per page in file order, so that textura can index the result.
    for (auto& pagina : escena.texturas)
      texturas.push_back(dispositivo->CrearTextura(256, 256, D3DFMT_A8R8G8B8, pagina.data()));
    buffer = new dxBufferTextura;
    for (const Escena::Prim& p : escena.prims) {
      IDirect3DTexture8* tex = p.textura >= 0 ? texturas[p.textura] : nullptr;
      if (p.cuadrado) {
        dxCuadradoTex* q = new dxCuadradoTex(p.flags);
        if (tex)
          q->AsignarTextura(tex, p.v[0].u, p.v[0].v, p.v[1].u, p.v[1].v, p.v[2].u, p.v[2].v, p.v[3].u,
                            p.v[3].v);
        // Positions go in by the same corner order as the texture coordinates above, or the image
        // would be mapped to the wrong corners.
        for (int c = 0; c < 4; ++c) q->AgregarVertice(p.v[c].x, p.v[c].y, p.v[c].z);
        buffer->AgregarPoligono(q);
      } else {
        dxTrianguloTex* t = new dxTrianguloTex(p.flags);
        if (tex) t->AsignarTextura(tex, p.v[0].u, p.v[0].v, p.v[1].u, p.v[1].v, p.v[2].u, p.v[2].v);
        for (int c = 0; c < 3; ++c) t->AgregarVertice(p.v[c].x, p.v[c].y, p.v[c].z);
        buffer->AgregarPoligono(t);
      }
    }
    if (dispositivo->CargarBuffer(buffer) != 0) return;
    dev->SetTransform(D3DTS_PROJECTION, &escena.proyeccion);
    dev->SetTransform(D3DTS_VIEW, &escena.vista);
    const D3DCOLOR c = escena.fondo;
    // The colour is passed as separate channels: 0xFF204060 gives 32, 64 and 96.
    dispositivo->AsignarColorFondo(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
    // Comes last because it draws real frames and needs the uploaded buffer, both transforms and
    // the background colour.
    listo = MismaImagen();
  }

  // Both paths must draw the same picture, and the figure must be on it, or the comparison
  // means nothing.
  bool MismaImagen();
  // Buffer and textures go while the device still exists, and the window goes after the device
  // that presents to it.
  ~Montaje() {
    delete buffer;
    for (IDirect3DTexture8* t : texturas)
      if (t) t->Release();
    delete dispositivo;
    delete ventana;
  }
};

void DibujarDirecto(IDirect3DDevice8* dev, dxBufferTextura* b);

// Draws the one uploaded buffer by each path and reads both frames back from the window. Equality
// is exact, with no tolerance, since the same device draws both.
bool Montaje::MismaImagen() {
  auto foto = [&](bool directo) {
    // Each picture starts from its own clear, so the second does not depend on what the first left
    // behind.
    dispositivo->Limpiar(true);
    if (directo)
      DibujarDirecto(dev, buffer);
    else
      dispositivo->DibujarBuffer(buffer, 0);
    // The pixels are read from the window, so the frame has to be presented first.
    dispositivo->Presentar();
    std::vector<std::uint32_t> px;
    for (int y = 0; y < escena.alto; ++y)
      for (int x = 0; x < escena.ancho; ++x) px.push_back(ventana->Pixel(x, y));
    return px;
  };
  const std::vector<std::uint32_t> a = foto(true), b = foto(false);
  // The top byte is masked off because the window's pixels are compared as plain RGB.
  const std::uint32_t fondo = escena.fondo & 0xFFFFFF;
  std::size_t figura = 0;
  for (std::uint32_t p : a) figura += p != fondo;
  std::printf("figure covers %zu of %zu pixels\n", figura, a.size());
  // The pixel floor rejects two frames that match only because both are nearly empty.
  return a == b && figura > 1000;
}

// Built on the first call and shared by all three benchmarks, so loading and uploading happen
// once, outside the timed loops. A failed setup is not tried again.
Montaje& M() {
  static Montaje m;
  return m;
}

// The same calls DibujarBuffer makes, in the same order, written out flat.
void DibujarDirecto(IDirect3DDevice8* dev, dxBufferTextura* b) {
  const int cuenta = b->CantidadTriangulos() + b->CantidadCuadrados();
  // The stride of 20 bytes is five floats: three for the position and two for the texture
  // coordinates, matching the vertex format set next.
  dev->SetStreamSource(0, b->ObtenerVertexBuffer(), 20);
  dev->SetVertexShader(D3DFVF_XYZ | D3DFVF_TEX1);
  dev->SetRenderState(D3DRS_LIGHTING, FALSE);
  dev->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  // Identity, because the corners were moved into world space when the scene was read.
  D3DXMATRIX mundo;
  D3DXMatrixIdentity(&mundo);
  dev->SetTransform(D3DTS_WORLD, &mundo);
  dev->BeginScene();
  // Flags and textures are parallel arrays with one entry per primitive, in the order the vertices
  // lie in the buffer.
  const int* flags = b->BanderasPrim;
  IDirect3DTexture8** tex = b->Texturas;
  UINT inicio = 0;
  for (int i = 0; i < cuenta; ++i) {
    const int f = flags[i];
    dev->SetRenderState(D3DRS_FILLMODE, (f & BANDERA_ALAMBRE) ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    // Culling is reset for each primitive, so one without a cull flag does not inherit its
    // neighbour's mode; with both flags set, CCW stands.
    dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (f & BANDERA_CULL_CW) dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    if (f & BANDERA_CULL_CCW) dev->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    dev->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    dev->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    dev->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    dev->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    // Indexed by primitive, unlike Montaje::texturas, which is indexed by page.
    dev->SetTexture(0, (f & BANDERA_TEXTURA) ? tex[i] : nullptr);
    if (f & BANDERA_CUADRADO) {
      // Two strip triangles share an edge and use four vertices; the lone triangle below uses
      // three.
      dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, inicio, 2);
      inicio += 4;
    } else {
      dev->DrawPrimitive(D3DPT_TRIANGLELIST, inicio, 1);
      inicio += 3;
    }
  }
  dev->EndScene();
}

// Times clear, draw and present together, the same frame BM_FrameDibujarBuffer times with only the
// middle call changed.
void BM_FrameDirecto(benchmark::State& state) {
  Montaje& m = M();
  if (!m.listo) {
    state.SkipWithError("no device or no scene");
    return;
  }
  // The device is shared and has drawn before, in MismaImagen at least, so the count is the
  // difference across the loop.
  d3d8sw::Counters antes{}, despues{};
  d3d8sw::GetCounters(m.dev, &antes);
  for (auto _ : state) {
    m.dispositivo->Limpiar(true);
    DibujarDirecto(m.dev, m.buffer);
    m.dispositivo->Presentar();
  }
  d3d8sw::GetCounters(m.dev, &despues);
  // Averaged over the iterations, this is draws per frame, to be read against the primitives
  // counter.
  state.counters["draws"] =
      benchmark::Counter(double(despues.draws - antes.draws), benchmark::Counter::kAvgIterations);
  state.counters["primitives"] = double(m.buffer->CantidadTriangulos() + m.buffer->CantidadCuadrados());
}

void BM_FrameDibujarBuffer(benchmark::State& state) {
  Montaje& m = M();
  if (!m.listo) {
    state.SkipWithError("no device or no scene");
    return;
  }
  d3d8sw::Counters antes{}, despues{};
  d3d8sw::GetCounters(m.dev, &antes);
  for (auto _ : state) {
    m.dispositivo->Limpiar(true);
    m.dispositivo->DibujarBuffer(m.buffer, 0);
    m.dispositivo->Presentar();
  }
  d3d8sw::GetCounters(m.dev, &despues);
  state.counters["draws"] =
      benchmark::Counter(double(despues.draws - antes.draws), benchmark::Counter::kAvgIterations);
  state.counters["primitives"] = double(m.buffer->CantidadTriangulos() + m.buffer->CantidadCuadrados());
}

// Frame by frame in turn, each timed on its own: the machine's speed drifts over a run (shared
// cores, clock changes) by more than the difference sought, and alternating cancels the drift.
void BM_FramesAlternos(benchmark::State& state) {
  Montaje& m = M();
  if (!m.listo) {
    state.SkipWithError("no device or no scene");
    return;
  }
  using Reloj = std::chrono::steady_clock;
  double directo = 0, envuelto = 0;
  bool directoPrimero = true;  // the order flips every frame, so neither gets the warmer cache
  // Times one whole frame, present included, and adds the microseconds to the total of the path
  // that drew it.
  auto frame = [&](bool esDirecto) {
    const auto t0 = Reloj::now();
    m.dispositivo->Limpiar(true);
    if (esDirecto)
      DibujarDirecto(m.dev, m.buffer);
    else
      m.dispositivo->DibujarBuffer(m.buffer, 0);
    m.dispositivo->Presentar();
    (esDirecto ? directo : envuelto) += std::chrono::duration<double, std::micro>(Reloj::now() - t0).count();
  };
  // An iteration is two frames, one per path, so the time the library reports covers both; the
  // split is in the counters.
  for (auto _ : state) {
    frame(directoPrimero);
    frame(!directoPrimero);
    directoPrimero = !directoPrimero;
  }
  const double n = double(state.iterations());
  state.counters["direct_us"] = directo / n;
  state.counters["DibujarBuffer_us"] = envuelto / n;
  // A ratio of totals, so the iteration count cancels; 1.05 means DibujarBuffer takes 5% longer.
  state.counters["ratio"] = envuelto / directo;
}

// Repetitions are interleaved at random (see main); the median ratio of the alternating frames
// is printed after the run.
BENCHMARK(BM_FramesAlternos)->Unit(benchmark::kMicrosecond);
// Cociente::Finalize looks up this name and the next as strings, so renaming either function
// silently drops the separate-runs line.
BENCHMARK(BM_FrameDirecto)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDibujarBuffer)->Unit(benchmark::kMicrosecond);

// Prints the usual console table while noting medians, then adds the two ratios at the end.
class Cociente : public benchmark::ConsoleReporter {
 public:
  explicit Cociente(OutputOptions opciones) : ConsoleReporter(opciones) {}
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // Medians exist only with at least two repetitions; with one, neither ratio is printed.
      if (r.aggregate_name != "median") continue;
      medianas_[r.run_name.function_name] = r.GetAdjustedRealTime();
      auto it = r.counters.find("ratio");
      // Only BM_FramesAlternos sets this counter; its median across repetitions is kept.
      if (it != r.counters.end()) alterno_ = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (alterno_ > 0) std::printf("DibujarBuffer / direct, frames in turn (median): %.3f\n", alterno_);
    // A benchmark left out by a filter is inserted here as 0, and the test below then suppresses
    // the line.
    const double directo = medianas_["BM_FrameDirecto"], envuelto = medianas_["BM_FrameDibujarBuffer"];
    if (directo > 0 && envuelto > 0)
      std::printf("DibujarBuffer / direct, separate runs (medians): %.3f\n", envuelto / directo);
  }

 private:
  std::map<std::string, double> medianas_;
  double alterno_ = 0;
};

// The reporter's options as the library would pick them for its own: colour only on a terminal
// (or when asked for), never with --benchmark_color=false; counters in columns only when asked.
// The last of a repeated flag wins, as in the library.
benchmark::ConsoleReporter::OutputOptions OpcionesDeSalida(int argc, char** argv) {
  // Gives the flag's last value in lower case: "true" for the bare flag, empty when it is absent.
  auto valor = [&](const std::string& flag) -> std::string {
    std::string v;
    for (int i = 1; i < argc; ++i) {
      const std::string a = argv[i];
      if (a == flag) v = "true";
      // The = is part of the prefix, so a longer flag that begins with the same name does not
      // match.
      if (a.rfind(flag + "=", 0) == 0) v = a.substr(flag.size() + 1);
    }
    for (char& c : v) c = char(std::tolower(static_cast<unsigned char>(c)));
    return v;
  };
  auto si = [](const std::string& v) {
    return v == "true" || v == "yes" || v == "on" || v == "1" || v == "t" || v == "y";
  };
  const std::string color = valor("--benchmark_color");
  // Absent or "auto" leaves the choice to the terminal test; any other value that is not a yes
  // turns colour off.
  const bool enColor = si(color) || ((color.empty() || color == "auto") && isatty(STDOUT_FILENO));
  const bool tabular = si(valor("--benchmark_counters_tabular"));
  return benchmark::ConsoleReporter::OutputOptions((enColor ? benchmark::ConsoleReporter::OO_Color : 0) |
                                                   (tabular ? benchmark::ConsoleReporter::OO_Tabular : 0));
}

}  // namespace

int main(int argc, char** argv) {
  // Defaults; flags given on the command line come later and win.
  std::vector<char*> args = {argv[0]};
  // Writable arrays, since argv elements are char*; they live in main for as long as args points
  // at them.
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  char repetitions[] = "--benchmark_repetitions=20";
  char aggregates[] = "--benchmark_report_aggregates_only=true";
  args.insert(args.end(), {interleave, repetitions, aggregates});
  args.insert(args.end(), argv + 1, argv + argc);
  int n = int(args.size());
  // Has to come before Initialize, which removes the flags it recognises from args and lowers n.
  Cociente reporter(OpcionesDeSalida(n, args.data()));
  benchmark::Initialize(&n, args.data());
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
