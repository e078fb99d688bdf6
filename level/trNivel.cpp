// The .tr4 container: header, four zlib blocks, sample count and the raw rest.
#include "trNivel.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

// Deflate cannot expand a stream more than about 1032 to 1; a stored size beyond that can
// never be filled, so the destination is capped there. zlib still reports the real size.
uint64_t MaxExpansion(uint32_t compressed) { return uint64_t{compressed} * 1032 + 1024; }

class FileReader {
 public:
  FileReader(std::FILE* f, LevelError* error) : f_(f), error_(error) {}

  bool Measure() {
    std::rewind(f_);
    if (std::fseek(f_, 0, SEEK_END) != 0) return Fail("file", 0, "cannot seek to its end");
    long long end = ftello(f_);
    if (end < 0) return Fail("file", 0, "cannot tell its size");
    size_ = static_cast<uint64_t>(end);
    std::rewind(f_);
    pos_ = 0;
    return true;
  }

  uint64_t position() const { return pos_; }
  uint64_t left() const { return size_ - pos_; }

  bool Read(void* destino, uint64_t n, const char* what) {
    if (n > left()) {
      return Fail(what, pos_,
                  "needs " + std::to_string(n) + " bytes, the file has " + std::to_string(left()) + " left");
    }
    if (n != 0 && std::fread(destino, static_cast<size_t>(n), 1, f_) != 1)
      return Fail(what, pos_, "short read");
    pos_ += n;
    return true;
  }

  bool Fail(const std::string& what, uint64_t at, const std::string& reason) {
    if (error_ != nullptr) {
      error_->Table = what;
      error_->Offset = at;
      error_->Reason = reason;
      error_->InLevelData = false;
    }
    return false;
  }

 private:
  std::FILE* f_;
  LevelError* error_;
  uint64_t size_ = 0;
  uint64_t pos_ = 0;
};

bool ReadBlock(FileReader& r, int index, uint32_t* uncompressed, uint32_t* compressed, uint8_t** data) {
  const std::string name = "block " + std::to_string(index);
  if (!r.Read(uncompressed, 4, name.c_str()) || !r.Read(compressed, 4, name.c_str())) return false;
  uint64_t at = r.position();
  if (*compressed > r.left()) {
    return r.Fail(name, at,
                  "compressed size " + std::to_string(*compressed) + " is more than the " +
                      std::to_string(r.left()) + " bytes left in the file");
  }
  // The stream is held only while its block is expanded.
  std::unique_ptr<uint8_t[]> stream(new uint8_t[*compressed]);
  if (!r.Read(stream.get(), *compressed, name.c_str())) return false;
  uint64_t capacity = *uncompressed;
  if (capacity > MaxExpansion(*compressed)) capacity = MaxExpansion(*compressed);
  *data = new uint8_t[capacity];
  uLongf produced = static_cast<uLongf>(capacity);
  int z = uncompress(*data, &produced, stream.get(), *compressed);
  if (z != Z_OK) {
    // zlib reports a stream cut short as a data error, and only a full destination as a buffer error.
    std::string why = z == Z_BUF_ERROR
                          ? "the stream expands to more than its stored size"
                          : std::string("the stream does not inflate (damaged or cut short): ") + zError(z);
    return r.Fail(name, at, why);
  }
  *uncompressed = static_cast<uint32_t>(produced);
  return true;
}

bool ReadContainer(FileReader& r, trNivel& n) {
  if (!r.Measure()) return false;
  if (!r.Read(&n.Version, 4, "header") || !r.Read(&n.HeaderCount1, 2, "header") ||
      !r.Read(&n.HeaderCount2, 2, "header") || !r.Read(&n.HeaderCount3, 2, "header")) {
    return false;
  }
  if (!ReadBlock(r, 1, &n.Block1Uncompressed, &n.Block1Compressed, &n.Block1Data) ||
      !ReadBlock(r, 2, &n.Block2Uncompressed, &n.Block2Compressed, &n.Block2Data) ||
      !ReadBlock(r, 3, &n.Block3Uncompressed, &n.Block3Compressed, &n.Block3Data) ||
      !ReadBlock(r, 4, &n.Block4Uncompressed, &n.Block4Compressed, &n.Block4Data)) {
    return false;
  }
  if (!r.Read(&n.SampleCount, 4, "sample count")) return false;
  uint64_t rest = r.left();
  n.RawRest = new uint8_t[rest];
  return r.Read(n.RawRest, rest, "rest of the file");
}

}  // namespace

std::string LevelError::Describe() const {
  return std::string(InLevelData ? "level data, " : "") + Table + " at " + std::to_string(Offset) + ": " +
         Reason;
}

void FreeLevel(trNivel* level) {
  FreeLevelTables(level);
  delete[] level->Block1Data;
  delete[] level->Block2Data;
  delete[] level->Block3Data;
  delete[] level->Block4Data;
  delete[] level->RawRest;
  std::memset(level, 0, sizeof *level);
}

namespace {

// Reads the container into a fresh record; the file is closed (by the caller) before the
// level data is parsed.
bool ReadFresh(std::FILE* file, trNivel* n, LevelError* error) {
  std::memset(n, 0, sizeof *n);
  FileReader r(file, error);
  try {
    if (ReadContainer(r, *n)) return true;
  } catch (...) {
    FreeLevel(n);
    throw;
  }
  FreeLevel(n);
  return false;
}

// Parses the new record's level data and hands it over only when it is complete.
int Finish(trNivel* n, trNivel* level, LevelError* error) {
  int parsed;
  try {
    parsed = LeerDatosNivel(n, error);
  } catch (...) {
    FreeLevel(n);
    throw;
  }
  if (parsed != 1) {
    FreeLevel(n);
    return 0;
  }
  FreeLevel(level);
  *level = *n;
  return 1;
}

}  // namespace

int AbrirNivel(std::FILE* file, trNivel* level, LevelError* error) {
  trNivel n;
  if (!ReadFresh(file, &n, error)) return 0;
  return Finish(&n, level, error);
}

int AbrirNivel(const char* nombre, trNivel* level, LevelError* error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(nombre, "rb"), std::fclose);
  if (f == nullptr) {
    if (error != nullptr) *error = LevelError{"file", 0, "cannot be opened", false};
    return 0;
  }
  trNivel n;
  bool read = ReadFresh(f.get(), &n, error);
  f.reset();
  if (!read) return 0;
  return Finish(&n, level, error);
}

int AbrirNivel(const char* nombre, trNivel* level) { return AbrirNivel(nombre, level, nullptr); }
