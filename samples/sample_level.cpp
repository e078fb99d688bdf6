#include "sample_level.h"

#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace samples {
namespace {

struct Rgb {
  int r, g, b;
};

constexpr int kTile = 64;  // four by four tiles of 64 x 64 texels on each 256 x 256 page

struct TilePlace {
  int page, column, row;
};

TilePlace PlaceOf(Tile t) {
  switch (t) {
    case Tile::Skin:
      return {0, 0, 0};
    case Tile::Face:
      return {0, 1, 0};
    case Tile::Shirt:
      return {0, 2, 0};
    case Tile::ShirtBack:
      return {0, 3, 0};
    case Tile::Trousers:
      return {0, 0, 1};
    case Tile::Boots:
      return {0, 1, 1};
    case Tile::Hair:
      return {0, 2, 1};
    case Tile::Crate:
      return {1, 0, 0};
    case Tile::Checker:
      return {1, 1, 0};
    case Tile::Stone:
      return {1, 2, 0};
    case Tile::Gold:
      return {1, 3, 0};
  }
  return {0, 0, 0};
}

bool Within(int x, int y, int cx, int cy, int r) {
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Texel (x, y) of a tile, 0..63 each. Every picture has a flat patch at its centre.
Rgb Paint(Tile t, int x, int y) {
  const Rgb skin{224, 172, 140};
  switch (t) {
    case Tile::Skin:
      return (x * 7 + y * 13) % 29 == 0 ? Rgb{205, 150, 120} : skin;
    case Tile::Face:
      if (Within(x, y, 20, 24, 4) || Within(x, y, 44, 24, 4)) return {40, 30, 30};
      if (Within(x, y, 20, 24, 8) || Within(x, y, 44, 24, 8)) return {250, 250, 250};
      if (y >= 12 && y <= 14 && ((x >= 11 && x <= 29) || (x >= 35 && x <= 53))) return {90, 50, 25};
      if (y >= 44 && y <= 48 && x >= 22 && x <= 42) return {180, 40, 50};
      return skin;
    case Tile::Shirt: {
      const int d = std::abs(x - 32) + std::abs(y - 32);
      if (y < 5) return {0, 90, 100};
      if (d >= 14 && d <= 19) return {245, 245, 245};
      return {0, 140, 150};
    }
    case Tile::ShirtBack:
      return y >= 30 && y <= 33 ? Rgb{0, 60, 70} : Rgb{0, 95, 105};
    case Tile::Trousers:
      if (x < 3 || x > 60) return {90, 110, 170};
      return (x + y) % 6 == 0 ? Rgb{30, 45, 105} : Rgb{40, 60, 130};
    case Tile::Boots:
      if (y >= 56) return {20, 20, 20};
      if (y >= 8 && y <= 44 && y % 8 < 2 && x >= 22 && x <= 42) return {220, 200, 150};
      return {100, 60, 30};
    case Tile::Hair:
      return x % 5 == 0 ? Rgb{110, 70, 35} : Rgb{70, 40, 20};
    case Tile::Crate: {
      if (x < 6 || y < 6 || x > 57 || y > 57) return {110, 70, 30};
      if (std::abs(x - y) < 4 || std::abs(x + y - 63) < 4) return {140, 95, 45};
      if (y % 16 == 0) return {150, 105, 55};
      return {200, 150, 85};
    }
    case Tile::Checker:
      return ((x / 8) + (y / 8)) % 2 == 0 ? Rgb{200, 30, 30} : Rgb{240, 240, 240};
    case Tile::Stone: {
      const int row = y / 16;
      const int shift = row % 2 == 0 ? 0 : 16;
      if (y % 16 == 0 || (x + shift) % 32 == 0) return {85, 85, 90};
      return {135, 135, 140};
    }
    case Tile::Gold: {
      const int d = std::abs(x - 32) + std::abs(y - 32);
      return {230 + d / 4 % 20, 180 + d / 2 % 40, 40 + d / 3 % 30};
    }
  }
  return {255, 0, 255};
}

const Tile kTiles[] = {Tile::Skin, Tile::Face,  Tile::Shirt,   Tile::ShirtBack, Tile::Trousers, Tile::Boots,
                       Tile::Hair, Tile::Crate, Tile::Checker, Tile::Stone,     Tile::Gold};

void PaintPages(std::vector<uint8_t>& pages32, std::vector<uint8_t>& pages16) {
  const int kPages = 2;
  pages32.assign(size_t(kPages) * 256 * 256 * 4, 0);
  pages16.assign(size_t(kPages) * 256 * 256 * 2, 0);
  // Texels outside every tile are a dull grey, so a stray coordinate shows.
  for (int p = 0; p < kPages; ++p)
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        Rgb c{96, 96, 96};
        for (Tile t : kTiles) {
          const TilePlace pl = PlaceOf(t);
          const int tx = x - pl.column * kTile, ty = y - pl.row * kTile;
          if (pl.page == p && tx >= 0 && tx < kTile && ty >= 0 && ty < kTile) c = Paint(t, tx, ty);
        }
        const size_t i = (size_t(p) * 256 + y) * 256 + x;
        // A8R8G8B8 is stored B, G, R, A.
        pages32[i * 4 + 0] = uint8_t(c.b);
        pages32[i * 4 + 1] = uint8_t(c.g);
        pages32[i * 4 + 2] = uint8_t(c.r);
        pages32[i * 4 + 3] = 0xFF;
        const uint16_t w = uint16_t((c.r >> 3) << 10 | (c.g >> 3) << 5 | (c.b >> 3));
        pages16[i * 2 + 0] = uint8_t(w);
        pages16[i * 2 + 1] = uint8_t(w >> 8);
      }
}

// Object textures: one rectangle and one triangle entry per tile.
struct Textures {
  std::vector<tr4w::ObjectTexture> list;
  uint16_t Rect(Tile t) const { return uint16_t(2 * Index(t)); }
  uint16_t Tri(Tile t) const { return uint16_t(2 * Index(t) + 1); }
  static int Index(Tile t) {
    for (int i = 0; i < int(sizeof(kTiles) / sizeof(kTiles[0])); ++i)
      if (kTiles[i] == t) return i;
    return 0;
  }
};

tr4w::Corner CornerAt(int x, int y, bool right, bool bottom) {
  tr4w::Corner c;
  c.xPixel = uint8_t(x);
  c.yPixel = uint8_t(y);
  c.xCoordinate = right ? 0xFF : 0x01;
  c.yCoordinate = bottom ? 0xFF : 0x01;
  return c;
}

Textures MakeTextures() {
  Textures tx;
  for (Tile t : kTiles) {
    const TilePlace pl = PlaceOf(t);
    const int x0 = pl.column * kTile, y0 = pl.row * kTile, x1 = x0 + kTile - 1, y1 = y0 + kTile - 1;
    tr4w::ObjectTexture r;
    r.page = uint16_t(pl.page);
    // Corners go round the tile as a rectangle's vertices go round its face: top left first.
    r.corners[0] = CornerAt(x0, y0, false, false);
    r.corners[1] = CornerAt(x1, y0, true, false);
    r.corners[2] = CornerAt(x1, y1, true, true);
    r.corners[3] = CornerAt(x0, y1, false, true);
    r.width = r.height = uint32_t(kTile - 1) << 8;
    tx.list.push_back(r);
    tr4w::ObjectTexture tri = r;
    tri.attribute = 0;
    tri.corners[0] = CornerAt((x0 + x1) / 2, y0, false, false);  // apex
    tri.corners[1] = CornerAt(x1, y1, true, true);
    tri.corners[2] = CornerAt(x0, y1, false, true);
    tri.corners[3] = tr4w::Corner{};
    tx.list.push_back(tri);
  }
  return tx;
}

// Geometry is worked out with y up, as the viewer shows it, and stored with y down.
struct V3 {
  int x, y, z;
};
V3 operator+(V3 a, V3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, int k) { return {a.x * k, a.y * k, a.z * k}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
long Dot(V3 a, V3 b) { return long(a.x) * b.x + long(a.y) * b.y + long(a.z) * b.z; }

tr4w::Vertex Stored(V3 up) { return {int16_t(up.x), int16_t(-up.y), int16_t(up.z)}; }

// The device culls counter-clockwise faces, so every face must go clockwise seen from outside.
// With y up in the left-handed scene that is (b - a) x (c - a) pointing outward.
void CheckFront(V3 a, V3 b, V3 c, V3 outward) {
  if (Dot(Cross(b - a, c - a), outward) <= 0) throw std::logic_error("sample face wound the wrong way");
}

struct Faces {
  Tile front, back, left, right, top, bottom;  // front faces +z, the way the figure looks
  static Faces All(Tile t) { return {t, t, t, t, t, t}; }
};

// A box in a mesh's own frame, given in level units as the file stores them (y down).
tr4w::Mesh Box(int x0, int x1, int y0, int y1, int z0, int z1, const Faces& f, const Textures& tx) {
  tr4w::Mesh m;
  // With y up the box spans -y1..-y0.
  const V3 lo{x0, -y1, z0}, hi{x1, -y0, z1};
  const V3 centre2 = lo + hi;  // twice the centre, to stay in integers
  m.cx = int16_t(centre2.x / 2);
  m.cy = int16_t(-centre2.y / 2);
  m.cz = int16_t(centre2.z / 2);
  m.radius = std::abs(x1 - x0) + std::abs(y1 - y0) + std::abs(z1 - z0);
  struct Side {
    V3 normal, up;
    Tile tile;
  } sides[] = {{{0, 0, 1}, {0, 1, 0}, f.front}, {{0, 0, -1}, {0, 1, 0}, f.back},
               {{1, 0, 0}, {0, 1, 0}, f.left},  {{-1, 0, 0}, {0, 1, 0}, f.right},
               {{0, 1, 0}, {0, 0, -1}, f.top},  {{0, -1, 0}, {0, 0, 1}, f.bottom}};
  const V3 half2 = hi - lo;  // twice the half sizes
  for (const Side& s : sides) {
    // The viewer in front of the face looks along -normal; its right is up x forward (LookAtLH).
    const V3 forward = s.normal * -1;
    const V3 right = Cross(s.up, forward);
    auto extent = [&](V3 axis) {
      return std::abs(axis.x) * half2.x + std::abs(axis.y) * half2.y + std::abs(axis.z) * half2.z;
    };
    const int n2 = extent(s.normal), r2 = extent(right), u2 = extent(s.up);
    // In doubled units each component comes to 2 lo or 2 hi, so halving is exact.
    auto corner = [&](int sr, int su) {
      const V3 p = centre2 + s.normal * n2 + right * (sr * r2) + s.up * (su * u2);
      return V3{p.x / 2, p.y / 2, p.z / 2};
    };
    const V3 tl = corner(-1, 1), tr = corner(1, 1), br = corner(1, -1), bl = corner(-1, -1);
    CheckFront(tl, tr, br, s.normal);
    const uint16_t base = uint16_t(m.vertices.size());
    for (V3 p : {tl, tr, br, bl}) {
      m.vertices.push_back(Stored(p));
      m.normals.push_back(Stored(s.normal * 16384));
    }
    tr4w::Rect r;
    for (uint16_t i = 0; i < 4; ++i) r.v[i] = uint16_t(base + i);
    r.texture = tx.Rect(s.tile);
    m.rects.push_back(r);
  }
  return m;
}

// A square pyramid standing on y = 0 (up), apex at height h: four triangles and a base quad.
tr4w::Mesh Pyramid(int half, int h, Tile sidesTile, Tile baseTile, const Textures& tx) {
  tr4w::Mesh m;
  m.cy = int16_t(-h / 2);
  m.radius = half + h;
  const V3 apex{0, h, 0};
  const V3 inner{0, h / 3, 0};
  const V3 sideCentres[] = {{0, 0, half}, {0, 0, -half}, {half, 0, 0}, {-half, 0, 0}};
  for (V3 c : sideCentres) {
    const V3 normal = c;  // roughly outward; the slope does not change the sign
    const V3 forward = normal * -1;
    V3 right = Cross({0, 1, 0}, forward);
    right = {right.x == 0 ? 0 : (right.x > 0 ? half : -half), 0,
             right.z == 0 ? 0 : (right.z > 0 ? half : -half)};
    const V3 baseRight = c + right, baseLeft = c - right;
    CheckFront(apex, baseRight, baseLeft, c - inner);
    const uint16_t base = uint16_t(m.vertices.size());
    for (V3 p : {apex, baseRight, baseLeft}) {
      m.vertices.push_back(Stored(p));
      m.shades.push_back(int16_t(4000 + 2000 * int(m.shades.size() % 3)));
    }
    tr4w::Tri t;
    t.v[0] = base;
    t.v[1] = uint16_t(base + 1);
    t.v[2] = uint16_t(base + 2);
    t.texture = tx.Tri(sidesTile);
    m.tris.push_back(t);
  }
  // The base, seen from below: top of the view toward +z.
  const V3 bl0{half, 0, half}, bl1{-half, 0, half}, bl2{-half, 0, -half}, bl3{half, 0, -half};
  CheckFront(bl0, bl1, bl2, {0, -1, 0});
  const uint16_t base = uint16_t(m.vertices.size());
  for (V3 p : {bl0, bl1, bl2, bl3}) {
    m.vertices.push_back(Stored(p));
    m.shades.push_back(3000);
  }
  tr4w::Rect r;
  for (uint16_t i = 0; i < 4; ++i) r.v[i] = uint16_t(base + i);
  r.texture = tx.Rect(baseTile);
  m.rects.push_back(r);
  return m;
}

enum Code : uint32_t { kNext = 0, kPop = 1, kPush = 2, kPeek = 3 };

struct Part {
  Code code;
  int dx, dy, dz;  // level units, y down
  tr4w::Mesh mesh;
};

void AddMoveable(tr4w::LevelData& d, std::vector<uint32_t>& trees, uint32_t objectId, const tr4w::Mesh& first,
                 const std::vector<Part>& rest) {
  tr4w::Moveable mv;
  mv.objectId = objectId;
  mv.numMeshes = uint16_t(1 + rest.size());
  mv.startingMesh = uint16_t(d.meshPointers.bytes.size() / 4);
  mv.meshTree = uint32_t(trees.size());
  tr4w::AddMesh(d, first);
  for (const Part& p : rest) {
    tr4w::AddMesh(d, p.mesh);
    trees.push_back(p.code);
    trees.push_back(uint32_t(p.dx));
    trees.push_back(uint32_t(p.dy));
    trees.push_back(uint32_t(p.dz));
  }
  d.moveables.push_back(mv);
}

}  // namespace

uint32_t TileCentreColour(Tile t) {
  const Rgb c = Paint(t, kTile / 2, kTile / 2);
  return uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | uint32_t(c.b);
}

tr4w::Level MakeSampleLevel() {
  tr4w::Level lv;
  PaintPages(lv.pages32, lv.pages16);
  const Textures tx = MakeTextures();
  tr4w::LevelData& d = lv.data;
  d.objectTextures = tx.list;
  std::vector<uint32_t> trees;

  // The figure: hips at the origin, legs down, torso, arms and head up, 820 units in all.
  const Faces trousers = Faces::All(Tile::Trousers), skin = Faces::All(Tile::Skin),
              hair = Faces::All(Tile::Hair);
  Faces shirt = Faces::All(Tile::Shirt);
  shirt.back = Tile::ShirtBack;
  const Faces sleeve = Faces::All(Tile::Shirt);
  Faces head = Faces::All(Tile::Skin);
  head.front = Tile::Face;
  head.back = head.top = Tile::Hair;
  const Faces boots = Faces::All(Tile::Boots);
  auto thigh = [&] { return Box(-40, 40, 0, 170, -40, 40, trousers, tx); };
  auto shin = [&] { return Box(-34, 34, 0, 150, -34, 34, trousers, tx); };
  auto foot = [&] { return Box(-36, 36, 0, 30, -36, 86, boots, tx); };
  auto upperArm = [&] { return Box(-30, 30, -14, 130, -30, 30, sleeve, tx); };
  auto forearm = [&] { return Box(-26, 26, 0, 120, -26, 26, skin, tx); };
  auto hand = [&] { return Box(-24, 24, 0, 56, -14, 14, skin, tx); };
  AddMoveable(d, trees, 0, Box(-100, 100, -60, 60, -56, 56, trousers, tx),
              {
                  {kPush, -60, 60, 0, thigh()},  // hips pushed: the other leg starts there too
                  {kNext, 0, 170, 0, shin()},
                  {kNext, 0, 150, 0, foot()},
                  {kPeek, 60, 60, 0, thigh()},
                  {kNext, 0, 170, 0, shin()},
                  {kNext, 0, 150, 0, foot()},
                  {kPop, 0, -60, 0, Box(-110, 110, -220, 0, -56, 56, shirt, tx)},  // torso
                  {kPush, 150, -200, 0, upperArm()},                               // torso pushed
                  {kNext, 0, 130, 0, forearm()},
                  {kNext, 0, 120, 0, hand()},
                  {kPush, 0, 10, 20, Box(-8, 8, 0, 36, -8, 8, skin, tx)},    // thumb; the hand pushed
                  {kPop, 0, 56, 0, Box(-22, 22, 0, 40, -12, 12, skin, tx)},  // fingers
                  {kPeek, -150, -200, 0, upperArm()},
                  {kNext, 0, 130, 0, forearm()},
                  {kNext, 0, 120, 0, hand()},
                  {kPop, 0, -220, 0, Box(-60, 60, -130, 0, -60, 60, head, tx)},
                  {kNext, 0, -80, -80, Box(-16, 16, 0, 70, -16, 16, hair, tx)},  // braid
                  {kNext, 0, 70, 0, Box(-14, 14, 0, 70, -14, 14, hair, tx)},
                  {kNext, 0, 70, 0, Box(-12, 12, 0, 70, -12, 12, hair, tx)},
              });

  AddMoveable(d, trees, 1, Box(-200, 200, -200, 200, -200, 200, Faces::All(Tile::Crate), tx), {});

  Faces plinth = Faces::All(Tile::Stone);
  plinth.front = Tile::Checker;
  AddMoveable(d, trees, 2, Box(-220, 220, 0, 80, -220, 220, plinth, tx),
              {{kNext, 0, 0, 0, Pyramid(180, 320, Tile::Gold, Tile::Stone, tx)}});

  d.meshTrees = tr4w::Table::Dwords(trees);
  return lv;
}

}  // namespace samples
