/*
 * Turns pointer coordinates into zoom and pan values from the distance between successive calls.
 * The first call of a drag only records the position; later ones move the value by that distance
 * times the spin factor. TerminarArrastre has to come between two drags, or the jump between them
 * would count as a step.
 */
#include "MouseD3D.h"

#include "MouseD3DPaso.h"

using mouse_step::Avanzar;

const float MouseD3D::kZoomMinimo = 0.001f;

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

float MouseD3D::ActualizarZoom(int32_t y) {
  // The -1 makes a downward move shrink the zoom: from 6, 10 pixels at a factor of 0.01 give 5.9.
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
  // The zoom is left at 0, so AsignarZoom has to follow, as in ListBox1Click; the spin factor is
  // kept.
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
  // The next ActualizarZoom then only records its position and returns this zoom unchanged.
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
