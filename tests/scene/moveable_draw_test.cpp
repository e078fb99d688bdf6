// trMoveableD3D::Dibujar over a recording device: one draw per placed mesh, each with the
// view's pan, turns and scale applied after the mesh's own offset.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include <d3dx8.h>

#include "dxBufferColor8.h"
#include "dxDevice8.h"
#include "recording_device.h"
#include "scene_fixture.h"
#include "trMoveableD3D.h"

namespace {

D3DXVECTOR3 Por(const D3DXVECTOR3& p, const D3DMATRIX& m) {
  return D3DXVECTOR3(p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41,
                     p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
                     p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43);
}

// Where the view puts a point of a mesh at `offset`, one step at a time: moved by the offset,
// scaled, turned about X, then about Y, then panned.
D3DXVECTOR3 Esperado(D3DXVECTOR3 p, const trVertice& o, float panX, float panY, float rotY, float rotX,
                     float s) {
  D3DXMATRIX m;
  p = Por(p, *D3DXMatrixTranslation(&m, o.x, o.y, o.z));
  p = Por(p, *D3DXMatrixScaling(&m, s, s, s));
  p = Por(p, *D3DXMatrixRotationX(&m, rotX));
  p = Por(p, *D3DXMatrixRotationY(&m, rotY));
  return Por(p, *D3DXMatrixTranslation(&m, panX, panY, 0));
}

struct Dibujo {
  recorder::RecordingDevice* rec = new recorder::RecordingDevice;
  dxDevice8 device;
  Escena escena;
  Dibujo() { device.AsignarDispositivo(rec); }
  ~Dibujo() {
    delete escena.lista;
    escena.lista = nullptr;
  }
};

// Meshes 0, 1, 0 again (shared) and a pointer that starts no mesh; the tree places them.
tr4w::Level Figura() {
  tr4w::Level lv;
  lv.data.objectTextures = {tr4w::ObjectTexture{}};
  uint32_t a = tr4w::AddMesh(lv.data, tr4w::Mesh::Triangle());
  tr4w::AddMesh(lv.data, tr4w::Mesh::Quad());
  tr4w::AddMeshPointer(lv.data, a);
  tr4w::AddMeshPointer(lv.data, a + 2);
  lv.data.meshTrees =
      tr4w::Table::Dwords({0, 100, 250, static_cast<uint32_t>(-35), 2, 0, 0, 500, 1, 10, 0, 0});
  tr4w::Moveable m;
  m.numMeshes = 4;
  lv.data.moveables = {m};
  return lv;
}

TEST(MoveableDraw, EachPlacedMeshDrawnWithTheViewAfterItsOffset) {
  Dibujo d;
  ASSERT_TRUE(d.escena.Cargar(Figura()));
  ASSERT_EQ(d.escena.lista->CrearBuffers(&d.device, nullptr, d.escena.nivel), 0);
  trMoveableD3D mov(&d.escena.nivel, 0, d.escena.lista);
  ASSERT_EQ(mov.Armar(), 4);
  ASSERT_EQ(mov.IndicesMesh[3], -1);

  d.rec->ClearLog();
  mov.Dibujar(&d.device, 5, -7, 1, 2, 6);
  std::vector<D3DMATRIX> mundos;
  for (const recorder::Call& c : d.rec->Calls())
    if (c.text == "SetTransform(256)") mundos.push_back(c.matrix);
  ASSERT_EQ(mundos.size(), 3u);  // the mesh that starts no mesh is left out
  EXPECT_EQ(d.rec->Texts({"BeginScene"}).size(), 3u);

  const D3DXVECTOR3 p(1.0f, 2.0f, 3.0f);
  for (int i = 0; i < 3; ++i) {
    D3DXVECTOR3 e = Esperado(p, mov.Offsets[i], 5, -7, 1, 2, 6);
    D3DXVECTOR3 r = Por(p, mundos[i]);
    EXPECT_NEAR(r.x, e.x, 1e-3) << "mesh " << i;
    EXPECT_NEAR(r.y, e.y, 1e-3) << "mesh " << i;
    EXPECT_NEAR(r.z, e.z, 1e-3) << "mesh " << i;
  }
  // Mesh 2 is mesh 0 again, drawn at its own place.
  EXPECT_EQ(mov.IndicesMesh[2], 0);
  EXPECT_NE(mov.Offsets[2].z, mov.Offsets[0].z);

  // Each frame starts again from identity: the same call gives the same matrices.
  d.rec->ClearLog();
  mov.Dibujar(&d.device, 5, -7, 1, 2, 6);
  int i = 0;
  for (const recorder::Call& c : d.rec->Calls())
    if (c.text == "SetTransform(256)") {
      EXPECT_EQ(0, std::memcmp(&c.matrix, &mundos[i++], sizeof(D3DMATRIX)));
    }
  EXPECT_EQ(i, 3);
}

TEST(MoveableDraw, NothingBeforeArmarOrWithoutADevice) {
  Dibujo d;
  ASSERT_TRUE(d.escena.Cargar(Figura()));
  ASSERT_EQ(d.escena.lista->CrearBuffers(&d.device, nullptr, d.escena.nivel), 0);
  trMoveableD3D mov(&d.escena.nivel, 0, d.escena.lista);
  d.rec->ClearLog();
  mov.Dibujar(&d.device, 0, 0, 0, 0, 1);
  EXPECT_TRUE(d.rec->Texts().empty());
  ASSERT_EQ(mov.Armar(), 4);
  mov.Dibujar(nullptr, 0, 0, 0, 0, 1);
  // Buffers untouched by the refused draw: the next one uses the bare offsets.
  mov.Dibujar(&d.device, 0, 0, 0, 0, 1);
  std::vector<D3DMATRIX> mundos;
  for (const recorder::Call& c : d.rec->Calls())
    if (c.text == "SetTransform(256)") mundos.push_back(c.matrix);
  ASSERT_EQ(mundos.size(), 3u);
  EXPECT_FLOAT_EQ(mundos[1]._41, mov.Offsets[1].x);
  EXPECT_FLOAT_EQ(mundos[1]._42, mov.Offsets[1].y);
  EXPECT_FLOAT_EQ(mundos[1]._43, mov.Offsets[1].z);
  EXPECT_FLOAT_EQ(mundos[1]._11, 1.0f);

  // A moveable over a list whose buffers were never built draws nothing.
  Escena sinBuffers;
  ASSERT_TRUE(sinBuffers.Cargar(Figura()));
  trMoveableD3D otro(&sinBuffers.nivel, 0, sinBuffers.lista);
  ASSERT_EQ(otro.Armar(), 4);
  d.rec->ClearLog();
  otro.Dibujar(&d.device, 0, 0, 0, 0, 1);
  EXPECT_TRUE(d.rec->Texts().empty());
}

}  // namespace
