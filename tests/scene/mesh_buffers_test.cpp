// Lista_Mesh::CrearBuffers over a recording device: polygons, slots, coordinates, textures.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <thread>
#include <vector>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "recording_device.h"
#include "scene_fixture.h"
#include "trTextura.h"

// The allocation seam of this test binary. While armed it counts the allocations made with new
// on threads other than the arming one, fails each of at least `umbral` bytes and the
// `faltan`-th of exactly `exacto` bytes, and fills the others with 0xAB so that what is read
// before it is written shows. Everything goes on to the next operator new (the library's, or the
// sanitizer's).
namespace vigia {

struct Agotada : std::bad_alloc {
  explicit Agotada(std::size_t n) : bytes(n) {}
  std::size_t bytes;
};

std::atomic<bool> armada{false};
std::atomic<std::size_t> umbral{SIZE_MAX};
std::atomic<std::size_t> exacto{0};
std::atomic<int> faltan{0};
std::atomic<int> ajenas{0};
std::thread::id dueno;

using Nuevo = void* (*)(std::size_t);

void* Pedir(std::size_t n, Nuevo siguiente) {
  if (!armada.load(std::memory_order_acquire)) return siguiente(n);
  if (std::this_thread::get_id() != dueno) ajenas.fetch_add(1);
  if (n >= umbral.load() || (n == exacto.load() && faltan.fetch_sub(1) == 1)) throw Agotada(n);
  void* p = siguiente(n);
  std::memset(p, 0xAB, std::min<std::size_t>(n, 4096));
  return p;
}

Nuevo Siguiente(const char* simbolo) { return reinterpret_cast<Nuevo>(dlsym(RTLD_NEXT, simbolo)); }

// Armed for its scope.
struct Guardia {
  explicit Guardia(std::size_t limite = SIZE_MAX, std::size_t bytes = 0, int enesima = 0) {
    ajenas.store(0);
    umbral.store(limite);
    exacto.store(bytes);
    faltan.store(enesima);
    dueno = std::this_thread::get_id();
    armada.store(true, std::memory_order_release);
  }
  ~Guardia() { armada.store(false); }
};

}  // namespace vigia

void* operator new(std::size_t n) {
  static const vigia::Nuevo siguiente = vigia::Siguiente("_Znwm");
  return vigia::Pedir(n, siguiente);
}
void* operator new[](std::size_t n) {
  static const vigia::Nuevo siguiente = vigia::Siguiente("_Znam");
  return vigia::Pedir(n, siguiente);
}

namespace {

constexpr int kPaginas = 4;

// A device that records, and a texture set whose pages are recording textures of its own
// (the set's creation from page blocks is tested with the textures).
struct Banco {
  recorder::RecordingDevice* rec = new recorder::RecordingDevice;
  dxDevice8 device;
  trTextura texturas{nullptr};
  IDirect3DTexture8* pag32[kPaginas] = {};
  IDirect3DTexture8* pag16[kPaginas] = {};
  Escena escena;

  explicit Banco(bool usa32 = true) {
    device.AsignarDispositivo(rec);
    texturas.NumPaginas = kPaginas;
    texturas.Set32 = new IDirect3DTexture8*[kPaginas];
    texturas.Set16 = new IDirect3DTexture8*[kPaginas];
    for (int i = 0; i < kPaginas; ++i) {
      rec->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texturas.Set32[i]);
      rec->CreateTexture(256, 256, 1, 0, D3DFMT_X1R5G5B5, D3DPOOL_MANAGED, &texturas.Set16[i]);
      pag32[i] = texturas.Set32[i];
      pag16[i] = texturas.Set16[i];
    }
    texturas.Usa32 = usa32;
  }
  ~Banco() {
    delete escena.lista;  // the buffers go before the textures they draw with
    escena.lista = nullptr;
  }
};

tr4w::ObjectTexture Objeto(uint16_t pagina, std::vector<uint8_t> pixeles) {
  tr4w::ObjectTexture o;
  o.page = pagina;
  for (int c = 0; c < 4; ++c) {
    o.corners[c].xCoordinate = 0xAA;  // never read: only the pixel bytes are
    o.corners[c].xPixel = pixeles[2 * c];
    o.corners[c].yCoordinate = 0xBB;
    o.corners[c].yPixel = pixeles[2 * c + 1];
  }
  return o;
}

