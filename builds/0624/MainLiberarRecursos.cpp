/*
 * Frees the scene's globals, what was made from the device before the device itself.
 */
#include "Main.h"

#include "MainInternal.h"

void LiberarRecursos() {
  gBufferActual = nullptr;
  delete gListaMesh;
  gListaMesh = nullptr;
  gMeshActual = nullptr;  // it pointed into the list
  delete gTexturas;
  gTexturas = nullptr;
  delete gDevice;
  gDevice = nullptr;
  delete gMouse;
  gMouse = nullptr;
  FreeLevel(&gNivel);
}
