// Upload and drawing of polygon buffers. Orvanel-0618 brings its own version of this unit.
#include <cstring>

#include "dxBufferColor8.h"
#include "dxDevice8.h"

HRESULT dxDevice8::CargarBuffer(dxBufferTextura* buffer) {
  if (Dispositivo == nullptr || buffer == nullptr) return E_FAIL;
  if (buffer->ArmarVertices() == -1) return E_FAIL;  // nothing changed since the last build

  const DWORD formato = buffer->FormatoVertice();
  const UINT bytes = UINT(buffer->CantidadVertices()) * UINT(buffer->TamanoVertice());
  IDirect3DVertexBuffer8* vb = nullptr;
  if (FAILED(Dispositivo->CreateVertexBuffer(bytes, 0, formato, D3DPOOL_MANAGED, &vb))) return E_FAIL;
  BYTE* datos = nullptr;
  if (FAILED(vb->Lock(0, bytes, &datos, 0))) {
    vb->Release();
    return E_FAIL;
  }
  std::memcpy(datos, buffer->Vertices(), bytes);
  vb->Unlock();
  buffer->AsignarVertexBuffer(vb);
  buffer->LimpiarCambios();
  return 0;
}

// One scene per buffer and every per-primitive state set again before each draw: the device
// keeps no cache of ours.
HRESULT dxDevice8::DibujarBuffer(dxBufferTextura* buffer, int modo) {
  if (Dispositivo == nullptr || buffer == nullptr) return E_FAIL;
  const int cuenta = buffer->CantidadTriangulos() + buffer->CantidadCuadrados();
  IDirect3DVertexBuffer8* vb = buffer->ObtenerVertexBuffer();
  if (vb == nullptr && cuenta > 0) {
    // Polygons whose upload failed: never draw from a missing vertex buffer. The transforms
    // applied for this draw are used up all the same, so they don't pile up frame after frame.
    buffer->ReiniciarMundo();
    return E_FAIL;
  }
  if (FAILED(Dispositivo->SetStreamSource(0, vb, UINT(buffer->TamanoVertice())))) return E_FAIL;
  if (FAILED(Dispositivo->SetVertexShader(buffer->FormatoVertice()))) return E_FAIL;
  Dispositivo->SetRenderState(D3DRS_LIGHTING, FALSE);
  Dispositivo->SetRenderState(D3DRS_ZENABLE, D3DZB_TRUE);

  D3DXMATRIX mundo = buffer->ObtenerMundo();
  Dispositivo->SetTransform(D3DTS_WORLD, &mundo);
  buffer->ReiniciarMundo();

  UINT inicio = 0;
  if (FAILED(Dispositivo->BeginScene())) return E_FAIL;
  for (int i = 0; i < cuenta; ++i) {
    const int f = buffer->Banderas(i);
    Dispositivo->SetRenderState(D3DRS_FILLMODE, (f & BANDERA_ALAMBRE) ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
    Dispositivo->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    if (f & BANDERA_CULL_CW) Dispositivo->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
    if (f & BANDERA_CULL_CCW) Dispositivo->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    Dispositivo->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    Dispositivo->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Dispositivo->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    Dispositivo->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    Dispositivo->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    Dispositivo->SetTexture(0, (f & BANDERA_TEXTURA) ? buffer->Textura(i) : nullptr);
    if (modo == 2) {
      Dispositivo->SetTexture(0, nullptr);
      Dispositivo->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
    }
    if (f & BANDERA_CUADRADO) {
      Dispositivo->DrawPrimitive(D3DPT_TRIANGLESTRIP, inicio, 2);
      inicio += 4;
    } else {
      Dispositivo->DrawPrimitive(D3DPT_TRIANGLELIST, inicio, 1);
      inicio += 3;
    }
  }
  if (FAILED(Dispositivo->EndScene())) return E_FAIL;
  return 0;
}
