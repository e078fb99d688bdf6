/*
 * Turns a Level description into file bytes in two stages. EncodeLevelData lays the tables out one
 * after another in a Bytes sink and notes where each begins; Build then compresses that block
 * along with the three page blocks and puts the header, sizes and trailing data around them.
 * Counts come from the table lengths unless overridden, and an override changes only the number
 * written, never the bytes beside it. Meshes have to be added to the LevelData before it is
 * encoded, since AddMesh fills the raw mesh and pointer tables. The large-level makers use fixed
 * noise seeds, so each run gives the same level.
 */
#include "tr4_writer.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace tr4w {

Bytes& Bytes::u8(uint8_t x) {
  v.push_back(x);
  return *this;
}
// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12. Returning the sink
// lets fields be chained in file order.
Bytes& Bytes::u16(uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
  return *this;
}
Bytes& Bytes::u32(uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
  return *this;
}
Bytes& Bytes::raw(const std::vector<uint8_t>& b) {
  v.insert(v.end(), b.begin(), b.end());
  return *this;
}
Bytes& Bytes::fill(size_t n, uint8_t x) {
  v.insert(v.end(), n, x);
  return *this;
}

// The pattern runs over the whole table, not per entry, and wraps at 256: Filled(2, 12, 1) gives
// 24 bytes 1, 8, 15 and so on up to 162. The count stays unset, so it follows from the length.
Table Table::Filled(size_t entries, size_t entry_size, uint8_t seed) {
  Table t;
  t.bytes.resize(entries * entry_size);
  for (size_t i = 0; i < t.bytes.size(); ++i) t.bytes[i] = static_cast<uint8_t>(seed + i * 7);
  return t;
}
Table Table::Words(const std::vector<uint16_t>& w) {
  Bytes b;
  for (uint16_t x : w) b.u16(x);
  return Table{b.v, std::nullopt};
}
Table Table::Dwords(const std::vector<uint32_t>& d) {
  Bytes b;
  for (uint32_t x : d) b.u32(x);
  return Table{b.v, std::nullopt};
}

namespace {

// A set count wins, even when it is 0 or negative. Otherwise the division drops an incomplete last
// entry: 30 bytes of 12-byte entries count as 2, though all 30 bytes are still written.
int64_t CountOf(const Table& t, size_t entry) {
  return t.count ? *t.count : static_cast<int64_t>(t.bytes.size() / entry);
}

// The offset is taken before the count is written, so tests can find the count itself and patch
// it. A count of -1 comes out as 0xFFFFFFFF.
void U32Table(Bytes& b, EncodedData& e, const char* name, const Table& t, size_t entry) {
  e.offsets[name] = static_cast<uint32_t>(b.v.size());
  b.u32(static_cast<uint32_t>(CountOf(t, entry)));
  b.raw(t.bytes);
}

// Rooms have no padding: an empty one takes 49 bytes, an odd number, so whatever follows can start
// at an odd offset. dataWords is written as given and is not worked out from the tables after it.
void EncodeRoom(Bytes& b, const Room& r) {
  b.raw(std::vector<uint8_t>(r.info.begin(), r.info.end()));
  b.u32(r.dataWords);
  // Only the first pair names its type; the others are converted to it. The numbers are the entry
  // sizes, and the order of the list is the order in the file.
  for (auto [t, entry] :
       {std::pair{&r.vertices, 12}, {&r.rectangles, 10}, {&r.triangles, 8}, {&r.sprites, 4}}) {
    // The cast keeps the low 16 bits, so -3 becomes FD FF and a table of more than 32767 entries
    // reads back as a different count.
    b.s16(static_cast<int16_t>(CountOf(*t, entry)));
    b.raw(t->bytes);
  }
  b.u16(static_cast<uint16_t>(CountOf(r.portals, 32)));
  b.raw(r.portals.bytes);
  // The sector bytes are not checked against zSectors * xSectors * 8, so a test can make the two
  // disagree.
  b.u16(r.zSectors).u16(r.xSectors).raw(r.sectors);
  b.u16(r.colour[0]).u16(r.colour[1]);
  b.u16(static_cast<uint16_t>(CountOf(r.lights, 46))).raw(r.lights.bytes);
  b.u16(static_cast<uint16_t>(CountOf(r.staticMeshes, 20))).raw(r.staticMeshes.bytes);
  b.u16(r.alternateRoom).u16(r.flags).u8(r.waterScheme).u8(r.reverb).u8(r.alternateGroup);
}

// Writes 6 bytes per vertex and no count; EncodeMesh writes the count first, because vertices and
// normals each have their own.
void EncodeVertices(Bytes& b, const std::vector<Vertex>& vs) {
  for (const Vertex& v : vs) b.s16(v.x).s16(v.y).s16(v.z);
}

}  // namespace

