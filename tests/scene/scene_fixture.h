// Levels for the scene tests: described with the writer, read back by the real reader.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "tr4_writer.h"
#include "trMesh.h"
#include "trNivel.h"

// A loaded level and its mesh list, freed together.
struct Escena {
  trNivel nivel{};
  Lista_Mesh* lista = nullptr;

  Escena() = default;
  Escena(const Escena&) = delete;
  ~Escena() {
    delete lista;
    FreeLevel(&nivel);
  }

  // Builds the file, reads it with AbrirNivel and parses its mesh data.
  ::testing::AssertionResult Cargar(const tr4w::Level& lv) {
    std::vector<uint8_t> bytes = tr4w::Build(lv).bytes;
    std::FILE* f = std::tmpfile();
    if (!f) return ::testing::AssertionFailure() << "no temporary file";
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    LevelError error;
    int r = AbrirNivel(f, &nivel, &error);
    std::fclose(f);
    if (r != 1) return ::testing::AssertionFailure() << "level refused: " << error.Describe();
    if (nivel.NumMeshData > 0 && LeerMeshes(nivel.MeshData, nivel.NumMeshData * 2, &lista) != 1)
      return ::testing::AssertionFailure() << "mesh data refused";
    return ::testing::AssertionSuccess();
  }
};

// The mesh data of these meshes, back to back, in a heap block of exactly its size so that the
// sanitizer sees any read past it.
inline std::vector<uint8_t> DatosMesh(const std::vector<tr4w::Mesh>& meshes) {
  std::vector<uint8_t> out;
  for (const auto& m : meshes) {
    std::vector<uint8_t> b = tr4w::EncodeMesh(m);
    out.insert(out.end(), b.begin(), b.end());
  }
  return out;
}

inline std::unique_ptr<Lista_Mesh> Parsear(const std::vector<uint8_t>& datos, size_t n) {
  std::unique_ptr<uint8_t[]> copia(new uint8_t[n ? n : 1]);
  std::copy(datos.begin(), datos.begin() + n, copia.get());
  Lista_Mesh* lista = nullptr;
  LeerMeshes(copia.get(), static_cast<uint32_t>(n), &lista);
  return std::unique_ptr<Lista_Mesh>(lista);
}
inline std::unique_ptr<Lista_Mesh> Parsear(const std::vector<uint8_t>& datos) {
  return Parsear(datos, datos.size());
}

// Bytes of a mesh's fields, its alignment word left out.
inline size_t LargoCampos(const tr4w::Mesh& m) {
  size_t n = 10 + 2 + 6 * m.vertices.size() + 2;
  n += m.shades.empty() ? 6 * m.normals.size() : 2 * m.shades.size();
  return n + 2 + 12 * m.rects.size() + 2 + 10 * m.tris.size();
}

inline tr4w::Vertex V(int16_t x, int16_t y, int16_t z) {
  tr4w::Vertex v;
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}
