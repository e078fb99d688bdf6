// Default-pool vertex buffers, which do not survive a reset (this build never resets its
// device), and fewer states: the texture stage set once per draw, nothing per primitive. The
// depth test, filters and shading keep the device's defaults (on, point, Gouraud).
#include "DrawStates.h"

namespace drawstates {

D3DPOOL BufferPool() { return D3DPOOL_DEFAULT; }

void BeforeWorld(IDirect3DDevice8* device) { (void)device; }

void SceneStart(IDirect3DDevice8* device) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

void PerPrimitive(IDirect3DDevice8* device) { (void)device; }

}  // namespace drawstates
