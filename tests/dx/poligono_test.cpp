/*
 * Checks the polygon types on their own, without a device: how corners fill up, how texture and
 * positions share a vertex, and who owns the texture. The rules common to all four types run as
 * parameterised tests over kTipos, through the base type dxPoligono. Those that need
 * AsignarTextura or the vertex arrays use the concrete types directly. Corners and texture may be
 * given in either order, and a refused call must leave the polygon as it was.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "dx_test_util.h"
#include "dxPoligono.h"

using dxtest::Texturas;

namespace {

// One row per concrete type. A new type added to kTipos goes through all the parameterised tests
// with no other change.
struct Tipo {
  const char* nombre;
  std::function<dxPoligono*(int)> crear;
  // One less than the number of corners: 2 for a triangle, 3 for a quad.
  int ultimo;  // last corner index
  bool texturado;
};

const Tipo kTipos[] = {
    {"dxTriangulo", [](int f) -> dxPoligono* { return new dxTriangulo(f); }, 2, false},
    {"dxCuadrado", [](int f) -> dxPoligono* { return new dxCuadrado(f); }, 3, false},
    {"dxTrianguloTex", [](int f) -> dxPoligono* { return new dxTrianguloTex(f); }, 2, true},
    {"dxCuadradoTex", [](int f) -> dxPoligono* { return new dxCuadradoTex(f); }, 3, true},
};

class PoligonoTest : public ::testing::TestWithParam<Tipo> {};

bool TodoCero(const void* p, std::size_t n) {
  const unsigned char* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != 0) return false;
  return true;
}

// Size of the vertices in use: a textured quad has (3 + 1) x 20 = 80 bytes, a coloured triangle (2
// + 1) x 16 = 48.
std::size_t BytesVertices(const Tipo& t) {
  return std::size_t(t.ultimo + 1) * (t.texturado ? sizeof(dxVerticeTextura) : sizeof(dxVerticeColor));
}

TEST_P(PoligonoTest, EmptyAfterConstructionWithItsFlagsUnchanged) {
  const Tipo& t = GetParam();
  // The extremes, with nearly all or all bits set, show that the constructor neither masks the
  // word nor adds to it.
  for (int flags : {0, 8, 0x7FFFFFFF, -1}) {
    dxPoligono* p = t.crear(flags);
    EXPECT_EQ(p->Banderas(), flags);
    EXPECT_EQ(p->NumVertices, 0);
    EXPECT_EQ(p->UltimoIndice, t.ultimo);
    EXPECT_EQ(p->Reservado, 0);
    EXPECT_EQ(D3DXMATRIX(p->Matriz1), dxtest::Identidad());
    EXPECT_EQ(D3DXMATRIX(p->Matriz2), dxtest::Identidad());
    EXPECT_TRUE(TodoCero(p->Vertices(), BytesVertices(t)));
    delete p;
  }
}

TEST_P(PoligonoTest, TakesEachCornerOnceThenFailsChangingNothing) {
  const Tipo& t = GetParam();
  dxPoligono* p = t.crear(8);
  // The offsets start at 1 so that corner 0 becomes (1, 2, 3) and cannot be mistaken for an
  // unwritten, zeroed one.
  for (int c = 0; c <= t.ultimo; ++c) EXPECT_EQ(p->AgregarVertice(c + 1.0f, c + 2.0f, c + 3.0f), 0);
  // Built with an explicit length, because the vertices contain zero bytes that would end a C
  // string early.
  std::string antes(static_cast<const char*>(p->Vertices()), BytesVertices(t));
  EXPECT_EQ(p->AgregarVertice(9, 9, 9), E_FAIL);
  EXPECT_EQ(p->AgregarVertice(9, 9, 9), E_FAIL);
  // Refused corners are not counted, so the count stops at the number of corners.
  EXPECT_EQ(p->NumVertices, t.ultimo + 1);
  EXPECT_EQ(std::string(static_cast<const char*>(p->Vertices()), BytesVertices(t)), antes);

  // Corner c holds its own position; the rest of each vertex (colour, or u and v) stays zero.
  for (int c = 0; c <= t.ultimo; ++c) {
    // Steps over whole vertices: 20 bytes are five floats (position, u, v), and 16 are three
    // floats and a colour.
    const float* v =
        reinterpret_cast<const float*>(static_cast<const char*>(p->Vertices()) + c * (t.texturado ? 20 : 16));
    EXPECT_EQ(v[0], c + 1.0f);
    EXPECT_EQ(v[1], c + 2.0f);
    EXPECT_EQ(v[2], c + 3.0f);
    EXPECT_EQ(v[3], 0.0f);
    // A coloured vertex has only four values; index 4 would already be in the next corner, or past
    // the end for the last one.
    if (t.texturado) {
      EXPECT_EQ(v[4], 0.0f);
    }
  }
  delete p;
}

// The name becomes part of each test's name, so nombre must be unique in kTipos and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Tipos, PoligonoTest, ::testing::ValuesIn(kTipos),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(PoligonoTexturado, WorksOnItsTexturedCornersOnly) {
  dxCuadradoTex q(0);
  for (int c = 0; c < 4; ++c) q.AgregarVertice(1, 2, 3);
  EXPECT_EQ(q.Vertices(), static_cast<void*>(q.VerticesTex));
  // Textured types carry a colour array as well, and adding corners must not write there.
  EXPECT_TRUE(TodoCero(q.VerticesColor, sizeof(q.VerticesColor)));

  dxTrianguloTex t(0);
  t.AgregarVertice(1, 2, 3);
  EXPECT_EQ(t.Vertices(), static_cast<void*>(t.VerticesTex));
  EXPECT_TRUE(TodoCero(t.VerticesColor, sizeof(t.VerticesColor)));
}

TEST(PoligonoTexturado, TextureAndCornersKeepEachOthersFieldsInEitherOrder) {
  Texturas texturas;
  IDirect3DTexture8* tex = texturas.Nueva();

  dxTrianguloTex* antes = dxtest::Triangulo(8, tex, 1.0f);  // texture first, then corners
  dxTrianguloTex despues(8);                                // corners first, then texture
  for (int c = 0; c < 3; ++c) despues.AgregarVertice(1.0f + c, 11.0f + c, 21.0f + c);
  // The same pairs that the helper works out for base 1: (1.0, 1.5), (1.1, 1.6) and (1.2, 1.7).
  // Both polygons must therefore end up with equal vertices.
  despues.AsignarTextura(tex, 1.0f, 1.5f, 1.1f, 1.6f, 1.2f, 1.7f);
  for (int c = 0; c < 3; ++c) {
    dxtest::EsperarVertice(antes->VerticesTex[c], 1.0f, c);
    dxtest::EsperarVertice(despues.VerticesTex[c], 1.0f, c);
  }
  delete antes;

  dxCuadradoTex* q = dxtest::Cuadrado(8, tex, 3.0f);
  for (int c = 0; c < 4; ++c) dxtest::EsperarVertice(q->VerticesTex[c], 3.0f, c);
  EXPECT_EQ(q->Textura(), tex);
  delete q;
}

TEST(PoligonoTexturado, NullTextureFailsAndChangesNothing) {
  Texturas texturas;
  IDirect3DTexture8* tex = texturas.Nueva();
  dxTrianguloTex t(8);
  EXPECT_EQ(t.AsignarTextura(nullptr, 1, 1, 1, 1, 1, 1), E_FAIL);
  EXPECT_EQ(t.Textura(), nullptr);
  // The coordinates passed were all 1, so a single one stored before the null check would show
  // here.
  EXPECT_TRUE(TodoCero(t.VerticesTex, sizeof(t.VerticesTex)));

  dxCuadradoTex q(8);
  ASSERT_EQ(q.AsignarTextura(tex, 1, 2, 3, 4, 5, 6, 7, 8), 0);
  EXPECT_EQ(q.AsignarTextura(nullptr, 9, 9, 9, 9, 9, 9, 9, 9), E_FAIL);
  EXPECT_EQ(q.Textura(), tex);
  // The last corner keeps the last pair of the accepted call, 7 and 8, and none of the 9s from the
  // refused one.
  EXPECT_EQ(q.VerticesTex[3].u, 7.0f);
  EXPECT_EQ(q.VerticesTex[3].v, 8.0f);
}

// Textures belong to the level's texture set: polygons never add or drop a reference.
TEST(PoligonoTexturado, BorrowsTexturesWithoutTouchingTheirReferences) {
  Texturas texturas;
  recorder::RecordingTexture* a = texturas.Nueva();
  recorder::RecordingTexture* b = texturas.Nueva();
  dxPoligono* q = new dxCuadradoTex(8);
  dxCuadradoTex* cq = static_cast<dxCuadradoTex*>(q);
  ASSERT_EQ(cq->AsignarTextura(a, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  // Replacing a with b is the moment when a polygon that owned its texture would release a.
  ASSERT_EQ(cq->AsignarTextura(b, 0, 0, 0, 0, 0, 0, 0, 0), 0);
  EXPECT_EQ(cq->Textura(), b);
  dxPoligono* t = new dxTrianguloTex(8);
  static_cast<dxTrianguloTex*>(t)->AsignarTextura(b, 0, 0, 0, 0, 0, 0);
  delete q;  // through the base type
  delete t;
  // The one reference left is the one Texturas releases in its destructor. A polygon that also
  // released would upset that balance.
  EXPECT_EQ(a->References(), 1u);
  EXPECT_EQ(b->References(), 1u);
}

}  // namespace
