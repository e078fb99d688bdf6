// Upload and drawing of polygon buffers. Orvanel-0618 brings its own version of this unit.
#include "DeviceSteps.h"
#include "dxBufferColor8.h"
#include "dxDevice8.h"

HRESULT dxDevice8::CargarBuffer(dxBufferTextura* buffer) {
  return devicesteps::UploadBuffer(Dispositivo, buffer, D3DPOOL_MANAGED);
}

// One scene per buffer and every per-primitive state set again before each draw: the device
// keeps no cache of ours.
HRESULT dxDevice8::DibujarBuffer(dxBufferTextura* buffer, int modo) {
  if (FAILED(devicesteps::BindBuffer(Dispositivo, buffer))) return E_FAIL;
  Dispositivo->SetRenderState(D3DRS_LIGHTING, FALSE);
  Dispositivo->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);
  devicesteps::SetWorld(Dispositivo, buffer);

  const int cuenta = buffer->CantidadTriangulos() + buffer->CantidadCuadrados();
  UINT inicio = 0;
  if (FAILED(Dispositivo->BeginScene())) return E_FAIL;
  for (int i = 0; i < cuenta; ++i) {
    const int f = buffer->Banderas(i);
    devicesteps::SetFillAndCull(Dispositivo, f);
    Dispositivo->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Dispositivo->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Dispositivo->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    Dispositivo->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Dispositivo->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    devicesteps::DrawPrimitiveAt(Dispositivo, buffer, i, f, modo, &inicio);
  }
  if (FAILED(Dispositivo->EndScene())) return E_FAIL;
  return 0;
}
