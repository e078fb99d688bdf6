// This build's Direct3D layer: device creation, default-pool uploads, the draw's fewer states,
// textures of the 32-bit format only, textures from image files and from texel rectangles.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dx_test_util.h"
#include "dxMain.h"

using ::testing::ElementsAre;

namespace {

// The desktop's mode goes into the thirteen parameters exactly as Orvanel fills them.
TEST(Device0618, CreateDeviceGetsOrvanelsParameters) {
  // The windowed flag is tried both ways because it should change one field only, Windowed; every
  // other expected parameter is the same in both passes.
  for (bool ventana : {true, false}) {
    recorder::RecordingDirect3D* d3d = new recorder::RecordingDirect3D;
    d3d->mode.Format = D3DFMT_R5G6B5;
    // The test keeps a reference of its own, given back by the Release at the end of the pass, so
    // the recorder's log can be read whatever m does with the one it is handed.
    d3d->AddRef();
    dxDevice8* creado = nullptr;
    {
      dxMain m;
      m.D3D = d3d;
      HWND panel = reinterpret_cast<HWND>(0x1234);
      // Naming the handle makes the log print "window" in the CreateDevice text instead of a
      // pointer value.
      d3d->Name(panel, "window");
      ASSERT_EQ(m.CrearDispositivo(panel, ventana, &creado), 0);
      ASSERT_NE(creado, nullptr);
      EXPECT_EQ(creado->ObtenerDispositivo(), d3d->LastDevice());
      EXPECT_THAT(d3d->Texts(),
                  ElementsAre("GetAdapterDisplayMode(0)", "CreateDevice(0, 1, window, 0x20, params)"));
      // Fields not assigned below stay zero, among them the back buffer's width and height. The
      // memcmp covers the whole structure, so a stray value in an unnamed field fails too.
      D3DPRESENT_PARAMETERS esperado{};
      esperado.BackBufferFormat = D3DFMT_R5G6B5;
      esperado.BackBufferCount = 1;
      esperado.SwapEffect = D3DSWAPEFFECT_DISCARD;
      esperado.Windowed = ventana ? 1 : 0;
      esperado.EnableAutoDepthStencil = 1;
      esperado.AutoDepthStencilFormat = D3DFMT_D16;
      EXPECT_EQ(0, std::memcmp(&d3d->Calls()[1].params, &esperado, sizeof esperado));
      EXPECT_EQ(m.Modo.Format, D3DFMT_R5G6B5);
      delete creado;
    }
    d3d->Release();
  }
  // With no Direct3D interface set, creation must fail and leave the out parameter alone. The
  // marker is a non-null address that is never dereferenced, so even a null written to it would be
  // noticed.
  dxMain sin;
  dxDevice8* marca = reinterpret_cast<dxDevice8*>(&sin);
  dxDevice8* out = marca;
  EXPECT_EQ(sin.CrearDispositivo(nullptr, true, &out), E_FAIL);
  EXPECT_EQ(out, marca);
}

class Dibujo0618 : public ::testing::Test {
 protected:
  // Must stay declared before texturas, whose initialiser takes the log from g.rec. Sharing that
  // log puts device and texture calls in one sequence.
  dxtest::Grabacion g;
  dxtest::Texturas texturas{g.rec->SharedLog()};
};

TEST_F(Dibujo0618, UploadGoesToTheDefaultPool) {
  dxBufferTextura b;
  b.AgregarPoligono(dxtest::Cuadrado(0, nullptr, 1));
  ASSERT_EQ(g.dispositivo->CargarBuffer(&b), 0);
  ASSERT_NE(g.rec->LastVertexBuffer(), nullptr);
  EXPECT_EQ(g.rec->LastVertexBuffer()->Pool(), D3DPOOL_DEFAULT);
  // 80 bytes are the quad's 4 vertices of 20 bytes each: five floats, x, y, z, u and v. 0x102 is
  // the matching vertex format, position (0x002) plus one set of texture coordinates (0x100).
  EXPECT_EQ(g.rec->Texts({"CreateVertexBuffer"}),
            std::vector<std::string>{"CreateVertexBuffer(80, 0, 0x102, 0) -> vb#1"});
  EXPECT_EQ(b.ObtenerVertexBuffer(), static_cast<IDirect3DVertexBuffer8*>(g.rec->LastVertexBuffer()));
}

// Lighting off once, the three stage states once inside the scene, then per primitive fill,
// cull, texture and the draw; never the depth test, shading or filters.
TEST_F(Dibujo0618, DrawSetsItsStatesOnce) {
  recorder::RecordingTexture* t = texturas.Nueva();
  g.rec->Name(t, "tex");
  dxBufferTextura b;
  // The buffer holds the last polygon added first. The quad therefore takes vertices 0 to 3 and is
  // drawn as a strip of 2 triangles from 0, while this triangle starts at vertex 4 and is drawn as
  // a list of 1.
  b.AgregarPoligono(dxtest::Triangulo(BANDERA_CULL_CCW, t, 1));
  b.AgregarPoligono(dxtest::Cuadrado(0, t, 2));
  ASSERT_EQ(g.dispositivo->CargarBuffer(&b), 0);
  // Drops the calls made by the upload, so the log compared below starts at the draw.
  g.rec->ClearLog();
  ASSERT_EQ(g.dispositivo->DibujarBuffer(&b, 0), 0);
  // Cull mode goes back to 1 (none) for each primitive before a flag can set 3
  // (counter-clockwise), so one polygon's culling does not carry over to the next.
  std::vector<std::string> esperado = {
      "SetStreamSource(0, vb#1, 20)",
      "SetVertexShader(0x102)",
      "SetRenderState(137, 0)",  // lighting
      "SetTransform(256)",
      "BeginScene()",
      "SetTextureStageState(0, 1, 2)",  // colour op: select arg 1
      "SetTextureStageState(0, 2, 2)",  // colour arg 1: texture
      "SetTextureStageState(0, 4, 1)",  // alpha op: disable
      "SetRenderState(8, 3)",           // the quad, added last, is primitive 0
      "SetRenderState(22, 1)",
      "SetTexture(0, tex)",
      "DrawPrimitive(5, 0, 2)",
      "SetRenderState(8, 3)",
      "SetRenderState(22, 1)",
      "SetRenderState(22, 3)",
      "SetTexture(0, tex)",
      "DrawPrimitive(4, 4, 1)",
      "EndScene()",
  };
  // The whole log is compared, not a selection, so any extra state call fails the test.
  EXPECT_EQ(g.rec->Texts(), esperado);
}

TEST_F(Dibujo0618, WireframeModeStillDrawsWithoutTexture) {
  recorder::RecordingTexture* t = texturas.Nueva();
  dxBufferTextura b;
  b.AgregarPoligono(dxtest::Cuadrado(0, t, 2));
  ASSERT_EQ(g.dispositivo->CargarBuffer(&b), 0);
  g.rec->ClearLog();
  ASSERT_EQ(g.dispositivo->DibujarBuffer(&b, 2), 0);
  // Mode 2 first sets the solid fill and the texture as mode 0 does, then overrides both before
  // drawing. The open bracket in "SetTexture(" keeps SetTextureStageState calls out of the
  // selection.
  EXPECT_THAT(g.rec->Texts({"SetTexture(", "SetRenderState(8", "DrawPrimitive"}),
              ElementsAre("SetRenderState(8, 3)", ::testing::StartsWith("SetTexture(0, tex"),
                          "SetTexture(0, null)", "SetRenderState(8, 2)", "DrawPrimitive(5, 0, 2)"));
}

// Format 21 fills level 0 from the page as Orvanel's does; any other format creates nothing.
TEST_F(Dibujo0618, TexturesOfTheThirtyTwoBitFormatOnly) {
  std::vector<uint8_t> pagina(256 * 256 * 4);
  // Neighbouring bytes differ by 7 modulo 256 (0, 7, 14, 21 for the first texel), so swapped
  // channels would show in the comparison.
  for (size_t i = 0; i < pagina.size(); ++i) pagina[i] = uint8_t(i * 7);
  IDirect3DTexture8* t = g.dispositivo->CrearTextura(256, 256, D3DFMT_A8R8G8B8, pagina.data());
  ASSERT_NE(t, nullptr);
  const recorder::RecordingTexture::Level& nivel = g.rec->LastTexture()->LevelData(0);
  ASSERT_EQ(nivel.bytes.size(), pagina.size());
  EXPECT_EQ(0, std::memcmp(nivel.bytes.data(), pagina.data(), pagina.size()));
  t->Release();
  // X8R8G8B8 has 32-bit texels as well and is still refused: the check is on the exact format, not
  // on its size. The empty log shows the refusal comes before the device is asked for anything.
  for (D3DFORMAT f : {D3DFMT_X1R5G5B5, D3DFMT_R5G6B5, D3DFMT_X8R8G8B8}) {
    g.rec->ClearLog();
    EXPECT_EQ(g.dispositivo->CrearTextura(256, 256, f, pagina.data()), nullptr) << f;
    EXPECT_TRUE(g.rec->Texts({"CreateTexture"}).empty()) << f;
  }
  EXPECT_EQ(g.rec->LiveTextures(), 0);
}

// A 24-bit bottom-up BMP of w x h.
std::vector<uint8_t> Bmp(int w, int h) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 gives 15 bytes, rounded up to 16,
  // while 256 gives 768 and needs no padding.
  const int fila = (w * 3 + 3) & ~3;
  const uint32_t datos = uint32_t(fila * h), total = 54 + datos;
  std::vector<uint8_t> b(total, 0);
  // Header fields are written byte by byte, low byte first, as BMP stores them, whatever the
  // host's byte order.
  auto u16 = [&](size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
  };
  auto u32 = [&](size_t at, uint32_t v) {
    u16(at, v & 0xFFFF);
    u16(at + 2, v >> 16);
  };
  b[0] = 'B';
  b[1] = 'M';
  u32(2, total);
  u32(10, 54);
  u32(14, 40);
  u32(18, uint32_t(w));
  u32(22, uint32_t(h));
  u16(26, 1);
  u16(28, 24);
  u32(34, datos);
  // Texels are stored blue, green, red, so offset 1 is green: the picture is a horizontal green
  // ramp. Padding and the other channels keep the zero fill.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b[54 + y * fila + x * 3 + 1] = uint8_t(x);
  return b;
}

