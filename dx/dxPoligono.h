// Polygons of a mesh: a flags word, the corners in the vertex buffer's own layout and, for the
// textured kinds, the texture to bind.
#pragma once

#include <cstddef>

#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

// ORVANEL_TEXTURE_FILES: whether quads also take coordinates from a texel rectangle.
#include <orvanel_build_config.h>

// Laid out exactly as the vertex format 0x42 (D3DFVF_XYZ | D3DFVF_DIFFUSE) reads it.
struct dxVerticeColor {
  float x, y, z;
  D3DCOLOR color;
};

// Laid out exactly as the vertex format 0x102 (D3DFVF_XYZ | D3DFVF_TEX1) reads it.
struct dxVerticeTextura {
  float x, y, z;
  float u, v;
};

static_assert(sizeof(dxVerticeColor) == 16, "format 0x42 is 16 bytes a vertex");
static_assert(offsetof(dxVerticeColor, x) == 0 && offsetof(dxVerticeColor, y) == 4 &&
                  offsetof(dxVerticeColor, z) == 8 && offsetof(dxVerticeColor, color) == 12,
              "format 0x42: position, then diffuse");
static_assert(sizeof(dxVerticeTextura) == 20, "format 0x102 is 20 bytes a vertex");
static_assert(offsetof(dxVerticeTextura, x) == 0 && offsetof(dxVerticeTextura, y) == 4 &&
                  offsetof(dxVerticeTextura, z) == 8 && offsetof(dxVerticeTextura, u) == 12 &&
                  offsetof(dxVerticeTextura, v) == 16,
              "format 0x102: position, then u, v");

class dxPoligono {
 public:
  dxPoligono();
  virtual void* Vertices() = 0;
  virtual HRESULT AgregarVertice(float x, float y, float z) = 0;
  // The buffer deletes its polygons through this type. Releases nothing but the polygon: the
  // texture is borrowed from the level's texture set.
  virtual ~dxPoligono() = default;

  int Banderas();

  D3DXMATRIX Matriz1;
  D3DXMATRIX Matriz2;
  int Flags;
  int Reservado;
  int NumVertices;   // index of the corner the next AgregarVertice writes
  int UltimoIndice;  // highest corner index AgregarVertice accepts: 2 or 3
};

class dxTriangulo : public dxPoligono {
 public:
  explicit dxTriangulo(int flags);
  void* Vertices() override;
  HRESULT AgregarVertice(float x, float y, float z) override;

  dxVerticeColor VerticesColor[3];
};

class dxCuadrado : public dxPoligono {
 public:
  explicit dxCuadrado(int flags);
  void* Vertices() override;
  HRESULT AgregarVertice(float x, float y, float z) override;

  dxVerticeColor VerticesColor[4];
};

// The coloured corners of the base stay zero: only the textured ones are read and written.
class dxTrianguloTex : public dxTriangulo {
 public:
  explicit dxTrianguloTex(int flags);
  void* Vertices() override;
  HRESULT AgregarVertice(float x, float y, float z) override;

  HRESULT AsignarTextura(IDirect3DTexture8* textura, float u0, float v0, float u1, float v1, float u2,
                         float v2);
  IDirect3DTexture8* Textura();

  dxVerticeTextura VerticesTex[3];
  IDirect3DTexture8* pTextura;
};

class dxCuadradoTex : public dxCuadrado {
 public:
  explicit dxCuadradoTex(int flags);
  void* Vertices() override;
  HRESULT AgregarVertice(float x, float y, float z) override;

  HRESULT AsignarTextura(IDirect3DTexture8* textura, float u0, float v0, float u1, float v1, float u2,
                         float v2, float u3, float v3);
  IDirect3DTexture8* Textura();
#if ORVANEL_TEXTURE_FILES
  // The texture and the coordinates of the rectangle (x, y, ancho, alto), in texels of its level
  // 0, on corners 0 (x, y), 1 (x, y + alto), 2 (x + ancho, y), 3 (x + ancho, y + alto).
  // E_FAIL for a null texture, and the quad stays as it was.
  HRESULT AsignarTexturaRect(IDirect3DTexture8* textura, int x, int y, int ancho, int alto);
  // texel / size, unclamped.
  double CoordenadaU(int texel, int tamano);
  double CoordenadaV(int texel, int tamano);
#endif

  dxVerticeTextura VerticesTex[4];
  IDirect3DTexture8* pTextura;
};
