// Presentation parameters, device creation and the texture-format test. Orvanel-0618 has no
// ParametrosPresentacion and no format test (its build configuration says so); its device
// creation fills the same parameters.
#include <cstring>
#include <new>

#include "dxDevice8.h"
#include "dxMain.h"

namespace {

// The windowed or full-screen parameters in the desktop's current format, over zeros.
void LlenarParametros(IDirect3D8* d3d, D3DDISPLAYMODE& modo, D3DPRESENT_PARAMETERS& parametros,
                      bool ventana) {
  std::memset(&parametros, 0, sizeof(parametros));
  if (d3d == nullptr) return;
  // Read afresh each time: a reset after the desktop changed depth needs the new format.
  d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &modo);
  parametros.BackBufferFormat = modo.Format;
  parametros.BackBufferCount = 1;
  parametros.MultiSampleType = D3DMULTISAMPLE_NONE;
  parametros.SwapEffect = D3DSWAPEFFECT_DISCARD;
  parametros.hDeviceWindow = nullptr;
  parametros.Windowed = ventana ? TRUE : FALSE;
  parametros.EnableAutoDepthStencil = TRUE;
  parametros.AutoDepthStencilFormat = D3DFMT_D16;
}

}  // namespace

#if ORVANEL_DEVICE_RESET
D3DPRESENT_PARAMETERS dxMain::ParametrosPresentacion(bool ventana) {
  LlenarParametros(D3D, Modo, Parametros, ventana);
  return Parametros;
}
#endif

int dxMain::CrearDispositivo(HWND ventana, bool enVentana, dxDevice8** dispositivo) {
  if (D3D == nullptr) return E_FAIL;
  *dispositivo = new (std::nothrow) dxDevice8;
  if (*dispositivo == nullptr) return E_FAIL;
  LlenarParametros(D3D, Modo, Parametros, enVentana);
  IDirect3DDevice8* interfaz = (*dispositivo)->Dispositivo;
  if (FAILED(D3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, ventana,
                               D3DCREATE_SOFTWARE_VERTEXPROCESSING, &Parametros, &interfaz)))
    return E_FAIL;
  (*dispositivo)->AsignarDispositivo(interfaz);
  return 0;
}

#if ORVANEL_TEXTURES_16
bool dxMain::SoportaFormatoTextura(D3DFORMAT formato) {
  if (D3D == nullptr) return false;
  return D3D->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Modo.Format, 0, D3DRTYPE_TEXTURE,
                                formato) == D3D_OK;
}
#endif
