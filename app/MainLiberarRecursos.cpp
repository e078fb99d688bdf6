/*
 * Frees the mesh list and textures before the device they were created with, leaving null pointers
 * that stop later frames.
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
  LiberarMoveables();
  FreeLevel(&gNivel);
}