std::vector<uint8_t> EncodeMesh(const Mesh& m) {
  Bytes b;
  b.s16(m.cx).s16(m.cy).s16(m.cz).s32(m.radius);
  b.s16(static_cast<int16_t>(m.vertices.size()));
  EncodeVertices(b, m.vertices);
  // The sign of the count tells a reader which kind follows: 4 shades give -4 and 2 bytes each, 4
  // normals give 4 and 6 bytes each. With shades present the normals are ignored.
  if (!m.shades.empty()) {
    b.s16(static_cast<int16_t>(-static_cast<int>(m.shades.size())));
    for (int16_t s : m.shades) b.s16(s);
  } else {
    b.s16(static_cast<int16_t>(m.normals.size()));
    EncodeVertices(b, m.normals);
  }
  b.s16(static_cast<int16_t>(m.rects.size()));
  for (const Rect& r : m.rects)
    b.u16(r.v[0]).u16(r.v[1]).u16(r.v[2]).u16(r.v[3]).u16(r.texture).u16(r.effects);
  b.s16(static_cast<int16_t>(m.tris.size()));
  for (const Tri& t : m.tris) b.u16(t.v[0]).u16(t.v[1]).u16(t.v[2]).u16(t.texture).u16(t.effects);
  // All fields are 2 or 4 bytes wide, so the remainder can only be 0 or 2 and one word is enough.
  // Quad() ends at 62 bytes and is padded to 64; Triangle() ends at exactly 64 and gets no word,
  // even if alignment is set.
  if (b.v.size() % 4 != 0) b.u16(m.alignment.value_or(0));
  return b.v;
}

Mesh Mesh::Triangle(uint16_t texture) {
  Mesh m;
  // Three different values, so swapped centre fields show up in the encoded bytes.
  m.cx = 1;
  m.cy = 2;
  m.cz = 3;
  m.radius = 100;
  m.vertices = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
  m.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  Tri t;
  t.v[0] = 0;
  t.v[1] = 1;
  t.v[2] = 2;
  t.texture = texture;
  m.tris = {t};
  return m;
}

Mesh Mesh::Quad(uint16_t texture) {
  Mesh m;
  // The corners lie about 141.4 from the centre at the origin; the radius drops the fraction.
  m.radius = 141;
  m.vertices = {{-100, -100, 0}, {100, -100, 0}, {100, 100, 0}, {-100, 100, 0}};
  m.shades = {10, 20, 30, 40};
  Rect r;
  for (uint16_t i = 0; i < 4; ++i) r.v[i] = i;
  r.texture = texture;
  m.rects = {r};
  return m;
}

// The offset is the length before appending, so it has to be read first. Adding Triangle() and
// then Quad() to an empty level gives offsets 0 and 64. These are bytes, while EncodeLevelData
// counts the same mesh data in 16-bit words, here 64.
uint32_t AddMesh(LevelData& d, const Mesh& m) {
  uint32_t offset = static_cast<uint32_t>(d.meshData.bytes.size());
  std::vector<uint8_t> bytes = EncodeMesh(m);
  d.meshData.bytes.insert(d.meshData.bytes.end(), bytes.begin(), bytes.end());
  AddMeshPointer(d, offset);
  return offset;
}

void AddMeshPointer(LevelData& d, uint32_t offset) {
  Bytes b;
  b.u32(offset);
  d.meshPointers.bytes.insert(d.meshPointers.bytes.end(), b.v.begin(), b.v.end());
}

