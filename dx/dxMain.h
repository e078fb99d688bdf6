// The process's Direct3D object, the presentation parameters and the desktop's display mode.
#pragma once

#include <d3d8.h>
#include <windows.h>

// ORVANEL_DEVICE_RESET, ORVANEL_TEXTURES_16: whether the program resets its device and chooses
// between texture sets.
#include <orvanel_build_config.h>

class dxDevice8;

class dxMain {
 public:
  dxMain();
  ~dxMain();
  dxMain(const dxMain&) = delete;
  dxMain& operator=(const dxMain&) = delete;

  int Iniciar();
#if ORVANEL_DEVICE_RESET
  D3DPRESENT_PARAMETERS ParametrosPresentacion(bool ventana);
#endif
  // *dispositivo receives the new dxDevice8 even when CreateDevice refuses: the caller owns it.
  int CrearDispositivo(HWND ventana, bool enVentana, dxDevice8** dispositivo);
#if ORVANEL_TEXTURES_16
  // False without a Direct3D object.
  bool SoportaFormatoTextura(D3DFORMAT formato);
#endif

  IDirect3D8* D3D;
  D3DPRESENT_PARAMETERS Parametros;
  D3DDISPLAYMODE Modo;
};
