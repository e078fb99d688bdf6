// The moveable table copied in one read: the array is the file's 18-byte records as stored.
#include "LevelDataParser.h"

namespace leveldata {

void ReadMoveables(Parser& p, trNivel& t) {
  uint32_t at = p.position();
  p.Field(&t.NumMoveables, "moveables");
  if (!p.Fits(t.NumMoveables, sizeof(trMoveable), "moveables", at)) return;
  t.Moveables = new trMoveable[t.NumMoveables];  // also for a count of 0
  p.Bytes(t.Moveables, t.NumMoveables * uint32_t{sizeof(trMoveable)}, "moveables");
}

}  // namespace leveldata