// The order of the writes is the file format, so moving a line changes the format. With nothing
// set the block is 857 bytes, of which the sound map alone takes 740. Each offset has to be noted
// just before its own write.
EncodedData EncodeLevelData(const LevelData& d) {
  EncodedData e;
  Bytes b;
  b.u32(d.leading);
  e.offsets["rooms"] = static_cast<uint32_t>(b.v.size());
  // Only 16 bits wide, unlike most counts here. A roomCount that differs from rooms.size() changes
  // the number alone; all rooms are still encoded.
  b.u16(static_cast<uint16_t>(d.roomCount ? *d.roomCount : static_cast<int64_t>(d.rooms.size())));
  for (size_t i = 0; i < d.rooms.size(); ++i) {
    e.offsets["room " + std::to_string(i)] = static_cast<uint32_t>(b.v.size());
    EncodeRoom(b, d.rooms[i]);
  }
  U32Table(b, e, "floor data", d.floorData, 2);
  U32Table(b, e, "mesh data", d.meshData, 2);
  U32Table(b, e, "mesh pointers", d.meshPointers, 4);
  U32Table(b, e, "animations", d.animations, 40);
  U32Table(b, e, "state changes", d.stateChanges, 6);
  U32Table(b, e, "animation dispatches", d.animDispatches, 8);
  U32Table(b, e, "animation commands", d.animCommands, 2);
  U32Table(b, e, "mesh trees", d.meshTrees, 4);
  U32Table(b, e, "frames", d.frames, 2);
  e.offsets["moveables"] = static_cast<uint32_t>(b.v.size());
  b.u32(static_cast<uint32_t>(d.moveableCount ? *d.moveableCount : static_cast<int64_t>(d.moveables.size())));
  // 18 bytes per record, without padding.
  for (const Moveable& m : d.moveables) {
    b.u32(m.objectId)
        .u16(m.numMeshes)
        .u16(m.startingMesh)
        .u32(m.meshTree)
        .u32(m.frameOffset)
        .u16(m.animation);
  }
  U32Table(b, e, "static meshes", d.staticMeshes, 32);
  // Three bytes shift everything after them to another alignment: in the empty level the sprite
  // texture count sits at offset 53.
  e.offsets["three bytes"] = static_cast<uint32_t>(b.v.size());
  b.raw(std::vector<uint8_t>(d.threeBytes.begin(), d.threeBytes.end()));
  U32Table(b, e, "sprite textures", d.spriteTextures, 16);
  U32Table(b, e, "sprite sequences", d.spriteSequences, 8);
  U32Table(b, e, "cameras", d.cameras, 16);
  U32Table(b, e, "flyby cameras", d.flybyCameras, 40);
  U32Table(b, e, "sound sources", d.soundSources, 16);
  U32Table(b, e, "boxes", d.boxes, 8);
  U32Table(b, e, "overlaps", d.overlaps, 2);
  e.offsets["zones"] = static_cast<uint32_t>(b.v.size());
  // Tests the count that is written, not the box bytes: setting boxes.count to 0 drops the zones
  // too. The offset is noted either way, and with no zones it equals that of the animated
  // textures.
  if (CountOf(d.boxes, 8) != 0) b.raw(d.zones);
  U32Table(b, e, "animated textures", d.animatedTextures, 2);
  e.offsets["four bytes"] = static_cast<uint32_t>(b.v.size());
  b.raw(std::vector<uint8_t>(d.fourBytes.begin(), d.fourBytes.end()));
  e.offsets["object textures"] = static_cast<uint32_t>(b.v.size());
  b.u32(static_cast<uint32_t>(d.objectTextureCount ? *d.objectTextureCount
                                                   : static_cast<int64_t>(d.objectTextures.size())));
  // 38 bytes per record: three words, four corners of 4 bytes and four 32-bit values.
  for (const ObjectTexture& o : d.objectTextures) {
    b.u16(o.attribute).u16(o.page).u16(o.flags);
    for (const Corner& c : o.corners) b.u8(c.xCoordinate).u8(c.xPixel).u8(c.yCoordinate).u8(c.yPixel);
    b.u32(o.u).u32(o.v).u32(o.width).u32(o.height);
  }
  U32Table(b, e, "items", d.items, 24);
  U32Table(b, e, "AI objects", d.aiObjects, 24);
  e.offsets["demo data"] = static_cast<uint32_t>(b.v.size());
  b.u16(static_cast<uint16_t>(CountOf(d.demoData, 2))).raw(d.demoData.bytes);
  e.offsets["sound map"] = static_cast<uint32_t>(b.v.size());
  // A fixed 370 entries, so no count precedes them.
  for (uint16_t s : d.soundMap) b.u16(s);
  U32Table(b, e, "sound details", d.soundDetails, 8);
  U32Table(b, e, "sample indices", d.sampleIndices, 4);
  e.offsets["six bytes"] = static_cast<uint32_t>(b.v.size());
  b.raw(std::vector<uint8_t>(d.sixBytes.begin(), d.sixBytes.end()));
  e.bytes = std::move(b.v);
  return e;
}

