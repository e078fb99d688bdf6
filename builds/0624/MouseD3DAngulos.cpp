// The two rotation steps of the single-mesh build: the pixel distance times the spin factor,
// turning the other way horizontally.
#include "MouseD3D.h"

#include "MouseD3DPaso.h"

using mouse_step::Avanzar;

float MouseD3D::ActualizarAnguloX(int32_t x) {
  Avanzar(AnguloX, XAnteriorAnguloX, SiguiendoAnguloX, x, -1.0f,
          [this](int32_t d) { return double(Absoluto(d)) * SpinFactor; });
  return AnguloX;
}

float MouseD3D::ActualizarAnguloY(int32_t y) {
  Avanzar(AnguloY, YAnteriorAnguloY, SiguiendoAnguloY, y, -1.0f,
          [this](int32_t d) { return double(Absoluto(d)) * SpinFactor; });
  return AnguloY;
}
