// The level-data parser alone, over the expanded block as it comes out of zlib. Whole files
// reach it rarely: almost every mutation of a file breaks its compressed stream first.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "trNivel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  trNivel level{};
  // An exact-size copy on the heap, so a read past the block is caught.
  level.Block4Data = new uint8_t[size];
  if (size != 0) std::memcpy(level.Block4Data, data, size);
  level.Block4Uncompressed = static_cast<uint32_t>(size);
  LevelError error;
  LeerDatosNivel(&level, &error);
  FreeLevel(&level);
  return 0;
}