// n goes in as the capacity and comes back as the size used. compressBound covers the worst case,
// so the buffer can't be too small; a level zlib doesn't accept ends in the exception. Empty input
// still gives a short, non-empty stream.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& raw, int level) {
  uLongf n = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> out(n);
  if (compress2(out.data(), &n, raw.data(), static_cast<uLong>(raw.size()), level) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  out.resize(n);
  return out;
}

Built Build(const Level& lv) {
  Built out;
  Bytes b;
  b.u32(lv.version).u16(lv.headerCounts[0]).u16(lv.headerCounts[1]).u16(lv.headerCounts[2]);
  // With rawData the LevelData is not encoded at all, and dataOffsets stays empty.
  if (lv.rawData) {
    out.levelData = *lv.rawData;
  } else {
    EncodedData e = EncodeLevelData(lv.data);
    out.levelData = std::move(e.bytes);
    out.dataOffsets = std::move(e.offsets);
  }
  // The fourth pointer refers to out.levelData, which has to be filled by now because the loop
  // reads its size and contents.
  const std::vector<uint8_t>* contents[4] = {&lv.pages32, &lv.pages16, &lv.extra, &out.levelData};
  for (int i = 0; i < 4; ++i) {
    // A replaced stream still gets a matching compressed size unless that is overridden too, while
    // the uncompressed size keeps describing the original contents. The header takes 10 bytes, so
    // blockAt[0] is 10 and streamAt[0] is 18.
    const BlockOverride& o = lv.blocks[i];
    out.streams[i] = o.stream ? *o.stream : Compress(*contents[i], lv.zlibLevel);
    out.blockAt[i] = b.v.size();
    b.u32(o.uncompressed.value_or(static_cast<uint32_t>(contents[i]->size())));
    b.u32(o.compressed.value_or(static_cast<uint32_t>(out.streams[i].size())));
    out.streamAt[i] = b.v.size();
    b.raw(out.streams[i]);
  }
  out.sampleCountAt = b.v.size();
  b.u32(lv.sampleCount);
  out.restAt = b.v.size();
  b.raw(lv.rest);
  // Only shortens: a value at or past the end changes nothing. The offsets noted above are not
  // adjusted, so after a cut they may point beyond the bytes.
  if (lv.truncateAt && *lv.truncateAt < b.v.size()) b.v.resize(*lv.truncateAt);
  out.bytes = std::move(b.v);
  return out;
}

// Page 2, x 3, y 4 gives 0xFF020304. Each part wraps at 256, so page 256 looks like page 0.
uint32_t PagePixel32(int page, int x, int y) {
  return 0xFF000000u | (static_cast<uint32_t>(page & 0xFF) << 16) | (static_cast<uint32_t>(x & 0xFF) << 8) |
         static_cast<uint32_t>(y & 0xFF);
}

// Five bits per part, so the 64 pixels of each 8 x 8 square share a value and page 32 repeats page
// 0. Page 1, x 8, y 16 gives 0x0422. The top bit stays 0.
uint16_t PagePixel16(int page, int x, int y) {
  return static_cast<uint16_t>(((page & 31) << 10) | (((x >> 3) & 31) << 5) | ((y >> 3) & 31));
}

