// The two rotation steps, a unit of their own: Orvanel-0624 turns by plain pixel steps instead.
#include "MouseD3D.h"

#include "MouseD3DPaso.h"

using mouse_step::Avanzar;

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
