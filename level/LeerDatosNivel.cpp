// The level-data block: every table in file order, each count directly before its array.
#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "LevelDataParser.h"
#include "trNivel.h"

namespace {

using leveldata::Parser;
using leveldata::ReadMoveables;
using leveldata::ReadObjectTextures;

// Start of the part of trNivel that is filled here. FreeLevelTables and LeerDatosNivel zero or
// copy the record byte by byte from this offset to its end, so a table field declared before
// LeadingValue would be missed, and the fields after it have to be plain data.
constexpr size_t kTableHalf = offsetof(trNivel, LeadingValue);

// The smallest room: every count 0.
constexpr uint32_t kMinRoomBytes = 49;

// A signed room count: an array only when it is greater than 0.
void RoomSigned(Parser& p, int16_t* count, uint8_t** array, uint32_t entry, const std::string& what) {
  // Taken before Field moves on, so Array is given the position of the count, not that of the
  // first entry.
  uint32_t at = p.position();
  p.Field(count, what.c_str());
  // A count of -1 stays in the record with a null array. The sign is tested before the cast, which
  // would turn -1 into a huge unsigned number.
  if (p.ok() && *count > 0) *array = p.Array<uint8_t>(static_cast<uint64_t>(*count), entry, what, at);
}

void RoomUnsigned(Parser& p, uint16_t* count, uint8_t** array, uint32_t entry, const std::string& what) {
  uint32_t at = p.position();
  p.Field(count, what.c_str());
  // Without a sign, 40000 is a real count here; RoomSigned would see it as negative and read no
  // array.
  if (p.ok() && *count != 0) *array = p.Array<uint8_t>(*count, entry, what, at);
}

// Reads one room straight into r, in file order. Entry sizes are in bytes: 5 vertices are 5 * 12 =
// 60 bytes after their count.
void ReadRoom(Parser& p, trRoom& r, int index) {
  const std::string name = "room " + std::to_string(index);
  p.Bytes(r.Info, sizeof r.Info, name.c_str());
  p.Field(&r.NumDataWords, name.c_str());
  RoomSigned(p, &r.NumVertices, &r.Vertices, 12, name + " vertices");
  RoomSigned(p, &r.NumRectangles, &r.Rectangles, 10, name + " rectangles");
  RoomSigned(p, &r.NumTriangles, &r.Triangles, 8, name + " triangles");
  RoomSigned(p, &r.NumSprites, &r.Sprites, 4, name + " sprites");
  RoomUnsigned(p, &r.NumPortals, &r.Portals, 32, name + " portals");
  const std::string sectors = name + " sectors";
  uint32_t at = p.position();
  p.Field(&r.NumZSectors, sectors.c_str());
  p.Field(&r.NumXSectors, sectors.c_str());
  // The product is formed in 64 bits, so large counts do not overflow before Array receives it. 20
  // by 10 sectors ask for 200 entries of 8 bytes, 1600 in all.
  if (p.ok()) r.Sectors = p.Array<uint8_t>(uint64_t{r.NumZSectors} * r.NumXSectors, 8, sectors, at);
  p.Field(&r.Colour[0], name.c_str());
  p.Field(&r.Colour[1], name.c_str());
  RoomUnsigned(p, &r.NumLights, &r.Lights, 46, name + " lights");
  RoomUnsigned(p, &r.NumStaticMeshes, &r.StaticMeshes, 20, name + " static meshes");
  p.Field(&r.AlternateRoom, name.c_str());
  p.Field(&r.Flags, name.c_str());
  uint8_t tail[3] = {0, 0, 0};
  p.Bytes(tail, 3, name.c_str());
  r.WaterScheme = tail[0];
  r.Reverb = tail[1];
  r.AlternateGroup = tail[2];
}

void ReadRooms(Parser& p, trNivel& t) {
  uint32_t at = p.position();
  p.Field(&t.NumRooms, "rooms");
  if (!p.ok() || t.NumRooms == 0) return;
  // Tested before the allocation: 100 rooms need at least 4900 bytes, whatever they contain.
  if (!p.Fits(t.NumRooms, kMinRoomBytes, "rooms", at)) return;
  t.Rooms = new trRoom[t.NumRooms]();  // zeroed, so a room left half read frees cleanly
  for (int i = 0; i < t.NumRooms && p.ok(); ++i) ReadRoom(p, t.Rooms[i], i);
}

// The calls follow the file order and cannot be rearranged, since each table begins where the one
// before it ended. Success is judged once, by LeerDatosNivel; p.ok() is tested here only where a
// count just read decides the next step.
void Parse(Parser& p, trNivel& t) {
  p.Field(&t.LeadingValue, "leading value");
  ReadRooms(p, t);
  p.Table(&t.NumFloorData, &t.FloorData, 2, false, "floor data");
  p.Table(&t.NumMeshData, &t.MeshData, 2, true, "mesh data");
  p.Table(&t.NumMeshPointers, &t.MeshPointers, 4, true, "mesh pointers");
  p.Table(&t.NumAnimations, &t.Animations, 40, true, "animations");
  p.Table(&t.NumStateChanges, &t.StateChanges, 6, true, "state changes");
  p.Table(&t.NumAnimDispatches, &t.AnimDispatches, 8, true, "animation dispatches");
  p.Table(&t.NumAnimCommands, &t.AnimCommands, 2, true, "animation commands");
  p.Table(&t.NumMeshTrees, &t.MeshTrees, 4, true, "mesh trees");
  p.Table(&t.NumFrames, &t.Frames, 2, true, "frames");
  ReadMoveables(p, t);
  p.Table(&t.NumStaticMeshes, &t.StaticMeshes, 32, true, "static meshes");
  p.Bytes(t.ThreeBytes, 3, "three bytes");
  p.Table(&t.NumSpriteTextures, &t.SpriteTextures, 16, false, "sprite textures");
  p.Table(&t.NumSpriteSequences, &t.SpriteSequences, 8, false, "sprite sequences");
  p.Table(&t.NumCameras, &t.Cameras, 16, false, "cameras");
  p.Table(&t.NumFlybyCameras, &t.FlybyCameras, 40, false, "flyby cameras");
  p.Table(&t.NumSoundSources, &t.SoundSources, 16, false, "sound sources");
  p.Table(&t.NumBoxes, &t.Boxes, 8, false, "boxes");
  p.Table(&t.NumOverlaps, &t.Overlaps, 2, false, "overlaps");
  // Zones have no count of their own but 20 bytes for each box, so NumBoxes must be read by now: 3
  // boxes give 60 bytes.
  if (p.ok() && t.NumBoxes != 0) t.Zones = p.Array<uint8_t>(t.NumBoxes, 20, "zones", p.position());
  p.Table(&t.NumAnimatedTextures, &t.AnimatedTextures, 2, false, "animated textures");
  p.Bytes(t.FourBytes, 4, "four bytes");
  ReadObjectTextures(p, t);
  p.Table(&t.NumItems, &t.Items, 24, false, "items");
  p.Table(&t.NumAIObjects, &t.AIObjects, 24, false, "AI objects");
  uint32_t at = p.position();
  p.Field(&t.NumDemoData, "demo data");
  if (p.ok() && t.NumDemoData != 0) t.DemoData = p.Array<uint16_t>(t.NumDemoData, 2, "demo data", at);
  p.Bytes(t.SoundMap, sizeof t.SoundMap, "sound map");
  p.Table(&t.NumSoundDetails, &t.SoundDetails, 8, false, "sound details");
  p.Table(&t.NumSampleIndices, &t.SampleIndices, 4, false, "sample indices");
  p.Bytes(t.SixBytes, 6, "six bytes");
}

// An array that was not read is null, and delete[] on null does nothing. A new array in trRoom
// needs its line here too.
void FreeRoom(trRoom& r) {
  delete[] r.Vertices;
  delete[] r.Rectangles;
  delete[] r.Triangles;
  delete[] r.Sprites;
  delete[] r.Portals;
  delete[] r.Sectors;
  delete[] r.Lights;
  delete[] r.StaticMeshes;
}

}  // namespace