// A page is 256 * 256 * 4 = 262144 bytes, row by row, so pixel (x, y) of page p starts at p *
// 262144 + (y * 256 + x) * 4. count must not be negative, as it is converted to an unsigned size.
std::vector<uint8_t> MakePages32(int count) {
  std::vector<uint8_t> v(static_cast<size_t>(count) * 262144);
  size_t i = 0;
  for (int p = 0; p < count; ++p)
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint32_t c = PagePixel32(p, x, y);
        for (int k = 0; k < 4; ++k) v[i++] = static_cast<uint8_t>(c >> (8 * k));
      }
  return v;
}

std::vector<uint8_t> MakePages16(int count) {
  std::vector<uint8_t> v(static_cast<size_t>(count) * 131072);
  size_t i = 0;
  for (int p = 0; p < count; ++p)
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint16_t c = PagePixel16(p, x, y);
        v[i++] = static_cast<uint8_t>(c);
        v[i++] = static_cast<uint8_t>(c >> 8);
      }
  return v;
}

namespace {

// Deterministic noise, so the large level's data does not compress to nothing.
struct Noise {
  // Must not start at 0: the shifts and XORs would then give 0 forever.
  uint32_t s;
  uint32_t next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Gives -range to range, both included: for 500 the remainder is 0 to 1000, less 500. The range
  // has to fit in 16 bits.
  int16_t small(int range) {
    return static_cast<int16_t>(static_cast<int>(next() % (2 * range + 1)) - range);
  }
};

}  // namespace

