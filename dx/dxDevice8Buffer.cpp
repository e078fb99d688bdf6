// Upload and drawing of polygon buffers: one scene per buffer. The pool and the states that a
// build sets its own way are in DrawStates.
#include "DeviceSteps.h"
#include "DrawStates.h"
#include "dxBufferColor8.h"
#include "dxDevice8.h"

HRESULT dxDevice8::CargarBuffer(dxBufferTextura* buffer) {
  return devicesteps::UploadBuffer(Dispositivo, buffer, drawstates::BufferPool());
}

HRESULT dxDevice8::DibujarBuffer(dxBufferTextura* buffer, int modo) {
  if (FAILED(devicesteps::BindBuffer(Dispositivo, buffer))) return E_FAIL;
  Dispositivo->SetRenderState(D3DRS_LIGHTING, FALSE);
  drawstates::BeforeWorld(Dispositivo);
  devicesteps::SetWorld(Dispositivo, buffer);

  const int cuenta = buffer->CantidadTriangulos() + buffer->CantidadCuadrados();
  UINT inicio = 0;
  if (FAILED(Dispositivo->BeginScene())) return E_FAIL;
  drawstates::SceneStart(Dispositivo);
  for (int i = 0; i < cuenta; ++i) {
    const int f = buffer->Banderas(i);
    devicesteps::SetFillAndCull(Dispositivo, f);
    drawstates::PerPrimitive(Dispositivo);
    devicesteps::DrawPrimitiveAt(Dispositivo, buffer, i, f, modo, &inicio);
  }
  if (FAILED(Dispositivo->EndScene())) return E_FAIL;
  return 0;
}
