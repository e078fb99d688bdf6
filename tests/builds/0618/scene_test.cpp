// This build's level textures and mesh buffers: the 32-bit pages only, raw level units with y
// turned over, coordinates over 256, quads without a cull flag, uploads into the default pool.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <d3d8_software.h>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "dxMain.h"
#include "recording_device.h"
#include "scene_fixture.h"
#include "trTextura.h"

namespace {

constexpr int kPaginas = 3;

// A recording device and a texture set of recording pages.
struct Banco {
  recorder::RecordingDevice* rec = new recorder::RecordingDevice;
  dxDevice8 device;
  trTextura texturas{nullptr};
  IDirect3DTexture8* pag[kPaginas] = {};
  Escena escena;

  Banco() {
    device.AsignarDispositivo(rec);
    texturas.NumPaginas = kPaginas;
    texturas.Set32 = new IDirect3DTexture8*[kPaginas];
    for (int i = 0; i < kPaginas; ++i) {
      rec->CreateTexture(256, 256, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texturas.Set32[i]);
      pag[i] = texturas.Set32[i];
    }
  }
  ~Banco() {
    delete escena.lista;
    escena.lista = nullptr;
  }
};

tr4w::ObjectTexture Objeto(uint16_t pagina, std::vector<uint8_t> pixeles) {
  tr4w::ObjectTexture o;
  o.page = pagina;
  for (int c = 0; c < 4; ++c) {
    o.corners[c].xCoordinate = 0xAA;
    o.corners[c].xPixel = pixeles[2 * c];
    o.corners[c].yCoordinate = 0xBB;
    o.corners[c].yPixel = pixeles[2 * c + 1];
  }
  return o;
}

tr4w::Mesh Rectangulo(uint16_t textura) {
  tr4w::Mesh m;
  m.vertices = {V(100, 200, -300), V(400, 200, 30), V(400, -32768, 30), V(10, 50, 32767)};
  tr4w::Rect r;
  for (int c = 0; c < 4; ++c) r.v[c] = uint16_t(c);
  r.texture = textura;
  m.rects = {r};
  return m;
}

tr4w::Mesh Triangulo(uint16_t textura) {
  tr4w::Mesh m;
  m.vertices = {V(100, 200, -300), V(-5, 6, 7), V(8, -9, 10)};
  tr4w::Tri t;
  t.v[0] = 0;
  t.v[1] = 1;
  t.v[2] = 2;
  t.texture = textura;
  m.tris = {t};
  return m;
}

void Esperar(const dxVerticeTextura& v, float x, float y, float z, float u, float w, const char* que) {
  EXPECT_EQ(v.x, x) << que;
  EXPECT_EQ(v.y, y) << que;
  EXPECT_EQ(v.z, z) << que;
  EXPECT_EQ(v.u, u) << que;
  EXPECT_EQ(v.v, w) << que;
}

// Positions in level units with y negated as a 32-bit integer; corners 0, 1, 3, 2; u and v the
// pixel bytes over 256, exactly; flags 0x11; the page field taken whole; a default-pool upload.
TEST(MeshBuffers0618, QuadInLevelUnitsDrawnFromBothSides) {
  Banco b;
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(2, {255, 0, 128, 1, 0, 255, 64, 32})};
  tr4w::AddMesh(lv.data, Rectangulo(0));
  ASSERT_TRUE(b.escena.Cargar(lv));
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  dxBufferTextura* buf = b.escena.lista->Buffer(0);
  ASSERT_NE(buf, nullptr);
  ASSERT_EQ(buf->CantidadCuadrados(), 1);
  EXPECT_EQ(buf->Banderas(0), BANDERA_CUADRADO | BANDERA_TEXTURA);
  EXPECT_EQ(buf->Textura(0), b.pag[2]);
  const auto* v = static_cast<const dxVerticeTextura*>(buf->Vertices());
  Esperar(v[0], 100, -200, -300, 0.99609375f, 0, "slot 0: vertex 0, corner 0");
  Esperar(v[1], 400, -200, 30, 0.5f, 1 / 256.0f, "slot 1: vertex 1, corner 1");
  Esperar(v[2], 10, -50, 32767, 0.25f, 0.125f, "slot 2: vertex 3, corner 3");
  Esperar(v[3], 400, 32768, 30, 0, 0.99609375f, "slot 3: vertex 2, corner 2");

