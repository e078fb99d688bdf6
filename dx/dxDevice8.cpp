/*
 * Keeps a background colour, a projection and a camera, and passes them to one Direct3D 8 device.
 * AsignarDispositivo has to come first: until then the calls that clear, present or set a
 * transform return E_FAIL and store nothing. AsignarCamara and AsignarObjetivo each replace one
 * end of the line of sight and rebuild the shared view matrix from both.
 */
#include "dxDevice8.h"

dxDevice8::dxDevice8()
    : Dispositivo(nullptr), Rojo(0), Verde(0), Azul(0), Objetivo(0.0f, 0.0f, 0.0f), Ojo(0.0f, 0.0f, -1.0f) {
  D3DXMatrixIdentity(&Proyeccion);
  D3DXMatrixIdentity(&Vista);
}

dxDevice8::~dxDevice8() {
  if (Dispositivo != nullptr) Dispositivo->Release();
}

IDirect3DDevice8* dxDevice8::ObtenerDispositivo() { return Dispositivo; }

void dxDevice8::AsignarDispositivo(IDirect3DDevice8* dispositivo) { Dispositivo = dispositivo; }

int dxDevice8::Limpiar(bool conProfundidad) {
  if (Dispositivo == nullptr) return E_FAIL;
  const DWORD banderas = conProfundidad ? (D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER) : D3DCLEAR_TARGET;
  // Alpha is fixed at 255. Rojo 255, Verde 128, Azul 0 pack to 0xFFFF8000, and a component of 256
  // wraps to 0.
  const D3DCOLOR color =
      0xFF000000u | (DWORD(Rojo) & 0xFF) << 16 | (DWORD(Verde) & 0xFF) << 8 | (DWORD(Azul) & 0xFF);
  Dispositivo->Clear(0, nullptr, banderas, color, 1.0f, 0);
  return 0;
}

int dxDevice8::AsignarColorFondo(int rojo, int verde, int azul) {
  Rojo = rojo;
  Verde = verde;
  Azul = azul;
  return 0;
}

HRESULT dxDevice8::Presentar() {
  if (Dispositivo == nullptr) return E_FAIL;
  const HRESULT hr = Dispositivo->Present(nullptr, nullptr, nullptr, nullptr);
  // Failure codes, D3DERR_DEVICELOST among them, come back as E_FAIL; success codes pass through.
  if (FAILED(hr)) return E_FAIL;
  return hr;
}

// campoVision is the vertical angle in radians, aspecto is width over height.
int dxDevice8::AsignarProyeccion(float cerca, float lejos, float aspecto, float campoVision) {
  if (Dispositivo == nullptr) return E_FAIL;
  D3DXMatrixPerspectiveFovLH(&Proyeccion, campoVision, aspecto, cerca, lejos);
  Dispositivo->SetTransform(D3DTS_PROJECTION, &Proyeccion);
  return 0;
}

HRESULT dxDevice8::AsignarObjetivo(float x, float y, float z) {
  if (Dispositivo == nullptr) return E_FAIL;
  Objetivo = D3DXVECTOR3(x, y, z);
  const D3DXVECTOR3 arriba(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&Vista, &Ojo, &Objetivo, &arriba);
  return Dispositivo->SetTransform(D3DTS_VIEW, &Vista);
}

HRESULT dxDevice8::AsignarCamara(float x, float y, float z) {
  if (Dispositivo == nullptr) return E_FAIL;
  Ojo = D3DXVECTOR3(x, y, z);
  const D3DXVECTOR3 arriba(0.0f, 1.0f, 0.0f);
  D3DXMatrixLookAtLH(&Vista, &Ojo, &Objetivo, &arriba);
  return Dispositivo->SetTransform(D3DTS_VIEW, &Vista);
}
