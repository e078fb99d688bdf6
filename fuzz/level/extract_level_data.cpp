// Seeds for fuzz_level_data: the expanded level-data block of each level file given.
//   extract_level_data <dir> <file.tr4>...   writes <dir>/<file name without .tr4>
#include <cstdio>
#include <string>

#include "trNivel.h"

// Stops at the first file that fails, leaving the seeds already written in place. Exit status is 2
// for bad usage, 1 for a failed file and 0 otherwise.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: extract_level_data <dir> <file.tr4>...\n");
    return 2;
  }
  const std::string dir = argv[1];
  for (int i = 2; i < argc; ++i) {
    trNivel level{};
    LevelError error;
    if (AbrirNivel(argv[i], &level, &error) != 1) {
      std::fprintf(stderr, "extract_level_data: %s: %s\n", argv[i], error.Describe().c_str());
      return 1;
    }
    std::string name = argv[i];
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, keeping the whole name.
    // "data/a.tr4" becomes "a.tr4", then "a".
    name = name.substr(name.find_last_of('/') + 1);
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tr4") == 0) name.resize(name.size() - 4);
    std::FILE* out = std::fopen((dir + "/" + name).c_str(), "wb");
    bool ok = out != nullptr &&
              std::fwrite(level.Block4Data, 1, level.Block4Uncompressed, out) == level.Block4Uncompressed;
    // Buffered bytes may only reach the disk here, so a failed close counts as a failed write.
    if (out != nullptr && std::fclose(out) != 0) ok = false;
    FreeLevel(&level);
    if (!ok) {
      std::fprintf(stderr, "extract_level_data: cannot write %s/%s\n", dir.c_str(), name.c_str());
      return 1;
    }
  }
  return 0;
}
