// This build's level reading: the moveable table as one copy of 18-byte records, object-texture
// corners in one read each, meshes without their offset.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "scene_fixture.h"

static_assert(sizeof(trMoveable) == 18, "the moveable array is the file's table");
static_assert(offsetof(trMesh, CentroX) == 0, "the mesh centre is the record's leading field");

namespace {

tr4w::Built Cargar(const tr4w::Level& lv, Escena& e) {
  EXPECT_TRUE(e.Cargar(lv));
  return tr4w::Build(lv);
}

TEST(LevelReading0618, TwoMoveablesAreTheTableBytesUnchanged) {
  tr4w::Level lv;
  lv.data.moveables = {{0x11223344, 5, 7, 0x01020304, 0xA0B0C0D0, 0xBEEF},
                       {0x55667788, 9, 11, 0x0A0B0C0D, 0x10203040, 0xCAFE}};
  lv.data.staticMeshes = tr4w::Table::Filled(2, 32, 9);
  Escena e;
  tr4w::Built b = Cargar(lv, e);
  ASSERT_EQ(e.nivel.NumMoveables, 2u);
  const uint8_t* tabla = b.levelData.data() + b.dataOffsets.at("moveables") + 4;
  EXPECT_EQ(0, std::memcmp(e.nivel.Moveables, tabla, 36));
  // The second record starts right behind the first one's animation field.
  uint32_t id = 0;
  std::memcpy(&id, reinterpret_cast<const uint8_t*>(e.nivel.Moveables) + 18, 4);
  EXPECT_EQ(id, 0x55667788u);
  // Packed fields are read by value: a reference to one would be misaligned.
  const uint32_t objeto = e.nivel.Moveables[1].ObjectID, arbol = e.nivel.Moveables[1].MeshTree;
  const uint16_t animacion = e.nivel.Moveables[0].Animation;
  EXPECT_EQ(objeto, 0x55667788u);
  EXPECT_EQ(arbol, 0x0A0B0C0Du);
  EXPECT_EQ(animacion, 0xBEEF);
  // The table behind is read from where the copy ended.
  ASSERT_EQ(e.nivel.NumStaticMeshes, 2u);
  EXPECT_EQ(0, std::memcmp(e.nivel.StaticMeshes, lv.data.staticMeshes.bytes.data(), 64));
}

TEST(LevelReading0618, NoMoveablesStillGetAnArrayAndTheCursorStays) {
  tr4w::Level lv;
  lv.data.staticMeshes = tr4w::Table::Filled(1, 32, 3);
  Escena e;
  Cargar(lv, e);
  EXPECT_EQ(e.nivel.NumMoveables, 0u);
  EXPECT_NE(e.nivel.Moveables, nullptr);
  ASSERT_EQ(e.nivel.NumStaticMeshes, 1u);
  EXPECT_EQ(0, std::memcmp(e.nivel.StaticMeshes, lv.data.staticMeshes.bytes.data(), 32));
}

// The copy obeys the cursor's limits: a count the block cannot hold refuses the level.
TEST(LevelReading0618, MoveableCountPastTheBlockIsRefused) {
  for (int64_t cuenta : {int64_t{1000}, int64_t{0xFFFFFFFF}}) {
    tr4w::Level lv;
    lv.data.moveables = {{1, 2, 3, 4, 5, 6}};
    lv.data.moveableCount = cuenta;
    std::vector<uint8_t> bytes = tr4w::Build(lv).bytes;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    trNivel nivel{};
    LevelError error;
    EXPECT_EQ(AbrirNivel(f, &nivel, &error), 0) << cuenta;
    EXPECT_EQ(error.Table, "moveables");
    EXPECT_EQ(nivel.Moveables, nullptr);
    std::fclose(f);
  }
}

// Every byte of every corner lands in the field it has in the file, as the field-by-field
// reader puts it; the fields around the corners too.
TEST(LevelReading0618, ObjectTextureFieldsAsStored) {
  tr4w::Level lv;
  for (int i = 0; i < 3; ++i) {
    tr4w::ObjectTexture o;
    o.attribute = uint16_t(0x0100 + i);
    o.page = uint16_t(0x8000 | i);
    o.flags = uint16_t(0x0200 + i);
    for (int c = 0; c < 4; ++c)
      o.corners[c] = {uint8_t(16 * i + 4 * c), uint8_t(16 * i + 4 * c + 1), uint8_t(16 * i + 4 * c + 2),
                      uint8_t(16 * i + 4 * c + 3)};
    o.u = 0x11111111u * (i + 1);
    o.v = 0x01020304u + i;
    o.width = 0xA0000000u + i;
    o.height = 0x0000FFFFu - i;
    lv.data.objectTextures.push_back(o);
  }
  lv.data.items = tr4w::Table::Filled(1, 24, 5);
  Escena e;
  Cargar(lv, e);
  ASSERT_EQ(e.nivel.NumObjectTextures, 3u);
  for (int i = 0; i < 3; ++i) {
    const trObjectTexture& o = e.nivel.ObjectTextures[i];
    const tr4w::ObjectTexture& w = lv.data.objectTextures[i];
    EXPECT_EQ(o.Attribute, w.attribute);
    EXPECT_EQ(o.Page, w.page);
    EXPECT_EQ(o.Flags, w.flags);
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(o.Corners[c].XCoordinate, w.corners[c].xCoordinate) << i << " " << c;
      EXPECT_EQ(o.Corners[c].XPixel, w.corners[c].xPixel) << i << " " << c;
      EXPECT_EQ(o.Corners[c].YCoordinate, w.corners[c].yCoordinate) << i << " " << c;
      EXPECT_EQ(o.Corners[c].YPixel, w.corners[c].yPixel) << i << " " << c;
    }
    EXPECT_EQ(o.U, w.u);
    EXPECT_EQ(o.V, w.v);
    EXPECT_EQ(o.Width, w.width);
    EXPECT_EQ(o.Height, w.height);
  }
  ASSERT_EQ(e.nivel.NumItems, 1u);
  EXPECT_EQ(0, std::memcmp(e.nivel.Items, lv.data.items.bytes.data(), 24));
}

