// Builds .tr4 file bytes from a description in code, for tests, benchmarks and samples.
//
//   tr4w::Level lv;                       // every count 0: an 857-byte level-data block
//   tr4w::Mesh m = tr4w::Mesh::Triangle(); // one small textured mesh
//   tr4w::AddMesh(lv.data, m);            // mesh words + a mesh pointer
//   lv.pages32 = tr4w::MakePages32(2);    // two pages with recognisable pixels
//   std::vector<uint8_t> bytes = tr4w::Build(lv).bytes;
//   tr4w::WriteFile("/tmp/x.tr4", bytes);
//
// Every table is a Table of raw bytes whose count the writer derives from its length; set
// Table::count to write another count (a damaged file, a negative room count).
#ifndef ORVANEL_TESTS_SUPPORT_TR4_WRITER_H
#define ORVANEL_TESTS_SUPPORT_TR4_WRITER_H

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tr4w {

// Little-endian byte sink.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& u8(uint8_t x);
  Bytes& u16(uint16_t x);
  Bytes& s16(int16_t x) { return u16(static_cast<uint16_t>(x)); }
  Bytes& u32(uint32_t x);
  Bytes& s32(int32_t x) { return u32(static_cast<uint32_t>(x)); }
  Bytes& raw(const std::vector<uint8_t>& b);
  Bytes& fill(size_t n, uint8_t x);
};

// One table: its records as raw bytes, and the count to write (entries, or words/elements for
// the tables counted so). Without count, it is bytes.size() / the table's entry size.
struct Table {
  std::vector<uint8_t> bytes;
  std::optional<int64_t> count;

  static Table Filled(size_t entries, size_t entry_size, uint8_t seed);  // patterned bytes
  static Table Words(const std::vector<uint16_t>& w);
  static Table Dwords(const std::vector<uint32_t>& d);
};

struct Room {
  std::array<uint8_t, 16> info{};
  uint32_t dataWords = 0;
  Table vertices;    // 12 bytes each, signed 16-bit count
  Table rectangles;  // 10
  Table triangles;   // 8
  Table sprites;     // 4
  Table portals;     // 32, unsigned 16-bit count
  uint16_t zSectors = 0, xSectors = 0;
  std::vector<uint8_t> sectors;  // written as given; a sound room has zSectors*xSectors*8 bytes
  uint16_t colour[2] = {0, 0};
  Table lights;        // 46
  Table staticMeshes;  // 20
  uint16_t alternateRoom = 0, flags = 0;
  uint8_t waterScheme = 0, reverb = 0, alternateGroup = 0;
};

struct Moveable {
  uint32_t objectId = 0;
  uint16_t numMeshes = 0, startingMesh = 0;
  uint32_t meshTree = 0, frameOffset = 0;
  uint16_t animation = 0;
};

struct Corner {
  uint8_t xCoordinate = 0, xPixel = 0, yCoordinate = 0, yPixel = 0;
};

struct ObjectTexture {
  uint16_t attribute = 0, page = 0, flags = 0;
  Corner corners[4];
  uint32_t u = 0, v = 0, width = 0, height = 0;
};

// A mesh in the layout of the level's mesh data (an alignment word is added where needed).
struct Vertex {
  int16_t x = 0, y = 0, z = 0;
};
struct Rect {
  uint16_t v[4] = {0, 0, 0, 0};
  uint16_t texture = 0, effects = 0;
};
struct Tri {
  uint16_t v[3] = {0, 0, 0};
  uint16_t texture = 0, effects = 0;
};
struct Mesh {
  int16_t cx = 0, cy = 0, cz = 0;
  int32_t radius = 0;
  std::vector<Vertex> vertices;
  std::vector<Vertex> normals;  // written when shades is empty
  std::vector<int16_t> shades;  // non-empty: a negative normal count
  std::vector<Rect> rects;
  std::vector<Tri> tris;
  std::optional<uint16_t> alignment;  // the alignment word's value (0 when not given)

  static Mesh Triangle(uint16_t texture = 0);  // 3 vertices, 3 normals, one triangle
  static Mesh Quad(uint16_t texture = 0);      // 4 vertices, 4 shades, one rectangle
};
std::vector<uint8_t> EncodeMesh(const Mesh& m);

