// What of the FLTK widget set works without a display: the open dialog's filter as FLTK's
// chooser shows it, and back-buffer pixels as fl_draw_image takes them.
#include <gtest/gtest.h>

#include <vector>

#include "filter.h"
#include "pixels.h"

namespace {

TEST(FltkFilterTest, NamePatternPairsBecomeFltkFilters) {
  const std::pair<const char*, const char*> cases[] = {
      {"Tomb Raider 4|*.tr4", "Tomb Raider 4 (*.tr4)"},
      {"Images|*.bmp;*.jpg|All files|*.*", "Images ({*.bmp,*.jpg})\tAll files (*.*)"},
      {"Levels (*.tr4)|*.tr4", "Levels (*.tr4)"},  // the pattern is not shown twice
      {"", ""},
      {"Name without pattern", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(vcl::fltk::ToFlFilter(c.first), c.second) << c.first;
}

TEST(FltkPixelsTest, EveryBackBufferFormatBecomesRgb) {
  struct Case {
    unsigned format;
    std::vector<std::uint8_t> in;
    std::vector<std::uint8_t> rgb;
  };
  const Case cases[] = {
      {22, {0x10, 0x20, 0x30, 0x99, 0xFF, 0x00, 0x80, 0x00}, {0x30, 0x20, 0x10, 0x80, 0x00, 0xFF}},
      {21, {0x01, 0x02, 0x03, 0xFF}, {0x03, 0x02, 0x01}},
      // R5G6B5: pure red, pure green, pure blue, white.
      {23,
       {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0xFF, 0xFF},
       {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
      // X1R5G5B5: red, green, blue; the top bit is ignored.
      {24, {0x00, 0xFC, 0xE0, 0x03, 0x1F, 0x00}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 0xFF}},
      // Half steps widen by repeating the top bits: 5-bit 16 is 0x84, 6-bit 32 is 0x82.
      {23, {0x10, 0x84}, {0x84, 0x82, 0x84}},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> out(c.rgb.size());
    vcl::fltk::PixelsToRgb(c.in.data(), c.format, int(c.rgb.size() / 3), out.data());
    EXPECT_EQ(out, c.rgb) << "format " << c.format;
  }
}

}  // namespace