  recorder::RecordingVertexBuffer* vb = b.rec->LastVertexBuffer();
  ASSERT_NE(vb, nullptr);
  EXPECT_EQ(vb->Pool(), D3DPOOL_DEFAULT);
  ASSERT_EQ(vb->Data().size(), 80u);
  EXPECT_EQ(0, std::memcmp(vb->Data().data(), v, 80));
}

// Triangles keep their cull flag and take the page with bit 15 cleared.
TEST(MeshBuffers0618, TriangleKeepsItsCullFlagAndMasksThePage) {
  Banco b;
  tr4w::Level lv;
  lv.data.objectTextures = {Objeto(0x8001, {255, 0, 0, 128, 2, 4, 9, 9})};
  tr4w::AddMesh(lv.data, Triangulo(0));
  ASSERT_TRUE(b.escena.Cargar(lv));
  ASSERT_EQ(b.escena.lista->CrearBuffers(&b.device, &b.texturas, b.escena.nivel), 0);
  dxBufferTextura* buf = b.escena.lista->Buffer(0);
  ASSERT_EQ(buf->CantidadTriangulos(), 1);
  EXPECT_EQ(buf->Banderas(0), BANDERA_CULL_CCW | BANDERA_TEXTURA);
  EXPECT_EQ(buf->Textura(0), b.pag[1]);
  const auto* v = static_cast<const dxVerticeTextura*>(buf->Vertices());
  Esperar(v[0], 100, -200, -300, 0.99609375f, 0, "corner 0");
  Esperar(v[1], -5, -6, 7, 0, 0.5f, "corner 1");
  Esperar(v[2], 8, 9, 10, 2 / 256.0f, 4 / 256.0f, "corner 2");
  EXPECT_EQ(b.rec->LastVertexBuffer()->Pool(), D3DPOOL_DEFAULT);
}

TEST(MeshBuffers0618, EmptyListFailsWithoutBuffers) {
  Banco b;
  Lista_Mesh vacia;
  trNivel nivel{};
  EXPECT_EQ(vacia.CrearBuffers(&b.device, &b.texturas, nivel), E_FAIL);
  EXPECT_EQ(vacia.Buffers, nullptr);
}

// The 32-bit pages, whatever else the level holds: format 21, one texture per whole page.
TEST(LevelTextures0618, OnlyThe32BitPagesBecomeTextures) {
  struct Caso {
    size_t bytes32;
    int texturas;
  } casos[] = {{0, 0}, {0x3FFFF, 0}, {2 * 0x40000, 2}, {2 * 0x40000 + 5, 2}};
  for (const Caso& c : casos) {
    recorder::RecordingDevice* rec = new recorder::RecordingDevice;
    dxDevice8 device;
    device.AsignarDispositivo(rec);
    std::vector<uint8_t> p32(c.bytes32, 0x5A), p16(4 * 0x20000, 0x33);
    trNivel nivel{};
    nivel.Block1Data = p32.data();
    nivel.Block1Uncompressed = uint32_t(c.bytes32);
    nivel.Block2Data = p16.data();
    nivel.Block2Uncompressed = uint32_t(p16.size());
    trTextura t(&nivel);
    EXPECT_EQ(t.CrearTexturas32(nullptr), E_FAIL);
    EXPECT_EQ(t.Set32, nullptr);
    ASSERT_EQ(t.CrearTexturas32(&device), 0);
    ASSERT_NE(t.Set32, nullptr) << c.bytes32;  // an empty set is still a set
    EXPECT_EQ(t.NumPaginas, c.texturas);
    EXPECT_EQ(t.Set16, nullptr);
    std::vector<std::string> creadas = rec->Texts({"CreateTexture("});
    ASSERT_EQ(int(creadas.size()), c.texturas) << c.bytes32;
    for (const std::string& s : creadas) EXPECT_NE(s.find(", 21, "), std::string::npos) << s;
    for (int i = 0; i < c.texturas; ++i) EXPECT_NE(t.Textura32(i), nullptr);
    EXPECT_EQ(rec->LiveTextures(), c.texturas);
    ASSERT_EQ(t.CrearTexturas32(&device), 0);
    EXPECT_EQ(rec->LiveTextures(), c.texturas) << "the live set is released before it is made again";
  }
}

