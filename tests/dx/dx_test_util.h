// Shared helpers of the Direct3D layer's tests: textures that count their references, polygons
// built in one line, matrix comparison.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "dxBufferColor8.h"
#include "dxPoligono.h"
#include "recording_device.h"

namespace dxtest {

struct Punto {
  float x, y, z;
};

// A texture the tests own (one reference each), named for the call logs.
class Texturas {
 public:
  explicit Texturas(std::shared_ptr<recorder::Log> log = std::make_shared<recorder::Log>())
      : log_(std::move(log)) {}
  ~Texturas() {
    for (recorder::RecordingTexture* t : hechas_) t->Release();
  }
  recorder::RecordingTexture* Nueva() {
    hechas_.push_back(new recorder::RecordingTexture(log_, 4, 4, 1, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED));
    return hechas_.back();
  }

 private:
  std::shared_ptr<recorder::Log> log_;
  std::vector<recorder::RecordingTexture*> hechas_;
};

// Corner c of a polygon made by these helpers sits at (base + c, base + 10 + c, base + 20 + c)
// with (u, v) = (base + c / 10, base + 0.5 + c / 10), so every copied vertex is recognisable.
inline dxTrianguloTex* Triangulo(int flags, IDirect3DTexture8* tex, float base) {
  dxTrianguloTex* p = new dxTrianguloTex(flags);
  if (tex) p->AsignarTextura(tex, base, base + 0.5f, base + 0.1f, base + 0.6f, base + 0.2f, base + 0.7f);
  for (int c = 0; c < 3; ++c) p->AgregarVertice(base + c, base + 10 + c, base + 20 + c);
  return p;
}

inline dxCuadradoTex* Cuadrado(int flags, IDirect3DTexture8* tex, float base) {
  dxCuadradoTex* p = new dxCuadradoTex(flags);
  if (tex)
    p->AsignarTextura(tex, base, base + 0.5f, base + 0.1f, base + 0.6f, base + 0.2f, base + 0.7f, base + 0.3f,
                      base + 0.8f);
  for (int c = 0; c < 4; ++c) p->AgregarVertice(base + c, base + 10 + c, base + 20 + c);
  return p;
}

inline void EsperarVertice(const dxVerticeTextura& v, float base, int c, bool conUV = true) {
  EXPECT_FLOAT_EQ(v.x, base + c);
  EXPECT_FLOAT_EQ(v.y, base + 10 + c);
  EXPECT_FLOAT_EQ(v.z, base + 20 + c);
  if (conUV) {
    EXPECT_FLOAT_EQ(v.u, base + c / 10.0f);
    EXPECT_FLOAT_EQ(v.v, base + 0.5f + c / 10.0f);
  }
}

inline bool MatricesCerca(const D3DMATRIX& a, const D3DMATRIX& b, float tol = 1e-5f) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::abs(a.m[r][c] - b.m[r][c]) > tol * (1.0f + std::abs(b.m[r][c]))) return false;
  return true;
}

inline D3DXMATRIX Identidad() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// v x m for a point (w = 1), the way Direct3D applies the world matrix.
inline Punto Transformar(const D3DMATRIX& m, Punto p) {
  return {p.x * m._11 + p.y * m._21 + p.z * m._31 + m._41, p.x * m._12 + p.y * m._22 + p.z * m._32 + m._42,
          p.x * m._13 + p.y * m._23 + p.z * m._33 + m._43};
}

}  // namespace dxtest

#include "dxDevice8.h"

namespace dxtest {

// A dxDevice8 on a recording device made by a recording Direct3D object; the log starts empty.
struct Grabacion {
  recorder::RecordingDirect3D* d3d = new recorder::RecordingDirect3D;
  recorder::RecordingDevice* rec = nullptr;
  dxDevice8* dispositivo = new dxDevice8;

  Grabacion() {
    D3DPRESENT_PARAMETERS pp{};
    IDirect3DDevice8* dev = nullptr;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &dev);
    rec = static_cast<recorder::RecordingDevice*>(dev);
    rec->AddRef();  // ours, so the log outlives the dxDevice8
    dispositivo->AsignarDispositivo(rec);
    rec->ClearLog();
  }
  ~Grabacion() {
    delete dispositivo;
    rec->Release();
    d3d->Release();
  }
  Grabacion(const Grabacion&) = delete;
  Grabacion& operator=(const Grabacion&) = delete;
};

}  // namespace dxtest
