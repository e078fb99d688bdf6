/*
 * Takes a polygon buffer from memory to the screen, and a pixel page into a texture. UploadBuffer
 * makes the vertex buffer that BindBuffer later sets as the stream; SetWorld then passes the
 * transform, and for each primitive SetFillAndCull must run before DrawPrimitiveAt, whose mode 2
 * overrides the fill. The caller opens and closes the scene and keeps the running start vertex.
 * FillTexture stands apart from this path.
 */
#include "DeviceSteps.h"

#include <cstring>

#include <d3dx8.h>

#include "dxBufferColor8.h"

namespace devicesteps {

HRESULT UploadBuffer(IDirect3DDevice8* device, dxBufferTextura* buffer, D3DPOOL pool) {
  if (device == nullptr || buffer == nullptr) return E_FAIL;
  if (buffer->ArmarVertices() == -1) return E_FAIL;  // nothing changed since the last build

  const DWORD formato = buffer->FormatoVertice();
  const UINT bytes = UINT(buffer->CantidadVertices()) * UINT(buffer->TamanoVertice());
  IDirect3DVertexBuffer8* vb = nullptr;
  if (FAILED(device->CreateVertexBuffer(bytes, 0, formato, pool, &vb))) return E_FAIL;
  BYTE* datos = nullptr;
  if (FAILED(vb->Lock(0, bytes, &datos, 0))) {
    vb->Release();
    return E_FAIL;
  }
  std::memcpy(datos, buffer->Vertices(), bytes);
  vb->Unlock();
  // The buffer takes over the reference, so there is no Release here. The change flag is cleared
  // only at this point: after a failure above, the next upload builds again instead of stopping at
  // -1.
  buffer->AsignarVertexBuffer(vb);
  buffer->LimpiarCambios();
  return 0;
}

HRESULT BindBuffer(IDirect3DDevice8* device, dxBufferTextura* buffer) {
  if (device == nullptr || buffer == nullptr) return E_FAIL;
  const int cuenta = buffer->CantidadTriangulos() + buffer->CantidadCuadrados();
  IDirect3DVertexBuffer8* vb = buffer->ObtenerVertexBuffer();
  // A buffer with no polygons passes with a null stream, since its draw loop runs zero times.
  if (vb == nullptr && cuenta > 0) {
    // Polygons whose upload failed: never draw from a missing vertex buffer. The transforms
    // applied for this draw are used up all the same, so they don't pile up frame after frame.
    buffer->ReiniciarMundo();
    return E_FAIL;
  }
  if (FAILED(device->SetStreamSource(0, vb, UINT(buffer->TamanoVertice())))) return E_FAIL;
  if (FAILED(device->SetVertexShader(buffer->FormatoVertice()))) return E_FAIL;
  return 0;
}

void SetWorld(IDirect3DDevice8* device, dxBufferTextura* buffer) {
  D3DXMATRIX mundo = buffer->ObtenerMundo();
  device->SetTransform(D3DTS_WORLD, &mundo);
  // Transforms multiply onto the world, so without this reset an angle of 0.5 given in two frames
  // would show as 1.0 in the second.
  buffer->ReiniciarMundo();
}

void SetFillAndCull(IDirect3DDevice8* device, int f) {
  device->SetRenderState(D3DRS_FILLMODE, (f & BANDERA_ALAMBRE) ? D3DFILL_WIREFRAME : D3DFILL_SOLID);
  // Device states last between primitives; starting from no culling keeps the previous primitive's
  // mode from carrying over.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  if (f & BANDERA_CULL_CW) device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CW);
  if (f & BANDERA_CULL_CCW) device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
}

void DrawPrimitiveAt(IDirect3DDevice8* device, dxBufferTextura* buffer, int i, int f, int modo,
                     UINT* inicio) {
  // Null unbinds the texture the previous primitive left bound.
  device->SetTexture(0, (f & BANDERA_TEXTURA) ? buffer->Textura(i) : nullptr);
  if (modo == 2) {
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_FILLMODE, D3DFILL_WIREFRAME);
  }
  // Triangles and quads share one vertex array, so the start moves by what was drawn: a quad, then
  // a triangle, takes it from 0 to 4 to 7.
  if (f & BANDERA_CUADRADO) {
    device->DrawPrimitive(D3DPT_TRIANGLESTRIP, *inicio, 2);
    *inicio += 4;
  } else {
    device->DrawPrimitive(D3DPT_TRIANGLELIST, *inicio, 1);
    *inicio += 3;
  }
}

// Fills level 0 only; the drawing never enables mipmapping, so the other levels are not sampled.
// A page copied into a level smaller than it, or of another format, would show garbage or
// overrun it.
IDirect3DTexture8* FillTexture(IDirect3DDevice8* device, int ancho, int alto, D3DFORMAT formato,
                               int bytesPixel, const void* pixeles) {
  IDirect3DTexture8* textura = nullptr;
  if (FAILED(D3DXCreateTexture(device, ancho, alto, 0, 0, formato, D3DPOOL_MANAGED, &textura)))
    return nullptr;
  if (textura == nullptr) return nullptr;

  const std::size_t bytesFila = std::size_t(ancho) * std::size_t(bytesPixel);
  D3DSURFACE_DESC nivel;
  std::memset(&nivel, 0, sizeof(nivel));
  D3DLOCKED_RECT bloqueo;
  std::memset(&bloqueo, 0, sizeof(bloqueo));
  // D3DX may adjust the size or format it was asked for, so the level is checked before anything
  // is copied.
  if (FAILED(textura->GetLevelDesc(0, &nivel)) || nivel.Format != formato || nivel.Width < UINT(ancho) ||
      nivel.Height < UINT(alto) || FAILED(textura->LockRect(0, &bloqueo, nullptr, 0))) {
    textura->Release();
    return nullptr;
  }
  if (bloqueo.pBits == nullptr || bloqueo.Pitch < 0 || std::size_t(bloqueo.Pitch) < bytesFila) {
    textura->UnlockRect(0);
    textura->Release();
    return nullptr;
  }

  const unsigned char* origen = static_cast<const unsigned char*>(pixeles);
  unsigned char* destino = static_cast<unsigned char*>(bloqueo.pBits);
  // Equal pitch allows one copy; otherwise rows are placed one by one. With 100 pixels of 4 bytes
  // and a pitch of 512, row 2 is read at 800 and written at 1024.
  if (std::size_t(bloqueo.Pitch) == bytesFila) {
    std::memcpy(destino, origen, bytesFila * std::size_t(alto));
  } else {
    for (int fila = 0; fila < alto; ++fila)
      std::memcpy(destino + std::size_t(fila) * std::size_t(bloqueo.Pitch),
                  origen + std::size_t(fila) * bytesFila, bytesFila);
  }
  textura->UnlockRect(0);
  return textura;
}

}  // namespace devicesteps
