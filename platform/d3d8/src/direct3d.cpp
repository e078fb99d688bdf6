/*
 * Answers what the one adapter can show and store, and makes devices on it. Direct3DCreate8 ties a
 * Direct3D object to the desktop display; mode queries read that display at each call, and
 * CreateDevice hands the same display on to the device. CheckDeviceFormat judges its arguments
 * alone, so its answer does not depend on the current mode.
 */
#include "direct3d.h"

#include "device.h"
#include "formats.h"

#include <d3d8_software.h>

#include <new>

namespace d3d8sw {

namespace {
bool KnownDeviceType(D3DDEVTYPE t) { return t == D3DDEVTYPE_HAL || t == D3DDEVTYPE_REF; }
}  // namespace

D3DDISPLAYMODE ModeOf(const win32::Display& display) {
  D3DDISPLAYMODE m;
  m.Width = UINT(display.Width());
  m.Height = UINT(display.Height());
  m.RefreshRate = 60;
  m.Format = D3DFORMAT(display.Format());
  return m;
}

HRESULT Direct3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
  if (Adapter != D3DADAPTER_DEFAULT || !pMode) return D3DERR_INVALIDCALL;
  *pMode = ModeOf(display_);
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                                    D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
  if (Adapter != D3DADAPTER_DEFAULT || !KnownDeviceType(DeviceType)) return D3DERR_INVALIDCALL;
  if (!IsDisplayFormat(AdapterFormat)) return D3DERR_NOTAVAILABLE;
  switch (RType) {
    case D3DRTYPE_TEXTURE:
    case D3DRTYPE_SURFACE:
      // The match is exact: depth usage combined with another flag falls to the next line and is
      // refused. D16 passes as a surface but not as a texture.
      if (Usage == D3DUSAGE_DEPTHSTENCIL) return RType == D3DRTYPE_SURFACE && IsDepthFormat(CheckFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
      if (Usage != 0) return D3DERR_NOTAVAILABLE;  // no render targets
      // Against X8R8G8B8, A8R8G8B8 passes; against R5G6B5 it does not, while A1R5G5B5 passes with
      // either.
      return IsTextureFormat(CheckFormat, AdapterFormat) ? D3D_OK : D3DERR_NOTAVAILABLE;
    case D3DRTYPE_VERTEXBUFFER:
      return CheckFormat == D3DFMT_VERTEXDATA ? D3D_OK : D3DERR_NOTAVAILABLE;
    default:
      return D3DERR_NOTAVAILABLE;
  }
}

HRESULT Direct3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                               D3DPRESENT_PARAMETERS* pPresentationParameters,
                               IDirect3DDevice8** ppReturnedDeviceInterface) {
  // Tested apart from the other arguments, so that each later failure leaves the caller's pointer
  // null.
  if (!ppReturnedDeviceInterface) return D3DERR_INVALIDCALL;
  *ppReturnedDeviceInterface = nullptr;
  if (Adapter != D3DADAPTER_DEFAULT || !KnownDeviceType(DeviceType) || !pPresentationParameters)
    return D3DERR_INVALIDCALL;
  Device* device = nullptr;
  HRESULT hr = Device::Create(this, display_, hFocusWindow, BehaviorFlags, *pPresentationParameters, &device);
  if (FAILED(hr)) return hr;
  *ppReturnedDeviceInterface = device;
  return D3D_OK;
}

// Gives null when the allocation fails, not an exception.
IDirect3D8* CreateDirect3D(win32::Display& display) { return new (std::nothrow) Direct3D(display); }

}  // namespace d3d8sw

IDirect3D8* Direct3DCreate8(UINT SDKVersion) {
  if (SDKVersion != D3D_SDK_VERSION) return nullptr;
  return d3d8sw::CreateDirect3D(win32::DesktopDisplay());
}
