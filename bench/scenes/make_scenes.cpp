// Writes the device benchmarks' scenes in the `drawscene 1` notation (bench/README.md):
//   make_scenes OUTDIR   ->  OUTDIR/figure1000/scene.txt and OUTDIR/figure1000/tex0.argb
//
// figure1000 is a low-poly standing figure of 15 parts (head, torso, hips, arms, hands, legs,
// feet), 1,000 primitives, one 256 x 256 texture, in a 321 x 385 viewport: about what the viewer
// draws for one moveable. Each part is a lumpy closed shell of quads with triangle caps; every
// primitive is culled counter-clockwise, so about half of them face the camera. Output depends on
// nothing but this file: the same bytes on every machine.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

struct Vec {
  double x, y, z;
};
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// A part: where its centre stands in the figure, its half sizes, and how many quads and
// triangles it is made of.
struct Part {
  double x, y, z;     // centre, before the figure's turn
  double rx, ry, rz;  // half sizes
  int quads, tris;
};

const Part kParts[] = {
    {0.00, 1.62, 0.00, 0.125, 0.150, 0.140, 49, 42},    // head
    {0.00, 1.27, 0.00, 0.227, 0.287, 0.140, 142, 113},  // torso
    {0.00, 0.95, 0.00, 0.213, 0.122, 0.136, 75, 47},    // hips
    {-0.30, 1.30, 0.00, 0.082, 0.200, 0.085, 29, 17},   // upper arms
    {0.30, 1.30, 0.00, 0.076, 0.200, 0.079, 28, 18},
    {-0.32, 1.00, 0.00, 0.072, 0.187, 0.077, 25, 10},  // forearms
    {0.32, 1.00, 0.00, 0.069, 0.181, 0.073, 24, 11},
    {-0.34, 0.79, 0.00, 0.073, 0.109, 0.080, 5, 7},  // hands
    {0.36, 0.79, 0.00, 0.058, 0.099, 0.051, 11, 1},
    {-0.10, 0.66, 0.00, 0.106, 0.250, 0.106, 48, 40},  // thighs
    {0.10, 0.66, 0.00, 0.102, 0.252, 0.107, 49, 39},
    {-0.10, 0.27, 0.00, 0.096, 0.226, 0.085, 37, 22},  // shins
    {0.10, 0.27, 0.00, 0.091, 0.220, 0.090, 33, 26},
    {-0.06, 0.04, 0.05, 0.079, 0.077, 0.144, 11, 15},  // feet, pointing forward
    {0.13, 0.04, 0.05, 0.091, 0.075, 0.145, 15, 11},
};

// The figure turns 25 degrees about the vertical axis; camera and projection look at it from
// slightly above, as the viewer's camera looks at a moveable.
const double kTurn = 25.0 * 3.14159265358979323846 / 180.0;
const char* kProj = "2.895552 0 0 0 0 2.414214 0 0 0 0 1.010101 1 0 0 -0.5050505 0";
const char* kView =
    "0.9852118 -0.01752233 -0.1704429 0 0 0.9947571 -0.1022657 0 0.1713412 0.1007534 0.9800464 0 "
    "0 -0.8554911 2.434776 1";

// xorshift32: a fixed sequence, so the scene is the same everywhere.
struct Random {
  std::uint32_t s = 0x9e3779b9u;
  std::uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  double Unit() { return (Next() >> 8) * (1.0 / 16777216.0); }
};

// A shell of `segments` around and `rings` from pole to pole has 2 x segments cap triangles
// and segments x (rings - 2) quads; splitting k quads into two triangles each gives the part's
// primitive count with the fewest shell changes. Picks the shell nearest the part's mix.
struct Shell {
  int segments = 3, rings = 3, splits = 0;
};
Shell ChooseShell(const Part& p) {
  const int total = p.quads + p.tris;
  Shell best;
  int bestError = 1 << 30;
  for (int s = 3; s <= 40; ++s)
    for (int r = 3; s * r <= total; ++r) {
      const int k = total - s * r;
      if (k > s * (r - 2)) continue;
      const int error = std::abs(2 * s + 2 * k - p.tris) * 4 + std::abs(s - 2 * r);
      if (error < bestError) bestError = error, best = {s, r, k};
    }
  return best;
}

struct Writer {
  std::FILE* f;
  Random& random;
  int cell = 0;

