// A cursor over a block in memory.
#ifndef ORVANEL_LEVEL_LECTOR_MEMORIA_H
#define ORVANEL_LEVEL_LECTOR_MEMORIA_H

#include <cstdint>

// A read never takes bytes from outside [Base, Base + Size). A read that would run past the
// end copies nothing, leaves the position where it was and sets Failed, which stays set, so a
// parser can check once per table instead of once per field.
struct Lector_Memoria {
  uint32_t Size;
  uint32_t Position;
  const uint8_t* Base;
  bool Failed;

  void Iniciar(uint32_t size, const void* base);
  // 1 when n bytes were copied to destino and the position advanced by n, otherwise 0.
  int Leer(void* destino, uint32_t n);
  uint32_t Remaining() const { return Position < Size ? Size - Position : 0; }
};

#endif
