#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "PolygonStore.h"
#include "PolygonStore.h"
#include "dx_test_util.h"
#include "dxBufferColor8.h"

using dxtest::Cuadrado;
using dxtest::EsperarVertice;
using dxtest::Texturas;
using dxtest::Triangulo;

namespace {

// A polygon of neither family the buffers build: exact type differs from all four.
class OtroTriangulo : public dxTrianguloTex {
 public:
  // With a flag word of 0, whatever flags show up for this polygon were added by the buffer.
  OtroTriangulo() : dxTrianguloTex(0) {}
};

TEST(BufferTest, NewBuffersAreEmpty) {
  dxBufferTextura t;
  dxBufferColor8 c;
  // 0x102 is D3DFVF_XYZ | D3DFVF_TEX1: three position floats and two texture floats, 20 bytes.
  // 0x42 is D3DFVF_XYZ | D3DFVF_DIFFUSE: three floats and a 32-bit colour, 16 bytes.
  EXPECT_EQ(t.FormatoVertice(), 0x102u);
  EXPECT_EQ(t.TamanoVertice(), 20);
  EXPECT_EQ(c.FormatoVertice(), 0x42u);
  EXPECT_EQ(c.TamanoVertice(), 16);
  for (dxBufferColor8* b : {static_cast<dxBufferColor8*>(&t), &c}) {
    EXPECT_EQ(b->CantidadTriangulos(), 0);
    EXPECT_EQ(b->CantidadCuadrados(), 0);
    EXPECT_EQ(b->CantidadVertices(), 0);
    EXPECT_FALSE(b->Cambios);
    EXPECT_EQ(b->Lista, nullptr);
    EXPECT_EQ(b->ObtenerVertexBuffer(), nullptr);
    EXPECT_EQ(b->ObtenerMundo(), dxtest::Identidad());
    // -1 means there was nothing to rebuild. A build returns the size of the vertex array in
    // bytes.
    EXPECT_EQ(b->ArmarVertices(), -1);
    EXPECT_EQ(b->Vertices(), nullptr);
    EXPECT_EQ(b->BanderasPrim, nullptr);
  }
  EXPECT_EQ(t.Texturas, nullptr);
}

TEST(BufferTest, BuildsNewestPolygonFirst) {
  Texturas texturas;
  IDirect3DTexture8* tq = texturas.Nueva();
  IDirect3DTexture8* tt = texturas.Nueva();
  dxBufferTextura b;
  // The bases 100 and 200 make it visible which polygon a vertex came from.
  dxCuadradoTex* q = Cuadrado(8, tq, 100.0f);
  dxTrianguloTex* t = Triangulo(8, tt, 200.0f);
  EXPECT_EQ(b.AgregarPoligono(q), 0);
  EXPECT_EQ(b.AgregarPoligono(t), 0);
  EXPECT_TRUE(b.Cambios);
  ASSERT_NE(b.Lista, nullptr);
  EXPECT_EQ(b.Lista->Poligono, t);
  ASSERT_NE(b.Lista->Siguiente, nullptr);
  EXPECT_EQ(b.Lista->Siguiente->Poligono, q);
  EXPECT_EQ(b.Lista->Siguiente->Siguiente, nullptr);
  EXPECT_EQ(b.CantidadTriangulos(), 1);
  EXPECT_EQ(b.CantidadCuadrados(), 1);
  EXPECT_EQ(b.CantidadVertices(), 7);

  // Three triangle vertices and four quad vertices at 20 bytes each: 7 * 20 = 140. The triangle
  // was added last, so it takes vertices 0 to 2 and the quad 3 to 6.
  EXPECT_EQ(b.ArmarVertices(), 140);
  const dxVerticeTextura* v = static_cast<const dxVerticeTextura*>(b.Vertices());
  ASSERT_NE(v, nullptr);
  for (int c = 0; c < 3; ++c) EsperarVertice(v[c], 200.0f, c);
  for (int c = 0; c < 4; ++c) EsperarVertice(v[3 + c], 100.0f, c);
  // The polygon's own 8 gains 0x10 from the textured buffer, and the quad gains 0x01 as well.
  EXPECT_EQ(b.Banderas(0), 0x18);
  EXPECT_EQ(b.Banderas(1), 0x19);
  EXPECT_EQ(b.Textura(0), tt);
  EXPECT_EQ(b.Textura(1), tq);
  EXPECT_TRUE(b.Cambios);  // only LimpiarCambios clears it
}

TEST(BufferTest, ColouredBufferBuildsItsOwnFamily) {
  dxBufferColor8 b;
  dxTriangulo* t = new dxTriangulo(0);
  dxCuadrado* q = new dxCuadrado(0);
  for (int c = 0; c < 3; ++c) t->AgregarVertice(10.0f + c, 0, 0);
  for (int c = 0; c < 4; ++c) q->AgregarVertice(20.0f + c, 0, 0);
  b.AgregarPoligono(t);
  b.AgregarPoligono(q);
  // 7 vertices * 16 bytes = 112, with the quad in front because it was added last.
  EXPECT_EQ(b.ArmarVertices(), 112);
  const dxVerticeColor* v = static_cast<const dxVerticeColor*>(b.Vertices());
  for (int c = 0; c < 4; ++c) EXPECT_EQ(v[c].x, 20.0f + c);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(v[4 + c].x, 10.0f + c);
  for (int c = 0; c < 7; ++c) EXPECT_EQ(v[c].color, 0u);
  // The coloured buffer adds no texture bit, so only the quad bit appears.
  EXPECT_EQ(b.Banderas(0), 0x01);
  EXPECT_EQ(b.Banderas(1), 0x00);
}

// The primitive's flags: the polygon's word OR what its family adds, whatever the word holds.
TEST(BufferTest, PrimitiveFlagsAddQuadAndTextureBits) {
  struct Caso {
    bool textura;
    bool cuadrado;
    int flags;
    int esperado;
  };
  // The bits are combined with OR, not summed: a textured quad whose word already holds 0x11 stays
  // 0x11, and 0x0C becomes 0x1D. A coloured polygon that brings 0x10 itself keeps it.
  const Caso casos[] = {
      {true, false, 0, 0x10},    {true, true, 0, 0x11},     {true, false, 0x02, 0x12},
      {true, true, 0x02, 0x13},  {true, false, 0x08, 0x18}, {true, true, 0x08, 0x19},
      {true, true, 0x0C, 0x1D},  {true, true, 0x11, 0x11},  {false, false, 0x08, 0x08},
      {false, true, 0x08, 0x09}, {false, true, 0x10, 0x11}, {false, false, 0x06, 0x06},
  };
  Texturas texturas;
  for (const Caso& c : casos) {
    SCOPED_TRACE(testing::Message() << "textured " << c.textura << " quad " << c.cuadrado << " flags "
                                    << c.flags);
    if (c.textura) {
      dxBufferTextura b;
      // The two branches have different pointer types, so one is cast to the base to give the
      // conditional a common type.
      b.AgregarPoligono(c.cuadrado ? static_cast<dxPoligono*>(Cuadrado(c.flags, texturas.Nueva(), 0))
                                   : Triangulo(c.flags, texturas.Nueva(), 0));
      b.ArmarVertices();
      EXPECT_EQ(b.Banderas(0), c.esperado);
    } else {
      dxBufferColor8 b;
      b.AgregarPoligono(c.cuadrado ? static_cast<dxPoligono*>(new dxCuadrado(c.flags))
                                   : new dxTriangulo(c.flags));
      b.ArmarVertices();
      EXPECT_EQ(b.Banderas(0), c.esperado);
    }
  }
}

// The two triangle classes themselves give 0. A class derived from one of them gives 1, so a new
// triangle subclass would be counted with four vertices.
TEST(BufferTest, EsCuadradoGoesByExactType) {
  struct Caso {
    const char* tipo;
    std::function<dxPoligono*()> crear;
    int esperado;
  };
  const Caso casos[] = {
      {"dxTriangulo", [] { return new dxTriangulo(0); }, 0},
      {"dxTrianguloTex", [] { return new dxTrianguloTex(0); }, 0},
      {"dxCuadrado", [] { return new dxCuadrado(0); }, 1},
      {"dxCuadradoTex", [] { return new dxCuadradoTex(0); }, 1},
      {"derived from dxTrianguloTex", [] { return new OtroTriangulo; }, 1},
  };
  dxBufferTextura b;
  for (const Caso& c : casos) {
    // This polygon is never added to the buffer, so the test deletes it.
    dxPoligono* p = c.crear();
    EXPECT_EQ(b.EsCuadrado(p), c.esperado) << c.tipo;
    delete p;
  }
}

TEST(BufferTest, RebuildsOnlyWhileChanged) {
  Texturas texturas;
  dxBufferTextura b;
  b.AgregarPoligono(Cuadrado(8, texturas.Nueva(), 1.0f));
  ASSERT_EQ(b.ArmarVertices(), 80);
  // The bytes are copied because the next build may replace the array that Vertices points to. One
  // quad takes 4 * 20 = 80 bytes.
  const std::string primera(static_cast<const char*>(b.Vertices()), 80);
  EXPECT_EQ(b.ArmarVertices(), 80);
  EXPECT_EQ(std::string(static_cast<const char*>(b.Vertices()), 80), primera);

  b.LimpiarCambios();
  const void* construido = b.Vertices();
  EXPECT_EQ(b.ArmarVertices(), -1);
  EXPECT_EQ(b.Vertices(), construido);  // the built arrays stay for the drawing

  // Adding a polygon marks the buffer changed again, and the whole list is built anew: 80 + 60 =
  // 140 bytes. The quad moves from vertex 0 to vertex 3 and from primitive 0 to primitive 1, so
  // indexes do not survive an addition.
  b.AgregarPoligono(Triangulo(8, texturas.Nueva(), 2.0f));
  EXPECT_EQ(b.ArmarVertices(), 140);
  const dxVerticeTextura* v = static_cast<const dxVerticeTextura*>(b.Vertices());
  EsperarVertice(v[0], 2.0f, 0);
  EsperarVertice(v[3], 1.0f, 0);
  EXPECT_EQ(b.Banderas(0), 0x18);
  EXPECT_EQ(b.Banderas(1), 0x19);
}

// The 0x10 bit comes from the kind of buffer and not from the presence of a texture, so code that
// reads it must still expect a null Textura.
TEST(BufferTest, PolygonWithoutTextureKeepsTheTextureBit) {
  dxBufferTextura b;
  dxTrianguloTex* t = Triangulo(8, nullptr, 0);
  EXPECT_EQ(t->AsignarTextura(nullptr, 0, 0, 0, 0, 0, 0), E_FAIL);
  b.AgregarPoligono(t);
  b.ArmarVertices();
  EXPECT_EQ(b.Textura(0), nullptr);
  EXPECT_EQ(b.Banderas(0), 0x18);
}

// A polygon of another family keeps its primitive index and the vertices its count gave it,
// left zero (it draws nothing), so the primitives after it keep their own vertices.
TEST(BufferTest, ForeignPolygonLeavesAHoleOfZeros) {
  Texturas texturas;
  IDirect3DTexture8* tex = texturas.Nueva();
  dxBufferTextura b;
  b.AgregarPoligono(Triangulo(8, tex, 1.0f));  // primitive 3
  b.AgregarPoligono(new OtroTriangulo);        // 2: counted as a quad by exact type
  b.AgregarPoligono(new dxTriangulo(8));       // 1: coloured family
  b.AgregarPoligono(Cuadrado(8, tex, 5.0f));   // 0
  EXPECT_EQ(b.CantidadTriangulos(), 2);
  EXPECT_EQ(b.CantidadCuadrados(), 2);
  // The counts are 4 for the quad, 3 for the coloured triangle, 4 for OtroTriangulo and 3 for the
  // textured triangle, 14 in all. The hole is therefore vertices 4 to 10, and the last triangle
  // starts at 11.
  EXPECT_EQ(b.ArmarVertices(), 14 * 20);
  const dxVerticeTextura* v = static_cast<const dxVerticeTextura*>(b.Vertices());
  for (int c = 0; c < 4; ++c) EsperarVertice(v[c], 5.0f, c);
  const dxVerticeTextura cero{};
  for (int i = 4; i < 11; ++i) EXPECT_EQ(std::memcmp(&v[i], &cero, sizeof cero), 0) << "vertex " << i;
  for (int c = 0; c < 3; ++c) EsperarVertice(v[11 + c], 1.0f, c);
  EXPECT_EQ(b.Banderas(0), 0x19);
  // The coloured triangle loses even its own flag of 8. Primitive 2 shows just the quad bit that
  // its exact type earned it.
  EXPECT_EQ(b.Banderas(1), 0x00);
  EXPECT_EQ(b.Banderas(2), 0x01);
  EXPECT_EQ(b.Banderas(3), 0x18);
  EXPECT_EQ(b.Textura(1), nullptr);
  EXPECT_EQ(b.Textura(2), nullptr);
  EXPECT_EQ(b.Textura(3), tex);
}

// With row vectors, each new transform is multiplied in on the left of the world matrix, so it
// reaches the point before the earlier ones.
TEST(BufferTest, LastTransformGivenActsFirst) {
  struct Caso {
    const char* nombre;
    std::function<void(dxBufferColor8&)> aplicar;
    dxtest::Punto esperado;  // where (1, 0, 0) goes
  };
  const float kPi = 3.14159265f;
  // In the first case (1, 0, 0) moves to 2 and is then doubled to 4; in the second it is doubled
  // to 2 and then moved to 3. In the last case x goes 1 to 2 by the offset, to 6 by the scale, to
  // -6 by the half turn and to 4 by the pan, which also sets y to 20.
  const Caso casos[] = {
      {"scale then translate",
       [](dxBufferColor8& b) {
         b.Escalar(2);
         b.Trasladar(1, 0, 0);
       },
       {4, 0, 0}},
      {"translate then scale",
       [](dxBufferColor8& b) {
         b.Trasladar(1, 0, 0);
         b.Escalar(2);
       },
       {3, 0, 0}},
      {"turn about Y", [&](dxBufferColor8& b) { b.RotarY(kPi / 2); }, {0, 0, -1}},
      {"turn about X after moving up",
       [&](dxBufferColor8& b) {
         b.RotarX(kPi / 2);
         b.Trasladar(-1, 1, 0);
       },
       {0, 0, 1}},
      {"pan, turns, scale, offset",
       [&](dxBufferColor8& b) {
         b.Trasladar(10, 20, 0);
         b.RotarY(kPi);
         b.RotarX(0);
         b.Escalar(3);
         b.Trasladar(1, 0, 0);
       },
       {4, 20, 0}},
  };
  for (const Caso& c : casos) {
    dxBufferTextura b;
    c.aplicar(b);
    const dxtest::Punto p = dxtest::Transformar(b.ObtenerMundo(), {1, 0, 0});
    EXPECT_NEAR(p.x, c.esperado.x, 1e-5) << c.nombre;
    EXPECT_NEAR(p.y, c.esperado.y, 1e-5) << c.nombre;
    EXPECT_NEAR(p.z, c.esperado.z, 1e-5) << c.nombre;
    b.ReiniciarMundo();
    EXPECT_EQ(b.ObtenerMundo(), dxtest::Identidad()) << c.nombre;
  }
  dxBufferTextura b;
  EXPECT_EQ(b.Trasladar(1, 2, 3), 0);
}

// Polygons made in the buffer's own room, ones made once it is full, and ones handed in with
// new mix in one list, newest first; a second reservation leaves the first room alone; the
// destructor frees each exactly once (the sanitizer build checks for leaks and double frees).
TEST(BufferTest, PolygonsMadeInItsRoomMixWithHandedInOnes) {
  Texturas texturas;
  IDirect3DTexture8* tex = texturas.Nueva();
  auto llenar = [&](dxPoligono* p, int esquinas, float base) {
    for (int c = 0; c < esquinas; ++c) p->AgregarVertice(base + c, base + 10 + c, base + 20 + c);
    return p;
  };
  dxBufferTextura* b = new dxBufferTextura;
  b->ReservarPoligonos(1, 1);
  b->AgregarPoligono(llenar(b->NuevoPoligono<dxCuadradoTex>(8), 4, 1.0f));
  b->AgregarPoligono(llenar(b->NuevoPoligono<dxTrianguloTex>(8), 3, 2.0f));
  b->ReservarPoligonos(4, 4);                                               // the list is not empty: ignored
  b->AgregarPoligono(llenar(b->NuevoPoligono<dxCuadradoTex>(8), 4, 3.0f));  // no room left: new
  b->AgregarPoligono(Cuadrado(8, tex, 4.0f));
  ASSERT_EQ(b->ArmarVertices(), (4 + 4 + 3 + 4) * 20);
  const dxVerticeTextura* v = static_cast<const dxVerticeTextura*>(b->Vertices());
  const float bases[4] = {4.0f, 3.0f, 2.0f, 1.0f};
  const int esquinas[4] = {4, 4, 3, 4};
  for (int i = 0, a = 0; i < 4; a += esquinas[i], ++i)
    for (int c = 0; c < esquinas[i]; ++c) EsperarVertice(v[a + c], bases[i], c, false);
  EXPECT_EQ(b->Banderas(2), 0x18);
  EXPECT_EQ(b->Textura(0), tex);
  // The release may be called before the destructor: the flags it frees are its own to free.
  b->Liberar();
  EXPECT_EQ(b->BanderasPrim, nullptr);
  delete b;
}

// n of each kind fit in the room BytesFor gives them and one more does not; room taken again
// after a release is filled from its start.
TEST(PolygonStoreTest, RoomHoldsWhatItWasSizedForAndIsReusedAfterARelease) {
  struct Caso {
    const char* tipo;
    std::size_t (*bytes)(std::size_t);
    std::function<void*(PolygonStore&)> hacer;
  };
  const Caso casos[] = {
      {"dxTrianguloTex", &PolygonStore::BytesFor<dxTrianguloTex>,
       [](PolygonStore& s) { return s.Make<dxTrianguloTex>(8); }},
      {"dxCuadradoTex", &PolygonStore::BytesFor<dxCuadradoTex>,
       [](PolygonStore& s) { return s.Make<dxCuadradoTex>(8); }},
      {"dxTriangulo", &PolygonStore::BytesFor<dxTriangulo>,
       [](PolygonStore& s) { return s.Make<dxTriangulo>(0); }},
      {"dxNodoPoligono", &PolygonStore::BytesFor<dxNodoPoligono>,
       [](PolygonStore& s) {
         return s.Make<dxNodoPoligono>(dxNodoPoligono{nullptr, nullptr});
       }},
  };
  for (const Caso& c : casos) {
    for (std::size_t n : {1, 7}) {
      PolygonStore s;
      for (int vuelta = 0; vuelta < 2; ++vuelta) {
        SCOPED_TRACE(testing::Message() << c.tipo << " x " << n << ", room taken " << vuelta + 1 << " times");
        s.Reserve(c.bytes(n));
        for (std::size_t i = 0; i < n; ++i) {
          const void* p = c.hacer(s);
          ASSERT_NE(p, nullptr) << "object " << i;
          EXPECT_TRUE(s.Holds(p));
        }
        EXPECT_EQ(c.hacer(s), nullptr);
        s.Reserve(0);
        EXPECT_EQ(c.hacer(s), nullptr);
      }
    }
  }
}

int contadosVivos = 0;
class Contado : public dxTrianguloTex {
 public:
  Contado() : dxTrianguloTex(8) { ++contadosVivos; }
  ~Contado() override { --contadosVivos; }
};

// A polygon handed in with new is the buffer's to delete, also when its node, like every other,
// fits in the room; those made in the room go with it. Destroyed, or released, filled again and
// destroyed.
TEST(BufferTest, HandedInPolygonIsDeletedWhenEveryNodeFitsTheRoom) {
  for (int llenados : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "filled " << llenados << " times");
    contadosVivos = 0;
    dxBufferTextura* b = new dxBufferTextura;
    for (int vez = 0; vez < llenados; ++vez) {
      if (vez > 0) {
        b->Liberar();
        EXPECT_EQ(contadosVivos, 0);
      }
      b->ReservarPoligonos(1, 1);  // two polygons and two nodes
      b->AgregarPoligono(b->NuevoPoligono<dxCuadradoTex>(8));
      b->AgregarPoligono(new Contado);
      EXPECT_EQ(contadosVivos, 1);
    }
    delete b;
    EXPECT_EQ(contadosVivos, 0);
  }
}