// All random values come from one generator in sequence, so adding, removing or moving a draw
// changes everything drawn after it.
Level MakeLargeLevel() {
  Level lv;
  Noise rnd{12345};
  lv.pages32 = MakePages32(30);
  lv.pages16 = MakePages16(30);
  // Real pages are busier than a gradient: sprinkle noise over a quarter of the bytes.
  for (size_t i = 0; i < lv.pages32.size(); i += 4) lv.pages32[i] ^= static_cast<uint8_t>(rnd.next() & 0x0F);
  // Every fourth byte is the low byte of every second 16-bit pixel, and the mask limits the change
  // to the low three bits of blue. The loop above alters the blue byte of each 32-bit pixel. Red
  // and green still tell the page and x.
  for (size_t i = 0; i < lv.pages16.size(); i += 4) lv.pages16[i] ^= static_cast<uint8_t>(rnd.next() & 0x07);
  lv.extra = MakePages32(2);

  LevelData& d = lv.data;
  // Bounds the texture numbers drawn for the faces and sets how many object textures are made
  // below, so each face refers to an existing one.
  const int kObjectTextures = 2000;
  for (int i = 0; i < 2000; ++i) {
    Mesh m;
    m.cx = rnd.small(500);
    m.cy = rnd.small(500);
    m.cz = rnd.small(500);
    m.radius = 300 + i % 200;
    int nv = 40 + i % 60;
    // The values in braces are evaluated left to right, so x, y and z get the same draws with any
    // compiler. Plain function arguments would not guarantee that.
    for (int k = 0; k < nv; ++k) m.vertices.push_back({rnd.small(1000), rnd.small(1000), rnd.small(1000)});
    // Alternates between the two mesh forms, normals and shades, with one entry per vertex in
    // both.
    if (i % 2 == 0) {
      for (int k = 0; k < nv; ++k)
        m.normals.push_back({rnd.small(16384), rnd.small(16384), rnd.small(16384)});
    } else {
      for (int k = 0; k < nv; ++k) m.shades.push_back(static_cast<int16_t>(rnd.next() & 0x1FFF));
    }
    for (int k = 0; k < nv / 2; ++k) {
      Rect r;
      // Taken modulo nv, so a face never refers to a vertex its mesh lacks.
      for (auto& v : r.v) v = static_cast<uint16_t>(rnd.next() % nv);
      r.texture = static_cast<uint16_t>(rnd.next() % kObjectTextures);
      m.rects.push_back(r);
    }
    for (int k = 0; k < nv / 2; ++k) {
      Tri t;
      for (auto& v : t.v) v = static_cast<uint16_t>(rnd.next() % nv);
      t.texture = static_cast<uint16_t>(rnd.next() % kObjectTextures);
      m.tris.push_back(t);
    }
    AddMesh(d, m);
  }
  // 3000 pointers: the first 2000 meshes, then 1000 shared ones.
  std::vector<uint32_t> offsets;
  // Undoes Bytes::u32 to get back the offsets AddMesh stored. At this point the table holds just
  // the 2000 pointers of the loop above.
  for (size_t i = 0; i < 2000; ++i) {
    uint32_t o = 0;
    for (int k = 0; k < 4; ++k) o |= static_cast<uint32_t>(d.meshPointers.bytes[i * 4 + k]) << (8 * k);
    offsets.push_back(o);
  }
  for (int i = 0; i < 1000; ++i) AddMeshPointer(d, offsets[rnd.next() % offsets.size()]);

  // 300 moveables of 10 meshes each over the 3000 pointers, each with 9 mesh-tree nodes of 4 elements.
  std::vector<uint32_t> trees;
  for (int i = 0; i < 300; ++i) {
    Moveable m;
    m.objectId = static_cast<uint32_t>(i);
    m.numMeshes = 10;
    m.startingMesh = static_cast<uint16_t>(i * 10);
    // An index in 32-bit elements, taken before this moveable's nodes are added. Each adds 9 * 4 =
    // 36, so moveable 1 starts at 36 and moveable 299 at 10764.
    m.meshTree = static_cast<uint32_t>(trees.size());
    m.frameOffset = static_cast<uint32_t>(i * 64);
    m.animation = static_cast<uint16_t>(i);
    for (int k = 0; k < 9; ++k) {
      trees.push_back(k % 3);
      // Negative values keep their 32-bit two's complement form: -5 is stored as 0xFFFFFFFB.
      trees.push_back(static_cast<uint32_t>(rnd.small(200)));
      trees.push_back(static_cast<uint32_t>(rnd.small(200)));
      trees.push_back(static_cast<uint32_t>(rnd.small(200)));
    }
    d.moveables.push_back(m);
  }
  d.meshTrees = Table::Dwords(trees);
  for (int i = 0; i < kObjectTextures; ++i) {
    ObjectTexture o;
    o.attribute = static_cast<uint16_t>(i & 1);
    o.page = static_cast<uint16_t>(i % 30) | (i % 7 == 0 ? 0x8000 : 0);
    // Corners run top left, top right, bottom right, bottom left round a 32 x 32 tile, with 8 x 8
    // tiles to a page. Texture 10 covers x 64 to 95 and y 32 to 63.
    for (int k = 0; k < 4; ++k) {
      o.corners[k].xPixel = static_cast<uint8_t>((k == 1 || k == 2) ? (i % 8) * 32 + 31 : (i % 8) * 32);
      o.corners[k].yPixel = static_cast<uint8_t>(k >= 2 ? (i / 8 % 8) * 32 + 31 : (i / 8 % 8) * 32);
      o.corners[k].xCoordinate = o.corners[k].yCoordinate = k & 1 ? 0xFF : 1;
    }
    // 31 is the distance between the first and last pixel of a tile, held in the second byte.
    o.width = o.height = 31 << 8;
    d.objectTextures.push_back(o);
  }
  for (int i = 0; i < 100; ++i) {
    Room r;
    r.info[0] = static_cast<uint8_t>(i);
    r.vertices = Table::Filled(200, 12, static_cast<uint8_t>(i));
    r.rectangles = Table::Filled(150, 10, 1);
    r.triangles = Table::Filled(40, 8, 2);
    r.sprites = Table::Filled(2, 4, 3);
    r.portals = Table::Filled(3, 32, 4);
    r.zSectors = 10;
    r.xSectors = 12;
    // 8 bytes for each of the 10 * 12 sectors, in step with zSectors and xSectors above.
    r.sectors.assign(10 * 12 * 8, static_cast<uint8_t>(i));
    r.lights = Table::Filled(4, 46, 5);
    r.staticMeshes = Table::Filled(5, 20, 6);
    r.dataWords = 0;
    d.rooms.push_back(r);
  }
  d.floorData = Table::Filled(20000, 2, 7);
  d.animations = Table::Filled(1500, 40, 8);
  d.stateChanges = Table::Filled(800, 6, 9);
  d.animDispatches = Table::Filled(900, 8, 10);
  d.animCommands = Table::Filled(5000, 2, 11);
  d.frames = Table::Filled(150000, 2, 12);
  d.staticMeshes = Table::Filled(60, 32, 13);
  d.spriteTextures = Table::Filled(80, 16, 14);
  d.spriteSequences = Table::Filled(20, 8, 15);
  d.cameras = Table::Filled(30, 16, 16);
  d.flybyCameras = Table::Filled(40, 40, 17);
  d.soundSources = Table::Filled(50, 16, 18);
  d.boxes = Table::Filled(1000, 8, 19);
  d.overlaps = Table::Filled(3000, 2, 20);
  // 20 bytes per box, so this has to change along with the 1000 boxes above.
  d.zones.assign(1000 * 20, 21);
  d.animatedTextures = Table::Filled(50, 2, 22);
  d.items = Table::Filled(250, 24, 23);
  d.aiObjects = Table::Filled(20, 24, 24);
  d.demoData = Table::Filled(0, 2, 0);
  for (size_t i = 0; i < d.soundMap.size(); ++i) d.soundMap[i] = static_cast<uint16_t>(i);
  d.soundDetails = Table::Filled(300, 8, 25);
  d.sampleIndices = Table::Filled(300, 4, 26);
  lv.sampleCount = 300;
  // Build writes this part uncompressed, so it adds its full 200000 bytes to the file.
  lv.rest.assign(200000, 0x5A);
  return lv;
}

