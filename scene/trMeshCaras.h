// Checks shared by the units that turn a mesh's faces into polygons.
#pragma once

#include <cstdint>

namespace caras {

// A face whose vertex index lies outside its mesh is left out.
inline bool IndicesValidos(const uint16_t* indices, int n, int numVertices) {
  for (int i = 0; i < n; ++i)
    if (indices[i] >= numVertices) return false;
  return true;
}

}  // namespace caras
