/*
 * Gathers polygons in a linked list and flattens them, newest first, into the arrays an upload and
 * a draw read: vertices, a flags word per primitive and, in the textured buffer, a texture pointer
 * too. AgregarPoligono counts triangles and quads and marks the buffer changed; ArmarVertices
 * sizes its arrays from those counts, so both have to sort a polygon the same way. LimpiarCambios
 * clears the mark. The world matrix is independent of the build and accumulates from call to call.
 */
#include "dxBufferColor8.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <typeinfo>

namespace {

// world := m x world. D3DX allows the output to alias an input.
void Premultiplicar(D3DXMATRIX& mundo, const D3DXMATRIX& m) { D3DXMatrixMultiply(&mundo, &m, &mundo); }

// Otra takes whatever is not exactly one of the four, a class derived from them included.
enum class Familia { Triangulo, Cuadrado, TrianguloTex, CuadradoTex, Otra };

// A polygon's exact run-time type. Within one program each type has one type_info, so the
// addresses settle it at once; the name compare behind == (a strcmp whenever the types differ,
// a tenth of a level's buffer build) is only the fallback.
Familia FamiliaDe(const dxPoligono& p) {
  // p refers to a polymorphic class, so typeid yields the object's own type: a dxTrianguloTex does
  // not match dxTriangulo, though it derives from it.
  const std::type_info& t = typeid(p);
  if (&t == &typeid(dxTrianguloTex)) return Familia::TrianguloTex;
  if (&t == &typeid(dxCuadradoTex)) return Familia::CuadradoTex;
  if (&t == &typeid(dxTriangulo)) return Familia::Triangulo;
  if (&t == &typeid(dxCuadrado)) return Familia::Cuadrado;
  if (t == typeid(dxTrianguloTex)) return Familia::TrianguloTex;
  if (t == typeid(dxCuadradoTex)) return Familia::CuadradoTex;
  if (t == typeid(dxTriangulo)) return Familia::Triangulo;
  if (t == typeid(dxCuadrado)) return Familia::Cuadrado;
  return Familia::Otra;
}

}  // namespace

dxBufferColor8::dxBufferColor8()
    : VerticesColor(nullptr),
      VertexBuffer(nullptr),
      BanderasPrim(nullptr),
      NumTriangulos(0),
      NumCuadrados(0),
      Cambios(false),
      Lista(nullptr),
      Formato(D3DFVF_XYZ | D3DFVF_DIFFUSE),
      Tamano(sizeof(dxVerticeColor)) {
  // D3DXMATRIX's default constructor leaves its elements unset, and every transform below
  // multiplies into this one.
  D3DXMatrixIdentity(&Mundo);
}

dxBufferColor8::~dxBufferColor8() { Liberar(); }

int dxBufferColor8::AgregarPoligono(dxPoligono* poligono) {
  // The node already points at the old head, so a full store only changes where the node lives,
  // not the list.
  dxNodoPoligono* nodo = store_.Make<dxNodoPoligono>(dxNodoPoligono{poligono, Lista});
  if (nodo == nullptr) {
    nodo = new dxNodoPoligono{poligono, Lista};
    ++fuera_;
  }
  // Node and polygon are counted separately, as either may lie outside the store. While fuera_
  // stays 0, Liberar drops the list without walking it; an uncounted outsider would leak.
  if (!store_.Holds(poligono)) ++fuera_;
  Lista = nodo;
  Cambios = true;
  if (EsCuadrado(poligono) == 0)
    ++NumTriangulos;
  else
    ++NumCuadrados;
  return 0;
}

// Decides the 3 or 4 vertices a polygon is counted for, and the builds advance by the same answer.
// If the two disagreed, the copies would run past the array or leave a gap.
int dxBufferColor8::EsCuadrado(dxPoligono* poligono) {
  const Familia f = FamiliaDe(*poligono);
  return f == Familia::Triangulo || f == Familia::TrianguloTex ? 0 : 1;
}

int dxBufferColor8::CantidadTriangulos() { return NumTriangulos; }
int dxBufferColor8::CantidadCuadrados() { return NumCuadrados; }
int dxBufferColor8::CantidadVertices() { return NumTriangulos * 3 + NumCuadrados * 4; }
DWORD dxBufferColor8::FormatoVertice() { return Formato; }
int dxBufferColor8::TamanoVertice() { return Tamano; }

