// The moveable table, read record by record into the padded trMoveable.
#include "LevelDataParser.h"

namespace leveldata {

void ReadMoveables(Parser& p, trNivel& t) {
  uint32_t at = p.position();
  p.Field(&t.NumMoveables, "moveables");
  if (!p.Fits(t.NumMoveables, 18, "moveables", at)) return;
  t.Moveables = new trMoveable[t.NumMoveables]();
  for (uint32_t i = 0; i < t.NumMoveables; ++i) {
    trMoveable& m = t.Moveables[i];
    p.Field(&m.ObjectID, "moveables");
    p.Field(&m.NumMeshes, "moveables");
    p.Field(&m.StartingMesh, "moveables");
    p.Field(&m.MeshTree, "moveables");
    p.Field(&m.FrameOffset, "moveables");
    p.Field(&m.Animation, "moveables");
  }
}

}  // namespace leveldata
