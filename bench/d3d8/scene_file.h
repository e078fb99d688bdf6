// Reads a benchmark scene (`drawscene 1`, described in bench/README.md).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench_d3d8 {

struct SceneVertex {
  float x, y, z, u, v;
};

struct ScenePrimitive {
  bool quad = false, textured = false, wire = false, cullCw = false, cullCcw = false;
  int texture = -1;
  SceneVertex v[4];
};

// Primitives under one world matrix: one vertex buffer, one scene, as the program draws a mesh.
struct SceneGroup {
  float world[16];
  std::vector<ScenePrimitive> primitives;
};

struct Scene {
  int width = 0, height = 0;
  std::uint32_t clear = 0;
  float proj[16], view[16];
  std::vector<std::vector<std::uint32_t>> textures;  // 256 x 256 A8R8G8B8 each
  std::vector<SceneGroup> groups;
};

// Throws std::runtime_error saying what is wrong.
Scene LoadScene(const std::string& path);

}  // namespace bench_d3d8
