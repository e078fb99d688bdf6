// The Direct3D object: one adapter, the display it shows on, and device creation.
#pragma once

#include <d3d8.h>

#include "resources.h"

namespace d3d8sw {

class Direct3D final : public RefCounted<IDirect3D8> {
 public:
  explicit Direct3D(win32::Display& display) : display_(display) {}

  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                            D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice8** ppReturnedDeviceInterface) override;

  win32::Display& Display() { return display_; }

 private:
  ~Direct3D() override = default;
  win32::Display& display_;
};

// The display mode as Direct3D reports it.
D3DDISPLAYMODE ModeOf(const win32::Display& display);

}  // namespace d3d8sw
