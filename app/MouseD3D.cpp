#include "MouseD3D.h"

const float MouseD3D::kZoomMinimo = 0.001f;

namespace {

// c - l with 32-bit wrap-around, as the original's int arithmetic gave it.
int32_t Diferencia(int32_t c, int32_t l) {
  return static_cast<int32_t>(static_cast<uint32_t>(c) - static_cast<uint32_t>(l));
}

// One step of a tracked value. `crece` is the sign the value moves by when the coordinate grows.
// Returns false (value untouched) on the first call of a drag and when the pointer stayed put.
template <class Paso>
bool Avanzar(float& valor, int32_t& anterior, bool& siguiendo, int32_t c, float crece, Paso paso) {
  if (!siguiendo) {
    anterior = c;
    siguiendo = true;
    return false;
  }
  if (c == anterior) return false;
  const double s = paso(Diferencia(c, anterior));
  valor = static_cast<float>(c > anterior ? valor + crece * s : valor - crece * s);
  anterior = c;
  return true;
}

}  // namespace

MouseD3D::MouseD3D(float spinFactor, float zoom)
    : AnguloX(0.0f),
      AnguloY(0.0f),
      Zoom(zoom),
      XAnteriorAnguloX(0),
      YAnteriorAnguloY(0),
      YAnteriorZoom(0),
      PanX(0.0f),
      PanY(0.0f),
      XAnteriorPanX(0),
      YAnteriorPanY(0),
      SiguiendoAnguloX(false),
      SiguiendoAnguloY(false),
      SiguiendoZoom(false),
      SiguiendoPanX(false),
      SiguiendoPanY(false),
      SpinFactor(spinFactor) {}

MouseD3D::~MouseD3D() {}

int32_t MouseD3D::Absoluto(int32_t v) {
  // Through unsigned so that the lowest value comes back as itself instead of overflowing.
  return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
}

int32_t MouseD3D::PasoAngulo(int32_t d) {
  if (d == 0) return 0;
  // d x K with K just below 1000, truncated toward zero: 1000 d - 1 for d > 0, 1000 d + 1 for
  // d < 0. Only the low 32 bits of the truncated product were kept.
  const int64_t t = d > 0 ? int64_t(d) * 1000 - 1 : int64_t(d) * 1000 + 1;
  return Absoluto(static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(t))));
}

float MouseD3D::ActualizarAnguloX(int32_t x) {
  Avanzar(AnguloX, XAnteriorAnguloX, SiguiendoAnguloX, x, 1.0f,
          [this](int32_t d) { return double(PasoAngulo(d)) * SpinFactor; });
  return AnguloX;
}

float MouseD3D::ActualizarAnguloY(int32_t y) {
  Avanzar(AnguloY, YAnteriorAnguloY, SiguiendoAnguloY, y, -1.0f,
          [this](int32_t d) { return double(PasoAngulo(d)) * SpinFactor; });
  return AnguloY;
}

float MouseD3D::ActualizarZoom(int32_t y) {
  Avanzar(Zoom, YAnteriorZoom, SiguiendoZoom, y, -1.0f,
          [this](int32_t d) { return double(Absoluto(d)) * SpinFactor; });
  if (Zoom < 0.0f) Zoom = kZoomMinimo;
  return Zoom;
}

void MouseD3D::AsignarSpinFactor(float factor) { SpinFactor = factor; }

void MouseD3D::TerminarArrastre() {
  SiguiendoAnguloX = false;
  SiguiendoAnguloY = false;
  SiguiendoZoom = false;
  SiguiendoPanX = false;
  SiguiendoPanY = false;
}

void MouseD3D::Reiniciar() {
  TerminarArrastre();
  Zoom = 0.0f;
  AnguloX = 0.0f;
  AnguloY = 0.0f;
  PanX = 0.0f;
  PanY = 0.0f;
  XAnteriorAnguloX = 0;
  YAnteriorAnguloY = 0;
  YAnteriorZoom = 0;
  XAnteriorPanX = 0;
  YAnteriorPanY = 0;
}

void MouseD3D::AsignarZoom(float zoom) {
  Zoom = zoom;
  SiguiendoZoom = false;
  YAnteriorZoom = 0;
}

float MouseD3D::ActualizarPanX(int32_t x) {
  Avanzar(PanX, XAnteriorPanX, SiguiendoPanX, x, -1.0f,
          [this](int32_t d) { return double(Absoluto(d)) * SpinFactor; });
  return PanX;
}

float MouseD3D::ActualizarPanY(int32_t y) {
  Avanzar(PanY, YAnteriorPanY, SiguiendoPanY, y, -1.0f,
          [this](int32_t d) { return double(Absoluto(d)) * SpinFactor; });
  return PanY;
}