// Frees the table half by pointer; counts may say anything after a refused parse.
void FreeLevelTables(trNivel* t) {
  // NumRooms can be relied on when Rooms is set, because ReadRooms allocated the array with that
  // very count.
  if (t->Rooms != nullptr) {
    for (int i = 0; i < t->NumRooms; ++i) FreeRoom(t->Rooms[i]);
    delete[] t->Rooms;
  }
  delete[] t->FloorData;
  delete[] t->MeshData;
  delete[] t->MeshPointers;
  delete[] t->Animations;
  delete[] t->StateChanges;
  delete[] t->AnimDispatches;
  delete[] t->AnimCommands;
  delete[] t->MeshTrees;
  delete[] t->Frames;
  delete[] t->Moveables;
  delete[] t->StaticMeshes;
  delete[] t->SpriteTextures;
  delete[] t->SpriteSequences;
  delete[] t->Cameras;
  delete[] t->FlybyCameras;
  delete[] t->SoundSources;
  delete[] t->Boxes;
  delete[] t->Overlaps;
  delete[] t->Zones;
  delete[] t->AnimatedTextures;
  delete[] t->ObjectTextures;
  delete[] t->Items;
  delete[] t->AIObjects;
  delete[] t->DemoData;
  delete[] t->SoundDetails;
  delete[] t->SampleIndices;
  // Null pointers and zero counts make a second call harmless. Fields before LeadingValue are left
  // alone.
  std::memset(reinterpret_cast<char*>(t) + kTableHalf, 0, sizeof(trNivel) - kTableHalf);
}

// Returns 1 with the tables in level, or 0 with level unchanged. It frees none of the tables level
// may already hold.
int LeerDatosNivel(trNivel* level, LevelError* error) {
  // The table half is built aside and copied in only when the whole block has been read.
  trNivel t;
  // Every pointer starts null, so a parse that stops early frees just the arrays it got to.
  std::memset(&t, 0, sizeof t);
  Parser p(level->Block4Data, level->Block4Uncompressed, error);
  try {
    Parse(p, t);
  } catch (...) {
    // The arrays are raw pointers, so when an allocation throws, those already read are freed here
    // before the exception goes on.
    FreeLevelTables(&t);
    throw;
  }
  if (!p.ok()) {
    FreeLevelTables(&t);
    return 0;
  }
  // From here level owns the arrays and t holds only duplicate pointers, so t must not be freed as
  // well.
  std::memcpy(reinterpret_cast<char*>(level) + kTableHalf, reinterpret_cast<const char*>(&t) + kTableHalf,
              sizeof(trNivel) - kTableHalf);
  return 1;
}

// For callers that need only the 1 or 0.
int LeerDatosNivel(trNivel* level) { return LeerDatosNivel(level, nullptr); }