tr4w::Mesh Rectangulo(uint16_t textura, std::vector<uint16_t> v = {0, 1, 2, 3}) {
  tr4w::Mesh m;
  m.vertices = {V(10, 20, 30), V(40, 20, 30), V(40, 50, 30), V(10, 50, 30)};
  tr4w::Rect r;
  for (int c = 0; c < 4; ++c) r.v[c] = v[c];
  r.texture = textura;
  m.rects = {r};
  return m;
}

tr4w::Mesh Triangulo(uint16_t textura, std::vector<uint16_t> v = {0, 1, 2}) {
  tr4w::Mesh m;
  m.vertices = {V(10, 20, 30), V(40, -32768, 30), V(40, 50, 32767)};
  tr4w::Tri t;
  for (int c = 0; c < 3; ++c) t.v[c] = v[c];
  t.texture = textura;
  m.tris = {t};
  return m;
}

void EsperarVertice(const dxVerticeTextura& v, float x, float y, float z, float u, float w, const char* que) {
  EXPECT_FLOAT_EQ(v.x, x) << que;
  EXPECT_FLOAT_EQ(v.y, y) << que;
  EXPECT_FLOAT_EQ(v.z, z) << que;
  EXPECT_FLOAT_EQ(v.u, u) << que;
  EXPECT_FLOAT_EQ(v.v, w) << que;
}

// The quad's slots take vertices 0, 1, 3, 2 and corners 0, 1, 3, 2; positions at a tenth with
// y turned over; u and v are the pixel bytes over 255; the uploaded bytes are the same.
TEST(MeshBuffers, QuadSlotsPositionsAndCoordinates) {
  Banco b;
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(2, {0, 255, 128, 0, 255, 128, 64, 32})};
  tr4w::AddMesh(lv.data, Rectangulo(0));
  ASSERT_TRUE(b.escena.Cargar(lv));
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);

  dxBufferTextura* buf = b.escena.lista->Buffer(0);
  ASSERT_NE(buf, nullptr);
  ASSERT_EQ(buf->CantidadCuadrados(), 1);
  ASSERT_EQ(buf->CantidadTriangulos(), 0);
  EXPECT_EQ(buf->Banderas(0), 0x19);
  EXPECT_EQ(buf->Textura(0), b.pag32[2]);
  const auto* v = static_cast<const dxVerticeTextura*>(buf->Vertices());
  const float m = 128.0f / 255.0f;
  EsperarVertice(v[0], 1.0f, -2.0f, 3.0f, 0.0f, 1.0f, "slot 0");
  EsperarVertice(v[1], 4.0f, -2.0f, 3.0f, m, 0.0f, "slot 1");
  EsperarVertice(v[2], 1.0f, -5.0f, 3.0f, 64 / 255.0f, 32 / 255.0f, "slot 2: vertex 3, corner 3");
  EsperarVertice(v[3], 4.0f, -5.0f, 3.0f, 1.0f, m, "slot 3: vertex 2, corner 2");

  recorder::RecordingVertexBuffer* vb = b.rec->LastVertexBuffer();
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(static_cast<IDirect3DVertexBuffer8*>(vb), buf->ObtenerVertexBuffer());
  ASSERT_EQ(vb->Data().size(), 80u);
  EXPECT_EQ(0, std::memcmp(vb->Data().data(), v, 80));
}

// One mesh per case, one face each: what becomes of the face.
struct CasoCara {
  const char* nombre;
  tr4w::Mesh mesh;
  int primitivas;  // 0: the face was left out
  int pagina;      // the texture it draws with; -1 none
  bool usa32 = true;
};

void PrintTo(const CasoCara& c, std::ostream* os) { *os << c.nombre; }

class Faces : public ::testing::TestWithParam<CasoCara> {};

