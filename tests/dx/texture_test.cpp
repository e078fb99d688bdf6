/*
 * Checks CrearTextura on a dxDevice8 that runs against a recording Direct3D 8 device. The fixture
 * owns the recorder; a test sets its answers or forced level sizes first, then calls CrearTextura
 * and reads back the level bytes, the call log and the count of live textures. One test covers
 * pages that are copied row by row, with and without row padding; the other covers pages that must
 * be refused with null and no texture left behind.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dx_test_util.h"
#include "dxDevice8.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class TextureTest : public ::testing::Test {
 protected:
  // Must stay the first member: d and rec are references bound to what g holds, and members are
  // initialised in declaration order.
  dxtest::Grabacion g;
  dxDevice8& d = *g.dispositivo;
  recorder::RecordingDevice& rec = *g.rec;
};

std::vector<std::uint8_t> Pagina(int ancho, int alto, int bpp) {
  std::vector<std::uint8_t> p(std::size_t(ancho) * alto * bpp);
  // i * 7 alone repeats every 256 bytes, so all rows of 1024 bytes would be equal and a misplaced
  // row would pass. i / 251 breaks that: byte 0 of row 0 is 0, byte 0 of row 1 is (7168 + 4) mod
  // 256 = 4.
  for (std::size_t i = 0; i < p.size(); ++i) p[i] = std::uint8_t(i * 7 + i / 251);
  return p;
}

// Row r of level 0 against row r of the page; the padding after each row stays zero.
void EsperarCopia(const recorder::RecordingTexture* t, const std::vector<std::uint8_t>& pagina, int ancho,
                  int alto, int bpp) {
  const auto& nivel = t->LevelData(0);
  const std::size_t fila = std::size_t(ancho) * bpp;
  for (int r = 0; r < alto; ++r) {
    // The page is tightly packed while the level steps by its pitch. A failing ASSERT leaves this
    // helper only, not the calling test.
    ASSERT_EQ(std::memcmp(&nivel.bytes[std::size_t(r) * nivel.pitch], &pagina[r * fila], fila), 0)
        << "row " << r;
    for (std::size_t x = fila; x < std::size_t(nivel.pitch); ++x)
      ASSERT_EQ(nivel.bytes[std::size_t(r) * nivel.pitch + x], 0) << "row " << r;
  }
}

TEST_F(TextureTest, CopiesEveryRowOfThePageIntoLevelZero) {
  struct Caso {
    D3DFORMAT formato;
    int bpp;
    UINT relleno;  // extra bytes at the end of each locked row
  };
  for (const Caso& c : {Caso{D3DFMT_A8R8G8B8, 4, 0}, Caso{D3DFMT_X1R5G5B5, 2, 0},
                        Caso{D3DFMT_A8R8G8B8, 4, 12}, Caso{D3DFMT_X1R5G5B5, 2, 6}}) {
    SCOPED_TRACE(testing::Message() << "format " << c.formato << " padding " << c.relleno);
    rec.ClearLog();
    rec.extraPitch = c.relleno;
    const std::vector<std::uint8_t> pagina = Pagina(256, 256, c.bpp);
    IDirect3DTexture8* t = d.CrearTextura(256, 256, c.formato, const_cast<std::uint8_t*>(pagina.data()));
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t, rec.LastTexture());
    EXPECT_EQ(pagina.size(), c.bpp == 4 ? 262144u : 131072u);
    EsperarCopia(rec.LastTexture(), pagina, 256, 256, c.bpp);
    EXPECT_EQ(rec.LastTexture()->Pool(), D3DPOOL_MANAGED);
    // 256 is halved eight times to reach 1, which with level 0 makes 9 levels.
    EXPECT_EQ(rec.LastTexture()->GetLevelCount(), 9u);  // full chain down to 1 x 1
    const std::string nombre = rec.LastTexture()->Name();
    EXPECT_THAT(rec.Texts({nombre + ".LockRect", nombre + ".UnlockRect"}),
                ElementsAre(nombre + ".LockRect(0, null, 0)", nombre + ".UnlockRect(0)"));
    EXPECT_EQ(t->Release(), 0u);  // the caller holds the one reference
  }
}

// Where the page cannot be copied faithfully the texture is released and null returned; a
// format whose pixel size is not known creates nothing.
TEST_F(TextureTest, PageThatCannotBeHeldIsRefused) {
  struct Caso {
    const char* nombre;
    std::function<void(recorder::RecordingDevice&)> preparar;
    D3DFORMAT formato;
  };
  const Caso casos[] = {
      {"D3DX fails", [](recorder::RecordingDevice& r) { r.Answer("CreateTexture", D3DERR_OUTOFVIDEOMEMORY); },
       D3DFMT_A8R8G8B8},
      {"LockRect fails", [](recorder::RecordingDevice& r) { r.Answer("LockRect", D3DERR_INVALIDCALL); },
       D3DFMT_A8R8G8B8},
      {"level 0 narrower", [](recorder::RecordingDevice& r) { r.forceWidth = 128; }, D3DFMT_A8R8G8B8},
      {"level 0 shorter", [](recorder::RecordingDevice& r) { r.forceHeight = 64; }, D3DFMT_X1R5G5B5},
      {"level 0 in another format", [](recorder::RecordingDevice& r) { r.forceFormat = D3DFMT_R5G6B5; },
       D3DFMT_X1R5G5B5},
      {"format of unknown size", [](recorder::RecordingDevice&) {}, D3DFMT_X8R8G8B8},
      {"another unknown format", [](recorder::RecordingDevice&) {}, D3DFMT_R5G6B5},
  };
  std::vector<std::uint8_t> pagina = Pagina(256, 256, 4);
  for (const Caso& c : casos) {
    // A fresh recorder per case, so a forced size or prepared failure cannot reach the next one
    // and the texture is again tex#1.
    dxtest::Grabacion otra;
    c.preparar(*otra.rec);
    EXPECT_EQ(otra.dispositivo->CrearTextura(256, 256, c.formato, pagina.data()), nullptr) << c.nombre;
    EXPECT_EQ(otra.rec->LiveTextures(), 0) << c.nombre;
    // After a failed LockRect there is nothing to unlock, and the mismatched levels are refused
    // without an unlock too.
    EXPECT_THAT(otra.rec->Texts({"tex#1.UnlockRect"}), IsEmpty()) << c.nombre;
  }
}

}  // namespace
