// The writer's mesh records follow the mesh-data layout the scene parses, alignment included.
#include <gtest/gtest.h>

#include "tr4_writer.h"

namespace {

tr4w::Mesh WithCounts(int vertices, int normals, int rects, int tris) {
  tr4w::Mesh m;
  m.vertices.resize(vertices);
  if (normals >= 0) {
    m.normals.resize(normals);
  } else {
    m.shades.resize(-normals);
  }
  m.rects.resize(rects);
  m.tris.resize(tris);
  return m;
}

}  // namespace

TEST(Writer, MeshSizesAndAlignment) {
  struct Case {
    int vertices, normals, rects, tris;
    size_t bytes;
  };
  // 34 bytes + an alignment word; 40 bytes without one; -5 normals are 10 bytes of shades.
  for (Case c : {Case{1, 0, 0, 1, 36}, Case{1, 1, 0, 1, 40}, Case{0, -5, 0, 0, 28}, Case{0, 0, 0, 0, 20}}) {
    std::vector<uint8_t> b = tr4w::EncodeMesh(WithCounts(c.vertices, c.normals, c.rects, c.tris));
    EXPECT_EQ(b.size(), c.bytes) << c.vertices << " " << c.normals << " " << c.tris;
  }
  std::vector<uint8_t> shades = tr4w::EncodeMesh(WithCounts(0, -5, 0, 0));
  EXPECT_EQ(shades[12], 0xFB);  // normal count -5, little-endian
  EXPECT_EQ(shades[13], 0xFF);
}

TEST(Writer, AddMeshRecordsOffsets) {
  tr4w::LevelData d;
  EXPECT_EQ(tr4w::AddMesh(d, tr4w::Mesh::Triangle()), 0u);
  uint32_t second = tr4w::AddMesh(d, tr4w::Mesh::Quad());
  EXPECT_EQ(second, tr4w::EncodeMesh(tr4w::Mesh::Triangle()).size());
  EXPECT_EQ(second % 4, 0u);
  EXPECT_EQ(d.meshPointers.bytes.size(), 8u);
}
