// Orvanel-0618 has no teardown: what its globals hold is freed here, as the end of the process
// would. Tests and the reopen benchmark free it between runs of the window.
#pragma once

#include "CuboPrueba.h"
#include "Main.h"
#include "MainOnView.h"

inline void FreePrototypeGlobals() {
  delete gListaMesh;
  delete gTexturas;
  delete gListOnView;
  delete gTexturesOnView;
  delete gBufferPrueba;
  if (gTexturaPrueba != nullptr) gTexturaPrueba->Release();
  delete gDevice;
  gListaMesh = nullptr;
  gTexturas = nullptr;
  gListOnView = nullptr;
  gTexturesOnView = nullptr;
  gBufferPrueba = nullptr;
  gTexturaPrueba = nullptr;
  gCuadradoPrueba = nullptr;
  gDevice = nullptr;
  gBufferActual = nullptr;
  gMeshActual = nullptr;
  FreeLevel(&gNivel);
}
