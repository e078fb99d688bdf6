// trMoveableD3D::Armar: meshes found by their pointers and placed along the mesh tree.
#include <gtest/gtest.h>

#include <vector>

#include <windows.h>

#include "scene_fixture.h"
#include "trMoveableD3D.h"

namespace {

struct Entrada {
  uint32_t code, x, y, z;
};

struct Esperado {
  int16_t x, y, z;
};

// A level with `meshes` distinct meshes (each its own pointer) and one moveable over all of
// them, whose tree is `arbol`, starting at tree word `inicioArbol` behind `relleno` words.
tr4w::Level UnMoveable(int meshes, const std::vector<Entrada>& arbol, uint32_t relleno = 0) {
  tr4w::Level lv;
  for (int i = 0; i < meshes; ++i) {
    tr4w::Mesh m = tr4w::Mesh::Triangle();
    m.cx = static_cast<int16_t>(i);
    tr4w::AddMesh(lv.data, m);
  }
  std::vector<uint32_t> words(relleno, 0xDEADBEEF);
  for (const Entrada& e : arbol) words.insert(words.end(), {e.code, e.x, e.y, e.z});
  lv.data.meshTrees = tr4w::Table::Dwords(words);
  tr4w::Moveable mov;
  mov.numMeshes = static_cast<uint16_t>(meshes);
  mov.meshTree = relleno;
  lv.data.moveables = {mov};
  return lv;
}

uint32_t W(int v) { return static_cast<uint32_t>(v); }

struct CasoArbol {
  const char* nombre;
  std::vector<Entrada> arbol;
  std::vector<Esperado> offsets;  // after the division, mesh 0 included
};

void PrintTo(const CasoArbol& c, std::ostream* os) { *os << c.nombre; }

class TreeWalk : public ::testing::TestWithParam<CasoArbol> {};

TEST_P(TreeWalk, PlacesEachMesh) {
  const CasoArbol& c = GetParam();
  Escena e;
  ASSERT_TRUE(e.Cargar(UnMoveable(static_cast<int>(c.offsets.size()), c.arbol, 3)));
  trMoveableD3D mov(&e.nivel, 0, e.lista);
  ASSERT_EQ(mov.Armar(), static_cast<HRESULT>(c.offsets.size()));
  ASSERT_EQ(mov.NumMeshes, static_cast<int>(c.offsets.size()));
  EXPECT_EQ(mov.Pila, nullptr);  // scratch only while walking
  for (size_t i = 0; i < c.offsets.size(); ++i) {
    EXPECT_EQ(mov.IndicesMesh[i], static_cast<int>(i)) << "mesh " << i;
    EXPECT_EQ(mov.Offsets[i].x, c.offsets[i].x) << "mesh " << i;
    EXPECT_EQ(mov.Offsets[i].y, c.offsets[i].y) << "mesh " << i;
    EXPECT_EQ(mov.Offsets[i].z, c.offsets[i].z) << "mesh " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, TreeWalk,
    ::testing::Values(
        CasoArbol{"OneMeshReadsNoEntry", {}, {{0, 0, 0}}},
        CasoArbol{"Code0DividesTowardZero", {{0, 100, 250, W(-35)}}, {{0, 0, 0}, {10, -25, -3}}},
        // Push, chain, pop: mesh 3 hangs off mesh 0 again.
        CasoArbol{"PushChainPop",
                  {{2, 100, 0, 0}, {0, 0, 200, 0}, {1, 0, 0, 300}},
                  {{0, 0, 0}, {10, 0, 0}, {10, -20, 0}, {0, 0, 30}}},
        // Peek keeps the stack: meshes 3 and 4 both hang off mesh 1.
        CasoArbol{"PeekKeepsTheStack",
                  {{0, 100, 0, 0}, {2, 0, 100, 0}, {3, 0, 0, 100}, {1, 0, 0, W(-100)}},
                  {{0, 0, 0}, {10, 0, 0}, {10, -10, 0}, {10, 0, 10}, {10, 0, -10}}},
        // Sums on undivided values: 9 + 9 = 18 gives 1, not 0 + 0.
        CasoArbol{"DividedAfterTheWalk", {{0, 9, 0, 0}, {0, 9, 0, 0}}, {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}},
        CasoArbol{
            "WrapsAt16Bits", {{0, 32767, 0, 0}, {0, 1, 0, 0}}, {{0, 0, 0}, {3276, 0, 0}, {-3276, 0, 0}}},
        // Only the low 16 bits of x, y, z count; y is subtracted.
        CasoArbol{
            "LowBitsOnly", {{0, 65536 + 10, 0x7FFF0000u + 20, 0xFFFF0000u | 30}}, {{0, 0, 0}, {1, -2, 3}}},
        CasoArbol{"NegatedMinimumYWraps", {{0, 0, 0x8000, 0}}, {{0, 0, 0}, {0, -3276, 0}}},
        // Damaged trees. An unknown code leaves the mesh at the first mesh's place and the
        // stack untouched.
        CasoArbol{"UnknownCodeStaysAtOrigin",
                  {{0, 100, 0, 0}, {2, 0, 0, 100}, {7, 500, 500, 500}, {1, 0, 0, W(-100)}},
                  {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 0}, {10, 0, -10}}},
        // A pop or peek of an empty stack hangs the mesh off the first mesh.
        CasoArbol{"PopOfEmptyStackUsesOrigin",
                  {{0, 100, 0, 0}, {1, 0, 0, 50}, {3, 0, 0, 70}},
                  {{0, 0, 0}, {10, 0, 0}, {0, 0, 5}, {0, 0, 7}}},
        // Six pushes: the sixth is dropped (its mesh still placed as a push places it), so
        // the sixth pop finds the stack empty.
        CasoArbol{"SixthPushIsDropped",
                  {{2, 10, 0, 0},
                   {2, 10, 0, 0},
                   {2, 10, 0, 0},
                   {2, 10, 0, 0},
                   {2, 10, 0, 0},
                   {2, 10, 0, 0},
                   {1, 0, 0, 10},
                   {1, 0, 0, 10},
                   {1, 0, 0, 10},
                   {1, 0, 0, 10},
                   {1, 0, 0, 10},
                   {1, 0, 0, 10}},
                  {{0, 0, 0},
                   {1, 0, 0},
                   {2, 0, 0},
                   {3, 0, 0},
                   {4, 0, 0},
                   {5, 0, 0},
                   {6, 0, 0},
                   {4, 0, 1},
                   {3, 0, 1},
                   {2, 0, 1},
                   {1, 0, 1},
                   {0, 0, 1},
                   {0, 0, 1}}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(Moveable, NoMeshesAndNoLevel) {
  Escena e;
  tr4w::Level lv = UnMoveable(1, {});
  lv.data.moveables[0].numMeshes = 0;
  ASSERT_TRUE(e.Cargar(lv));
  trMoveableD3D vacio(&e.nivel, 0, e.lista);
  EXPECT_EQ(vacio.NumMeshes, 0);
  EXPECT_EQ(vacio.IndicesMesh, nullptr);
  EXPECT_EQ(vacio.Armar(), 0);
  EXPECT_EQ(vacio.NumMeshes, 0);

  trMoveableD3D sinNivel(nullptr, 0, e.lista);
  EXPECT_EQ(sinNivel.Armar(), E_FAIL);
  EXPECT_EQ(sinNivel.NumMeshes, 0);
}

// A moveable index outside the table gives E_FAIL and no meshes.
TEST(Moveable, IndexOutsideTheTable) {
  Escena e;
  ASSERT_TRUE(e.Cargar(UnMoveable(2, {{0, 1, 1, 1}})));
  for (int indice : {1, -1, 1 << 20}) {
    trMoveableD3D mov(&e.nivel, indice, e.lista);
    EXPECT_EQ(mov.Armar(), E_FAIL) << indice;
    EXPECT_EQ(mov.NumMeshes, 0) << indice;
  }
}

// Pointers that start no mesh, or entries past the pointer table, give index -1; the other
// meshes of the moveable are found as usual.
TEST(Moveable, MeshPointersThatFindNoMesh) {
  Escena e;
  tr4w::Level lv = UnMoveable(2, {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
  tr4w::AddMeshPointer(lv.data, 2);    // inside mesh 0
  lv.data.moveables[0].numMeshes = 5;  // entries 3 and 4 lie past the 3 pointers
  ASSERT_TRUE(e.Cargar(lv));
  trMoveableD3D mov(&e.nivel, 0, e.lista);
  ASSERT_EQ(mov.Armar(), 5);
  EXPECT_EQ(mov.IndicesMesh[0], 0);
  EXPECT_EQ(mov.IndicesMesh[1], 1);
  EXPECT_EQ(mov.IndicesMesh[2], -1);
  EXPECT_EQ(mov.IndicesMesh[3], -1);
  EXPECT_EQ(mov.IndicesMesh[4], -1);

  // A starting mesh far outside the table.
  tr4w::Level lejos = UnMoveable(1, {});
  lejos.data.moveables[0].startingMesh = 60000;
  lejos.data.moveables[0].numMeshes = 65535;
  Escena e2;
  ASSERT_TRUE(e2.Cargar(lejos));
  trMoveableD3D mov2(&e2.nivel, 0, e2.lista);
  ASSERT_EQ(mov2.Armar(), 65535);
  EXPECT_EQ(mov2.IndicesMesh[0], -1);
  EXPECT_EQ(mov2.IndicesMesh[65534], -1);
}

// Tree entries that run past the tree table, or a tree index outside it, place those meshes at
// the first mesh's place; entries inside the table are used.
TEST(Moveable, TreeEntriesOutsideTheTable) {
  Escena e;
  tr4w::Level lv = UnMoveable(4, {{0, 100, 0, 0}});
  ASSERT_TRUE(e.Cargar(lv));
  trMoveableD3D mov(&e.nivel, 0, e.lista);
  ASSERT_EQ(mov.Armar(), 4);
  EXPECT_EQ(mov.Offsets[1].x, 10);
  EXPECT_EQ(mov.Offsets[2].x, 0);
  EXPECT_EQ(mov.Offsets[3].x, 0);

  for (uint32_t indice : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x80000000u, 2u}) {
    tr4w::Level malo = UnMoveable(3, {{0, 100, 0, 0}, {0, 100, 0, 0}});
    malo.data.moveables[0].meshTree = indice;
    Escena em;
    ASSERT_TRUE(em.Cargar(malo));
    trMoveableD3D m(&em.nivel, 0, em.lista);
    ASSERT_EQ(m.Armar(), 3) << indice;
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.Offsets[k].x, 0) << indice << " mesh " << k;
  }
}

// Armar run again gives the same result and leaks nothing.
TEST(Moveable, ArmarTwice) {
  Escena e;
  ASSERT_TRUE(e.Cargar(UnMoveable(3, {{2, 100, 0, 0}, {1, 0, 100, 0}})));
  trMoveableD3D mov(&e.nivel, 0, e.lista);
  ASSERT_EQ(mov.Armar(), 3);
  ASSERT_EQ(mov.Armar(), 3);
  EXPECT_EQ(mov.Offsets[1].x, 10);
  EXPECT_EQ(mov.Offsets[2].y, -10);
}

}  // namespace