TEST_P(Faces, BecomeOnePolygonOrNone) {
  const CasoCara& c = GetParam();
  Banco b(c.usa32);
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(3, {1, 2, 3, 4, 5, 6, 7, 8}), Objeto(0x8003, {1, 2, 3, 4, 5, 6, 7, 8}),
                            Objeto(kPaginas, {1, 2, 3, 4, 5, 6, 7, 8}),
                            Objeto(0x8001, {0, 0, 0, 0, 0, 0, 0, 0})};
  tr4w::AddMesh(lv.data, c.mesh);
  ASSERT_TRUE(b.escena.Cargar(lv));
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  dxBufferTextura* buf = b.escena.lista->Buffer(0);
  ASSERT_NE(buf, nullptr);
  ASSERT_EQ(buf->CantidadTriangulos() + buf->CantidadCuadrados(), c.primitivas);
  if (c.primitivas == 0) {
    EXPECT_EQ(buf->ObtenerVertexBuffer(), nullptr);  // nothing to upload
    return;
  }
  IDirect3DTexture8* esperada = c.pagina < 0 ? nullptr : c.usa32 ? b.pag32[c.pagina] : b.pag16[c.pagina];
  EXPECT_EQ(buf->Textura(0), esperada);
  EXPECT_EQ(buf->Banderas(0) & ~BANDERA_CUADRADO, 0x18);
  const auto* v = static_cast<const dxVerticeTextura*>(buf->Vertices());
  if (c.pagina < 0) {
    EXPECT_EQ(v[0].u, 0.0f);  // refused texture, no coordinates either
    EXPECT_EQ(v[0].v, 0.0f);
  } else {
    EXPECT_FLOAT_EQ(v[1].u, 3 / 255.0f);
    EXPECT_FLOAT_EQ(v[1].v, 4 / 255.0f);
  }
  EXPECT_NE(buf->ObtenerVertexBuffer(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Faces,
    ::testing::Values(CasoCara{"RectangleUsesTheWholePageField", Rectangulo(0), 1, 3},
                      CasoCara{"TriangleClearsBit15", Triangulo(1), 1, 3},
                      CasoCara{"RectangleWithBit15HasNoTexture", Rectangulo(3), 1, -1},
                      CasoCara{"PageOutsideTheSet", Triangulo(2), 1, -1},
                      CasoCara{"TextureFieldOutsideTheObjectTextures", Rectangulo(4), 1, -1},
                      CasoCara{"TextureFieldFarOutside", Triangulo(65535), 1, -1},
                      CasoCara{"SixteenBitSet", Triangulo(0), 1, 3, false},
                      CasoCara{"RectangleVertexIndexOutside", Rectangulo(0, {0, 1, 2, 4}), 0, -1},
                      CasoCara{"TriangleVertexIndexOutside", Triangulo(0, {65535, 1, 2}), 0, -1}),
    [](const auto& info) { return std::string(info.param.nombre); });

// y is negated as a 32-bit integer: -32768 gives 3276.8; rectangles come before triangles in
// the mesh, so the buffer (newest first) holds the triangle as primitive 0.
TEST(MeshBuffers, TrianglePositionsAndOrderWithRectangles) {
  Banco b;
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(0, {0, 0, 0, 0, 0, 0, 0, 0})};
  tr4w::Mesh m = Triangulo(0);
  m.rects = Rectangulo(0).rects;
  m.vertices.push_back(V(0, 0, 0));
  tr4w::AddMesh(lv.data, m);
  ASSERT_TRUE(b.escena.Cargar(lv));
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  dxBufferTextura* buf = b.escena.lista->Buffer(0);
  ASSERT_EQ(buf->CantidadTriangulos(), 1);
  ASSERT_EQ(buf->CantidadCuadrados(), 1);
  EXPECT_EQ(buf->Banderas(0), 0x18);
  EXPECT_EQ(buf->Banderas(1), 0x19);
  const auto* v = static_cast<const dxVerticeTextura*>(buf->Vertices());
  EXPECT_FLOAT_EQ(v[1].y, 3276.8f);
  EXPECT_FLOAT_EQ(v[2].z, 3276.7f);
  EXPECT_FLOAT_EQ(v[0].x, 1.0f);
}

// Negative face counts add nothing; a mesh without faces keeps an empty buffer with no vertex
// buffer; every mesh still gets its own buffer, in list order.
TEST(MeshBuffers, EveryMeshGetsABufferEvenWithoutFaces) {
  Banco b;
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(0, {0, 0, 0, 0, 0, 0, 0, 0})};
  tr4w::AddMesh(lv.data, Rectangulo(0));
  tr4w::Mesh vacio;
  vacio.vertices = {V(1, 1, 1)};
  tr4w::AddMesh(lv.data, vacio);
  tr4w::AddMesh(lv.data, Triangulo(0));
  ASSERT_TRUE(b.escena.Cargar(lv));
  // Make the empty mesh's counts negative, as damaged data may.
  trMesh* m = nullptr;
  ASSERT_EQ(b.escena.lista->Obtener(1, &m), 1);
  m->NumRectangulos = -5;
  m->NumTriangulos = -1;
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  EXPECT_EQ(b.escena.lista->Buffer(0)->CantidadCuadrados(), 1);
  EXPECT_EQ(b.escena.lista->Buffer(1)->CantidadVertices(), 0);
  EXPECT_EQ(b.escena.lista->Buffer(1)->ObtenerVertexBuffer(), nullptr);
  EXPECT_EQ(b.escena.lista->Buffer(2)->CantidadTriangulos(), 1);
  EXPECT_EQ(b.rec->Texts({"CreateVertexBuffer"}).size(), 2u);
  EXPECT_EQ(b.escena.lista->Buffer(3), nullptr);
  EXPECT_EQ(b.escena.lista->Buffer(-1), nullptr);
}

