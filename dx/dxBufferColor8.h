// A mesh's polygons gathered into one vertex array, one flags word and (textured) one texture
// per primitive, with the vertex buffer made from it and a world matrix for the next draw.
#pragma once

#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

#include "dxPoligono.h"

// Per-primitive flags: the polygon's own word OR what the buffer adds while building.
constexpr int BANDERA_CUADRADO = 0x01;  // 4 vertices, a strip of two triangles; added by the build
constexpr int BANDERA_ALAMBRE = 0x02;   // wireframe fill
constexpr int BANDERA_CULL_CW = 0x04;
constexpr int BANDERA_CULL_CCW = 0x08;  // set after CULL_CW when drawing, so it wins
constexpr int BANDERA_TEXTURA = 0x10;   // bind the primitive's texture; added by the textured build

struct dxNodoPoligono {
  dxPoligono* Poligono;  // owned
  dxNodoPoligono* Siguiente;
};

class dxBufferColor8 {
 public:
  dxBufferColor8();
  dxBufferColor8(const dxBufferColor8&) = delete;
  dxBufferColor8& operator=(const dxBufferColor8&) = delete;

  // Newest polygon first; takes ownership.
  int AgregarPoligono(dxPoligono* poligono);
  // By exact run-time type: 0 for dxTriangulo and dxTrianguloTex, 1 for anything else.
  int EsCuadrado(dxPoligono* poligono);
  int CantidadTriangulos();
  int CantidadCuadrados();
  int CantidadVertices();
  DWORD FormatoVertice();
  int TamanoVertice();

  // Byte size of the vertex array, or -1 when nothing changed since the last build.
  virtual int ArmarVertices();
  virtual void* Vertices();
  // Virtual, after the two build slots, so that deleting through the base frees the textured
  // arrays too.
  virtual ~dxBufferColor8();

  int Banderas(int i);  // no range check: 0 to CantidadTriangulos() + CantidadCuadrados() - 1
  IDirect3DVertexBuffer8* ObtenerVertexBuffer();
  // Takes over the caller's reference and releases the vertex buffer it replaces.
  void AsignarVertexBuffer(IDirect3DVertexBuffer8* vb);
  void LimpiarCambios();

  // Each multiplies its matrix in front of the world: the last call given acts first.
  int Trasladar(float x, float y, float z);
  void RotarX(float angulo);
  void RotarY(float angulo);
  void Escalar(float s);
  D3DXMATRIX ObtenerMundo();
  void ReiniciarMundo();

  void Liberar();

  dxVerticeColor* VerticesColor;
  IDirect3DVertexBuffer8* VertexBuffer;
  int* BanderasPrim;
  int NumTriangulos;
  int NumCuadrados;
  bool Cambios;
  dxNodoPoligono* Lista;
  DWORD Formato;
  int Tamano;
  D3DXMATRIX Mundo;
};

class dxBufferTextura : public dxBufferColor8 {
 public:
  dxBufferTextura();

  int ArmarVertices() override;
  void* Vertices() override;
  ~dxBufferTextura() override;

  IDirect3DTexture8* Textura(int i);  // borrowed from the level's texture set; may be null

  dxVerticeTextura* VerticesTex;
  IDirect3DTexture8** Texturas;
};
