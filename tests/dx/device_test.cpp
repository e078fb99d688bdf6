/*
 * Runs the device wrapper against a recording device that logs Direct3D calls as text and can be
 * told what to return. A test calls a dxDevice8 method, then compares the log with the exact calls
 * expected, or reads the matrices the wrapper keeps in Proyeccion and Vista. Answer sets the
 * result of a named call, which shows what the wrapper passes on: errors from Clear, Reset and the
 * projection are dropped, while presenting and the camera calls report theirs. The last tests
 * build the wrapper by hand, to count references or to leave it without a device.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "dx_test_util.h"
#include "dxBufferColor8.h"
#include "dxDevice8.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class DeviceTest : public ::testing::Test {
 protected:
  dxtest::Grabacion g;
  // Both references point into g, so g has to be declared, and thus constructed, before them.
  dxDevice8& d = *g.dispositivo;
  recorder::RecordingDevice& rec = *g.rec;
};

TEST_F(DeviceTest, ClearPacksTheLowEightBitsOfEachComponent) {
  struct Caso {
    bool colorPuesto;
    int r, gr, b;
    bool profundidad;
    const char* esperado;
  };
  // Alpha is always 0xFF, and each component keeps its low byte: 256 gives 00, while -1 and 511
  // give FF, hence 0xFF00FFFF. Flags 3 clear target and depth, 1 the target alone. With no colour
  // set the clear is black.
  const Caso casos[] = {
      {false, 0, 0, 0, true, "Clear(0, null, 3, 0xFF000000, 1, 0)"},
      {true, 255, 255, 255, true, "Clear(0, null, 3, 0xFFFFFFFF, 1, 0)"},
      {true, 255, 0, 255, false, "Clear(0, null, 1, 0xFFFF00FF, 1, 0)"},
      {true, 256, -1, 511, true, "Clear(0, null, 3, 0xFF00FFFF, 1, 0)"},
      {true, 0x12, 0x345, -0x100, false, "Clear(0, null, 1, 0xFF124500, 1, 0)"},
  };
  for (const Caso& c : casos) {
    // A fresh recording per case keeps an earlier colour out of the first-use default and leaves
    // exactly one call in the log.
    dxtest::Grabacion otra;
    if (c.colorPuesto) {
      EXPECT_EQ(otra.dispositivo->AsignarColorFondo(c.r, c.gr, c.b), 0);
    }
    EXPECT_EQ(otra.dispositivo->Limpiar(c.profundidad), 0);
    EXPECT_THAT(otra.rec->Texts(), ElementsAre(c.esperado));
  }
  // Stored as passed; only the clear masks them.
  d.AsignarColorFondo(256, -1, 511);
  EXPECT_EQ(d.Rojo, 256);
  EXPECT_EQ(d.Verde, -1);
  EXPECT_EQ(d.Azul, 511);
  // A failing Clear still makes Limpiar return 0.
  rec.Answer("Clear", D3DERR_INVALIDCALL);
  EXPECT_EQ(d.Limpiar(true), 0);
}

TEST_F(DeviceTest, PresentFailureBecomesEFail) {
  const struct {
    HRESULT present, esperado;
  } casos[] = {{D3D_OK, 0}, {D3DERR_DEVICELOST, E_FAIL}, {D3DERR_INVALIDCALL, E_FAIL}, {S_FALSE, S_FALSE}};
  for (const auto& c : casos) {
    rec.ClearLog();
    rec.Answer("Present", c.present);
    EXPECT_EQ(d.Presentar(), c.esperado);
    EXPECT_THAT(rec.Texts(), ElementsAre("Present(null, null, null, null)"));
  }
}

TEST_F(DeviceTest, ResetPassesTheParametersAndIgnoresTheResult) {
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferFormat = D3DFMT_R5G6B5;
  pp.Windowed = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  rec.Answer("Reset", D3DERR_DEVICELOST);
  EXPECT_EQ(d.Reiniciar(pp), 0);
  ASSERT_THAT(rec.Texts(), ElementsAre("Reset(params)"));
  // The log text says only "params", so the fields are compared through the recorded call.
  EXPECT_EQ(rec.Calls()[0].params.BackBufferFormat, D3DFMT_R5G6B5);
  EXPECT_EQ(rec.Calls()[0].params.Windowed, TRUE);
  EXPECT_EQ(rec.Calls()[0].params.AutoDepthStencilFormat, D3DFMT_D16);
}

TEST_F(DeviceTest, ProjectionIsALeftHandedPerspective) {
  // Even with SetTransform failing, the method returns 0 and Proyeccion holds the new matrix.
  rec.Answer("SetTransform", D3DERR_INVALIDCALL);
  // The field of view comes last here but first in the D3DX call below.
  EXPECT_EQ(d.AsignarProyeccion(1.0f, 3000.0f, 1.0f, 0.7853982f), 0);
  ASSERT_THAT(rec.Texts(), ElementsAre("SetTransform(3)"));
  D3DXMATRIX esperada;
  D3DXMatrixPerspectiveFovLH(&esperada, 0.7853982f, 1.0f, 1.0f, 3000.0f);
  EXPECT_EQ(D3DXMATRIX(rec.Calls()[0].matrix), esperada);
  EXPECT_EQ(d.Proyeccion, esperada);
}

TEST_F(DeviceTest, CameraAndTargetEachRebuildTheView) {
  EXPECT_EQ(d.AsignarCamara(0, 0, 700), 0);
  EXPECT_EQ(d.AsignarObjetivo(0, 0, 0), 0);
  // Transform 2 is the view. Each setter sends it at once, so the first call still uses the
  // default target and only the second holds the finished view.
  ASSERT_THAT(rec.Texts(), ElementsAre("SetTransform(2)", "SetTransform(2)"));
  const D3DXVECTOR3 ojo(0, 0, 700), objetivo(0, 0, 0), arriba(0, 1, 0);
  D3DXMATRIX esperada;
  D3DXMatrixLookAtLH(&esperada, &ojo, &objetivo, &arriba);
  EXPECT_EQ(D3DXMATRIX(rec.Calls()[1].matrix), esperada);
  EXPECT_EQ(d.Vista, esperada);
  // Looking from +z toward the origin: the origin is 700 in front, +x appears on the left.
  const dxtest::Punto p = dxtest::Transformar(d.Vista, {1, 2, 0});
  EXPECT_NEAR(p.x, -1, 1e-4);
  EXPECT_NEAR(p.y, 2, 1e-4);
  EXPECT_NEAR(p.z, 700, 1e-3);

  rec.Answer("SetTransform", D3DERR_INVALIDCALL);
  // Unlike the projection, both view setters hand the SetTransform error to the caller.
  EXPECT_EQ(d.AsignarObjetivo(1, 2, 3), D3DERR_INVALIDCALL);
  EXPECT_EQ(d.AsignarCamara(1, 2, 4), D3DERR_INVALIDCALL);
}

// Before they are first set, the eye is (0, 0, -1) and the target the origin, so a view built
// from only one of them is still a proper look-at (no NaN from a zero direction).
TEST_F(DeviceTest, EyeAndTargetStartAsAWellFormedView) {
  EXPECT_EQ(d.Ojo, D3DXVECTOR3(0, 0, -1));
  EXPECT_EQ(d.Objetivo, D3DXVECTOR3(0, 0, 0));
  d.AsignarObjetivo(0, 0, 0);
  D3DXMATRIX adelante;
  D3DXMatrixTranslation(&adelante, 0, 0, 1);  // looking down +z from one unit behind the origin
  EXPECT_TRUE(dxtest::MatricesCerca(d.Vista, adelante));
  dxtest::Grabacion otra;
  otra.dispositivo->AsignarCamara(0, 0, -4);  // Orvanel-0618 sets the eye alone
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(otra.dispositivo->Vista.m[r][c]));
}

TEST(DeviceLifetime, DestructorReleasesTheDevice) {
  recorder::RecordingDevice* rec = new recorder::RecordingDevice;
  // This extra reference lets the test read the count after the wrapper is deleted.
  rec->AddRef();
  dxDevice8* d = new dxDevice8;
  EXPECT_EQ(d->ObtenerDispositivo(), nullptr);
  d->AsignarDispositivo(rec);  // takes over that reference as it is
  EXPECT_EQ(rec->References(), 2u);
  EXPECT_EQ(d->ObtenerDispositivo(), rec);
  delete d;
  EXPECT_EQ(rec->References(), 1u);
  rec->Release();
}

// Without a device interface (CreateDevice refused it) nothing is touched and everything fails.
TEST(DeviceWithoutInterface, EveryOperationFailsQuietly) {
  dxDevice8 d;
  dxBufferTextura b;
  b.AgregarPoligono(dxtest::Triangulo(8, nullptr, 0));
  b.Trasladar(1, 2, 3);
  D3DPRESENT_PARAMETERS pp{};
  // The page has its full size of 256 * 256 texels at 4 bytes, so the missing device is what makes
  // CrearTextura fail.
  std::vector<std::uint8_t> pagina(256 * 256 * 4);
  EXPECT_EQ(d.Limpiar(true), E_FAIL);
  EXPECT_EQ(d.Presentar(), E_FAIL);
  EXPECT_EQ(d.Reiniciar(pp), E_FAIL);
  EXPECT_EQ(d.AsignarProyeccion(1, 3000, 1, 0.785f), E_FAIL);
  EXPECT_EQ(d.AsignarCamara(0, 0, 700), E_FAIL);
  EXPECT_EQ(d.AsignarObjetivo(0, 0, 0), E_FAIL);
  EXPECT_EQ(d.CrearTextura(256, 256, D3DFMT_A8R8G8B8, pagina.data()), nullptr);
  EXPECT_EQ(d.CargarBuffer(&b), E_FAIL);
  EXPECT_EQ(d.DibujarBuffer(&b, 0), E_FAIL);
  EXPECT_EQ(d.AsignarColorFondo(1, 2, 3), 0);  // needs no device
  // Nothing moved: the buffer is still unbuilt with its transform pending.
  EXPECT_TRUE(b.Cambios);
  // The device check comes before any work: CargarBuffer did not build the vertices, and
  // DibujarBuffer did not reset the world transform.
  EXPECT_EQ(b.Vertices(), nullptr);
  EXPECT_NE(b.ObtenerMundo(), dxtest::Identidad());
  // The stored matrices are not updated either when there is no device to receive them.
  EXPECT_EQ(d.Proyeccion, dxtest::Identidad());
  EXPECT_EQ(d.Vista, dxtest::Identidad());
}

}  // namespace
