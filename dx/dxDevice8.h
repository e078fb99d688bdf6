// The Direct3D device the viewer draws on: clear colour, projection, camera, textures from raw
// pixel pages, and the upload and drawing of polygon buffers.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

// ORVANEL_DEVICE_RESET, ORVANEL_TEXTURE_FILES: whether the device is ever reset, and whether
// textures are also loaded from image files.
#include <orvanel_build_config.h>

class dxBufferTextura;

// Without a device interface (CreateDevice refused it) every operation that needs the device
// does nothing and fails: E_FAIL, or null from CrearTextura.
class dxDevice8 {
 public:
  dxDevice8();
  ~dxDevice8();
  dxDevice8(const dxDevice8&) = delete;
  dxDevice8& operator=(const dxDevice8&) = delete;

  IDirect3DDevice8* ObtenerDispositivo();
  void AsignarDispositivo(IDirect3DDevice8* dispositivo);  // takes over CreateDevice's reference

  int Limpiar(bool conProfundidad);
  int AsignarColorFondo(int rojo, int verde, int azul);
  HRESULT Presentar();
#if ORVANEL_DEVICE_RESET
  int Reiniciar(D3DPRESENT_PARAMETERS parametros);
#endif
  int AsignarProyeccion(float cerca, float lejos, float aspecto, float campoVision);
  HRESULT AsignarObjetivo(float x, float y, float z);
  HRESULT AsignarCamara(float x, float y, float z);
  IDirect3DTexture8* CrearTextura(int ancho, int alto, D3DFORMAT formato, void* pixeles);
#if ORVANEL_TEXTURE_FILES
  // Size and format come from the image; null when the file is missing or not an image. The
  // caller owns the texture.
  IDirect3DTexture8* CrearTexturaArchivo(const char* archivo);
#endif

  HRESULT CargarBuffer(dxBufferTextura* buffer);
  HRESULT DibujarBuffer(dxBufferTextura* buffer, int modo);

  IDirect3DDevice8* Dispositivo;
  int Rojo;  // clearing keeps only the low 8 bits of each component
  int Verde;
  int Azul;
  D3DXMATRIX Proyeccion;
  D3DXMATRIX Vista;
  D3DXVECTOR3 Objetivo;  // the origin until first set
  D3DXVECTOR3 Ojo;       // (0, 0, -1) until first set, so a view built early is well formed
};
