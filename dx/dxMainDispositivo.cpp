// Presentation parameters, device creation and the texture-format test. Orvanel-0618 brings its
// own device creation in place of this unit and has neither of the other two.
#include <cstring>
#include <new>

#include "dxDevice8.h"
#include "dxMain.h"

D3DPRESENT_PARAMETERS dxMain::ParametrosPresentacion(bool ventana) {
  std::memset(&Parametros, 0, sizeof(Parametros));
  if (D3D == nullptr) return Parametros;
  // Read afresh each time: a reset after the desktop changed depth needs the new format.
  D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &Modo);
  Parametros.BackBufferFormat = Modo.Format;
  Parametros.BackBufferCount = 1;
  Parametros.MultiSampleType = D3DMULTISAMPLE_NONE;
  Parametros.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Parametros.hDeviceWindow = nullptr;
  Parametros.Windowed = ventana ? TRUE : FALSE;
  Parametros.EnableAutoDepthStencil = TRUE;
  Parametros.AutoDepthStencilFormat = D3DFMT_D16;
  return Parametros;
}

int dxMain::CrearDispositivo(HWND ventana, bool enVentana, dxDevice8** dispositivo) {
  if (D3D == nullptr) return E_FAIL;
  *dispositivo = new (std::nothrow) dxDevice8;
  if (*dispositivo == nullptr) return E_FAIL;
  ParametrosPresentacion(enVentana);
  IDirect3DDevice8* interfaz = (*dispositivo)->Dispositivo;
  if (FAILED(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, ventana,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &Parametros, &interfaz)))
    return E_FAIL;
  (*dispositivo)->AsignarDispositivo(interfaz);
  return 0;
}

bool dxMain::SoportaFormatoTextura(D3DFORMAT formato) {
  if (D3D == nullptr) return false;
  return D3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Modo.Format, 0, D3DRTYPE_TEXTURE,
                                formato) == D3D_OK;
}
