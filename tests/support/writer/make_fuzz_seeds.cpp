// Writes a few small level files as seeds for the level reader's fuzz target.
#include <cstdio>
#include <string>

#include "tr4_writer.h"

// Takes one directory, which must already exist because WriteFile creates none. Exits with 2 on
// wrong usage, 1 if a file can't be written, 0 once all four are.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_fuzz_seeds <dir>\n");
    return 2;
  }
  const std::string dir = argv[1];
  using namespace tr4w;

  Level empty;  // every count 0
  Level small;
  // 256 bytes, far short of a full page of 262144; Build stores whatever length it is given.
  small.pages32.assign(256, 0x22);
  small.pages16.assign(64, 0x11);
  AddMesh(small.data, Mesh::Triangle(0));
  AddMesh(small.data, Mesh::Quad(1));
  Moveable m;
  m.numMeshes = 2;
  small.data.moveables = {m};
  // Four elements make one tree node, enough for the two meshes of m: MakeLargeLevel likewise
  // gives 9 nodes to 10 meshes.
  small.data.meshTrees = Table::Dwords({0, 10, 20, 30});
  small.data.objectTextures.resize(2);
  small.data.objectTextures[1].page = 0x8000;
  small.rest = {1, 2, 3};

  Level rooms;
  Room r;
  r.vertices = Table::Filled(2, 12, 1);
  r.vertices.count = 2;
  r.rectangles = Table::Filled(1, 10, 2);
  // Written as the 16-bit value 0xFFFD with no triangle bytes after it, since the count is set
  // without touching the bytes.
  r.triangles.count = -3;
  r.portals = Table::Filled(1, 32, 3);
  r.zSectors = 2;
  r.xSectors = 1;
  r.sectors.assign(16, 4);
  r.lights = Table::Filled(1, 46, 5);
  r.staticMeshes = Table::Filled(1, 20, 6);
  rooms.data.rooms = {r, Room{}};
  rooms.data.boxes = Table::Filled(2, 8, 7);
  // 20 bytes for each of the two boxes. The zones have no count of their own and are written only
  // because the box count is not 0.
  rooms.data.zones.assign(40, 8);
  rooms.data.overlaps = Table::Words({1, 2});
  rooms.data.demoData = Table::Words({9, 9, 9});
  rooms.data.soundDetails = Table::Filled(1, 8, 9);
  rooms.data.sampleIndices = Table::Dwords({0});

  // Every table of the level data with at least one entry, so that each table's refusal is
  // one mutated count away.
  Level tables = rooms;
  tables.data.floorData = Table::Filled(3, 2, 1);
  AddMesh(tables.data, Mesh::Triangle(0));
  tables.data.animations = Table::Filled(1, 40, 2);
  tables.data.stateChanges = Table::Filled(1, 6, 3);
  tables.data.animDispatches = Table::Filled(1, 8, 4);
  tables.data.animCommands = Table::Words({1, 2});
  tables.data.meshTrees = Table::Dwords({0, 10, 20, 30});
  tables.data.frames = Table::Words({3});
  tables.data.moveables = {m};
  tables.data.staticMeshes = Table::Filled(1, 32, 5);
  tables.data.spriteTextures = Table::Filled(1, 16, 6);
  tables.data.spriteSequences = Table::Filled(1, 8, 7);
  tables.data.cameras = Table::Filled(1, 16, 8);
  tables.data.flybyCameras = Table::Filled(1, 40, 9);
  tables.data.soundSources = Table::Filled(1, 16, 10);
  tables.data.animatedTextures = Table::Words({1, 4});
  tables.data.objectTextures.resize(1);
  tables.data.items = Table::Filled(1, 24, 11);
  tables.data.aiObjects = Table::Filled(1, 24, 12);
  // The second room is otherwise empty, so this gives the sprite table its only entry.
  tables.data.rooms[1].sprites = Table::Filled(1, 4, 13);

  // Stops at the first failure; files written before it stay in the directory.
  bool ok = WriteFile(dir + "/empty.tr4", Build(empty).bytes) &&
            WriteFile(dir + "/small.tr4", Build(small).bytes) &&
            WriteFile(dir + "/rooms.tr4", Build(rooms).bytes) &&
            WriteFile(dir + "/tables.tr4", Build(tables).bytes);
  return ok ? 0 : 1;
}
