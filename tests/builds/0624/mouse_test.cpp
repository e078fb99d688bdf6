// The single-mesh build's rotation steps: the pixel distance times the spin factor, the
// horizontal one turned the other way; the zoom as in the viewer.
#include <gtest/gtest.h>

#include "MouseD3D.h"

namespace {

enum Axis { X, Y, Zoom };

struct Step {
  float spin;
  Axis axis;
  int32_t move;  // pixels after the first, recording position 100
  float expected;
  bool exact;  // else within float precision
};

float Drag(MouseD3D& m, Axis axis, int32_t c) {
  switch (axis) {
    case X:
      return m.ActualizarAnguloX(c);
    case Y:
      return m.ActualizarAnguloY(c);
    case Zoom:
      return m.ActualizarZoom(c);
  }
  return 0.0f;
}

TEST(MouseD3D0624, StepsArePixelsTimesTheSpinFactor) {
  const Step steps[] = {
      {0.1f, X, +1, -0.1f, true},                                   // right lowers the angle
      {0.1f, X, -1, +0.1f, true},     {0.1f, Y, +1, -0.1f, true},   // down lowers it too
      {0.1f, Y, -1, +0.1f, true},     {0.1f, X, +3, -0.3f, false},  // not 2999 x 0.1
      {0.1f, Y, -3, +0.3f, false},    {1.0f, X, +1, -1.0f, true},   // not 999
      {1.0f, Y, +1, -1.0f, true},     {1.0f, X, -2, +2.0f, true},
      {0.1f, Zoom, +10, 5.0f, false},  // the zoom is the viewer's: 6 - 10 x 0.1
  };
  for (const Step& s : steps) {
    MouseD3D m(s.spin, 6.0f);
    const float first = Drag(m, s.axis, 100);
    EXPECT_EQ(first, s.axis == Zoom ? 6.0f : 0.0f) << "the first move only records";
    const float v = Drag(m, s.axis, 100 + s.move);
    if (s.exact)
      EXPECT_EQ(v, s.expected) << "axis " << s.axis << " move " << s.move << " spin " << s.spin;
    else
      EXPECT_FLOAT_EQ(v, s.expected) << "axis " << s.axis << " move " << s.move << " spin " << s.spin;
    EXPECT_EQ(Drag(m, s.axis, 100 + s.move), v) << "the same position changes nothing";
  }
}

}  // namespace
