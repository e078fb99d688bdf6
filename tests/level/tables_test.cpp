// The level-data block, parsed straight from a block in memory.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <vector>

#include "tr4_writer.h"
#include "trNivel.h"

namespace {

// A record whose block 4 holds the given bytes, freed with the record.
struct Parsed {
  trNivel n{};
  LevelError error;
  int result = 0;

  explicit Parsed(const std::vector<uint8_t>& block) {
    // Sized to the exact length, so a sanitizer build can notice a read even one byte past the
    // block. For an empty block this still gives a non-null pointer.
    n.Block4Data = new uint8_t[block.size()];
    // data() of an empty vector may be null, which memcpy does not accept even for zero bytes.
    if (!block.empty()) std::memcpy(n.Block4Data, block.data(), block.size());
    // Has to be set before the parse, which takes the length of the block from the record.
    n.Block4Uncompressed = static_cast<uint32_t>(block.size());
    result = LeerDatosNivel(&n, &error);
  }
  ~Parsed() { FreeLevel(&n); }
};

std::vector<uint8_t> Encode(const tr4w::LevelData& d) { return tr4w::EncodeLevelData(d).bytes; }

}  // namespace

// The 857 bytes are the sound map of 370 words (740), the leading value and the 3-, 4- and 6-byte
// fields (17), 24 table counts of 32 bits (96), and the 16-bit counts of rooms and demo data (4).
TEST(LevelData, AllZeroBlockIs857BytesAndParsesCompletely) {
  tr4w::LevelData d;
  d.leading = 0x01020304;
  d.threeBytes = {1, 2, 3};
  d.fourBytes = {4, 5, 6, 7};
  d.sixBytes = {8, 9, 10, 11, 12, 13};
  // Entry i holds 1000 + i, so checking entries 0 and 369 shows that both ends of the map are in
  // place.
  for (size_t i = 0; i < d.soundMap.size(); ++i) d.soundMap[i] = static_cast<uint16_t>(1000 + i);
  std::vector<uint8_t> block = Encode(d);
  ASSERT_EQ(block.size(), 857u);

  Parsed p(block);
  ASSERT_EQ(p.result, 1) << p.error.Describe();
  const trNivel& n = p.n;
  EXPECT_EQ(n.LeadingValue, 0x01020304u);
  // Tables read always get an empty array; the others none.
  EXPECT_NE(n.MeshData, nullptr);
  EXPECT_NE(n.MeshPointers, nullptr);
  EXPECT_NE(n.Animations, nullptr);
  EXPECT_NE(n.StateChanges, nullptr);
  EXPECT_NE(n.AnimDispatches, nullptr);
  EXPECT_NE(n.AnimCommands, nullptr);
  EXPECT_NE(n.MeshTrees, nullptr);
  EXPECT_NE(n.Frames, nullptr);
  EXPECT_NE(n.Moveables, nullptr);
  EXPECT_NE(n.StaticMeshes, nullptr);
  // The pointers have different types; the casts let them share one list.
  for (const void* none :
       {(const void*)n.Rooms, (const void*)n.FloorData, (const void*)n.SpriteTextures,
        (const void*)n.SpriteSequences, (const void*)n.Cameras, (const void*)n.FlybyCameras,
        (const void*)n.SoundSources, (const void*)n.Boxes, (const void*)n.Overlaps, (const void*)n.Zones,
        (const void*)n.AnimatedTextures, (const void*)n.ObjectTextures, (const void*)n.Items,
        (const void*)n.AIObjects, (const void*)n.DemoData, (const void*)n.SoundDetails,
        (const void*)n.SampleIndices}) {
    EXPECT_EQ(none, nullptr);
  }
  EXPECT_EQ(n.SoundMap[0], 1000);
  EXPECT_EQ(n.SoundMap[369], 1369);
  EXPECT_EQ(std::vector<uint8_t>(n.ThreeBytes, n.ThreeBytes + 3), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(std::vector<uint8_t>(n.FourBytes, n.FourBytes + 4), (std::vector<uint8_t>{4, 5, 6, 7}));
  EXPECT_EQ(std::vector<uint8_t>(n.SixBytes, n.SixBytes + 6), (std::vector<uint8_t>{8, 9, 10, 11, 12, 13}));
}

// Every table placed where it belongs: each gets its own byte pattern and is found again.
TEST(LevelData, EveryTableKeepsItsBytesAsStored) {
  // Filled takes a count, a record size and a pattern seed. Giving the tables different seeds
  // makes a table read from a neighbour's place fail the comparison, while those built from words
  // hold their own distinct values.
  tr4w::LevelData d;
  using tr4w::Table;
  d.floorData = Table::Filled(3, 2, 1);
  tr4w::AddMesh(d, tr4w::Mesh::Triangle(1));
  tr4w::AddMesh(d, tr4w::Mesh::Quad(2));
  d.animations = Table::Filled(2, 40, 3);
  d.stateChanges = Table::Filled(2, 6, 4);
  d.animDispatches = Table::Filled(2, 8, 5);
  d.animCommands = Table::Words({11, 12, 13});
  // The writer takes unsigned dwords; -20 goes in as its two's complement and must come back
  // signed from MeshTrees below.
  d.meshTrees = Table::Dwords({0, 10, static_cast<uint32_t>(-20), 30});
  d.frames = Table::Words({21, 22});
  d.staticMeshes = Table::Filled(1, 32, 6);
  d.spriteTextures = Table::Filled(2, 16, 7);
  d.spriteSequences = Table::Filled(2, 8, 8);
  d.cameras = Table::Filled(1, 16, 9);
  d.flybyCameras = Table::Filled(1, 40, 10);
  d.soundSources = Table::Filled(1, 16, 11);
  d.animatedTextures = Table::Words({3, 4, 5, 6});
  d.items = Table::Filled(2, 24, 12);
  d.aiObjects = Table::Filled(1, 24, 13);
  d.soundDetails = Table::Filled(2, 8, 14);
  d.sampleIndices = Table::Dwords({7, 8, 9});
  d.sixBytes = {1, 1, 2, 3, 5, 8};

  Parsed p(Encode(d));
  ASSERT_EQ(p.result, 1) << p.error.Describe();
  const trNivel& n = p.n;
  // Compares as many bytes as were written and knows nothing of the count in the record, which is
  // why counts are checked separately.
  auto same = [](const void* got, const Table& want) {
    return std::memcmp(got, want.bytes.data(), want.bytes.size()) == 0;
  };
  EXPECT_EQ(n.NumFloorData, 3u);
  EXPECT_TRUE(same(n.FloorData, d.floorData));
  // This count is in 16-bit words, hence half the bytes.
  EXPECT_EQ(n.NumMeshData, d.meshData.bytes.size() / 2);
  EXPECT_TRUE(same(n.MeshData, d.meshData));
  ASSERT_EQ(n.NumMeshPointers, 2u);
  EXPECT_EQ(n.MeshPointers[0], 0u);
  // Mesh pointers are byte offsets into the mesh data, so the second mesh starts at the encoded
  // size of the first.
  EXPECT_EQ(n.MeshPointers[1], tr4w::EncodeMesh(tr4w::Mesh::Triangle(1)).size());
  EXPECT_EQ(n.NumAnimations, 2u);
  EXPECT_TRUE(same(n.Animations, d.animations));
  EXPECT_TRUE(same(n.StateChanges, d.stateChanges));
  EXPECT_TRUE(same(n.AnimDispatches, d.animDispatches));
  EXPECT_EQ(n.NumAnimCommands, 3u);
  EXPECT_EQ(n.AnimCommands[2], 13);
  ASSERT_EQ(n.NumMeshTrees, 4u);
  EXPECT_EQ(n.MeshTrees[2], -20);
  EXPECT_EQ(n.NumFrames, 2u);
  EXPECT_TRUE(same(n.StaticMeshes, d.staticMeshes));
  EXPECT_EQ(n.NumSpriteTextures, 2u);
  EXPECT_TRUE(same(n.SpriteTextures, d.spriteTextures));
  EXPECT_TRUE(same(n.SpriteSequences, d.spriteSequences));
  EXPECT_TRUE(same(n.Cameras, d.cameras));
  EXPECT_TRUE(same(n.FlybyCameras, d.flybyCameras));
  EXPECT_TRUE(same(n.SoundSources, d.soundSources));
  EXPECT_EQ(n.NumAnimatedTextures, 4u);
  EXPECT_EQ(n.AnimatedTextures[3], 6);
  EXPECT_EQ(n.NumItems, 2u);
  EXPECT_TRUE(same(n.Items, d.items));
  EXPECT_TRUE(same(n.AIObjects, d.aiObjects));
  EXPECT_EQ(n.NumSoundDetails, 2u);
  EXPECT_TRUE(same(n.SoundDetails, d.soundDetails));
  ASSERT_EQ(n.NumSampleIndices, 3u);
  EXPECT_EQ(n.SampleIndices[2], 9u);
  EXPECT_EQ(n.SixBytes[5], 8);
}

TEST(LevelData, RoomArraysFollowTheirCounts) {
  tr4w::LevelData d;
  tr4w::Room r;
  for (int i = 0; i < 16; ++i) r.info[i] = static_cast<uint8_t>(0xA0 + i);
  // Does not match the size of this room's data. The parse succeeds all the same, so the value is
  // kept in the record but not relied on to find the fields behind it.
  r.dataWords = 12345;
  r.vertices = tr4w::Table::Filled(2, 12, 1);
  r.rectangles.count = -1;  // negative: nothing read, the next count follows directly
  r.triangles = tr4w::Table::Filled(1, 8, 2);
  r.sprites = tr4w::Table::Filled(3, 4, 3);
  r.portals = tr4w::Table::Filled(2, 32, 4);
  r.zSectors = 3;
  r.xSectors = 4;
  // The sector array has no count of its own: 3 * 4 sectors of 8 bytes make the 96 bytes compared
  // below.
  r.sectors = tr4w::Table::Filled(12, 8, 5).bytes;
  r.colour[0] = 0x1111;
  r.colour[1] = 0x2222;
  r.lights = tr4w::Table::Filled(2, 46, 6);
  r.staticMeshes = tr4w::Table::Filled(1, 20, 7);
  // With the top bit set, a field read as signed would come back as -1 and fail the check.
  r.alternateRoom = 0xFFFF;
  r.flags = 0x0040;
  r.waterScheme = 9;
  r.reverb = 8;
  r.alternateGroup = 7;
  // The empty second room and the floor data word behind it are found only if the first room was
  // read to its exact end.
  d.rooms = {r, tr4w::Room{}};
  d.floorData = tr4w::Table::Words({0xBEEF});

  Parsed p(Encode(d));
  ASSERT_EQ(p.result, 1) << p.error.Describe();
  ASSERT_EQ(p.n.NumRooms, 2);
  const trRoom& a = p.n.Rooms[0];
  EXPECT_EQ(a.Info[15], 0xAF);
  EXPECT_EQ(a.NumDataWords, 12345u);
  EXPECT_EQ(a.NumVertices, 2);
  EXPECT_EQ(std::memcmp(a.Vertices, r.vertices.bytes.data(), 24), 0);
  EXPECT_EQ(a.NumRectangles, -1);
  EXPECT_EQ(a.Rectangles, nullptr);
  EXPECT_EQ(a.NumTriangles, 1);
  EXPECT_EQ(std::memcmp(a.Triangles, r.triangles.bytes.data(), 8), 0);
  EXPECT_EQ(a.NumSprites, 3);
  EXPECT_EQ(std::memcmp(a.Sprites, r.sprites.bytes.data(), 12), 0);
  EXPECT_EQ(a.NumPortals, 2);
  EXPECT_EQ(std::memcmp(a.Portals, r.portals.bytes.data(), 64), 0);
  EXPECT_EQ(a.NumZSectors, 3);
  EXPECT_EQ(a.NumXSectors, 4);
  EXPECT_EQ(std::memcmp(a.Sectors, r.sectors.data(), 96), 0);
  EXPECT_EQ(a.Colour[0], 0x1111);
  EXPECT_EQ(a.Colour[1], 0x2222);
  EXPECT_EQ(a.NumLights, 2);
  EXPECT_EQ(std::memcmp(a.Lights, r.lights.bytes.data(), 92), 0);
  EXPECT_EQ(a.NumStaticMeshes, 1);
  EXPECT_EQ(std::memcmp(a.StaticMeshes, r.staticMeshes.bytes.data(), 20), 0);
  EXPECT_EQ(a.AlternateRoom, 0xFFFF);
  EXPECT_EQ(a.Flags, 0x0040);
  EXPECT_EQ(a.WaterScheme, 9);
  EXPECT_EQ(a.Reverb, 8);
  EXPECT_EQ(a.AlternateGroup, 7);

  // The empty room: 49 bytes, no arrays but the (empty) sectors.
  const trRoom& b = p.n.Rooms[1];
  EXPECT_EQ(b.Vertices, nullptr);
  EXPECT_EQ(b.Portals, nullptr);
  EXPECT_EQ(b.Lights, nullptr);
  EXPECT_NE(b.Sectors, nullptr);
  EXPECT_EQ(p.n.NumFloorData, 1u);
  EXPECT_EQ(p.n.FloorData[0], 0xBEEF);
}

TEST(LevelData, NoRoomsMeansFloorDataIsNext) {
  tr4w::LevelData d;
  d.floorData = tr4w::Table::Words({1, 2});
  std::vector<uint8_t> block = Encode(d);
  // Two floor data words add 4 bytes to the 857 of the empty block.
  EXPECT_EQ(block.size(), 857u + 4);
  Parsed p(block);
  ASSERT_EQ(p.result, 1);
  EXPECT_EQ(p.n.Rooms, nullptr);
  EXPECT_EQ(p.n.NumFloorData, 2u);
  EXPECT_EQ(p.n.FloorData[1], 2);
}

TEST(LevelData, BoxesBringZones) {
  struct Case {
    uint32_t boxes;
    size_t zoneBytes;
  };
  // Zones have no count in the block: their size follows from the boxes at 20 bytes per box, so 5
  // boxes bring 100 bytes and none bring nothing.
  for (Case c : {Case{0, 0}, Case{5, 100}}) {
    SCOPED_TRACE(c.boxes);
    tr4w::LevelData d;
    d.boxes = tr4w::Table::Filled(c.boxes, 8, 1);
    d.overlaps = tr4w::Table::Words({7, 8, 9});
    d.zones = tr4w::Table::Filled(c.zoneBytes, 1, 2).bytes;
    // A marker behind the zones: it reads back right only if exactly the expected number of zone
    // bytes was consumed.
    d.animatedTextures = tr4w::Table::Words({0x4242});
    Parsed p(Encode(d));
    ASSERT_EQ(p.result, 1) << p.error.Describe();
    EXPECT_EQ(p.n.NumBoxes, c.boxes);
    EXPECT_EQ(p.n.NumOverlaps, 3u);
    EXPECT_EQ(p.n.Overlaps[2], 9);
    if (c.boxes == 0) {
      EXPECT_EQ(p.n.Boxes, nullptr);
      EXPECT_EQ(p.n.Zones, nullptr);
    } else {
      EXPECT_EQ(std::memcmp(p.n.Boxes, d.boxes.bytes.data(), 40), 0);
      EXPECT_EQ(std::memcmp(p.n.Zones, d.zones.data(), 100), 0);
    }
    EXPECT_EQ(p.n.AnimatedTextures[0], 0x4242);
  }
}

TEST(LevelData, DemoDataCountIs16Bits) {
  tr4w::LevelData d;
  // Read as 32 bits, the count 3 and the first word 1 would combine to 0x00010003, or 65539
  // entries, far more than the block holds. The sound map value shows that reading resumes right
  // after the third word.
  d.demoData = tr4w::Table::Words({1, 2, 3});
  d.soundMap[0] = 0x5151;
  Parsed p(Encode(d));
  ASSERT_EQ(p.result, 1);
  EXPECT_EQ(p.n.NumDemoData, 3);
  EXPECT_EQ(p.n.DemoData[2], 3);
  EXPECT_EQ(p.n.SoundMap[0], 0x5151);
}

TEST(LevelData, MoveablesAndObjectTexturesAreReadFieldByField) {
  tr4w::LevelData d;
  tr4w::Moveable m;
  m.objectId = 0x11223344;
  m.numMeshes = 7;
  m.startingMesh = 0xFFFE;
  m.meshTree = 0x01000002;
  m.frameOffset = 0xCAFEBABE;
  m.animation = 0x1234;
  // The filled record comes second, so a wrong record size shows up as shifted fields.
  d.moveables = {tr4w::Moveable{}, m};
  tr4w::ObjectTexture o;
  o.attribute = 2;
  o.page = 0x8000 | 5;  // bit 15 is a flag, kept as stored
  o.flags = 0x0102;
  for (int k = 0; k < 4; ++k) {
    // Corner k holds 4k to 4k + 3 in stored order, so each byte names its own place: 5 is the
    // second byte of corner 1, 10 the third of corner 2, 15 the last of corner 3.
    o.corners[k] = {static_cast<uint8_t>(k * 4), static_cast<uint8_t>(k * 4 + 1),
                    static_cast<uint8_t>(k * 4 + 2), static_cast<uint8_t>(k * 4 + 3)};
  }
  o.u = 0x10;
  o.v = 0x20;
  o.width = 0x3FFF;
  o.height = 0x4FFF;
  d.objectTextures = {o};

  Parsed p(Encode(d));
  ASSERT_EQ(p.result, 1) << p.error.Describe();
  ASSERT_EQ(p.n.NumMoveables, 2u);
  const trMoveable& got = p.n.Moveables[1];
  EXPECT_EQ(got.ObjectID, 0x11223344u);
  EXPECT_EQ(got.NumMeshes, 7);
  EXPECT_EQ(got.StartingMesh, 0xFFFE);
  EXPECT_EQ(got.MeshTree, 0x01000002u);
  EXPECT_EQ(got.FrameOffset, 0xCAFEBABEu);
  EXPECT_EQ(got.Animation, 0x1234);
  ASSERT_EQ(p.n.NumObjectTextures, 1u);
  const trObjectTexture& t = p.n.ObjectTextures[0];
  EXPECT_EQ(t.Attribute, 2);
  EXPECT_EQ(t.Page, 0x8005);
  // Masking off the flag leaves the page number: 0x8005 gives 5.
  EXPECT_EQ(t.Page & 0x7FFF, 5);
  EXPECT_EQ(t.Flags, 0x0102);
  EXPECT_EQ(t.Corners[0].XCoordinate, 0);
  EXPECT_EQ(t.Corners[1].XPixel, 5);
  EXPECT_EQ(t.Corners[2].YCoordinate, 10);
  EXPECT_EQ(t.Corners[3].YPixel, 15);
  EXPECT_EQ(t.U, 0x10u);
  EXPECT_EQ(t.V, 0x20u);
  EXPECT_EQ(t.Width, 0x3FFFu);
  EXPECT_EQ(t.Height, 0x4FFFu);
}

// Damaged blocks: each is refused, names the table and the offset of its count, and leaves
// the table half of the record as it was.
struct DamageCase {
  const char* name;
  std::function<void(tr4w::LevelData&)> damage;
  const char* table;
  const char* at;  // key of the writer's offsets
  uint32_t delta;  // from that offset to the count
  const char* reason;
};

class DamagedLevelData : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedLevelData, IsRefusedWithTableAndOffset) {
  const DamageCase& c = GetParam();
  tr4w::LevelData d;
  // One empty room, so the room cases have a rooms[0] to damage.
  d.rooms = {tr4w::Room{}};
  c.damage(d);
  // The bytes and the offsets come from the same encoding, so the expected position takes the
  // damage into account.
  tr4w::EncodedData e = tr4w::EncodeLevelData(d);

