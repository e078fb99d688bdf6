// The picked moveable, seen from kDistanciaCamara along +z, with the view values truncated.
#include "Main.h"

#include "MainInternal.h"

namespace viewer {

void RestaurarCamara() {
  gDevice->AsignarCamara(0.0f, 0.0f, kDistanciaCamara);
  gDevice->AsignarObjetivo(0.0f, 0.0f, 0.0f);
}

void DibujarVista() {
  if (gMoveableActual == nullptr) return;
  RestaurarCamara();
  gMoveableActual->Dibujar(gDevice, Truncar(gPanX), Truncar(gPanY), Truncar(gRotY), Truncar(gRotX),
                           Truncar(gEscala));
}

}  // namespace viewer