// Runs in a fresh directory of its own, so that relative names resolve there.
class EnDirectorio : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char plantilla[] = "/tmp/orvanel0618XXXXXX";
    ASSERT_NE(mkdtemp(plantilla), nullptr);
    dir_ = plantilla;
    char* antes = getcwd(nullptr, 0);
    ASSERT_NE(antes, nullptr);
    antes_ = antes;
    free(antes);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
  }
  void TearDown() override {
    // The working directory belongs to the whole process, so it is restored for the tests that
    // follow. rmdir removes only an empty directory: a test that writes any file other than j.bmp
    // must delete it itself.
    ASSERT_EQ(chdir(antes_.c_str()), 0);
    std::remove((dir_ + "/j.bmp").c_str());
    rmdir(dir_.c_str());
  }
  // An ASSERT here returns from this helper only; the calling test goes on after a failed open.
  // Writing a name again replaces the earlier contents.
  void Escribir(const std::string& nombre, const std::vector<uint8_t>& bytes) {
    std::FILE* f = std::fopen(nombre.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  dxtest::Grabacion g;
  std::string dir_, antes_;
};

TEST_F(EnDirectorio, TextureFromFileOrNull) {
  EXPECT_EQ(g.dispositivo->CrearTexturaArchivo("j.bmp"), nullptr);
  Escribir("j.bmp", {'B', 'M', 0, 0});
  EXPECT_EQ(g.dispositivo->CrearTexturaArchivo("j.bmp"), nullptr);  // not an image it reads
  Escribir("j.bmp", Bmp(256, 256));
  IDirect3DTexture8* t = g.dispositivo->CrearTexturaArchivo("j.bmp");
  ASSERT_NE(t, nullptr);
  D3DSURFACE_DESC d{};
  ASSERT_EQ(t->GetLevelDesc(0, &d), D3D_OK);
  EXPECT_EQ(d.Width, 256u);
  EXPECT_EQ(d.Height, 256u);
  EXPECT_GT(t->GetLevelCount(), 1u);  // the loader's full chain
  t->Release();
  // A wrapper with no Direct3D device behind it returns null even though the file is now readable.
  dxDevice8 sin;
  EXPECT_EQ(sin.CrearTexturaArchivo("j.bmp"), nullptr);
}

// The rectangle 0, 0, 256, 256 on textures of several sizes: corners 0 (x, y), 1 (x, y + h),
// 2 (x + w, y), 3 (x + w, y + h), each over the texture's own size, unclamped.
TEST(TexturaRect0618, CoordinatesFollowTheTextureSize) {
  auto log = std::make_shared<recorder::Log>();
  struct Caso {
    UINT w, h;
    float u1, v1;
  } casos[] = {{256, 256, 1, 1}, {512, 256, 0.5f, 1}, {128, 128, 2, 2}, {256, 1024, 1, 0.25f}};
  for (const Caso& c : casos) {
    recorder::RecordingTexture* t =
        new recorder::RecordingTexture(log, c.w, c.h, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
    dxCuadradoTex q(0);
    // One vertex is enough: the call fills the texture coordinates of all four corners, whatever
    // the vertex count, and the checks below show that it changes neither the count nor the
    // position.
    q.AgregarVertice(1, 2, 3);
    ASSERT_EQ(q.AsignarTexturaRect(t, 0, 0, 256, 256), 0);
    EXPECT_EQ(q.Textura(), t);
    const float esperado[4][2] = {{0, 0}, {0, c.v1}, {c.u1, 0}, {c.u1, c.v1}};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(q.VerticesTex[k].u, esperado[k][0]) << c.w << "x" << c.h << " corner " << k;
      EXPECT_EQ(q.VerticesTex[k].v, esperado[k][1]) << c.w << "x" << c.h << " corner " << k;
    }
    EXPECT_EQ(q.VerticesTex[0].x, 1.0f);  // positions untouched
    EXPECT_EQ(q.NumVertices, 1);
    t->Release();
  }
  dxCuadradoTex q(0);
  // The helpers divide a texel position by the texture's size, 64 / 256 = 0.25. The -3 / 4 case
  // shows that the division is not an integer one, which would give 0, and that negatives are not
  // clamped.
  EXPECT_DOUBLE_EQ(q.CoordenadaU(64, 256), 0.25);
  EXPECT_DOUBLE_EQ(q.CoordenadaV(-3, 4), -0.75);
  EXPECT_DOUBLE_EQ(q.CoordenadaU(1, 3), 1.0 / 3.0);  // in double precision
}

TEST(TexturaRect0618, NullTextureLeavesTheQuadAsItWas) {
  auto log = std::make_shared<recorder::Log>();
  recorder::RecordingTexture* t =
      new recorder::RecordingTexture(log, 4, 4, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED);
  dxCuadradoTex q(0);
  // Eight different values, one (u, v) pair per corner, so corner 3 holds 0.7 and 0.8; the refused
  // call must leave these and the texture in place.
  q.AsignarTextura(t, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f);
  EXPECT_EQ(q.AsignarTexturaRect(nullptr, 0, 0, 256, 256), E_FAIL);
  EXPECT_EQ(q.Textura(), t);
  EXPECT_EQ(q.VerticesTex[3].u, 0.7f);
  EXPECT_EQ(q.VerticesTex[3].v, 0.8f);
  t->Release();
}

}  // namespace