  trNivel n{};
  n.Block4Data = new uint8_t[e.bytes.size()];
  std::memcpy(n.Block4Data, e.bytes.data(), e.bytes.size());
  n.Block4Uncompressed = static_cast<uint32_t>(e.bytes.size());
  // Sentinels in the table half, to see that a refused parse leaves it alone.
  n.NumRooms = 77;
  n.NumMeshPointers = 88;
  uint32_t mesh_pointers[1] = {0};
  n.MeshPointers = mesh_pointers;
  // Taken after the sentinels are in place, so the comparison covers them along with the block
  // pointer and size.
  trNivel before = n;
  LevelError error;
  EXPECT_EQ(LeerDatosNivel(&n, &error), 0);
  EXPECT_EQ(std::memcmp(&before, &n, sizeof n), 0);
  EXPECT_TRUE(error.InLevelData);
  EXPECT_EQ(error.Table, c.table) << error.Describe();
  // For the lights of room 0 this is the start of the room plus 38, which is where their count is
  // stored.
  EXPECT_EQ(error.Offset, e.offsets.at(c.at) + c.delta) << error.Describe();
  EXPECT_NE(error.Reason.find(c.reason), std::string::npos) << error.Describe();
  // The array is on the stack, so it must be out of the record before FreeLevel releases what the
  // record points to.
  n.MeshPointers = nullptr;
  FreeLevel(&n);
}

