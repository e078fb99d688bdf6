// One corner of an object texture: its four bytes in one read, each into the field it holds in
// the file (x coordinate, x pixel, y coordinate, y pixel).
#include "LevelDataParser.h"

namespace leveldata {

static_assert(sizeof(trCorner) == 4, "a corner is read whole");

void ReadCorner(Parser& p, trCorner& k) { p.Bytes(&k, sizeof k, "object textures"); }

}  // namespace leveldata
