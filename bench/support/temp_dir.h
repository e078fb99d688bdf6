// The files a benchmark writes go into a directory of its own, so that two runs at once never
// share a name.
#pragma once

#include <string>

namespace bench_support {

// `name` inside this process's directory: made by mkdtemp under $TMPDIR (or /tmp) on first
// use and removed, with whatever it holds, when the process exits. Aborts if it cannot be made.
std::string TempPath(const std::string& name);

}  // namespace bench_support
