// The level-data parser's cursor, shared by the units that read its tables. A build that reads
// a table its own way replaces that table's unit.
#ifndef ORVANEL_LEVEL_LEVELDATAPARSER_H
#define ORVANEL_LEVEL_LEVELDATAPARSER_H

#include <cstdint>
#include <string>

#include "Lector_Memoria.h"
#include "trNivel.h"

namespace leveldata {

class Parser {
 public:
  Parser(const uint8_t* base, uint32_t size, LevelError* error) : error_(error) { c_.Iniciar(size, base); }

  bool ok() const { return ok_; }
  uint32_t position() const { return c_.Position; }
  bool consumedAll() const { return c_.Position == c_.Size; }

  // Reads one field of sizeof(T) bytes.
  template <class T>
  void Field(T* destino, const char* what) {
    Bytes(destino, sizeof(T), what);
  }

  void Bytes(void* destino, uint32_t n, const char* what) {
    if (!ok_) return;
    uint32_t at = c_.Position;
    if (!c_.Leer(destino, n)) Fail(what, at, "the block ends early");
  }

  // Checks that count entries of entry bytes are in the block; at is where the count lies.
  bool Fits(uint64_t count, uint32_t entry, const std::string& what, uint32_t at) {
    if (!ok_) return false;
    uint64_t bytes = count * entry;  // count < 2^32, entry < 2^8: no 64-bit overflow
    if (bytes > 0xFFFFFFFFull) {
      Fail(what, at,
           "count " + std::to_string(count) + " x " + std::to_string(entry) + " bytes overflows 32 bits");
      return false;
    }
    if (bytes > c_.Remaining()) {
      Fail(what, at,
           "count " + std::to_string(count) + " needs " + std::to_string(bytes) + " bytes, the block has " +
               std::to_string(c_.Remaining()) + " left");
      return false;
    }
    return true;
  }

  // Allocates and reads count entries of entry bytes into a T array (entry a multiple of T).
  template <class T>
  T* Array(uint64_t count, uint32_t entry, const std::string& what, uint32_t at) {
    if (!Fits(count, entry, what, at)) return nullptr;
    uint32_t bytes = static_cast<uint32_t>(count * entry);
    T* a = new T[bytes / sizeof(T)];
    Bytes(a, bytes, what.c_str());
    return a;
  }

  // A 32-bit count followed by its array, when the rule allows.
  template <class T>
  void Table(uint32_t* count, T** array, uint32_t entry, bool always, const char* what) {
    uint32_t at = c_.Position;
    Field(count, what);
    if (ok_ && (always || *count != 0)) *array = Array<T>(*count, entry, what, at);
  }

  void Fail(const std::string& what, uint32_t at, const std::string& reason) {
    if (!ok_) return;
    ok_ = false;
    if (error_ != nullptr) {
      error_->Table = what;
      error_->Offset = at;
      error_->Reason = reason;
      error_->InLevelData = true;
    }
  }

 private:
  Lector_Memoria c_;
  bool ok_ = true;
  LevelError* error_;
};

// The moveable count and table (ReadMoveables.cpp), the object-texture count and table
// (ReadObjectTextures.cpp) and one corner of an object texture (ReadCorner.cpp).
void ReadMoveables(Parser& p, trNivel& t);
void ReadObjectTextures(Parser& p, trNivel& t);
void ReadCorner(Parser& p, trCorner& k);

}  // namespace leveldata

#endif
