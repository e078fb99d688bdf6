#include "temp_dir.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace bench_support {

namespace {

std::string& Dir() {
  static std::string dir;
  return dir;
}

void RemoveDir() {
  std::error_code ignored;
  std::filesystem::remove_all(Dir(), ignored);
}

const std::string& MakeDir() {
  if (!Dir().empty()) return Dir();
  const char* base = std::getenv("TMPDIR");
  std::string templ = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/orvanel-bench-XXXXXX";
  if (mkdtemp(templ.data()) == nullptr) {
    std::perror(("cannot make a directory like " + templ).c_str());
    std::abort();
  }
  Dir() = templ;
  // Registered before any static that writes here is complete, so it runs after their destructors.
  std::atexit(RemoveDir);
  return Dir();
}

}  // namespace

std::string TempPath(const std::string& name) { return MakeDir() + "/" + name; }

}  // namespace bench_support
