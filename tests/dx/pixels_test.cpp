// What a user sees: buffers drawn by DibujarBuffer through the software device, read back from
// the window surface after Presentar.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include <d3d8_software.h>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "dxMain.h"

namespace {

constexpr std::uint32_t kFondo = 0x000000;  // black clear
constexpr std::uint32_t kRojo = 0xFF0000, kVerde = 0x00FF00, kAzul = 0x0000FF, kBlanco = 0xFFFFFF;
constexpr float kPi = 3.14159265f;

// A 256 x 256 page in four quadrants: red top left, green top right, blue bottom left, white
// bottom right (A8R8G8B8, stored B, G, R, A).
std::vector<std::uint8_t> PaginaCuadrantes() {
  std::vector<std::uint8_t> p(256 * 256 * 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const std::uint32_t c = y < 128 ? (x < 128 ? kRojo : kVerde) : (x < 128 ? kAzul : kBlanco);
      std::uint8_t* px = &p[(y * 256 + x) * 4];
      px[0] = c & 0xFF;
      px[1] = c >> 8 & 0xFF;
      px[2] = c >> 16 & 0xFF;
      px[3] = 0xFF;
    }
  return p;
}

// A 64 x 64 view looking down +z from (0, 0, -10) with a 90 degree field of view: the plane
// z = 0 shows x and y from -10 to 10, one unit is 3.2 pixels, +y up.
class PixelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    d3d = d3d8sw::CreateDirect3D(pantalla);
    ASSERT_NE(d3d, nullptr);
    principal.D3D = d3d;
    ASSERT_EQ(principal.CrearDispositivo(&ventana, true, &dispositivo), 0);
    dispositivo->AsignarColorFondo(0, 0, 0);
    dispositivo->AsignarProyeccion(1.0f, 100.0f, 1.0f, kPi / 2);
    dispositivo->AsignarCamara(0, 0, -10);
    dispositivo->AsignarObjetivo(0, 0, 0);
    std::vector<std::uint8_t> pagina = PaginaCuadrantes();
    textura = dispositivo->CrearTextura(256, 256, D3DFMT_A8R8G8B8, pagina.data());
    ASSERT_NE(textura, nullptr);
  }
  void TearDown() override {
    delete buffer;
    if (textura) textura->Release();
    delete dispositivo;
  }

  // The square from (-5, -5) to (5, 5) at z = 0 with the whole page on it, top row at +y.
  // Its corners run clockwise on screen (the front face).
  void Cuadrado(int flags) {
    dxCuadradoTex* q = new dxCuadradoTex(flags);
    q->AsignarTextura(textura, 0, 0, 1, 0, 0, 1, 1, 1);
    q->AgregarVertice(-5, 5, 0);
    q->AgregarVertice(5, 5, 0);
    q->AgregarVertice(-5, -5, 0);
    q->AgregarVertice(5, -5, 0);
    Buffer()->AgregarPoligono(q);
  }
  // Its upper left half.
  void Triangulo(int flags) {
    dxTrianguloTex* t = new dxTrianguloTex(flags);
    t->AsignarTextura(textura, 0, 0, 1, 0, 0, 1);
    t->AgregarVertice(-5, 5, 0);
    t->AgregarVertice(5, 5, 0);
    t->AgregarVertice(-5, -5, 0);
    Buffer()->AgregarPoligono(t);
  }
  dxBufferTextura* Buffer() {
    if (!buffer) buffer = new dxBufferTextura;
    return buffer;
  }
  void Frame(const std::function<void(dxBufferTextura*)>& transformar = nullptr) {
    if (buffer->Cambios) {
      ASSERT_EQ(dispositivo->CargarBuffer(buffer), 0);
    }
    dispositivo->Limpiar(true);
    if (transformar) transformar(buffer);
    ASSERT_EQ(dispositivo->DibujarBuffer(buffer, 0), 0);
    ASSERT_EQ(dispositivo->Presentar(), 0);
  }
  int Pintados() const {
    int n = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) n += ventana.Pixel(x, y) != kFondo;
    return n;
  }

  win32::Display pantalla{1280, 1024, D3DFMT_X8R8G8B8};
  win32::MemorySurface ventana{64, 64};
  IDirect3D8* d3d = nullptr;
  dxMain principal;
  dxDevice8* dispositivo = nullptr;
  IDirect3DTexture8* textura = nullptr;
  dxBufferTextura* buffer = nullptr;
};

TEST_F(PixelsTest, TexturedQuadCoversItsSquareWithThePage) {
  Cuadrado(BANDERA_CULL_CCW);
  Frame();
  EXPECT_EQ(ventana.FrameCount(), 1);
  // The square covers pixels 16 to 47 each way; sample well inside each quadrant.
  EXPECT_EQ(ventana.Pixel(22, 22), kRojo);
  EXPECT_EQ(ventana.Pixel(41, 22), kVerde);
  EXPECT_EQ(ventana.Pixel(22, 41), kAzul);
  EXPECT_EQ(ventana.Pixel(41, 41), kBlanco);
  EXPECT_EQ(ventana.Pixel(8, 32), kFondo);
  EXPECT_EQ(ventana.Pixel(56, 32), kFondo);
  EXPECT_EQ(ventana.Pixel(32, 8), kFondo);
  EXPECT_NEAR(Pintados(), 32 * 32, 2 * 32);
}

