// The open dialog's filter as FLTK's chooser shows it.
#include <gtest/gtest.h>

#include "filter.h"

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

}  // namespace