// The level-data block, every table in file order.
struct LevelData {
  uint32_t leading = 0;
  std::vector<Room> rooms;
  std::optional<int64_t> roomCount;
  Table floorData;  // 2 bytes each
  Table meshData;   // counted in 16-bit words
  Table meshPointers;
  Table animations, stateChanges, animDispatches;
  Table animCommands;  // words
  Table meshTrees;     // 32-bit elements
  Table frames;        // words
  std::vector<Moveable> moveables;
  std::optional<int64_t> moveableCount;
  Table staticMeshes;
  std::array<uint8_t, 3> threeBytes{};
  Table spriteTextures, spriteSequences, cameras, flybyCameras, soundSources;
  Table boxes;
  Table overlaps;              // words
  std::vector<uint8_t> zones;  // written when the box count is not 0, as given
  Table animatedTextures;      // words
  std::array<uint8_t, 4> fourBytes{};
  std::vector<ObjectTexture> objectTextures;
  std::optional<int64_t> objectTextureCount;
  Table items, aiObjects;
  Table demoData;  // words, unsigned 16-bit count
  std::array<uint16_t, 370> soundMap{};
  Table soundDetails, sampleIndices;
  std::array<uint8_t, 6> sixBytes{};
};

// Appends the mesh to meshData and its byte offset to meshPointers; returns the offset.
uint32_t AddMesh(LevelData& d, const Mesh& m);
// Appends an offset to meshPointers only (meshes shared between pointers).
void AddMeshPointer(LevelData& d, uint32_t offset);

struct EncodedData {
  std::vector<uint8_t> bytes;
  // Offset of each table's count (or of the field, for those without a count) in the block:
  // "rooms", "floor data", "mesh data", ..., "zones", "sound map", "six bytes".
  std::map<std::string, uint32_t> offsets;
};
EncodedData EncodeLevelData(const LevelData& d);

// Overrides for one compressed block, to damage a file.
struct BlockOverride {
  std::optional<uint32_t> uncompressed;        // the stored uncompressed size
  std::optional<uint32_t> compressed;          // the stored compressed size
  std::optional<std::vector<uint8_t>> stream;  // the stream bytes written
};

struct Level {
  uint32_t version = 0x00345254;
  uint16_t headerCounts[3] = {0, 0, 0};
  std::vector<uint8_t> pages32, pages16, extra;  // expanded block contents
  LevelData data;
  std::optional<std::vector<uint8_t>> rawData;  // block 4 contents instead of data
  uint32_t sampleCount = 0;
  std::vector<uint8_t> rest;
  BlockOverride blocks[4];
  std::optional<size_t> truncateAt;  // cut the file to this many bytes
  int zlibLevel = 6;
};

struct Built {
  std::vector<uint8_t> bytes;
  size_t blockAt[4] = {0, 0, 0, 0};  // file offset of each block's uncompressed-size field
  size_t streamAt[4] = {0, 0, 0, 0};
  size_t sampleCountAt = 0;
  size_t restAt = 0;
  std::vector<uint8_t> levelData;  // block 4 as expanded
  std::map<std::string, uint32_t> dataOffsets;
  std::vector<uint8_t> streams[4];  // the four compressed streams as written
};
Built Build(const Level& lv);

std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int level = 6);

// Texture pages whose pixels say where they are: 32-bit pixel (x, y) of page p is
// A=0xFF R=p G=x B=y (stored B, G, R, A); 16-bit is X1R5G5B5 with R=p&31, G=x>>3, B=y>>3.
uint32_t PagePixel32(int page, int x, int y);
uint16_t PagePixel16(int page, int x, int y);
std::vector<uint8_t> MakePages32(int count);
std::vector<uint8_t> MakePages16(int count);

// A level the size of a real one: 30 pages of each depth, 2000 meshes (a few MiB of level
// data), 3000 mesh pointers, 300 moveables with mesh trees, 2000 object textures, rooms.
Level MakeLargeLevel();
// The same level with texture pages of flat tiles, which compress about 80 to 1: the level
// data is then the largest block to expand.
Level MakeLargeLevelWithFlatPages();

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace tr4w

#endif
