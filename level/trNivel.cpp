// The .tr4 container: header, four zlib blocks, sample count and the raw rest.
#include "trNivel.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <thread>

#include "ReaderThreads.h"

namespace levelthreads {
ThreadMaker gMakeThread = [](void (*run)(void*), void* arg) { return std::thread(run, arg); };
}  // namespace levelthreads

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

// The level data's parse, on the calling thread once block 4 has expanded, while the others may
// still be expanding. It counts only once the container has been read whole.
struct LevelDataParse {
  int result = 0;
  LevelError error;
  std::exception_ptr thrown;

  void Run(trNivel* record) {
    try {
      result = LeerDatosNivel(record, &error);
    } catch (...) {
      thrown = std::current_exception();
    }
  }
};

// zlib's inflate state and window, carved from memory the calling thread allocated. Whatever a
// worker allocates or frees stays in a glibc arena of its own, and reopening levels grew the
// resident set by that much each time.
class InflateScratch {
 public:
  void Allocate() {
    bytes_.reset(new uint8_t[kBytes]);
    used_ = 0;
  }
  void Release() { bytes_.reset(); }

  static voidpf Alloc(voidpf opaque, uInt items, uInt size) {
    InflateScratch* s = static_cast<InflateScratch*>(opaque);
    uint64_t n = (uint64_t{items} * size + 15) & ~uint64_t{15};
    if (n > kBytes - s->used_) return Z_NULL;  // zlib reports Z_MEM_ERROR
    voidpf p = s->bytes_.get() + s->used_;
    s->used_ += static_cast<size_t>(n);
    return p;
  }
  static void Free(voidpf, voidpf) {}

 private:
  // The state (about 7 KiB) and the 32 KiB window, with room to spare.
  static constexpr size_t kBytes = 64 * 1024;
  std::unique_ptr<uint8_t[]> bytes_;
  size_t used_ = 0;
};

// One block's stream, expanded on a thread of its own: the four streams are independent, so
// the load takes about as long as the largest of them. The calling thread allocates everything
// the expansion fills; the worker allocates and frees nothing, and writes only its block's
// bytes, its uncompressed size field and its zlib result.
struct PendingBlock {
  std::string name;
  uint64_t at = 0;  // file offset of the stream, where a failure is reported
  std::unique_ptr<uint8_t[]> stream;
  uint32_t compressed = 0;
  uint32_t* uncompressed = nullptr;
  uint8_t** data = nullptr;
  uint32_t capacity = 0;  // of *data
  InflateScratch scratch;
  z_stream zs{};  // its state, in scratch, points back at it: it stays where it is
  bool inflating = false;
  bool started = false;
  int z = Z_STREAM_ERROR;  // as uncompress reports it; not expanded until Finish says
  std::thread worker;

  // Allocates what the expansion fills and expands on a thread of its own, or here when the
  // stream is small or no thread can be had. False when an expansion done here failed.
  bool Start() {
    capacity = static_cast<uint32_t>(std::min<uint64_t>(*uncompressed, MaxExpansion(compressed)));
    *data = new uint8_t[capacity];
    scratch.Allocate();
    started = true;
    Begin();
    if (!Settled() && compressed >= levelthreads::kThreadedStreamBytes) {
      try {
        worker = levelthreads::gMakeThread(&PendingBlock::Run, this);
        return true;
      } catch (const std::system_error&) {
        // no thread to be had: expand it here
      } catch (const std::bad_alloc&) {
        // nor the memory to start one
      }
    }
    Finish();
    Done();
    return expanded();
  }

  static void Run(void* block) { static_cast<PendingBlock*>(block)->Finish(); }

  // The stream's first bytes of output, here: a damaged stream nearly always fails within them,
  // and then costs no thread.
  void Begin() noexcept {
    zs.zalloc = &InflateScratch::Alloc;
    zs.zfree = &InflateScratch::Free;
    zs.opaque = &scratch;
    zs.next_in = stream.get();
    zs.avail_in = compressed;
    zs.next_out = *data;
    const uInt first = std::min(capacity, levelthreads::kFirstOutputBytes);
    zs.avail_out = first;
    z = inflateInit(&zs);
    inflating = z == Z_OK;
    if (!inflating) return;
    z = inflate(&zs, Z_NO_FLUSH);
    zs.avail_out += capacity - first;
  }

  // True when Begin already knows the outcome.
  bool Settled() const { return z != Z_OK && z != Z_BUF_ERROR; }

  // The rest of the stream, and the outcome as uncompress reads it: a stream cut short is a
  // data error, only a full destination a buffer error.
  void Finish() noexcept {
    if (!inflating) return;
    if (!Settled()) z = inflate(&zs, Z_FINISH);
    if (z == Z_STREAM_END) {
      z = Z_OK;
      *uncompressed = static_cast<uint32_t>(zs.total_out);
    } else if (z == Z_NEED_DICT || (z == Z_BUF_ERROR && zs.avail_out != 0)) {
      z = Z_DATA_ERROR;
    }
    inflateEnd(&zs);
    inflating = false;
  }

  // The stream and scratch are held only while the block expands.
  void Done() {
    stream.reset();
    scratch.Release();
  }

  // True when the block expanded.
  bool Join() {
    if (worker.joinable()) {
      worker.join();
      Done();
    }
    return expanded();
  }

  bool expanded() const { return started && z == Z_OK; }