// A level's worth of meshes is built on several threads: each buffer still holds its own mesh's
// faces, newest first, and the uploads reach the device in list order, run after run.
TEST(MeshBuffers, ManyMeshesKeepTheirOwnBuffersAndListOrder) {
  constexpr int kMeshes = 200;
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(1, {0, 0, 255, 0, 255, 255, 0, 255})};
  for (int j = 0; j < kMeshes; ++j) {
    tr4w::Mesh m;
    for (int k = 0; k < 4; ++k)
      m.vertices.push_back(V(static_cast<int16_t>(10 * j), static_cast<int16_t>(k), 0));
    for (int t = 0; t < j % 7; ++t) {
      tr4w::Tri tri;
      tri.v[0] = 0;
      tri.v[1] = static_cast<uint16_t>(1 + t % 3);
      tri.v[2] = 3;
      m.tris.push_back(tri);
    }
    if (j % 3 == 0) m.rects = Rectangulo(0).rects;
    tr4w::AddMesh(lv.data, m);
  }
  for (int pasada = 0; pasada < 3; ++pasada) {
    SCOPED_TRACE(pasada);
    Banco b;
    ASSERT_TRUE(b.escena.Cargar(lv));
    ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
    std::vector<std::string> esperadas;
    for (int j = 0; j < kMeshes; ++j) {
      dxBufferTextura* buf = b.escena.lista->Buffer(j);
      const int tris = j % 7, quads = j % 3 == 0 ? 1 : 0;
      ASSERT_EQ(buf->CantidadTriangulos(), tris) << "mesh " << j;
      ASSERT_EQ(buf->CantidadCuadrados(), quads) << "mesh " << j;
      if (tris + quads == 0) {
        EXPECT_EQ(buf->ObtenerVertexBuffer(), nullptr);
        continue;
      }
      const int vertices = 3 * tris + 4 * quads;
      esperadas.push_back("CreateVertexBuffer(" + std::to_string(vertices * 20) + ", 0, 0x102, 1) -> vb#" +
                          std::to_string(esperadas.size() + 1));
      const auto* v = static_cast<const dxVerticeTextura*>(buf->Vertices());
      for (int k = 0; k < vertices; ++k) ASSERT_FLOAT_EQ(v[k].x, static_cast<float>(j)) << "mesh " << j;
      // Newest first: the last triangle (vertex 1 + (tris - 1) % 3) is primitive 0.
      if (tris > 0) {
        EXPECT_FLOAT_EQ(v[1].y, -0.1f * static_cast<float>(1 + (tris - 1) % 3)) << "mesh " << j;
      }
      EXPECT_EQ(buf->Textura(0), b.pag32[1]);
      const auto* vb = static_cast<recorder::RecordingVertexBuffer*>(buf->ObtenerVertexBuffer());
      ASSERT_NE(vb, nullptr);
      EXPECT_EQ(0, std::memcmp(vb->Data().data(), v, vertices * 20u)) << "mesh " << j;
    }
    EXPECT_EQ(b.rec->Texts({"CreateVertexBuffer"}), esperadas);
  }
}

// A level of `n` meshes of one rectangle each, but for the given ones: so many triangles.
tr4w::Level Nivel(int n, std::vector<std::pair<int, int>> grandes = {}) {
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(1, {0, 0, 255, 0, 255, 255, 0, 255})};
  for (int j = 0; j < n; ++j) {
    tr4w::Mesh m = Rectangulo(0);
    for (const auto& g : grandes)
      if (g.first == j) m.tris.assign(static_cast<size_t>(g.second), Triangulo(0).tris[0]);
    tr4w::AddMesh(lv.data, m);
  }
  return lv;
}

// The memory the workers fill is taken on the window thread: memory a worker allocates stays in
// its own malloc arena, and the resident set grew with every level opened.
TEST(MeshBuffers, WorkersAllocateNothing) {
  Banco b;
  ASSERT_TRUE(b.escena.Cargar(Nivel(200, {{7, 300}, {150, 40}})));
  {
    vigia::Guardia g;
    ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  }
  EXPECT_EQ(vigia::ajenas.load(), 0);
  EXPECT_EQ(b.escena.lista->Buffer(7)->CantidadTriangulos(), 300);
  EXPECT_EQ(b.rec->Texts({"CreateVertexBuffer"}).size(), 200u);
}