// In most cases a count claims more than the block holds while the data stays as it is. The
// overflow cases need the multiplication checked: 0x40000000 mesh pointers of 4 bytes are 2^32,
// which in 32 bits becomes 0 and would pass a plain bound check. Room deltas follow the stored
// layout: vertices at 16 + 4 = 20, sector dimensions five 2-byte counts later at 30, lights after
// two dimensions and two colours at 38.
INSTANTIATE_TEST_SUITE_P(
    Tables, DamagedLevelData,
    ::testing::Values(
        DamageCase{"RoomCountBeyondBlock", [](tr4w::LevelData& d) { d.roomCount = 60000; }, "rooms", "rooms",
                   0, "needs"},
        DamageCase{"RoomVerticesBeyondBlock", [](tr4w::LevelData& d) { d.rooms[0].vertices.count = 30000; },
                   "room 0 vertices", "room 0", 20, "needs"},
        DamageCase{"RoomSectorsBeyondBlock",
                   [](tr4w::LevelData& d) {
                     // 300 * 300 sectors of 8 bytes ask for 720000 bytes. The two factors have no
                     // count of their own, so the error points at the first dimension.
                     d.rooms[0].zSectors = 300;
                     d.rooms[0].xSectors = 300;
                   },
                   "room 0 sectors", "room 0", 30, "needs"},
        DamageCase{"RoomLightsBeyondBlock", [](tr4w::LevelData& d) { d.rooms[0].lights.count = 100; },
                   "room 0 lights", "room 0", 38, "needs"},
        DamageCase{"MeshDataBeyondBlock", [](tr4w::LevelData& d) { d.meshData.count = 0x7FFFFFFF; },
                   "mesh data", "mesh data", 0, "needs"},
        DamageCase{"MeshPointersOverflow32Bits",
                   [](tr4w::LevelData& d) { d.meshPointers.count = 0x40000000; }, "mesh pointers",
                   "mesh pointers", 0, "overflows 32 bits"},
        DamageCase{"AnimationsOverflow32Bits", [](tr4w::LevelData& d) { d.animations.count = 0xFFFFFFFF; },
                   "animations", "animations", 0, "overflows 32 bits"},
        DamageCase{"MoveablesBeyondBlock", [](tr4w::LevelData& d) { d.moveableCount = 1000; }, "moveables",
                   "moveables", 0, "needs"},
        DamageCase{"ObjectTexturesBeyondBlock", [](tr4w::LevelData& d) { d.objectTextureCount = 100; },
                   "object textures", "object textures", 0, "needs"},
        DamageCase{"ZonesMissing",
                   [](tr4w::LevelData& d) {
                     // At 20 bytes per box the zones need more than everything left in the block,
                     // even though that includes the 740-byte sound map. With few boxes the zones
                     // would swallow later tables and the error would name one of those instead.
                     d.boxes = tr4w::Table::Filled(40, 8, 1);  // boxes present, their 800 bytes of zones not
                   },
                   "zones", "zones", 0, "needs"},
        DamageCase{"DemoDataBeyondBlock", [](tr4w::LevelData& d) { d.demoData.count = 0xFFFF; }, "demo data",
                   "demo data", 0, "needs"},
        DamageCase{"SampleIndicesBeyondBlock", [](tr4w::LevelData& d) { d.sampleIndices.count = 2; },
                   "sample indices", "sample indices", 0, "needs"}),
    [](const ::testing::TestParamInfo<DamageCase>& i) { return std::string(i.param.name); });

