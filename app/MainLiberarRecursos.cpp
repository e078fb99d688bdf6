/*
 * Frees the mesh list, its textures and then the device, leaving gMouse null so that FormPaint
 * returns early.
 */
#include "Main.h"

#include "MainInternal.h"

using namespace viewer;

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
#if ORVANEL_MOVEABLES
  LiberarMoveables();
#else
  gMeshActual = nullptr;  // it pointed into the list
#endif
  FreeLevel(&gNivel);
}
