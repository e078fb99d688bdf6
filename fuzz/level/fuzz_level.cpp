// The whole reader, from file bytes to the level record. The bytes are read through a memory
// stream, so every run goes through the same fread/fseek path as a file on disk.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "trNivel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;  // fmemopen refuses an empty buffer
  std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (f == nullptr) return 0;
  trNivel level{};
  LevelError error;
  // Twice into the same record: a second success must free the first, a refusal keep it.
  AbrirNivel(f, &level, &error);
  AbrirNivel(f, &level, &error);
  std::fclose(f);
  FreeLevel(&level);
  return 0;
}