// A polygon of another family keeps the vertices its count gave it, left zero, so it draws
// nothing and the primitives after it stay where their flags say.
int dxBufferColor8::ArmarVertices() {
  // The mark is tested but not cleared here, so calling again before LimpiarCambios builds the
  // arrays anew.
  if (!Cambios) return -1;
  const int n = CantidadVertices();
  // The qualified name bypasses virtual dispatch: just the two arrays this build allocates are
  // freed.
  dxBufferColor8::LiberarArreglos();
  VerticesColor = new dxVerticeColor[n]();
  BanderasPrim = new int[NumTriangulos + NumCuadrados]();

  int i = 0, a = 0;
  // i counts primitives and a counts vertices. A quad followed by a triangle puts the quad at 0 to
  // 3 and the triangle at 4 to 6, with flags in slots 0 and 1; the result is 7 x 16 = 112 bytes.
  for (dxNodoPoligono* nodo = Lista; nodo != nullptr; nodo = nodo->Siguiente, ++i) {
    dxPoligono* p = nodo->Poligono;
    const void* origen = p->Vertices();
    const Familia f = FamiliaDe(*p);
    // Textured polygons fall through to the last two branches: their Vertices() gives 20-byte
    // corners, which a copy of 16-byte ones would garble.
    if (f == Familia::Triangulo) {
      std::memcpy(&VerticesColor[a], origen, 3 * sizeof(dxVerticeColor));
      BanderasPrim[i] = p->Banderas();
      a += 3;
    } else if (f == Familia::Cuadrado) {
      std::memcpy(&VerticesColor[a], origen, 4 * sizeof(dxVerticeColor));
      BanderasPrim[i] = p->Banderas() | BANDERA_CUADRADO;
      a += 4;
    } else if (EsCuadrado(p)) {
      BanderasPrim[i] = BANDERA_CUADRADO;
      a += 4;
    } else {
      a += 3;
    }
  }
  return n * static_cast<int>(sizeof(dxVerticeColor));
}

void* dxBufferColor8::Vertices() { return VerticesColor; }

int dxBufferColor8::Banderas(int i) { return BanderasPrim[i]; }
IDirect3DVertexBuffer8* dxBufferColor8::ObtenerVertexBuffer() { return VertexBuffer; }
// An upload after more polygons were added replaces the buffer's vertex buffer: the old one is
// released rather than lost.
void dxBufferColor8::AsignarVertexBuffer(IDirect3DVertexBuffer8* vb) {
  // Assigning the pointer already held must not release it, or the buffer would keep an interface
  // it has no reference to. Null simply lets the old one go.
  if (VertexBuffer != nullptr && VertexBuffer != vb) VertexBuffer->Release();
  VertexBuffer = vb;
}
void dxBufferColor8::LimpiarCambios() { Cambios = false; }

// From identity, Trasladar(10, 0, 0) then Escalar(2) sends (1, 0, 0) to (12, 0, 0), because the
// scale acts first; the calls in reverse order send it to (22, 0, 0).
int dxBufferColor8::Trasladar(float x, float y, float z) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  D3DXMatrixTranslation(&m, x, y, z);
  Premultiplicar(Mundo, m);
  return 0;
}

void dxBufferColor8::RotarX(float angulo) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  D3DXMatrixRotationX(&m, angulo);
  Premultiplicar(Mundo, m);
}

void dxBufferColor8::RotarY(float angulo) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  D3DXMatrixRotationY(&m, angulo);
  Premultiplicar(Mundo, m);
}

void dxBufferColor8::Escalar(float s) {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  D3DXMatrixScaling(&m, s, s, s);
  Premultiplicar(Mundo, m);
}

D3DXMATRIX dxBufferColor8::ObtenerMundo() { return Mundo; }
// Liberar leaves Mundo alone, so a buffer emptied and refilled keeps its transform unless this is
// called.
void dxBufferColor8::ReiniciarMundo() { D3DXMatrixIdentity(&Mundo); }

dxBufferTextura::dxBufferTextura() : VerticesTex(nullptr), Texturas(nullptr) {
  // The base constructor has already set the coloured format and its 16-byte size; both are
  // replaced together, since the stride has to match the format.
  Formato = D3DFVF_XYZ | D3DFVF_TEX1;
  Tamano = sizeof(dxVerticeTextura);
}

dxBufferTextura::~dxBufferTextura() { LiberarArreglos(); }

// The flags, texture and vertex arrays share one block.
void dxBufferTextura::LiberarArreglos() {
  delete[] bloque_;
  bloque_ = nullptr;
  // This points inside the block just freed. The base version called below runs delete[] on
  // BanderasPrim, so it must be null by then.
  BanderasPrim = nullptr;
  Texturas = nullptr;
  VerticesTex = nullptr;
  lugarPrimitivas_ = lugarVertices_ = 0;
  armadas_ = -1;
  dxBufferColor8::LiberarArreglos();
}

