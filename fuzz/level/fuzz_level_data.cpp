// The level-data parser alone, over the expanded block as it comes out of zlib. Whole files
// reach it rarely: almost every mutation of a file breaks its compressed stream first.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "trNivel.h"

namespace {

// libFuzzer's extra counters: one per table and kind of refusal. Every table is refused by the
// same few lines of the parser, so without them an input refused at a table not seen refusing
// before brings no new coverage and is dropped.
__attribute__((used, section("__libfuzzer_extra_counters"))) uint8_t refusals[512];

void CountRefusal(const LevelError& error) {
  std::string key;
  for (char c : error.Table)
    if (!std::isdigit(static_cast<unsigned char>(c))) key += c;  // "room 3 vertices": any room
  key += error.Reason.find("overflows") != std::string::npos ? "/overflow"
         : error.Reason.find("needs") != std::string::npos   ? "/too many"
                                                             : "/ends early";
  uint32_t h = 2166136261u;  // FNV-1a
  for (char c : key) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  ++refusals[h % sizeof refusals];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  trNivel level{};
  // An exact-size copy on the heap, so a read past the block is caught.
  level.Block4Data = new uint8_t[size];
  if (size != 0) std::memcpy(level.Block4Data, data, size);
  level.Block4Uncompressed = static_cast<uint32_t>(size);
  LevelError error;
  if (LeerDatosNivel(&level, &error) != 1) CountRefusal(error);
  FreeLevel(&level);
  return 0;
}