// Two meshes whose memory cannot be had: the failure raised is the first one's in list order,
// whichever came first, and every mesh before it is built and uploaded, in list order.
TEST(MeshBuffers, FirstFailingMeshInListOrderIsRaisedAfterTheOnesBeforeIt) {
  constexpr std::size_t kUmbral = 256 * 1024;  // far above a rectangle's, below the big meshes'
  constexpr int kPrimera = 20, kSegunda = 40, kTriangulosPrimera = 2000, kTriangulosSegunda = 20000;
  // What each big mesh's failing allocation asks for, when it is the only mesh.
  auto Pide = [&](int triangulos) -> std::size_t {
    Banco b;
    if (!b.escena.Cargar(Nivel(1, {{0, triangulos}}))) return 0;
    vigia::Guardia g(kUmbral);
    try {
      b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel);
    } catch (const vigia::Agotada& e) {
      return e.bytes;
    }
    return 0;
  };
  const std::size_t primera = Pide(kTriangulosPrimera), segunda = Pide(kTriangulosSegunda);
  ASSERT_NE(primera, 0u);
  ASSERT_NE(segunda, 0u);
  ASSERT_NE(primera, segunda);

  for (int pasada = 0; pasada < 3; ++pasada) {
    SCOPED_TRACE(pasada);
    Banco b;
    ASSERT_TRUE(b.escena.Cargar(Nivel(64, {{kPrimera, kTriangulosPrimera}, {kSegunda, kTriangulosSegunda}})));
    std::size_t levantada = 0;
    {
      vigia::Guardia g(kUmbral);
      try {
        b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel);
      } catch (const vigia::Agotada& e) {
        levantada = e.bytes;
      }
    }
    EXPECT_EQ(levantada, primera);
    for (int j = 0; j < 64; ++j) {
      const auto* vb =
          static_cast<recorder::RecordingVertexBuffer*>(b.escena.lista->Buffer(j)->ObtenerVertexBuffer());
      if (j < kPrimera) {
        ASSERT_NE(vb, nullptr) << "mesh " << j;
        EXPECT_EQ(vb->Name(), "vb#" + std::to_string(j + 1)) << "mesh " << j;
      } else {
        EXPECT_EQ(vb, nullptr) << "mesh " << j;
      }
    }
  }
}

// A buffer that cannot be made: the failure is raised, and the list frees the buffers made
// before it, never the entries after it.
TEST(MeshBuffers, BufferThatCannotBeMadeLeavesTheRestOfTheArrayEmpty) {
  Banco b;
  ASSERT_TRUE(b.escena.Cargar(Nivel(4)));
  {
    vigia::Guardia g(SIZE_MAX, sizeof(dxBufferTextura), 3);
    EXPECT_THROW(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), vigia::Agotada);
  }
  EXPECT_NE(b.escena.lista->Buffer(1), nullptr);
  EXPECT_EQ(b.escena.lista->Buffer(2), nullptr);
  EXPECT_EQ(b.escena.lista->Buffer(3), nullptr);
}

TEST(MeshBuffers, EmptyListOrNoDeviceFails) {
  Banco b;
  Lista_Mesh vacia;
  trNivel nivel{};
  EXPECT_EQ(vacia.CrearBuffers(&b.device, &b.texturas, nivel), E_FAIL);
  EXPECT_EQ(vacia.Buffers, nullptr);

  tr4w::Level lv;
  tr4w::AddMesh(lv.data, Rectangulo(0));
  ASSERT_TRUE(b.escena.Cargar(lv));
  EXPECT_EQ(b.escena.lista->CrearBuffers(nullptr, &b.texturas, b.escena.nivel), E_FAIL);
  EXPECT_EQ(b.escena.lista->Buffers, nullptr);
  // No texture set: the faces are drawn untextured.
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, nullptr, b.escena.nivel), 0);
  EXPECT_EQ(b.escena.lista->Buffer(0)->Textura(0), nullptr);
  // Built again: the earlier buffers and their vertex buffers are released, not leaked.
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  EXPECT_EQ(b.escena.lista->Buffer(0)->CantidadCuadrados(), 1);
  EXPECT_EQ(b.rec->SharedLog()->liveVertexBuffers, 1);
}

}  // namespace
