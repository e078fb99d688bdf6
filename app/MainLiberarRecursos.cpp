#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

namespace viewer {

#if ORVANEL_MOVEABLES
uint32_t numMoveables = 0;

void LiberarMoveables() {
  if (gMoveables != nullptr) {
    for (uint32_t i = 0; i < numMoveables; ++i) delete gMoveables[i];
    delete[] gMoveables;
  }
  gMoveables = nullptr;
  numMoveables = 0;
  gMoveableActual = nullptr;
}
#endif

void LiberarEscena() {
  gBufferActual = nullptr;
  delete gListaMesh;
  gListaMesh = nullptr;
#if ORVANEL_MOVEABLES
  LiberarMoveables();
#endif
  delete gTexturas;
  gTexturas = nullptr;
}

}  // namespace viewer

void LiberarRecursos() {
  gBufferActual = nullptr;
  delete gListaMesh;
  gListaMesh = nullptr;
  delete gTexturas;
  gTexturas = nullptr;
  delete gDevice;
  gDevice = nullptr;
  delete gMouse;
  gMouse = nullptr;
  LiberarMoveables();
  FreeLevel(&gNivel);
}
