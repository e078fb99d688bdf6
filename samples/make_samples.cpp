// Writes the sample levels: make_samples <dir>. Its output is committed in samples/.
#include <cstdio>
#include <string>

#include "sample_level.h"

int main(int argc, char** argv) {
  const std::string dir = argc > 1 ? argv[1] : ".";
  const std::string path = dir + "/sample.tr4";
  if (!tr4w::WriteFile(path, tr4w::Build(samples::MakeSampleLevel()).bytes)) {
    std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