// The destructor releases the vertex buffer and deletes the polygons, but never the textures.
TEST(BufferTest, DestructorReleasesVertexBufferAndKeepsTextures) {
  auto log = std::make_shared<recorder::Log>();
  Texturas texturas(log);
  recorder::RecordingTexture* tex = texturas.Nueva();
  // The buffer takes over the reference that comes with new, so deleting it leaves just the one
  // added below.
  recorder::RecordingVertexBuffer* vb = new recorder::RecordingVertexBuffer(log, 80, 0x102, D3DPOOL_MANAGED);
  vb->AddRef();  // ours, to look at it afterwards
  {
    dxBufferTextura* b = new dxBufferTextura;
    b->AgregarPoligono(Cuadrado(8, tex, 0));
    b->AgregarPoligono(Triangulo(8, tex, 0));
    b->ArmarVertices();
    b->AsignarVertexBuffer(vb);
    delete b;
  }
  EXPECT_EQ(vb->References(), 1u);
  EXPECT_EQ(tex->References(), 1u);
  vb->Release();
  EXPECT_EQ(log->liveVertexBuffers, 0);

  // Deleting through the base type relies on a virtual destructor there.
  dxBufferColor8* sinNada = new dxBufferTextura;  // never built: nothing to free
  delete sinNada;
}

}  // namespace