// A block cut anywhere is refused; the error says which field ran out.
TEST(LevelData, EveryCutBlockIsRefused) {
  // Holds a room with a sector, a mesh, a moveable, an object texture and a box with its zones, so
  // cuts fall inside records as well as between counts.
  tr4w::LevelData d;
  tr4w::Room r;
  r.vertices = tr4w::Table::Filled(1, 12, 1);
  r.zSectors = r.xSectors = 1;
  r.sectors.assign(8, 1);
  d.rooms = {r};
  tr4w::AddMesh(d, tr4w::Mesh::Triangle());
  d.moveables = {tr4w::Moveable{}};
  d.objectTextures = {tr4w::ObjectTexture{}};
  d.boxes = tr4w::Table::Filled(1, 8, 1);
  d.zones.assign(20, 3);
  std::vector<uint8_t> full = Encode(d);
  for (size_t len = 0; len < full.size(); ++len) {
    // Parsed allocates just the cut length, so reading on into the missing part would leave the
    // array.
    std::vector<uint8_t> cut(full.begin(), full.begin() + len);
    Parsed p(cut);
    ASSERT_EQ(p.result, 0) << "cut at " << len;
    ASSERT_LE(p.error.Offset, len);
  }
  Parsed whole(full);
  // The uncut block parses, so the refusals above come from the cuts and not from the level
  // itself.
  EXPECT_EQ(whole.result, 1);
  // The error of a block cut inside the sound map names it.
  Parsed in_map(std::vector<uint8_t>(full.begin(), full.end() - 100));
  EXPECT_EQ(in_map.error.Table, "sound map");
}

// Nothing checks that the block ends behind the six bytes: bytes after them are ignored.
TEST(LevelData, BytesAfterTheLastTableAreIgnored) {
  tr4w::LevelData d;
  d.sixBytes = {6, 5, 4, 3, 2, 1};
  std::vector<uint8_t> block = Encode(d);
  block.insert(block.end(), {0xEE, 0xEE});
  Parsed p(block);
  ASSERT_EQ(p.result, 1);
  // The last of the six bytes is still 1, so the added 0xEE bytes did not shift or replace the
  // field.
  EXPECT_EQ(p.n.SixBytes[5], 1);
}
