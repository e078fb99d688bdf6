/*
 * Runs dxMain against a recording Direct3D object, with no real display or window. Each fixture
 * test sets the recorder's display mode or a canned answer, calls dxMain, then checks the results
 * and, in several tests, the logged calls. The display mode that ParametrosPresentacion reads
 * feeds both device creation and the texture format query.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "dxDevice8.h"
#include "dxMain.h"
#include "recording_device.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

bool TodoCero(const D3DPRESENT_PARAMETERS& pp) {
  const D3DPRESENT_PARAMETERS cero{};
  return std::memcmp(&pp, &cero, sizeof pp) == 0;
}

// dxMain on a recording Direct3D object that the test keeps a reference to.
class MainTest : public ::testing::Test {
 protected:
  MainTest() {
    // Two references exist from here: dxMain gives one back when deleted, and the test's own keeps
    // the recorder readable until TearDown has checked the count.
    d3d->AddRef();
    m.D3D = d3d;
  }
  void TearDown() override {
    delete creado;
    delete principal;
    EXPECT_EQ(d3d->References(), 1u);  // dxMain released its one reference
    d3d->Release();
  }
  recorder::RecordingDirect3D* d3d = new recorder::RecordingDirect3D;
  // On the heap so that TearDown can destroy it before counting references; m must stay declared
  // after it, since members initialise in declaration order.
  dxMain* principal = new dxMain;
  dxMain& m = *principal;
  dxDevice8* creado = nullptr;
};

TEST(MainWithoutDirect3D, AnswersWithoutTouchingAnything) {
  dxMain m;
  EXPECT_EQ(m.D3D, nullptr);
  m.Parametros.BackBufferCount = 7;  // stale values are wiped all the same
  EXPECT_TRUE(TodoCero(m.ParametrosPresentacion(true)));
  EXPECT_TRUE(TodoCero(m.Parametros));
  // A non-null marker that is never dereferenced: finding it unchanged shows that out is not
  // written when there is no Direct3D object.
  dxDevice8* marca = reinterpret_cast<dxDevice8*>(&m);
  dxDevice8* out = marca;
  EXPECT_EQ(m.CrearDispositivo(nullptr, true, &out), E_FAIL);
  EXPECT_EQ(out, marca);
  EXPECT_FALSE(m.SoportaFormatoTextura(D3DFMT_A8R8G8B8));
}

TEST_F(MainTest, PresentationParametersFollowTheDesktop) {
  for (bool ventana : {true, false}) {
    d3d->mode.Format = D3DFMT_X8R8G8B8;
    const D3DPRESENT_PARAMETERS pp = m.ParametrosPresentacion(ventana);
    EXPECT_EQ(std::memcmp(&pp, &m.Parametros, sizeof pp), 0);
    EXPECT_EQ(pp.BackBufferWidth, 0u);
    EXPECT_EQ(pp.BackBufferHeight, 0u);
    EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
    EXPECT_EQ(pp.BackBufferCount, 1u);
    EXPECT_EQ(pp.MultiSampleType, D3DMULTISAMPLE_NONE);
    EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
    EXPECT_EQ(pp.hDeviceWindow, nullptr);
    EXPECT_EQ(pp.Windowed, ventana ? 1 : 0);
    EXPECT_EQ(pp.EnableAutoDepthStencil, 1);
    EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D16);
    EXPECT_EQ(pp.Flags, 0u);
    EXPECT_EQ(pp.FullScreen_RefreshRateInHz, 0u);
    EXPECT_EQ(pp.FullScreen_PresentationInterval, 0u);
  }
  d3d->mode.Format = D3DFMT_R5G6B5;  // the desktop went to 16-bit colour
  EXPECT_EQ(m.ParametrosPresentacion(true).BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(m.Modo.Format, D3DFMT_R5G6B5);
  // Two loop rounds plus the call after the change make three queries, so the mode is read afresh
  // each time.
  EXPECT_THAT(d3d->Texts(), ElementsAre("GetAdapterDisplayMode(0)", "GetAdapterDisplayMode(0)",
                                        "GetAdapterDisplayMode(0)"));
}

// A failing GetAdapterDisplayMode is not looked at: the mode read before stays.
TEST_F(MainTest, UnreadableDisplayModeKeepsTheLastOne) {
  m.ParametrosPresentacion(true);
  // Tells the two outcomes apart: R5G6B5 in the result would mean the failed query's mode had been
  // used.
  d3d->mode.Format = D3DFMT_R5G6B5;
  d3d->Answer("GetAdapterDisplayMode", D3DERR_INVALIDCALL);
  EXPECT_EQ(m.ParametrosPresentacion(true).BackBufferFormat, D3DFMT_X8R8G8B8);
}

TEST_F(MainTest, CreatesTheDeviceOnTheWindow) {
  HWND ventana = reinterpret_cast<HWND>(0x1234);
  d3d->Name(ventana, "window");
  d3d->mode.Format = D3DFMT_R5G6B5;
  EXPECT_EQ(m.CrearDispositivo(ventana, true, &creado), 0);
  ASSERT_NE(creado, nullptr);
  EXPECT_EQ(creado->ObtenerDispositivo(), d3d->LastDevice());
  EXPECT_THAT(d3d->Texts(),
              ElementsAre("GetAdapterDisplayMode(0)", "CreateDevice(0, 1, window, 0x20, params)"));
  // Index 1 is CreateDevice, because CrearDispositivo queries the display mode first.
  const D3DPRESENT_PARAMETERS& pp = d3d->Calls()[1].params;
  EXPECT_EQ(std::memcmp(&pp, &m.Parametros, sizeof pp), 0);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(pp.Windowed, 1);
  EXPECT_EQ(d3d->LastDevice()->References(), 1u);  // the dxDevice8's, released with it
}

TEST_F(MainTest, RefusedDeviceStillHandsOverAnEmptyDxDevice8) {
  d3d->Answer("CreateDevice", D3DERR_NOTAVAILABLE);
  EXPECT_EQ(m.CrearDispositivo(nullptr, true, &creado), E_FAIL);
  // Unlike the case without Direct3D, out is set despite E_FAIL, so the caller has an object to
  // delete.
  ASSERT_NE(creado, nullptr);
  EXPECT_EQ(creado->ObtenerDispositivo(), nullptr);
}

TEST_F(MainTest, TextureFormatIsCheckedAgainstTheDesktopFormat) {
  const struct {
    HRESULT respuesta;
    // S_FALSE would pass a SUCCEEDED test, so expecting false pins the comparison to D3D_OK
    // itself.
    bool esperado;
  } casos[] = {{D3D_OK, true}, {D3DERR_NOTAVAILABLE, false}, {S_FALSE, false}};
  // Loads the desktop format the query needs: 22 is X8R8G8B8, 3 a texture resource and 21 the
  // A8R8G8B8 asked about.
  m.ParametrosPresentacion(true);
  for (const auto& c : casos) {
    d3d->Answer("CheckDeviceFormat", c.respuesta);
    EXPECT_EQ(m.SoportaFormatoTextura(D3DFMT_A8R8G8B8), c.esperado);
    EXPECT_EQ(d3d->Texts().back(), "CheckDeviceFormat(0, 1, 22, 0, 3, 21)");
  }
}

}  // namespace
