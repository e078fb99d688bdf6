// A mesh's polygons gathered into one vertex array, one flags word and (textured) one texture
// per primitive, with the vertex buffer made from it and a world matrix for the next draw.
#pragma once

#include <type_traits>

#include <d3d8.h>
#include <d3dx8.h>
#include <windows.h>

#include "PolygonStore.h"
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
  // A polygon made in the room ReservarPoligonos took, or with new once that is used up; hand it
  // to this buffer's AgregarPoligono and to no other.
  template <typename T>
  T* NuevoPoligono(int flags) {
    // Their destructors release nothing (the texture is borrowed), so the store frees them
    // without running them.
    static_assert(std::is_same<T, dxTriangulo>::value || std::is_same<T, dxCuadrado>::value ||
                      std::is_same<T, dxTrianguloTex>::value || std::is_same<T, dxCuadradoTex>::value,
                  "only the four polygon kinds live in the store");
    T* p = store_.Make<T>(flags);
    return p ? p : new T(flags);
  }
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

  // Empties the buffer: the vertex buffer, the arrays and every polygon go, the counts return to
  // zero. It then draws nothing and can be filled again.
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

 protected:
  // Takes `bytes` of room for the polygons and nodes about to be added; only a buffer that holds
  // no polygon yet takes it.
  void ReservarBytes(std::size_t bytes);
  // Frees the built arrays, the textured ones too, so that the release empties either buffer.
  virtual void LiberarArreglos();

 private:
  PolygonStore store_;
  int fuera_ = 0;  // polygons and nodes of the list that the store does not hold
};

class dxBufferTextura : public dxBufferColor8 {
 public:
  dxBufferTextura();

  // A build with no polygon added since the last one keeps the arrays it made: they already
  // hold what it would make (polygons are handed over filled). So the level's buffers can be
  // built on the thread that made their polygons, and the upload finds them done.
  int ArmarVertices() override;
  void* Vertices() override;
  ~dxBufferTextura() override;

  IDirect3DTexture8* Textura(int i);  // borrowed from the level's texture set; may be null

  // Room for that many textured quads and triangles (one allocation) for the polygons that
  // NuevoPoligono makes next, and the arrays they build into (another), so that a build of no
  // more than that allocates nothing. Only a buffer that holds no polygon yet takes it.
  void ReservarPoligonos(int cuadrados, int triangulos);

  dxVerticeTextura* VerticesTex;
  IDirect3DTexture8** Texturas;

 protected:
  void LiberarArreglos() override;

 private:
  void TomarArreglos(int primitivas, int vertices);

  int armadas_ = -1;         // primitives at the last build; -1 before it
  int lugarPrimitivas_ = 0;  // what the arrays have room for
  int lugarVertices_ = 0;
  unsigned char* bloque_ = nullptr;  // holds BanderasPrim, Texturas and VerticesTex
};