// Every slot is written by the build, so the arrays are not cleared (a level's are 10 MiB).
void dxBufferTextura::TomarArreglos(int primitivas, int vertices) {
  LiberarArreglos();
  // Strictest alignment first: pointers, then ints, then vertices of floats, so each part starts
  // aligned without padding. Two quads and a triangle take 3 pointers, 3 ints and 11 vertices.
  const std::size_t bytesTexturas = std::size_t(primitivas) * sizeof(IDirect3DTexture8*);
  const std::size_t bytesBanderas = std::size_t(primitivas) * sizeof(int);
  bloque_ =
      new unsigned char[bytesTexturas + bytesBanderas + std::size_t(vertices) * sizeof(dxVerticeTextura)];
  Texturas = new (bloque_) IDirect3DTexture8*[primitivas];
  BanderasPrim = new (bloque_ + bytesTexturas) int[primitivas];
  VerticesTex = new (bloque_ + bytesTexturas + bytesBanderas) dxVerticeTextura[vertices];
  lugarPrimitivas_ = primitivas;
  lugarVertices_ = vertices;
}

int dxBufferTextura::ArmarVertices() {
  if (!Cambios) return -1;
  const int n = CantidadVertices();
  const int primitivas = NumTriangulos + NumCuadrados;
  // Polygons are only ever added (the release resets the mark), so an unchanged count means an
  // unchanged list.
  if (primitivas == armadas_) return n * static_cast<int>(sizeof(dxVerticeTextura));
  // Both limits matter: room for 10 quads and 4 triangles is 14 primitives and 52 vertices, yet 14
  // quads need 56. The old contents may go, as the whole list is copied again.
  if (primitivas > lugarPrimitivas_ || n > lugarVertices_) TomarArreglos(primitivas, n);
  // Set after TomarArreglos, which puts armadas_ back to -1 on its way through LiberarArreglos.
  armadas_ = primitivas;

  int i = 0, a = 0;
  for (dxNodoPoligono* nodo = Lista; nodo != nullptr; nodo = nodo->Siguiente, ++i) {
    dxPoligono* p = nodo->Poligono;
    const Familia f = FamiliaDe(*p);
    if (f == Familia::TrianguloTex) {
      Texturas[i] = static_cast<dxTrianguloTex*>(p)->Textura();
      std::memcpy(&VerticesTex[a], p->Vertices(), 3 * sizeof(dxVerticeTextura));
      BanderasPrim[i] = p->Banderas() | BANDERA_TEXTURA;
      a += 3;
    } else if (f == Familia::CuadradoTex) {
      Texturas[i] = static_cast<dxCuadradoTex*>(p)->Textura();
      std::memcpy(&VerticesTex[a], p->Vertices(), 4 * sizeof(dxVerticeTextura));
      BanderasPrim[i] = p->Banderas() | BANDERA_TEXTURA | BANDERA_CUADRADO;
      a += 4;
    } else {
      // The block starts uncleared and may hold an earlier build, so an untextured polygon's slots
      // are zeroed explicitly, unlike in the coloured build.
      const int k = EsCuadrado(p) ? 4 : 3;
      Texturas[i] = nullptr;
      std::memset(&VerticesTex[a], 0, k * sizeof(dxVerticeTextura));
      BanderasPrim[i] = k == 4 ? BANDERA_CUADRADO : 0;
      a += k;
    }
  }
  return n * static_cast<int>(sizeof(dxVerticeTextura));
}

void* dxBufferTextura::Vertices() { return VerticesTex; }

void dxBufferColor8::ReservarBytes(std::size_t bytes) {
  // Reserve frees the old block, and nodes in the list may live there. So may a polygon from
  // NuevoPoligono that has not been added yet: reserve before making any.
  if (Lista == nullptr) store_.Reserve(bytes);
}

void dxBufferTextura::ReservarPoligonos(int cuadrados, int triangulos) {
  if (Lista != nullptr) return;
  // Negative counts are taken as zero.
  const int q = std::max(cuadrados, 0), t = std::max(triangulos, 0);
  ReservarBytes(PolygonStore::BytesFor<dxCuadradoTex>(std::size_t(q)) +
                PolygonStore::BytesFor<dxTrianguloTex>(std::size_t(t)) +
                PolygonStore::BytesFor<dxNodoPoligono>(std::size_t(q) + std::size_t(t)));
  // With nothing to reserve the arrays are left as they are, and the next build takes its own.
  if (q + t > 0) TomarArreglos(q + t, 4 * q + 3 * t);
}

// Valid after a build, with the same unchecked range as Banderas.
IDirect3DTexture8* dxBufferTextura::Textura(int i) { return Texturas[i]; }
