// Upload into the default pool, and drawing with fewer states: lighting off, the texture stage
// set once per draw, and per primitive only fill, cull, texture and the draw. The depth test,
// filters and shading keep the device's defaults (on, point, Gouraud).
#include "DeviceSteps.h"
#include "dxBufferColor8.h"
#include "dxDevice8.h"

// Default-pool vertex buffers do not survive a reset; this build never resets its device.
HRESULT dxDevice8::CargarBuffer(dxBufferTextura* buffer) {
  return devicesteps::UploadBuffer(Dispositivo, buffer, D3DPOOL_DEFAULT);
}

HRESULT dxDevice8::DibujarBuffer(dxBufferTextura* buffer, int modo) {
  if (FAILED(devicesteps::BindBuffer(Dispositivo, buffer))) return E_FAIL;
  Dispositivo->SetRenderState(D3DRS_LIGHTING, FALSE);
  devicesteps::SetWorld(Dispositivo, buffer);

  const int cuenta = buffer->CantidadTriangulos() + buffer->CantidadCuadrados();
  UINT inicio = 0;
  if (FAILED(Dispositivo->BeginScene())) return E_FAIL;
  Dispositivo->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  Dispositivo->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  Dispositivo->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  for (int i = 0; i < cuenta; ++i) {
    const int f = buffer->Banderas(i);
    devicesteps::SetFillAndCull(Dispositivo, f);
    devicesteps::DrawPrimitiveAt(Dispositivo, buffer, i, f, modo, &inicio);
  }
  if (FAILED(Dispositivo->EndScene())) return E_FAIL;
  return 0;
}