TEST_F(PixelsTest, TransformsMoveTheQuadForOneFrame) {
  Cuadrado(BANDERA_CULL_CCW);
  // Scaled by a half, then moved 5 right: x 2.5 to 7.5 (pixels 40 to 55), y -2.5 to 2.5 (24 to 39).
  Frame([](dxBufferTextura* b) {
    b->Trasladar(5, 0, 0);
    b->Escalar(0.5f);
  });
  EXPECT_EQ(ventana.Pixel(44, 27), kRojo);
  EXPECT_EQ(ventana.Pixel(52, 36), kBlanco);
  EXPECT_EQ(ventana.Pixel(36, 32), kFondo);
  EXPECT_EQ(ventana.Pixel(44, 20), kFondo);
  EXPECT_NEAR(Pintados(), 16 * 16, 2 * 16);
  // The next frame without transforms draws it at its own place again.
  Frame();
  EXPECT_EQ(ventana.Pixel(22, 22), kRojo);
}

TEST_F(PixelsTest, TriangleFillsItsHalf) {
  Triangulo(BANDERA_CULL_CCW);
  Frame();
  EXPECT_EQ(ventana.Pixel(20, 20), kRojo);
  EXPECT_EQ(ventana.Pixel(38, 20), kVerde);
  EXPECT_EQ(ventana.Pixel(20, 38), kAzul);
  EXPECT_EQ(ventana.Pixel(42, 42), kFondo);  // the lower right half is empty
  EXPECT_NEAR(Pintados(), 32 * 32 / 2, 40);
}

// Seen from behind (turned half way about Y) a polygon disappears under BANDERA_CULL_CCW and
// shows mirrored without a cull bit; BANDERA_CULL_CW culls the front instead.
TEST_F(PixelsTest, CullingFollowsTheFlags) {
  struct Caso {
    const char* nombre;
    int flags;
    bool deEspaldas;
    bool visible;
  };
  const Caso casos[] = {
      {"ccw, front", BANDERA_CULL_CCW, false, true},
      {"ccw, back", BANDERA_CULL_CCW, true, false},
      {"none, back", 0, true, true},
      {"cw, front", BANDERA_CULL_CW, false, false},
      {"cw and ccw, front: ccw wins", BANDERA_CULL_CW | BANDERA_CULL_CCW, false, true},
  };
  for (const Caso& c : casos) {
    delete buffer;
    buffer = nullptr;
    Cuadrado(c.flags);
    Frame([&](dxBufferTextura* b) {
      if (c.deEspaldas) b->RotarY(kPi);
    });
    EXPECT_EQ(Pintados() > 900, c.visible) << c.nombre << ": " << Pintados() << " pixels";
    if (c.visible && c.deEspaldas) {
      EXPECT_EQ(ventana.Pixel(41, 22), kRojo) << c.nombre;  // mirrored
    }
  }
}

TEST_F(PixelsTest, WireframeDrawsOnlyTheEdges) {
  Cuadrado(BANDERA_CULL_CCW | BANDERA_ALAMBRE);
  Frame();
  const int alambre = Pintados();
  EXPECT_GT(alambre, 4 * 28);
  EXPECT_LT(alambre, 300);
  EXPECT_EQ(ventana.Pixel(22, 28), kFondo);  // inside, away from the diagonal
  // The outline and the strip's diagonal, which runs from the top right to the bottom left.
  for (int i = 17; i < 47; ++i) {
    EXPECT_NE(ventana.Pixel(i, 16), kFondo) << "top edge at " << i;
    EXPECT_NE(ventana.Pixel(16, i), kFondo) << "left edge at " << i;
    EXPECT_NE(ventana.Pixel(64 - i, i), kFondo) << "diagonal at " << i;
  }
}

// The frame's lost-device path: Present fails once the desktop changes mode, and fresh
// parameters from dxMain bring the device back in the new format.
TEST_F(PixelsTest, LostDeviceComesBackAfterReset) {
  Cuadrado(BANDERA_CULL_CCW);
  Frame();
  pantalla.ChangeMode(1280, 1024, D3DFMT_R5G6B5);
  dispositivo->Limpiar(true);
  dispositivo->DibujarBuffer(buffer, 0);
  EXPECT_EQ(dispositivo->Presentar(), E_FAIL);
  const D3DPRESENT_PARAMETERS pp = principal.ParametrosPresentacion(true);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(dispositivo->Reiniciar(pp), 0);
  dispositivo->AsignarProyeccion(1.0f, 100.0f, 1.0f, kPi / 2);
  dispositivo->AsignarCamara(0, 0, -10);
  dispositivo->AsignarObjetivo(0, 0, 0);
  Frame();  // the managed vertex buffer and texture survived
  EXPECT_EQ(ventana.FrameFormat(), unsigned(D3DFMT_R5G6B5));
  EXPECT_EQ(ventana.Pixel(22, 22), kRojo);
  EXPECT_EQ(ventana.Pixel(41, 41), kBlanco);
}

TEST(SoftwareDirect3D, StartsOnTheDesktopAndAnswersForItsFormat) {
  dxMain principal;
  ASSERT_EQ(principal.Iniciar(), 0);
  ASSERT_NE(principal.D3D, nullptr);
  EXPECT_EQ(principal.ParametrosPresentacion(true).BackBufferFormat,
            D3DFORMAT(win32::DesktopDisplay().Format()));

  struct Caso {
    D3DFORMAT escritorio;
    bool argb;
  };
  for (const Caso& c :
       {Caso{D3DFMT_X8R8G8B8, true}, Caso{D3DFMT_R5G6B5, false}, Caso{D3DFMT_X1R5G5B5, false}}) {
    win32::Display pantalla(1024, 768, c.escritorio);
    dxMain m;
    m.D3D = d3d8sw::CreateDirect3D(pantalla);
    m.ParametrosPresentacion(true);
    EXPECT_EQ(m.SoportaFormatoTextura(D3DFMT_A8R8G8B8), c.argb) << "desktop " << c.escritorio;
    EXPECT_TRUE(m.SoportaFormatoTextura(D3DFMT_X1R5G5B5)) << "desktop " << c.escritorio;
  }
}

}  // namespace
