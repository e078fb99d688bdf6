// One corner of an object texture, byte by byte in file order.
#include "LevelDataParser.h"

namespace leveldata {

void ReadCorner(Parser& p, trCorner& k) {
  p.Field(&k.XCoordinate, "object textures");
  p.Field(&k.XPixel, "object textures");
  p.Field(&k.YCoordinate, "object textures");
  p.Field(&k.YPixel, "object textures");
}

}  // namespace leveldata