  std::string Failure() const {
    return z == Z_BUF_ERROR ? "the stream expands to more than its stored size"
                            : std::string("the stream does not inflate (damaged or cut short): ") + zError(z);
  }
};

// The four blocks of one load. Every worker is joined before the record is used or freed.
class PendingBlocks {
 public:
  ~PendingBlocks() { JoinAll(); }

  PendingBlock& operator[](int i) { return blocks_[i]; }

  void JoinAll() {
    for (PendingBlock& b : blocks_) b.Join();
  }

  // After JoinAll: the first block in file order that failed decides, whatever ran where. The
  // blocks after one the reader could not read, or that failed on the calling thread, were
  // never started.
  bool Resolve(FileReader& r) {
    for (PendingBlock& b : blocks_) {
      if (!b.started) break;
      if (b.z == Z_MEM_ERROR) throw std::bad_alloc();
      if (b.z != Z_OK) return r.Fail(b.name, b.at, b.Failure());
    }
    return true;
  }

 private:
  PendingBlock blocks_[4];
};

// Reads a block's sizes and stream and starts its expansion.
bool ReadBlock(FileReader& r, PendingBlock& b, int index, uint32_t* uncompressed, uint32_t* compressed,
               uint8_t** data) {
  b.name = "block " + std::to_string(index);
  if (!r.Read(uncompressed, 4, b.name.c_str()) || !r.Read(compressed, 4, b.name.c_str())) return false;
  b.at = r.position();
  if (*compressed > r.left()) {
    return r.Fail(b.name, b.at,
                  "compressed size " + std::to_string(*compressed) + " is more than the " +
                      std::to_string(r.left()) + " bytes left in the file");
  }
  b.stream.reset(new uint8_t[*compressed]);
  if (!r.Read(b.stream.get(), *compressed, b.name.c_str())) return false;
  b.compressed = *compressed;
  b.uncompressed = uncompressed;
  b.data = data;
  return b.Start();
}

// Reads what follows the blocks while they expand.
bool ReadBlocksAndRest(FileReader& r, trNivel& n, PendingBlocks& blocks) {
  if (!ReadBlock(r, blocks[0], 1, &n.Block1Uncompressed, &n.Block1Compressed, &n.Block1Data) ||
      !ReadBlock(r, blocks[1], 2, &n.Block2Uncompressed, &n.Block2Compressed, &n.Block2Data) ||
      !ReadBlock(r, blocks[2], 3, &n.Block3Uncompressed, &n.Block3Compressed, &n.Block3Data) ||
      !ReadBlock(r, blocks[3], 4, &n.Block4Uncompressed, &n.Block4Compressed, &n.Block4Data)) {
    return false;
  }
  if (!r.Read(&n.SampleCount, 4, "sample count")) return false;
  uint64_t rest = r.left();
  n.RawRest = new uint8_t[rest];
  return r.Read(n.RawRest, rest, "rest of the file");
}

bool ReadContainer(FileReader& r, trNivel& n, LevelDataParse* parse) {
  if (!r.Measure()) return false;
  if (!r.Read(&n.Version, 4, "header") || !r.Read(&n.HeaderCount1, 2, "header") ||
      !r.Read(&n.HeaderCount2, 2, "header") || !r.Read(&n.HeaderCount3, 2, "header")) {
    return false;
  }
  PendingBlocks blocks;
  bool read;
  try {
    read = ReadBlocksAndRest(r, n, blocks);
    // A block that did not expand holds nothing the parser may read: its size is still the
    // stored one, which can be far more than was allocated.
    if (read && blocks[3].Join()) parse->Run(&n);
  } catch (...) {
    // What failed here lies after every block started so far: an earlier failure wins.
    blocks.JoinAll();
    if (!blocks.Resolve(r)) return false;
    throw;
  }
  blocks.JoinAll();
  // A block that failed lies before whatever the reader failed on afterwards.
  return blocks.Resolve(r) && read;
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

// Reads the container into a fresh record, and its level data into the table half.
bool ReadFresh(std::FILE* file, trNivel* n, LevelError* error, LevelDataParse* parse) {
  std::memset(n, 0, sizeof *n);
  FileReader r(file, error);
  try {
    if (ReadContainer(r, *n, parse)) return true;
  } catch (...) {
    FreeLevel(n);
    throw;
  }
  FreeLevel(n);
  return false;
}

// Hands the new record over only when its level data parsed too: a container failure came
// first, in file order, so the parse's outcome is looked at only now.
int Finish(trNivel* n, trNivel* level, LevelError* error, const LevelDataParse& parse) {
  if (parse.thrown) {
    FreeLevel(n);
    std::rethrow_exception(parse.thrown);
  }
  if (parse.result != 1) {
    if (error != nullptr) *error = parse.error;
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
  LevelDataParse parse;
  if (!ReadFresh(file, &n, error, &parse)) return 0;
  return Finish(&n, level, error, parse);
}

int AbrirNivel(const char* nombre, trNivel* level, LevelError* error) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(nombre, "rb"), std::fclose);
  if (f == nullptr) {
    if (error != nullptr) *error = LevelError{"file", 0, "cannot be opened", false};
    return 0;
  }
  trNivel n;
  LevelDataParse parse;
  bool read = ReadFresh(f.get(), &n, error, &parse);
  f.reset();
  if (!read) return 0;
  return Finish(&n, level, error, parse);
}

int AbrirNivel(const char* nombre, trNivel* level) { return AbrirNivel(nombre, level, nullptr); }