// Meshes with and without an alignment word, normals and shades: the same records as the
// mesh data describes, with no offset among them.
TEST(MeshReading0618, MeshesAsDescribedWithoutOffsets) {
  tr4w::Mesh a = tr4w::Mesh::Triangle(3);
  a.cx = -32768;
  a.cy = 1234;
  a.cz = 32767;
  a.radius = -70000;
  a.alignment = 0xABCD;
  tr4w::Mesh b = tr4w::Mesh::Quad(2);
  b.cx = 77;
  b.alignment = 0x1357;
  std::vector<tr4w::Mesh> meshes = {a, b, a};
  std::unique_ptr<Lista_Mesh> lista = Parsear(DatosMesh(meshes));
  ASSERT_NE(lista, nullptr);
  ASSERT_EQ(lista->Cantidad(), 3);
  for (int i = 0; i < 3; ++i) {
    const tr4w::Mesh& w = meshes[i];
    trMesh* m = nullptr;
    ASSERT_EQ(lista->Obtener(i, &m), 1);
    EXPECT_EQ(m->CentroX, w.cx);
    EXPECT_EQ(m->CentroY, w.cy);
    EXPECT_EQ(m->CentroZ, w.cz);
    EXPECT_EQ(m->Radio, w.radius);
    ASSERT_EQ(m->NumVertices, int(w.vertices.size()));
    for (size_t k = 0; k < w.vertices.size(); ++k) {
      EXPECT_EQ(m->Vertices[k].x, w.vertices[k].x);
      EXPECT_EQ(m->Vertices[k].y, w.vertices[k].y);
      EXPECT_EQ(m->Vertices[k].z, w.vertices[k].z);
    }
    if (w.shades.empty()) {
      ASSERT_EQ(m->NumNormales, int(w.normals.size()));
      EXPECT_EQ(m->Sombras, nullptr);
    } else {
      ASSERT_EQ(m->NumNormales, -int(w.shades.size()));
      for (size_t k = 0; k < w.shades.size(); ++k) EXPECT_EQ(m->Sombras[k], w.shades[k]);
    }
    ASSERT_EQ(m->NumRectangulos, int(w.rects.size()));
    for (size_t k = 0; k < w.rects.size(); ++k) EXPECT_EQ(m->Rectangulos[k].Textura, w.rects[k].texture);
    ASSERT_EQ(m->NumTriangulos, int(w.tris.size()));
    for (size_t k = 0; k < w.tris.size(); ++k) {
      EXPECT_EQ(m->Triangulos[k].Textura, w.tris[k].texture);
      for (int c = 0; c < 3; ++c) EXPECT_EQ(m->Triangulos[k].Vertices[c], w.tris[k].v[c]);
    }
    const bool conPalabra = LargoCampos(w) % 4 != 0;
    EXPECT_EQ(m->Alineacion, conPalabra ? w.alignment.value_or(0) : 0) << i;
  }
}

TEST(MeshReading0618, EmptyMeshDataMakesNoList) {
  Lista_Mesh* marca = reinterpret_cast<Lista_Mesh*>(0x10);
  Lista_Mesh* lista = marca;
  uint8_t byte = 0;
  EXPECT_EQ(LeerMeshes(&byte, 0, &lista), 0);
  EXPECT_EQ(lista, marca);
}

}  // namespace
