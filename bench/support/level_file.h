// A level written by the tests' level writer into the benchmark's own directory.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "temp_dir.h"
#include "tr4_writer.h"

namespace bench_support {

// The path of `name` once `level` is written there; aborts if it cannot be written, since every
// figure after that would be of a missing file.
inline std::string WriteLevel(const std::string& name, const tr4w::Level& level) {
  const std::string path = TempPath(name);
  if (!tr4w::WriteFile(path, tr4w::Build(level).bytes)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::abort();
  }
  return path;
}

}  // namespace bench_support
