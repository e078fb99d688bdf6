// Device creation with the presentation parameters filled here, over the zeros the constructor
// gave them: the fields set are those Orvanel sets, so CreateDevice gets the same values.
#include <new>

#include "dxDevice8.h"
#include "dxMain.h"

int dxMain::CrearDispositivo(HWND ventana, bool enVentana, dxDevice8** dispositivo) {
  if (D3D == nullptr) return E_FAIL;
  *dispositivo = new (std::nothrow) dxDevice8;
  if (*dispositivo == nullptr) return E_FAIL;
  D3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &Modo);
  Parametros.SwapEffect = D3DSWAPEFFECT_DISCARD;
  Parametros.hDeviceWindow = nullptr;
  Parametros.BackBufferCount = 1;
  Parametros.Windowed = enVentana ? TRUE : FALSE;
  Parametros.BackBufferFormat = Modo.Format;
  Parametros.EnableAutoDepthStencil = TRUE;
  Parametros.AutoDepthStencilFormat = D3DFMT_D16;
  IDirect3DDevice8* interfaz = (*dispositivo)->Dispositivo;
  if (FAILED(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, ventana,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &Parametros, &interfaz)))
    return E_FAIL;
  (*dispositivo)->AsignarDispositivo(interfaz);
  return 0;
}