  // Each primitive maps its own 24-texel cell of the page, as level textures map tiles.
  void Uv(int corner, double& u, double& v) {
    const int cx = cell % 10, cy = (cell / 10) % 10;
    const double u0 = (cx * 25 + 0.5) / 256.0, v0 = (cy * 25 + 0.5) / 256.0, size = 24.0 / 256.0;
    u = u0 + ((corner & 1) ? size : 0.0);
    v = v0 + ((corner & 2) ? size : 0.0);
  }
  void Primitive(const char* kind, const Vec* p, int n) {
    std::fprintf(f, "%s tex,cullccw 0", kind);
    for (int i = 0; i < n; ++i) {
      double u, v;
      Uv(n == 3 && i == 2 ? 2 : i, u, v);
      std::fprintf(f, "  %.7g %.7g %.7g %.7g %.7g", p[i].x, p[i].y, p[i].z, u, v);
    }
    std::fprintf(f, "\n");
    ++cell;
  }
  // Front faces wind clockwise on screen: (b - a) x (c - a) points out of the part.
  void Triangle(Vec a, Vec b, Vec c) {
    Vec mid{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3, (a.z + b.z + c.z) / 3};
    Vec p[3] = {a, b, c};
    if (Dot(Cross(b - a, c - a), mid) < 0) std::swap(p[1], p[2]);
    Primitive("tri", p, 3);
  }
  // Corners in strip order: top left, top right, bottom left, bottom right.
  void Quad(Vec tl, Vec tr, Vec bl, Vec br) {
    Vec mid{(tl.x + br.x) / 2, (tl.y + br.y) / 2, (tl.z + br.z) / 2};
    Vec p[4] = {tl, tr, bl, br};
    if (Dot(Cross(tr - tl, bl - tl), mid) < 0) std::swap(p[0], p[1]), std::swap(p[2], p[3]);
    Primitive("quad", p, 4);
  }
};

void WritePart(Writer& w, const Part& part) {
  const Shell shell = ChooseShell(part);
  const int S = shell.segments, R = shell.rings;
  // Points on the shell, each pushed in or out a little so the parts are not smooth; poles
  // are points of their own.
  std::vector<Vec> grid(S * (R - 1));
  for (int i = 1; i < R; ++i)
    for (int j = 0; j < S; ++j) {
      const double lat = 3.14159265358979323846 * i / R, lon = 2 * 3.14159265358979323846 * j / S;
      const double bump = 0.9 + 0.2 * w.random.Unit();
      grid[(i - 1) * S + j] = {part.rx * bump * std::sin(lat) * std::cos(lon), part.ry * std::cos(lat),
                               part.rz * bump * std::sin(lat) * std::sin(lon)};
    }
  auto at = [&](int i, int j) { return grid[(i - 1) * S + (j % S)]; };
  const Vec top{0, part.ry, 0}, bottom{0, -part.ry, 0};
  const int quadCount = S * (R - 2);
  int quadIndex = 0, splitsLeft = shell.splits;
  for (int j = 0; j < S; ++j) w.Triangle(top, at(1, j), at(1, j + 1));
  for (int i = 1; i < R - 1; ++i)
    for (int j = 0; j < S; ++j, ++quadIndex) {
      const Vec tl = at(i, j), tr = at(i, j + 1), bl = at(i + 1, j), br = at(i + 1, j + 1);
      // Spread the split quads evenly over the shell.
      const bool split = splitsLeft > 0 && (quadIndex * shell.splits) / quadCount !=
                                               ((quadIndex + 1) * shell.splits) / quadCount;
      if (split) {
        --splitsLeft;
        w.Triangle(tl, tr, br);
        w.Triangle(tl, br, bl);
      } else {
        w.Quad(tl, tr, bl, br);
      }
    }
  for (int j = 0; j < S; ++j) w.Triangle(bottom, at(R - 1, j + 1), at(R - 1, j));
}

// A page of coloured tiles with grain, so that bilinear sampling reads varied texels.
std::vector<std::uint8_t> Texture(Random& random) {
  std::vector<std::uint8_t> t(256 * 256 * 4);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const int tile = (x / 25) + 10 * (y / 25);
      const int grain = int(random.Next() % 48);
      std::uint8_t* p = &t[(y * 256 + x) * 4];
      p[0] = std::uint8_t(40 + (tile * 37) % 120 + grain);  // B
      p[1] = std::uint8_t(50 + (tile * 53) % 110 + grain);  // G
      p[2] = std::uint8_t(60 + (tile * 71) % 130 + grain);  // R
      p[3] = 0xFF;
    }
  return t;
}

bool WriteFigure(const std::string& dir) {
  Random random;
  const std::vector<std::uint8_t> tex = Texture(random);
  std::FILE* t = std::fopen((dir + "/tex0.argb").c_str(), "wb");
  if (!t) return false;
  const bool texOk = std::fwrite(tex.data(), 1, tex.size(), t) == tex.size();
  if (std::fclose(t) != 0 || !texOk) return false;

  std::FILE* f = std::fopen((dir + "/scene.txt").c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "drawscene 1\n# Written by bench/scenes/make_scenes: a figure of 15 parts, 1,000 "
               "primitives.\nviewport 321 385\nclear 0xFF404870\nproj %s\nview %s\ntexture tex0.argb\n",
               kProj, kView);
  Writer w{f, random};
  const double c = std::cos(kTurn), s = std::sin(kTurn);
  for (const Part& part : kParts) {
    // Row vectors: the rows are the turned axes, the last row the turned centre.
    std::fprintf(f, "world %.7g 0 %.7g 0 0 1 0 0 %.7g 0 %.7g 0 %.7g %.7g %.7g 1\n", c, -s, s, c,
                 part.x * c + part.z * s, part.y, -part.x * s + part.z * c);
    WritePart(w, part);
  }
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_scenes OUTDIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/figure1000";
  mkdir(argv[1], 0755);
  mkdir(dir.c_str(), 0755);
  if (!WriteFigure(dir)) {
    std::fprintf(stderr, "make_scenes: cannot write %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
