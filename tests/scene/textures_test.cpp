// trTextura over a recording device: page counts, the two sets, what each texture holds.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dxDevice8.h"
#include "recording_device.h"
#include "scene_fixture.h"
#include "trTextura.h"

namespace {

struct Banco {
  recorder::RecordingDevice* rec = new recorder::RecordingDevice;
  dxDevice8 device;
  Escena escena;
  Banco() {
    device.AsignarDispositivo(rec);
    rec->AddRef();  // kept by the test to read the live count after the device is gone
  }
  ~Banco() { rec->Release(); }
};

// Level 0 of a texture the recorder handed out, as bytes.
std::vector<uint8_t> Nivel0(IDirect3DTexture8* t) {
  auto* r = static_cast<recorder::RecordingTexture*>(t);
  const auto& l = r->LevelData(0);
  const size_t fila = l.width * (r->Format() == D3DFMT_A8R8G8B8 ? 4 : 2);
  std::vector<uint8_t> out;
  for (UINT y = 0; y < l.height; ++y)
    out.insert(out.end(), &l.bytes[y * l.pitch], &l.bytes[y * l.pitch] + fila);
  return out;
}

struct CasoPaginas {
  size_t bytes32;
  int paginas;
};

class PageCount : public ::testing::TestWithParam<CasoPaginas> {};

// The count comes from the 32-bit block alone; a partial page is ignored.
TEST_P(PageCount, FromThe32BitBlock) {
  Banco b;
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(3);
  lv.pages32.resize(GetParam().bytes32);
  lv.pages16 = tr4w::MakePages16(1);  // not looked at
  ASSERT_TRUE(b.escena.Cargar(lv));
  trTextura t(&b.escena.nivel);
  EXPECT_EQ(t.NumPaginas, GetParam().paginas);
  EXPECT_EQ(t.Set32, nullptr);
  ASSERT_EQ(t.CrearTexturas32(&b.device), 0);
  EXPECT_TRUE(t.Es32Bits());
  ASSERT_NE(t.Set32, nullptr);
  EXPECT_EQ(b.rec->Texts({"CreateTexture"}).size(), static_cast<size_t>(GetParam().paginas));
  for (int i = 0; i < t.NumPaginas; ++i) {
    ASSERT_NE(t.Textura32(i), nullptr);
    std::vector<uint8_t> esperada(lv.pages32.begin() + i * 0x40000, lv.pages32.begin() + (i + 1) * 0x40000);
    EXPECT_EQ(Nivel0(t.Textura32(i)), esperada) << "page " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageCount,
                         ::testing::Values(CasoPaginas{0, 0}, CasoPaginas{262143, 0}, CasoPaginas{262144, 1},
                                           CasoPaginas{524288, 2}, CasoPaginas{524288 + 100, 2}));

TEST(Textures, SixteenBitSetReadsItsOwnBlock) {
  Banco b;
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(2);
  lv.pages16 = tr4w::MakePages16(3);
  ASSERT_TRUE(b.escena.Cargar(lv));
  trTextura t(&b.escena.nivel);
  ASSERT_EQ(t.CrearTexturas16(&b.device), 0);
  EXPECT_FALSE(t.Es32Bits());
  EXPECT_EQ(t.Set32, nullptr);
  EXPECT_EQ(t.Textura32(0), nullptr);  // the 32-bit set was never filled
  ASSERT_EQ(b.rec->Texts({"CreateTexture"}).size(), 2u);
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(t.Textura16(i), nullptr);
    EXPECT_EQ(static_cast<recorder::RecordingTexture*>(t.Textura16(i))->Format(), D3DFMT_X1R5G5B5);
    std::vector<uint8_t> esperada(lv.pages16.begin() + i * 0x20000, lv.pages16.begin() + (i + 1) * 0x20000);
    EXPECT_EQ(Nivel0(t.Textura16(i)), esperada) << "page " << i;
  }
  // Pages outside the set.
  for (int p : {2, -1, 32768}) {
    EXPECT_EQ(t.Textura16(p), nullptr) << p;
    EXPECT_EQ(t.Textura32(p), nullptr) << p;
  }
}

// A 16-bit block shorter than the page count needs: only the pages it wholly holds get a
// texture; the others are drawn untextured.
TEST(Textures, ShortSixteenBitBlock) {
  Banco b;
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(3);
  lv.pages16 = tr4w::MakePages16(2);
  lv.pages16.resize(0x20000 + 0x10000);
  ASSERT_TRUE(b.escena.Cargar(lv));
  trTextura t(&b.escena.nivel);
  ASSERT_EQ(t.NumPaginas, 3);
  ASSERT_EQ(t.CrearTexturas16(&b.device), 0);
  EXPECT_NE(t.Textura16(0), nullptr);
  EXPECT_EQ(t.Textura16(1), nullptr);
  EXPECT_EQ(t.Textura16(2), nullptr);
  EXPECT_EQ(b.rec->Texts({"CreateTexture"}).size(), 1u);
}

// No device: E_FAIL and nothing changes. A page the device refuses is a null entry and the
// other pages go on. Every texture is released with its set, and a set made again releases the
// one before.
TEST(Textures, RefusalsAndRelease) {
  Banco b;
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(2);
  lv.pages16 = tr4w::MakePages16(2);
  ASSERT_TRUE(b.escena.Cargar(lv));
  {
    trTextura t(&b.escena.nivel);
    ASSERT_EQ(t.CrearTexturas16(&b.device), 0);
    EXPECT_EQ(t.CrearTexturas32(nullptr), E_FAIL);
    EXPECT_EQ(t.Set32, nullptr);
    EXPECT_FALSE(t.Es32Bits());
    EXPECT_EQ(b.rec->LiveTextures(), 2);
    b.rec->Answer("CreateTexture", E_FAIL);
    ASSERT_EQ(t.CrearTexturas32(&b.device), 0);
    EXPECT_TRUE(t.Es32Bits());
    EXPECT_EQ(t.Textura32(0), nullptr);
    EXPECT_EQ(t.Textura32(1), nullptr);
    b.rec->Answer("CreateTexture", D3D_OK);
    ASSERT_EQ(t.CrearTexturas32(&b.device), 0);  // again: the earlier set is released first
    EXPECT_NE(t.Textura32(1), nullptr);
    EXPECT_EQ(b.rec->LiveTextures(), 4);
    // Again while both sets' textures live: each earlier set is released, not leaked.
    ASSERT_EQ(t.CrearTexturas32(&b.device), 0);
    ASSERT_EQ(t.CrearTexturas16(&b.device), 0);
    EXPECT_EQ(b.rec->LiveTextures(), 4);
  }
  EXPECT_EQ(b.rec->LiveTextures(), 0);

  trTextura sinNivel(nullptr);
  EXPECT_EQ(sinNivel.NumPaginas, 0);
  EXPECT_EQ(sinNivel.CrearTexturas32(&b.device), 0);
  EXPECT_EQ(sinNivel.Textura32(0), nullptr);
}

}  // namespace
