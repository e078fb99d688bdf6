// The committed sample level is what its generator makes, and is what it claims to be.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "sample_level.h"
#include "trMesh.h"
#include "trMoveableD3D.h"
#include "trNivel.h"

namespace {

std::string SamplePath() { return std::string(ORVANEL_SOURCE_DIR) + "/samples/sample.tr4"; }

bool SameBlock(const uint8_t* a, uint32_t na, const std::vector<uint8_t>& b) {
  return na == b.size() && (na == 0 || std::memcmp(a, b.data(), na) == 0);
}

// zlib's output may differ between versions, so the expanded blocks are compared.
TEST(SampleLevel, CommittedFileIsWhatTheGeneratorMakes) {
  const tr4w::Level lv = samples::MakeSampleLevel();
  const tr4w::Built built = tr4w::Build(lv);
  trNivel n{};
  ASSERT_EQ(AbrirNivel(SamplePath().c_str(), &n), 1) << "regenerate with: make_samples samples";
  EXPECT_TRUE(SameBlock(n.Block1Data, n.Block1Uncompressed, lv.pages32));
  EXPECT_TRUE(SameBlock(n.Block2Data, n.Block2Uncompressed, lv.pages16));
  EXPECT_TRUE(SameBlock(n.Block4Data, n.Block4Uncompressed, built.levelData))
      << "samples/sample.tr4 is stale: run make_samples samples";
  FreeLevel(&n);
}

// The figure: one moveable whose tree pushes, pops and peeks, about 800 level units tall.
TEST(SampleLevel, FigureIsADeepTreeAboutEightHundredUnitsTall) {
  trNivel n{};
  ASSERT_EQ(AbrirNivel(SamplePath().c_str(), &n), 1);
  ASSERT_EQ(n.NumMoveables, 3u);
  EXPECT_EQ(n.Block1Uncompressed, 2u * 262144u);
  EXPECT_EQ(n.Block2Uncompressed, 2u * 131072u);
  const trMoveable& fig = n.Moveables[0];
  std::set<int32_t> codes;
  for (int k = 1; k < fig.NumMeshes; ++k) codes.insert(n.MeshTrees[fig.MeshTree + 4 * (k - 1)]);
  EXPECT_EQ(codes, (std::set<int32_t>{0, 1, 2, 3}));

  Lista_Mesh* lista = nullptr;
  ASSERT_EQ(LeerMeshes(n.MeshData, n.NumMeshData * 2u, &lista), 1);
  trMoveableD3D m(&n, 0, lista);
  ASSERT_EQ(m.Armar(), 20);
  // Scene units: a tenth of level units, y up.
  int top = -100000, bottom = 100000;
  for (int i = 0; i < m.NumMeshes; ++i) {
    trMesh* mesh = nullptr;
    ASSERT_EQ(lista->Obtener(m.IndicesMesh[i], &mesh), 1);
    for (int v = 0; v < mesh->NumVertices; ++v) {
      const int y = m.Offsets[i].y * 10 - mesh->Vertices[v].y;
      top = std::max(top, y);
      bottom = std::min(bottom, y);
    }
  }
  EXPECT_EQ(top, -samples::kFigureTop);
  EXPECT_EQ(bottom, -samples::kFigureBottom);
  delete lista;
  FreeLevel(&n);
}

}  // namespace
