// What the user sees: a textured figure of three meshes placed by a tree with a push and a pop,
// drawn by the software device into a window surface, checked by its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include <d3dx8.h>
#include <windows.h>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "dxMain.h"
#include "scene_fixture.h"
#include "trMoveableD3D.h"
#include "trTextura.h"

namespace {

constexpr int kLado = 256;
constexpr int kMitad = 40;  // half the side of each mesh's square, in level units
constexpr int kEscala = 6;  // the viewer's starting zoom

const uint32_t kColores[3] = {0xFF0000, 0x00FF00, 0x0000FF};

// Page p: its left half the colour of mesh p, its right half black. The meshes map only the
// left half, so black shows where texture coordinates go wrong.
std::vector<uint8_t> Paginas32() {
  std::vector<uint8_t> b(3 * 0x40000);
  for (int p = 0; p < 3; ++p)
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint32_t c = x < 128 ? 0xFF000000u | kColores[p] : 0xFF000000u;
        std::memcpy(&b[p * 0x40000 + (y * 256 + x) * 4], &c, 4);  // B, G, R, A in memory
      }
  return b;
}

std::vector<uint8_t> Paginas16() {
  std::vector<uint8_t> b(3 * 0x20000);
  const uint16_t c16[3] = {0x7C00, 0x03E0, 0x001F};
  for (int p = 0; p < 3; ++p)
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint16_t c = x < 128 ? c16[p] : 0;
        std::memcpy(&b[p * 0x20000 + (y * 256 + x) * 2], &c, 2);
      }
  return b;
}

// A square whose front (clockwise on screen, so not culled) faces the camera at (0, 0, 700).
tr4w::Mesh Cuadro(uint16_t textura) {
  tr4w::Mesh m;
  m.vertices = {V(kMitad, -kMitad, 0), V(-kMitad, -kMitad, 0), V(-kMitad, kMitad, 0), V(kMitad, kMitad, 0)};
  tr4w::Rect r;
  r.v[0] = 0;
  r.v[1] = 1;
  r.v[2] = 2;
  r.v[3] = 3;
  r.texture = textura;
  m.rects = {r};
  return m;
}

// Mesh 1 pushed off mesh 0 by (300, 0, 0); mesh 2 popped back onto mesh 0 and moved by
// (-300, -200, 0): with y subtracted it sits above.
tr4w::Level Figura() {
  tr4w::Level lv;
  lv.pages32 = Paginas32();
  lv.pages16 = Paginas16();
  for (uint16_t p = 0; p < 3; ++p) {
    tr4w::ObjectTexture o;
    o.page = p;
    const uint8_t xs[4] = {0, 127, 127, 0}, ys[4] = {0, 0, 255, 255};
    for (int c = 0; c < 4; ++c) {
      o.corners[c].xPixel = xs[c];
      o.corners[c].yPixel = ys[c];
    }
    lv.data.objectTextures.push_back(o);
    tr4w::AddMesh(lv.data, Cuadro(p));
  }
  lv.data.meshTrees =
      tr4w::Table::Dwords({2, 300, 0, 0, 1, static_cast<uint32_t>(-300), static_cast<uint32_t>(-200), 0});
  tr4w::Moveable m;
  m.numMeshes = 3;
  lv.data.moveables = {m};
  return lv;
}

struct Pantalla {
  win32::MemorySurface surface{kLado, kLado};
  dxMain main;
  dxDevice8* device = nullptr;
  D3DXMATRIX vista, proyeccion;

  Pantalla() {
    main.Iniciar();
    main.CrearDispositivo(&surface, true, &device);
    if (!device) return;
    device->AsignarColorFondo(255, 255, 255);
    device->AsignarProyeccion(1.0f, 3000.0f, 1.0f, 0.7853982f);
    device->AsignarCamara(0, 0, 700);
    device->AsignarObjetivo(0, 0, 0);
    D3DXVECTOR3 ojo(0, 0, 700), objetivo(0, 0, 0), arriba(0, 1, 0);
    D3DXMatrixLookAtLH(&vista, &ojo, &objetivo, &arriba);
    D3DXMatrixPerspectiveFovLH(&proyeccion, 0.7853982f, 1.0f, 1.0f, 3000.0f);
  }
  ~Pantalla() { delete device; }

  // The pixel where a world point lands.
  void Proyectar(float x, float y, float z, int* px, int* py) {
    D3DXMATRIX vp;
    D3DXMatrixMultiply(&vp, &vista, &proyeccion);
    float cx = x * vp._11 + y * vp._21 + z * vp._31 + vp._41;
    float cy = x * vp._12 + y * vp._22 + z * vp._32 + vp._42;
    float cw = x * vp._14 + y * vp._24 + z * vp._34 + vp._44;
    *px = static_cast<int>(std::lround((cx / cw + 1) * 0.5f * kLado));
    *py = static_cast<int>(std::lround((1 - cy / cw) * 0.5f * kLado));
  }
};

class Figure : public ::testing::TestWithParam<bool> {};

TEST_P(Figure, PartsStandWhereTheTreePlacesThemWithTheirTextures) {
  const bool dieciseis = GetParam();
  Pantalla pantalla;
  ASSERT_NE(pantalla.device, nullptr);
  ASSERT_NE(pantalla.device->ObtenerDispositivo(), nullptr);
  Escena e;
  ASSERT_TRUE(e.Cargar(Figura()));
  {
    trTextura texturas(&e.nivel);
    ASSERT_EQ(texturas.NumPaginas, 3);
    if (dieciseis)
      texturas.CrearTexturas16(pantalla.device);
    else
      texturas.CrearTexturas32(pantalla.device);
    for (int p = 0; p < 3; ++p)
      ASSERT_NE(dieciseis ? texturas.Textura16(p) : texturas.Textura32(p), nullptr) << "page " << p;
    ASSERT_EQ(e.lista->CrearBuffers(pantalla.device, &texturas, e.nivel), 0);
    trMoveableD3D mov(&e.nivel, 0, e.lista);
    ASSERT_EQ(mov.Armar(), 3);

    pantalla.device->Limpiar(true);
    mov.Dibujar(pantalla.device, 0, 0, 0, 0, kEscala);
    ASSERT_EQ(pantalla.device->Presentar(), 0);

    // Centres of the three squares in level units (y subtracted), then at a tenth and scaled.
    const int centros[3][2] = {{0, 0}, {300, 0}, {-300, 200}};
    for (int i = 0; i < 3; ++i) {
      const float cx = centros[i][0] / 10 * kEscala, cy = centros[i][1] / 10 * kEscala;
      const float h = 0.6f * kMitad / 10.0f * kEscala;  // inside the square, clear of its edges
      for (auto [dx, dy] : {std::pair{0.0f, 0.0f}, {h, h}, {-h, h}, {h, -h}, {-h, -h}}) {
        int px, py;
        pantalla.Proyectar(cx + dx, cy + dy, 0, &px, &py);
        EXPECT_EQ(pantalla.surface.Pixel(px, py), kColores[i])
            << "mesh " << i << " at pixel (" << px << ", " << py << ")";
      }
    }
    // Between the squares: the white background.
    int px, py;
    pantalla.Proyectar(150 / 10 * kEscala, 100 / 10 * kEscala, 0, &px, &py);
    EXPECT_EQ(pantalla.surface.Pixel(px, py), 0xFFFFFFu);
    delete e.lista;  // the buffers go before the textures
    e.lista = nullptr;
  }
}

INSTANTIATE_TEST_SUITE_P(Sets, Figure, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "SixteenBit" : "ThirtyTwoBit"; });

}  // namespace
