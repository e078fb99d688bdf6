// LeerMeshes and Lista_Mesh: layouts, offsets, lookups, and mesh data that lies.
#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace {

tr4w::Mesh UnVerticeUnTriangulo() {
  tr4w::Mesh m;
  m.cx = -7;
  m.cy = 8;
  m.cz = 9;
  m.radius = 0x12345;
  m.vertices = {V(1, -2, 3)};
  tr4w::Tri t;
  t.v[0] = 0;
  t.texture = 5;
  t.effects = 2;
  m.tris = {t};
  return m;
}

struct Disposicion {
  const char* nombre;
  int normales;  // > 0: that many normals; < 0: that many shades
  uint32_t largo;
  bool alineacion;
};

void PrintTo(const Disposicion& d, std::ostream* os) { *os << d.nombre; }

class MeshLayout : public ::testing::TestWithParam<Disposicion> {};

// Two copies of the mesh: the second starts where the first (with any alignment word) ends.
TEST_P(MeshLayout, SizeAlignmentAndNextOffset) {
  const Disposicion& d = GetParam();
  tr4w::Mesh m = UnVerticeUnTriangulo();
  for (int i = 0; i < d.normales; ++i) m.normals.push_back(V(i, 2 * i, 3 * i));
  for (int i = 0; i < -d.normales; ++i) m.shades.push_back(static_cast<int16_t>(100 + i));
  m.alignment = 0xBEEF;
  std::vector<uint8_t> datos = DatosMesh({m, m});
  const uint32_t paso = d.largo + (d.alineacion ? 2 : 0);
  ASSERT_EQ(datos.size(), 2u * paso);

  auto lista = Parsear(datos);
  ASSERT_TRUE(lista);
  ASSERT_EQ(lista->Cantidad(), 2);
  trMesh* a = nullptr;
  trMesh* b = nullptr;
  ASSERT_EQ(lista->Obtener(0, &a), 1);
  ASSERT_EQ(lista->Obtener(1, &b), 1);
  EXPECT_EQ(a->Offset, 0u);
  EXPECT_EQ(b->Offset, paso);
  EXPECT_EQ(a->Alineacion, d.alineacion ? 0xBEEF : 0);
  EXPECT_EQ(a->CentroX, -7);
  EXPECT_EQ(a->CentroY, 8);
  EXPECT_EQ(a->CentroZ, 9);
  EXPECT_EQ(a->Radio, 0x12345);
  ASSERT_EQ(a->NumVertices, 1);
  EXPECT_EQ(a->Vertices[0].x, 1);
  EXPECT_EQ(a->Vertices[0].y, -2);
  EXPECT_EQ(a->Vertices[0].z, 3);
  EXPECT_EQ(a->NumNormales, d.normales);
  EXPECT_EQ(a->Normales != nullptr, d.normales > 0);
  EXPECT_EQ(a->Sombras != nullptr, d.normales < 0);
  if (d.normales > 0) {
    EXPECT_EQ(a->Normales[d.normales - 1].z, 3 * (d.normales - 1));
  }
  if (d.normales < 0) {
    EXPECT_EQ(a->Sombras[-d.normales - 1], 100 - d.normales - 1);
  }
  EXPECT_EQ(a->NumRectangulos, 0);
  EXPECT_EQ(a->Rectangulos, nullptr);
  ASSERT_EQ(a->NumTriangulos, 1);
  EXPECT_EQ(a->Triangulos[0].Textura, 5);
  EXPECT_EQ(a->Triangulos[0].Efectos, 2);

  EXPECT_EQ(lista->BuscarOffset(0), 0);
  EXPECT_EQ(lista->BuscarOffset(paso), 1);
  EXPECT_EQ(lista->BuscarOffset(2), -1);  // inside the first mesh
  EXPECT_EQ(lista->BuscarOffset(2 * paso), -1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, MeshLayout,
                         ::testing::Values(Disposicion{"NoNormals34BytesPlusAlignment", 0, 34, true},
                                           Disposicion{"OneNormal40BytesNoAlignment", 1, 40, false},
                                           Disposicion{"FiveShades", -5, 44, false},
                                           Disposicion{"FourShadesPlusAlignment", -4, 42, true}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(LeerMeshes, SizeZeroCreatesNoListAndLeavesThePointer) {
  Lista_Mesh* previa = reinterpret_cast<Lista_Mesh*>(0x1234);
  Lista_Mesh* lista = previa;
  uint8_t dato = 0;
  EXPECT_EQ(LeerMeshes(&dato, 0, &lista), 0);
  EXPECT_EQ(lista, previa);
}

TEST(LeerMeshes, RectanglesKeptAsStoredAndNegativeCountsReadNothing) {
  tr4w::Mesh m = tr4w::Mesh::Quad(7);
  m.rects[0].effects = 3;
  std::vector<uint8_t> datos = DatosMesh({m});
  auto lista = Parsear(datos);
  trMesh* q = nullptr;
  ASSERT_EQ(lista->Obtener(0, &q), 1);
  ASSERT_EQ(q->NumRectangulos, 1);
  for (int c = 0; c < 4; ++c) EXPECT_EQ(q->Rectangulos[0].Vertices[c], m.rects[0].v[c]);
  EXPECT_EQ(q->Rectangulos[0].Textura, 7);
  EXPECT_EQ(q->Rectangulos[0].Efectos, 3);

  // Negative vertex, rectangle and triangle counts (normal count 0): 18 bytes and the word.
  tr4w::Bytes b;
  b.s16(0).s16(0).s16(0).s32(0).s16(-3).s16(0).s16(-2).s16(-4).u16(0);
  auto negativa = Parsear(b.v);
  trMesh* n = nullptr;
  ASSERT_EQ(negativa->Cantidad(), 1);
  ASSERT_EQ(negativa->Obtener(0, &n), 1);
  EXPECT_EQ(n->NumVertices, -3);
  EXPECT_EQ(n->Vertices, nullptr);
  EXPECT_EQ(n->NumRectangulos, -2);
  EXPECT_EQ(n->Rectangulos, nullptr);
  EXPECT_EQ(n->NumTriangulos, -4);
  EXPECT_EQ(n->Triangulos, nullptr);
}

TEST(ListaMesh, ObtenerOutOfRangeLeavesTheOutput) {
  std::vector<uint8_t> datos =
      DatosMesh({UnVerticeUnTriangulo(), tr4w::Mesh::Quad(), tr4w::Mesh::Triangle()});
  auto lista = Parsear(datos);
  ASSERT_EQ(lista->Cantidad(), 3);
  trMesh* ultima = nullptr;
  ASSERT_EQ(lista->Obtener(2, &ultima), 1);
  EXPECT_EQ(ultima, lista->Cola->Mesh);
  trMesh* centinela = reinterpret_cast<trMesh*>(0x10);
  for (int i : {3, -1, 1 << 30}) {
    trMesh* m = centinela;
    EXPECT_EQ(lista->Obtener(i, &m), 0) << i;
    EXPECT_EQ(m, centinela) << i;
  }
  // Nodes and positions agree.
  int i = 0;
  for (Nodo_Mesh* n = lista->Cabeza; n; n = n->Siguiente, ++i) {
    trMesh* m = nullptr;
    ASSERT_EQ(lista->Obtener(i, &m), 1);
    EXPECT_EQ(m, n->Mesh);
  }
  EXPECT_EQ(i, 3);
  EXPECT_EQ(lista->Buffer(0), nullptr);  // no buffers built yet
}

// Meshes appended by hand need not grow in offset: the lookup still gives the first match.
TEST(ListaMesh, BuscarOffsetGivesTheFirstMatchInAnyOrder) {
  Lista_Mesh lista;
  for (uint32_t o : {40u, 8u, 40u, 0u}) {
    trMesh* m = new trMesh;
    m->Offset = o;
    lista.Agregar(m);
  }
  EXPECT_EQ(lista.BuscarOffset(40), 0);
  EXPECT_EQ(lista.BuscarOffset(8), 1);
  EXPECT_EQ(lista.BuscarOffset(0), 3);
  EXPECT_EQ(lista.BuscarOffset(4), -1);
  Lista_Mesh vacia;
  EXPECT_EQ(vacia.BuscarOffset(0), -1);
  EXPECT_EQ(vacia.Cabeza, nullptr);
  EXPECT_EQ(vacia.Buffer(0), nullptr);
}

// Data cut at every length: only the meshes wholly inside it are kept, none is read past the
// end (the block is exactly as long as the cut), and a mesh cut short is never appended. A mesh
// whose alignment word alone is missing is whole.
TEST(LeerMeshes, DataCutAtEveryLengthKeepsOnlyWholeMeshes) {
  tr4w::Mesh a = UnVerticeUnTriangulo();  // 34 bytes + alignment
  tr4w::Mesh b = tr4w::Mesh::Quad(1);
  std::vector<uint8_t> datos = DatosMesh({a, b});
  const size_t finA = LargoCampos(a), inicioB = 36;
  ASSERT_EQ(finA, 34u);
  const size_t finB = inicioB + LargoCampos(b);
  for (size_t n = 1; n <= datos.size(); ++n) {
    auto lista = Parsear(datos, n);
    ASSERT_TRUE(lista) << n;
    int esperadas = n >= finB ? 2 : n >= finA ? 1 : 0;
    EXPECT_EQ(lista->Cantidad(), esperadas) << "cut at " << n;
    for (int i = 0; i < lista->Cantidad(); ++i) {
      trMesh* m = nullptr;
      ASSERT_EQ(lista->Obtener(i, &m), 1);
      EXPECT_EQ(m->Offset, i == 0 ? 0u : inicioB);
    }
  }
}

// Counts far beyond the data: nothing is appended and nothing that large is allocated.
TEST(LeerMeshes, CountsPastTheEndAppendNothing) {
  struct Caso {
    const char* nombre;
    int16_t vertices, normales, rectangulos, triangulos;
  } casos[] = {
      {"vertices", 32767, 0, 0, 0},   {"normals", 0, 32767, 0, 0},   {"shades", 0, -32768, 0, 0},
      {"rectangles", 0, 0, 32767, 0}, {"triangles", 0, 0, 0, 32767},
  };
  for (const Caso& c : casos) {
    tr4w::Bytes bien;
    bien.raw(DatosMesh({tr4w::Mesh::Triangle()}));
    tr4w::Bytes b = bien;
    b.s16(0).s16(0).s16(0).s32(0).s16(c.vertices);
    if (c.vertices <= 0) b.s16(c.normales);
    if (c.vertices <= 0 && c.normales == 0) b.s16(c.rectangulos);
    if (c.vertices <= 0 && c.normales == 0 && c.rectangulos <= 0) b.s16(c.triangulos);
    b.fill(64, 0);
    auto lista = Parsear(b.v);
    EXPECT_EQ(lista->Cantidad(), 1) << c.nombre;  // the whole mesh before it stays
  }
}

}  // namespace
