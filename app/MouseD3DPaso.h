// The step rule that every tracked value of MouseD3D follows.
#pragma once

#include <cstdint>

namespace mouse_step {

// c - l with 32-bit wrap-around, as the original's int arithmetic gave it.
inline int32_t Diferencia(int32_t c, int32_t l) {
  return static_cast<int32_t>(static_cast<uint32_t>(c) - static_cast<uint32_t>(l));
}

// One step of a tracked value. `crece` is the sign the value moves by when the coordinate grows.
// Returns false (value untouched) on the first call of a drag and when the pointer stayed put.
template <class Paso>
inline bool Avanzar(float& valor, int32_t& anterior, bool& siguiendo, int32_t c, float crece, Paso paso) {
  if (!siguiendo) {
    anterior = c;
    siguiendo = true;
    return false;
  }
  if (c == anterior) return false;
  const double s = paso(Diferencia(c, anterior));
  valor = static_cast<float>(c > anterior ? valor + crece * s : valor - crece * s);
  anterior = c;
  return true;
}

}  // namespace mouse_step