// A level's meshes on the software device, in a 64 x 64 view with a 90 degree field of view.
class Software0618 : public ::testing::Test {
 protected:
  void SetUp() override {
    principal.D3D = d3d8sw::CreateDirect3D(pantalla);
    ASSERT_EQ(principal.CrearDispositivo(&ventana, true, &dispositivo), 0);
    dispositivo->AsignarColorFondo(0, 0, 0);
    dispositivo->AsignarProyeccion(1.0f, 2000.0f, 1.0f, 3.14159265f / 2);
  }
  void TearDown() override {
    delete escena.lista;  // the buffers go before the textures and the device
    escena.lista = nullptr;
    delete texturas;
    delete dispositivo;
  }
  void Construir(const tr4w::Level& lv) {
    ASSERT_TRUE(escena.Cargar(lv));
    texturas = new trTextura(&escena.nivel);
    ASSERT_EQ(texturas->CrearTexturas32(dispositivo), 0);
    ASSERT_EQ(escena.lista->CrearBuffers(dispositivo, texturas, escena.nivel), 0);
  }
  // Draws mesh `mesh` seen from (0, 0, zOjo) and returns the pixels it covers.
  int Pintados(int mesh, float zOjo) {
    dispositivo->AsignarCamara(0, 0, zOjo);
    dispositivo->AsignarObjetivo(0, 0, 0);
    dispositivo->Limpiar(true);
    EXPECT_EQ(dispositivo->DibujarBuffer(escena.lista->Buffer(mesh), 0), 0);
    dispositivo->Presentar();
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) n += ventana.Pixel(x, y) != 0;
    return n;
  }
  static tr4w::Mesh Cuadro(int16_t lado, int16_t z, uint16_t textura) {
    tr4w::Mesh m;
    m.vertices = {V(-lado, -lado, z), V(lado, -lado, z), V(lado, lado, z), V(-lado, lado, z)};
    m.rects = Rectangulo(textura).rects;
    return m;
  }

  win32::Display pantalla{1280, 1024, D3DFMT_X8R8G8B8};
  win32::MemorySurface ventana{64, 64};
  dxMain principal;
  dxDevice8* dispositivo = nullptr;
  Escena escena;
  trTextura* texturas = nullptr;
};

// Seen from in front and from behind: the quad is drawn both times, the triangle from one
// side only.
TEST_F(Software0618, QuadsFromBehindAreDrawnTrianglesCulled) {
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(1);
  lv.data.objectTextures = {Objeto(0, {10, 10, 200, 10, 200, 200, 10, 200})};
  tr4w::Mesh tri;
  tri.vertices = {V(-50, -50, 0), V(50, -50, 0), V(0, 50, 0)};
  tri.tris = Triangulo(0).tris;
  tr4w::AddMesh(lv.data, Cuadro(50, 0, 0));
  tr4w::AddMesh(lv.data, tri);
  Construir(lv);
  EXPECT_GT(Pintados(0, -200), 100);
  EXPECT_GT(Pintados(0, 200), 100);
  const int delante = Pintados(1, -200), detras = Pintados(1, 200);
  EXPECT_TRUE((delante > 50 && detras == 0) || (delante == 0 && detras > 50)) << delante << " " << detras;
}

// The draw never sets the depth test; the device's default keeps it on. The near quad is drawn
// first (the buffer holds the later face first) and the far one must not cover it.
TEST_F(Software0618, DepthTestStaysOnWithoutBeingSet) {
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(1);
  lv.data.objectTextures = {Objeto(0, {200, 9, 200, 9, 200, 9, 200, 9}),
                            Objeto(0, {10, 9, 10, 9, 10, 9, 10, 9})};
  tr4w::Mesh dos = Cuadro(80, 40, 0);     // far, big, green 200
  tr4w::Mesh cerca = Cuadro(20, -40, 1);  // near, small, green 10
  for (auto& v : cerca.vertices) dos.vertices.push_back(v);
  tr4w::Rect r = cerca.rects[0];
  for (auto& i : r.v) i = uint16_t(i + 4);
  dos.rects.push_back(r);
  tr4w::AddMesh(lv.data, dos);
  Construir(lv);
  Pintados(0, -200);
  EXPECT_EQ(ventana.Pixel(32, 32) >> 8 & 0xFF, 10u);
  EXPECT_EQ(ventana.Pixel(24, 32) >> 8 & 0xFF, 200u);
}

}  // namespace
