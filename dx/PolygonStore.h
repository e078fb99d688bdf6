// Room for a buffer's polygons and their list nodes, taken in one allocation: a mesh of a
// hundred faces costs one allocation instead of two hundred, and one free.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <utility>

class PolygonStore {
 public:
  PolygonStore() = default;
  PolygonStore(const PolygonStore&) = delete;
  PolygonStore& operator=(const PolygonStore&) = delete;

  // Drops the room held before; the caller has destroyed whatever was made in it.
  void Reserve(std::size_t bytes) {
    block_.reset(bytes ? new unsigned char[bytes] : nullptr);
    size_ = bytes;
    used_ = 0;
  }

  // A T made in the room left, or null when it does not fit (the caller then uses new).
  template <typename T, typename... Args>
  T* Make(Args&&... args) {
    std::size_t at = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
    if (!block_ || at + sizeof(T) > size_) return nullptr;
    T* p = new (block_.get() + at) T(std::forward<Args>(args)...);
    used_ = at + sizeof(T);
    return p;
  }

  bool Holds(const void* p) const {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    return block_ && b >= block_.get() && b < block_.get() + size_;
  }

  // Bytes that n objects of T take, alignment included.
  template <typename T>
  static std::size_t BytesFor(std::size_t n) {
    return n * ((sizeof(T) + alignof(T) - 1) / alignof(T) * alignof(T)) + (n ? alignof(T) : 0);
  }

 private:
  std::unique_ptr<unsigned char[]> block_;
  std::size_t size_ = 0;
  std::size_t used_ = 0;
};
