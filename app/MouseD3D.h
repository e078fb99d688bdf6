// The mouse-drag state of the view: two angles, the zoom and two pans, each tracked on its own
// between one pointer position and the next, every step scaled by the spin factor.
#pragma once

#include <cstdint>

class MouseD3D {
 public:
  MouseD3D(float spinFactor, float zoom);
  ~MouseD3D();

  float ActualizarAnguloX(int32_t x);
  static int32_t Absoluto(int32_t v);
  float ActualizarAnguloY(int32_t y);
  float ActualizarZoom(int32_t y);
  void AsignarSpinFactor(float factor);
  void TerminarArrastre();
  void Reiniciar();
  void AsignarZoom(float zoom);
  float ActualizarPanX(int32_t x);
  float ActualizarPanY(int32_t y);

  // The magnitude of an angle step for a move of d pixels: 1000 x |d| - 1 (0 for no move), the
  // value the original's extended-precision product gives. Worked out in integers, so it holds
  // whatever precision the floating-point unit runs at once Direct3D has a device.
  static int32_t PasoAngulo(int32_t d);

  float AnguloX;
  float AnguloY;
  float Zoom;
  int32_t XAnteriorAnguloX;
  int32_t YAnteriorAnguloY;
  int32_t YAnteriorZoom;
  float PanX;
  float PanY;
  int32_t XAnteriorPanX;
  int32_t YAnteriorPanY;
  bool SiguiendoAnguloX;
  bool SiguiendoAnguloY;
  bool SiguiendoZoom;
  bool SiguiendoPanX;
  bool SiguiendoPanY;
  float SpinFactor;

  // 0.001 as the float the zoom floor stores, 0x3A83126F.
  static const float kZoomMinimo;
};
