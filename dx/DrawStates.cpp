// Managed vertex buffers, which survive a device reset, and every per-primitive state set again
// before each draw: the device keeps no cache of ours.
#include "DrawStates.h"

namespace drawstates {

D3DPOOL BufferPool() { return D3DPOOL_MANAGED; }

void BeforeWorld(IDirect3DDevice8* device) { device->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE); }

void SceneStart(IDirect3DDevice8* device) { (void)device; }

void PerPrimitive(IDirect3DDevice8* device) {
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  device->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  device->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
  device->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
}

}  // namespace drawstates
