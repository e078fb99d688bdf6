// The start-up test cube, built on a recording device in a directory with or without "j.bmp";
// its message box goes through the headless widget set's responder.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include <vcl/headless.h>

#include "CuboPrueba.h"
#include "dx_test_util.h"

dxDevice8* gDevice = nullptr;  // the main window's, in the program

namespace {

// A 24-bit bottom-up BMP of w x h, all grey.
std::vector<uint8_t> Bmp(int w, int h) {
  const int fila = (w * 3 + 3) & ~3;
  const uint32_t total = 54 + uint32_t(fila * h);
  std::vector<uint8_t> b(total, 0x80);
  const uint32_t campos[][2] = {
      {2, total}, {10, 54},         {14, 40}, {18, uint32_t(w)}, {22, uint32_t(h)}, {26, 1 | 24u << 16},
      {30, 0},    {34, total - 54}, {38, 0},  {42, 0},           {46, 0},           {50, 0}};
  b[0] = 'B';
  b[1] = 'M';
  for (const auto& c : campos)
    for (int i = 0; i < 4; ++i) b[c[0] + i] = uint8_t(c[1] >> (8 * i));
  return b;
}

class Cubo : public ::testing::Test {
 protected:
  void SetUp() override {
    char plantilla[] = "/tmp/orvanelcuboXXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    char* antes = getcwd(nullptr, 0);
    antes_ = antes;
    free(antes);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    vcl::headless::Reset();
    vcl::headless::TheDesktop().SetResponder(
        [](const vcl::headless::Prompt&) { return vcl::headless::Answer{}; });
    gDevice = g.dispositivo;
  }
  void TearDown() override {
    // The program keeps the cube for its whole life; each test frees its own.
    delete gBufferPrueba;
    if (gTexturaPrueba) gTexturaPrueba->Release();
    gBufferPrueba = nullptr;
    gTexturaPrueba = nullptr;
    gCuadradoPrueba = nullptr;
    gDevice = nullptr;
    ASSERT_EQ(chdir(antes_.c_str()), 0);
    std::remove((dir_ + "/j.bmp").c_str());
    rmdir(dir_.c_str());
  }
  void EscribirBmp(int w, int h) {
    std::vector<uint8_t> bytes = Bmp(w, h);
    std::FILE* f = std::fopen("j.bmp", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  const std::vector<vcl::headless::Prompt>& Cajas() { return vcl::headless::TheDesktop().Prompts(); }

  // The uploaded vertices, face 4 first: its corners with the (u, v) of a w x h texture.
  void EsperarCaras(float umax, float vmax) {
    recorder::RecordingVertexBuffer* vb = g.rec->LastVertexBuffer();
    ASSERT_NE(vb, nullptr);
    EXPECT_EQ(vb->Pool(), D3DPOOL_DEFAULT);
    ASSERT_EQ(vb->Data().size(), 16u * sizeof(dxVerticeTextura));
    const auto* v = reinterpret_cast<const dxVerticeTextura*>(vb->Data().data());
    const float caras[4][4][3] = {
        {{1, -1, -1}, {1, 1, -1}, {1, -1, 1}, {1, 1, 1}},      // face 4, x = +1
        {{-1, -1, -1}, {-1, 1, -1}, {-1, -1, 1}, {-1, 1, 1}},  // face 3, x = -1
        {{-1, -1, -1}, {-1, 1, -1}, {1, -1, -1}, {1, 1, -1}},  // face 2, z = -1
        {{-1, -1, 1}, {-1, 1, 1}, {1, -1, 1}, {1, 1, 1}},      // face 1, z = +1
    };
    const float uv[4][2] = {{0, 0}, {0, vmax}, {umax, 0}, {umax, vmax}};
    for (int f = 0; f < 4; ++f)
      for (int c = 0; c < 4; ++c) {
        const dxVerticeTextura& p = v[4 * f + c];
        EXPECT_EQ(p.x, caras[f][c][0]) << f << " " << c;
        EXPECT_EQ(p.y, caras[f][c][1]) << f << " " << c;
        EXPECT_EQ(p.z, caras[f][c][2]) << f << " " << c;
        EXPECT_EQ(p.u, uv[c][0]) << f << " " << c;
        EXPECT_EQ(p.v, uv[c][1]) << f << " " << c;
      }
    ASSERT_EQ(gBufferPrueba->CantidadCuadrados(), 4);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(gBufferPrueba->Banderas(i), BANDERA_CUADRADO | BANDERA_TEXTURA);
      EXPECT_EQ(gBufferPrueba->Textura(i), gTexturaPrueba);
    }
  }

  dxtest::Grabacion g;
  std::string dir_, antes_;
};

TEST_F(Cubo, WithTheBitmapNothingIsShown) {
  EscribirBmp(256, 256);
  CrearCuboPrueba();
  EXPECT_TRUE(Cajas().empty());
  ASSERT_NE(gTexturaPrueba, nullptr);
  ASSERT_NE(gBufferPrueba, nullptr);
  EsperarCaras(1, 1);
  // The last face built is face 4, the one the buffer holds first.
  const auto* cara = static_cast<const dxVerticeTextura*>(gCuadradoPrueba->Vertices());
  EXPECT_EQ(cara[0].x, 1.0f);
  EXPECT_EQ(cara[0].z, -1.0f);
  EXPECT_EQ(g.rec->Texts({"CreateVertexBuffer"}).size(), 1u);
}

TEST_F(Cubo, AWiderBitmapHalvesU) {
  EscribirBmp(512, 256);
  CrearCuboPrueba();
  EXPECT_TRUE(Cajas().empty());
  EsperarCaras(0.5f, 1);
}

// One box, OK only; then the cube is built untextured and uploaded all the same.
TEST_F(Cubo, WithoutTheBitmapOneBoxAndAnUntexturedCube) {
  CrearCuboPrueba();
  ASSERT_EQ(Cajas().size(), 1u);
  EXPECT_EQ(Cajas()[0].kind, vcl::headless::Prompt::MessageBox);
  EXPECT_EQ(Cajas()[0].text, "LA TEXTURA NO CARGA");
  EXPECT_EQ(Cajas()[0].caption, "SDSD");
  EXPECT_EQ(Cajas()[0].type, MB_OK);
  EXPECT_EQ(gTexturaPrueba, nullptr);
  EsperarCaras(0, 0);
}

TEST_F(Cubo, AnUnreadableBitmapIsAMissingOne) {
  std::FILE* f = std::fopen("j.bmp", "wb");
  ASSERT_NE(f, nullptr);
  std::fputs("not an image", f);
  std::fclose(f);
  CrearCuboPrueba();
  ASSERT_EQ(Cajas().size(), 1u);
  EXPECT_EQ(Cajas()[0].text, "LA TEXTURA NO CARGA");
  EsperarCaras(0, 0);
}

// Without a device nothing can load or upload: the box, then a cube that stays in memory.
TEST_F(Cubo, WithoutADeviceTheBoxAndNoUpload) {
  EscribirBmp(256, 256);
  gDevice = nullptr;
  CrearCuboPrueba();
  ASSERT_EQ(Cajas().size(), 1u);
  EXPECT_EQ(gTexturaPrueba, nullptr);
  ASSERT_NE(gBufferPrueba, nullptr);
  EXPECT_EQ(gBufferPrueba->CantidadCuadrados(), 4);
  EXPECT_EQ(g.rec->LastVertexBuffer(), nullptr);
}

}  // namespace
