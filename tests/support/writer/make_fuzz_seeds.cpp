// Writes a few small level files as seeds for the level reader's fuzz target.
#include <cstdio>
#include <string>

#include "tr4_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <dir>\n");
    return 2;
  }
  const std::string dir = argv[1];
  using namespace tr4w;

  Level empty;  // every count 0
  Level small;
  small.pages32.assign(256, 0x22);
  small.pages16.assign(64, 0x11);
  // Both meshes encode to 64 bytes, so the two mesh pointers are 0 and 64.
  AddMesh(small.data, Mesh::Triangle(0));
  AddMesh(small.data, Mesh::Quad(1));
  Moveable m;
  m.numMeshes = 2;
  small.data.moveables = {m};
  small.data.meshTrees = Table::Dwords({0, 10, 20, 30});
  small.data.objectTextures.resize(2);
  small.data.objectTextures[1].page = 0x8000;
  small.rest = {1, 2, 3};

  Level rooms;
  Room r;
  r.vertices = Table::Filled(2, 12, 1);
  r.vertices.count = 2;
  r.rectangles = Table::Filled(1, 10, 2);
  // There are no triangle bytes to go with this count: the room stores -3 as the 16-bit value
  // 0xFFFD and goes straight on to its sprites.
  r.triangles.count = -3;
  r.portals = Table::Filled(1, 32, 3);
  r.zSectors = 2;
  r.xSectors = 1;
  // 2 x 1 sectors of 8 bytes.
  r.sectors.assign(16, 4);
  r.lights = Table::Filled(1, 46, 5);
  r.staticMeshes = Table::Filled(1, 20, 6);
  rooms.data.rooms = {r, Room{}};
  rooms.data.boxes = Table::Filled(2, 8, 7);
  // 20 bytes for each of the two boxes; the zones are written because the box count is not 0.
  rooms.data.zones.assign(40, 8);
  rooms.data.overlaps = Table::Words({1, 2});
  rooms.data.demoData = Table::Words({9, 9, 9});
  rooms.data.soundDetails = Table::Filled(1, 8, 9);
  rooms.data.sampleIndices = Table::Dwords({0});

  // The first failure stops the chain, so later files are not written and the exit code is 1. The
  // directory must already exist.
  bool ok = WriteFile(dir + "/empty.tr4", Build(empty).bytes) &&
            WriteFile(dir + "/small.tr4", Build(small).bytes) &&
            WriteFile(dir + "/rooms.tr4", Build(rooms).bytes);
  return ok ? 0 : 1;
}
