/*
 * Holds the Direct3D object from Iniciar until destruction; creating a device fails before Iniciar
 * has succeeded.
 */
#include "dxMain.h"

#include <cstring>

dxMain::dxMain() : D3D(nullptr) {
  std::memset(&Parametros, 0, sizeof(Parametros));
  std::memset(&Modo, 0, sizeof(Modo));
}

dxMain::~dxMain() {
  if (D3D != nullptr) D3D->Release();
}

int dxMain::Iniciar() {
  D3D = Direct3DCreate8(D3D_SDK_VERSION);
  return D3D == nullptr ? E_FAIL : 0;
}
