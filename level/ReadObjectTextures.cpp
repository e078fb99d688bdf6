// The object-texture table, read field by field; its corners in ReadCorner.cpp.
#include "LevelDataParser.h"

namespace leveldata {

void ReadObjectTextures(Parser& p, trNivel& t) {
  // Taken before the count is read, so that a table too large for the block is reported at its
  // count.
  uint32_t at = p.position();
  p.Field(&t.NumObjectTextures, "object textures");
  if (!p.ok() || t.NumObjectTextures == 0) return;
  // 38 is the stored size: three 2-byte fields, four 4-byte corners and four 4-byte fields, 6 + 16
  // + 16.
  if (!p.Fits(t.NumObjectTextures, 38, "object textures", at)) return;
  // Zeroed, because once a read fails the later ones leave their fields untouched.
  t.ObjectTextures = new trObjectTexture[t.NumObjectTextures]();
  for (uint32_t i = 0; i < t.NumObjectTextures; ++i) {
    trObjectTexture& o = t.ObjectTextures[i];
    p.Field(&o.Attribute, "object textures");
    p.Field(&o.Page, "object textures");
    p.Field(&o.Flags, "object textures");
    for (trCorner& k : o.Corners) ReadCorner(p, k);
    p.Field(&o.U, "object textures");
    p.Field(&o.V, "object textures");
    p.Field(&o.Width, "object textures");
    p.Field(&o.Height, "object textures");
  }
}

}  // namespace leveldata
