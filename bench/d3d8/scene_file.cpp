/*
 * Reads the scene text line by line and turns statements into Scene data. Viewport, clear colour,
 * projection and view overwrite what is there, textures are appended, and a tri or quad joins the
 * newest group. A world line only stores a pending matrix; the next primitive opens the group that
 * carries it, so statement order decides which matrix a primitive gets. A rejected statement
 * throws, and the Scene built so far is dropped.
 */
#include "scene_file.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace bench_d3d8 {

namespace {

void Identity(float* m) {
  // The multiples of 5, indices 0, 5, 10 and 15, are the diagonal of a 4 x 4 matrix.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

void ReadMatrix(std::istringstream& in, float* m, int line) {
  for (int i = 0; i < 16; ++i)
    if (!(in >> m[i])) throw std::runtime_error("line " + std::to_string(line) + ": matrix needs 16 numbers");
}

}  // namespace

Scene LoadScene(const std::string& path) {
  std::ifstream file(path);
  if (!file) throw std::runtime_error("cannot open " + path);
  // Texture names are relative to the scene file. "a/b.txt" gives "a/"; with no slash, npos + 1
  // wraps to 0 and dir is empty.
  std::string dir = path.substr(0, path.find_last_of('/') + 1);
  Scene s;
  Identity(s.proj);
  Identity(s.view);
  float world[16];
  Identity(world);
  // Starts true so that the first primitive opens a group even with no world line before it;
  // groups.back() below depends on that.
  bool worldChanged = true;
  std::string text;
  for (int line = 1; std::getline(file, text); ++line) {
    text = text.substr(0, text.find('#'));
    std::istringstream in(text);
    std::string word;
    if (!(in >> word)) continue;
    if (word == "drawscene") {
      int version = 0;
      in >> version;
      if (version != 1) throw std::runtime_error("not a drawscene 1 file");
    } else if (word == "viewport") {
      in >> s.width >> s.height;
    } else if (word == "clear") {
      std::string hex;
      in >> hex;
      s.clear = std::uint32_t(std::stoul(hex, nullptr, 16));
    } else if (word == "proj") {
      ReadMatrix(in, s.proj, line);
    } else if (word == "view") {
      ReadMatrix(in, s.view, line);
    } else if (word == "world") {
      ReadMatrix(in, world, line);
      worldChanged = true;
    } else if (word == "texture") {
      std::string name;
      in >> name;
      std::ifstream tex(dir + name, std::ios::binary);
      std::vector<std::uint32_t> texels(256 * 256);
      if (!tex.read(reinterpret_cast<char*>(texels.data()), 256 * 256 * 4))
        throw std::runtime_error("cannot read texture " + name);
      s.textures.push_back(std::move(texels));
    } else if (word == "tri" || word == "quad") {
      ScenePrimitive p;
      p.quad = word == "quad";
      std::string flags;
      in >> flags >> p.texture;
      std::stringstream fl(flags);
      for (std::string f; std::getline(fl, f, ',');) {
        p.textured |= f == "tex";
        p.wire |= f == "wire";
        p.cullCw |= f == "cullcw";
        p.cullCcw |= f == "cullccw";
      }
      for (int i = 0; i < (p.quad ? 4 : 3); ++i) {
        SceneVertex& v = p.v[i];
        if (!(in >> v.x >> v.y >> v.z >> v.u >> v.v))
          throw std::runtime_error("line " + std::to_string(line) + ": short primitive");
      }
      if (worldChanged) {
        s.groups.emplace_back();
        std::memcpy(s.groups.back().world, world, sizeof world);
        worldChanged = false;
      }
      s.groups.back().primitives.push_back(p);
    } else {
      throw std::runtime_error("line " + std::to_string(line) + ": unknown statement " + word);
    }
  }
  return s;
}

}  // namespace bench_d3d8
