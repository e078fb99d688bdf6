#include "Lector_Memoria.h"

#include <cstring>

void Lector_Memoria::Iniciar(uint32_t size, const void* base) {
  Size = size;
  Position = 0;
  Base = static_cast<const uint8_t*>(base);
  Failed = false;
}

int Lector_Memoria::Leer(void* destino, uint32_t n) {
  if (Base == nullptr || Position > Size || n > Size - Position) {
    // Nothing is taken from beyond the block, not even the bytes up to its end.
    Failed = true;
    return 0;
  }
  if (n != 0) std::memcpy(destino, Base + Position, n);
  Position += n;
  return 1;
}
