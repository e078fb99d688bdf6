/*
 * Fills an 8 x 8 back buffer with one two-triangle strip, then checks the result by colour and by
 * write count.
 */
#include "device_fixture.h"

namespace testing_d3d8 {
namespace {

TEST_F(DeviceTest, Smoke) {
  Open(8, 8);
  ClearTo(0xFF000000);
  std::vector<ColorVertex> v = {{ClipX(0, 8), ClipY(0, 8), 0.5f, 0xFFFF0000},
                                {ClipX(8, 8), ClipY(0, 8), 0.5f, 0xFFFF0000},
                                {ClipX(0, 8), ClipY(8, 8), 0.5f, 0xFFFF0000},
                                {ClipX(8, 8), ClipY(8, 8), 0.5f, 0xFFFF0000}};
  Draw(v, D3DPT_TRIANGLESTRIP, 2);
  EXPECT_EQ(CountPixels(0xFF0000), 64);
  // A pixel on the shared diagonal painted twice would push this past 8 * 8, while the colour
  // count would stay 64.
  EXPECT_EQ(Counters().pixelsWritten, 64u);
}

}  // namespace
}  // namespace testing_d3d8