Level MakeLargeLevelWithFlatPages() {
  // Starts from the full level so that everything but the two page blocks is identical. The loops
  // overwrite each byte of those, including the earlier noise. The page count comes from pages32
  // but indexes pages16 too, so both need the same number of pages.
  Level lv = MakeLargeLevel();
  Noise rnd{54321};
  // Tiles of 32 x 32 texels of one colour each, one byte in 256 disturbed: about 80 to 1.
  for (size_t page = 0; page < lv.pages32.size() / 262144; ++page)
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        // Numbers the tiles 0 to 63 across, then down. Pixel (40, 40) is in tile 9, which on page
        // 2 gives 0xFF02634F in 32 bits and 0x093F in 16.
        const uint32_t tile = static_cast<uint32_t>((x >> 5) + (y >> 5) * 8);
        const uint32_t c = 0xFF000000u | (static_cast<uint32_t>(page & 0xFF) << 16) |
                           (((tile * 11) & 0xFF) << 8) | ((tile * 37 + page) & 0xFF);
        const uint16_t c16 =
            static_cast<uint16_t>(((page & 31) << 10) | ((tile & 31) << 5) | ((tile * 7) & 31));
        uint8_t* p32 = &lv.pages32[page * 262144 + (static_cast<size_t>(y) * 256 + x) * 4];
        uint8_t* p16 = &lv.pages16[page * 131072 + (static_cast<size_t>(y) * 256 + x) * 2];
        for (int k = 0; k < 4; ++k) p32[k] = static_cast<uint8_t>(c >> (8 * k));
        p16[0] = static_cast<uint8_t>(c16);
        p16[1] = static_cast<uint8_t>(c16 >> 8);
      }
  // One byte in 256 is the blue byte of every 64th pixel here, and the low byte of every 128th
  // pixel in the 16-bit pages below.
  for (size_t i = 0; i < lv.pages32.size(); i += 256)
    lv.pages32[i] ^= static_cast<uint8_t>(rnd.next() & 0x0F);
  for (size_t i = 0; i < lv.pages16.size(); i += 256)
    lv.pages16[i] ^= static_cast<uint8_t>(rnd.next() & 0x07);
  return lv;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  // Writes the bytes as one item, so the result is 1 only when all went out. Empty input skips the
  // call, since fwrite returns 0 for a size of 0 and would look like a failure.
  bool ok = bytes.empty() || std::fwrite(bytes.data(), bytes.size(), 1, f) == 1;
  // fclose comes first so that the file is closed even after a failed write. Its result counts as
  // well, because buffered bytes may only fail to reach the disk here.
  return std::fclose(f) == 0 && ok;
}

}  // namespace tr4w
