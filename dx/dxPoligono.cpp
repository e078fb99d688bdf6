/*
 * Holds the corners of a single triangle or quad until a buffer copies them out. Each constructor
 * zeroes its corners and sets the highest index allowed; AgregarVertice then fills positions in
 * call order, and AsignarTextura adds the texture and its coordinates. The textured kinds derive
 * from the coloured ones but redirect both Vertices and AgregarVertice to their own array, and the
 * two overrides must stay paired.
 */
#include "dxPoligono.h"

#include <cstring>

namespace {

// The same rule for every kind: corners 0 to `ultimo`, then E_FAIL with nothing written.
template <typename Vertice>
HRESULT Agregar(Vertice* vertices, int& cuenta, int ultimo, float x, float y, float z) {
  // For a triangle `ultimo` is 2: calls at counts 0, 1 and 2 write, and a fourth finds 3 and
  // fails. Colour and texture coordinates are left untouched.
  if (cuenta > ultimo) return E_FAIL;
  vertices[cuenta].x = x;
  vertices[cuenta].y = y;
  vertices[cuenta].z = z;
  ++cuenta;
  return 0;
}

// Copied rather than rebuilt: a level makes a hundred thousand polygons, two matrices each.
const D3DXMATRIX& Identidad() {
  // A function-local static is initialised once even when several threads make polygons at the
  // same time.
  static const D3DXMATRIX identidad = [] {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    return m;
  }();
  return identidad;
}

}  // namespace

dxPoligono::dxPoligono()
    : Matriz1(Identidad()), Matriz2(Identidad()), Flags(0), Reservado(0), NumVertices(0), UltimoIndice(0) {}

int dxPoligono::Banderas() { return Flags; }

dxTriangulo::dxTriangulo(int flags) {
  Flags = flags;
  UltimoIndice = 2;
  // Corners never added stay at the origin, and the colour stays 0, as AgregarVertice does not set
  // it.
  std::memset(VerticesColor, 0, sizeof(VerticesColor));
}

void* dxTriangulo::Vertices() { return VerticesColor; }

HRESULT dxTriangulo::AgregarVertice(float x, float y, float z) {
  return Agregar(VerticesColor, NumVertices, UltimoIndice, x, y, z);
}

dxCuadrado::dxCuadrado(int flags) {
  Flags = flags;
  // Four corners, drawn as a strip: triangles 0-1-2 and 1-2-3 share the edge 1-2, so corners go in
  // zigzag order, not around the outline.
  UltimoIndice = 3;
  std::memset(VerticesColor, 0, sizeof(VerticesColor));
}

void* dxCuadrado::Vertices() { return VerticesColor; }

HRESULT dxCuadrado::AgregarVertice(float x, float y, float z) {
  return Agregar(VerticesColor, NumVertices, UltimoIndice, x, y, z);
}

dxTrianguloTex::dxTrianguloTex(int flags) : dxTriangulo(flags), pTextura(nullptr) {
  std::memset(VerticesTex, 0, sizeof(VerticesTex));
}

void* dxTrianguloTex::Vertices() { return VerticesTex; }

HRESULT dxTrianguloTex::AgregarVertice(float x, float y, float z) {
  return Agregar(VerticesTex, NumVertices, UltimoIndice, x, y, z);
}

HRESULT dxTrianguloTex::AsignarTextura(IDirect3DTexture8* textura, float u0, float v0, float u1, float v1,
                                       float u2, float v2) {
  // Tested before anything is written, so a refused call keeps the earlier texture and
  // coordinates.
  if (textura == nullptr) return E_FAIL;
  pTextura = textura;  // borrowed: no AddRef, and the previous one is not released
  // Pairs go to corners by index and touch only u and v, so this may come before or after the
  // AgregarVertice calls.
  const float uv[3][2] = {{u0, v0}, {u1, v1}, {u2, v2}};
  for (int i = 0; i < 3; ++i) {
    VerticesTex[i].u = uv[i][0];
    VerticesTex[i].v = uv[i][1];
  }
  return 0;
}

IDirect3DTexture8* dxTrianguloTex::Textura() { return pTextura; }

dxCuadradoTex::dxCuadradoTex(int flags) : dxCuadrado(flags), pTextura(nullptr) {
  std::memset(VerticesTex, 0, sizeof(VerticesTex));
}

void* dxCuadradoTex::Vertices() { return VerticesTex; }

HRESULT dxCuadradoTex::AgregarVertice(float x, float y, float z) {
  return Agregar(VerticesTex, NumVertices, UltimoIndice, x, y, z);
}

HRESULT dxCuadradoTex::AsignarTextura(IDirect3DTexture8* textura, float u0, float v0, float u1, float v1,
                                      float u2, float v2, float u3, float v3) {
  if (textura == nullptr) return E_FAIL;
  // Borrowed, as in the triangle: the texture has to outlive its use by the quad and by any buffer
  // built from it.
  pTextura = textura;
  const float uv[4][2] = {{u0, v0}, {u1, v1}, {u2, v2}, {u3, v3}};
  for (int i = 0; i < 4; ++i) {
    VerticesTex[i].u = uv[i][0];
    VerticesTex[i].v = uv[i][1];
  }
  return 0;
}

IDirect3DTexture8* dxCuadradoTex::Textura() { return pTextura; }
