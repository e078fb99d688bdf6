// The .tr4 container, read from files on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "ReaderThreads.h"
#include "tr4_writer.h"
#include "trNivel.h"

namespace {

// Gives a test its own temporary directory and one record, n_. The record lives through all Open
// calls of a test, so a test can load a level and then see what a second or refused load does to
// it.
class LevelFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/orvanel-level-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
  }
  void TearDown() override {
    // The files go first, because rmdir removes an empty directory only.
    for (const std::string& f : files_) std::remove(f.c_str());
    rmdir(dir_.c_str());
    FreeLevel(&n_);
  }
  std::string Save(const std::vector<uint8_t>& bytes) {
    // The number of files saved so far is the name: 0.tr4, then 1.tr4, so a later Save does not
    // overwrite an earlier one.
    std::string path = dir_ + "/" + std::to_string(files_.size()) + ".tr4";
    EXPECT_TRUE(tr4w::WriteFile(path, bytes));
    files_.push_back(path);
    return path;
  }
  // The temporary path string lives until the end of the full expression, so c_str() stays valid
  // during the call.
  int Open(const tr4w::Level& lv) { return AbrirNivel(Save(tr4w::Build(lv).bytes).c_str(), &n_, &error_); }

  std::string dir_;
  std::vector<std::string> files_;
  trNivel n_{};
  LevelError error_;
};

// A small level with something in every block.
tr4w::Level SmallLevel(uint8_t seed = 1) {
  tr4w::Level lv;
  lv.version = 0x00345254;
  lv.headerCounts[0] = 3;
  lv.headerCounts[1] = 4;
  lv.headerCounts[2] = 5;
  lv.pages32 = tr4w::MakePages32(1);
  lv.pages16 = tr4w::MakePages16(1);
  lv.extra.assign(300, seed);
  tr4w::AddMesh(lv.data, tr4w::Mesh::Triangle(0));
  tr4w::Moveable m;
  m.numMeshes = 1;
  m.objectId = seed;
  lv.data.moveables = {m};
  lv.data.meshTrees = tr4w::Table::Dwords({});
  lv.data.objectTextures.resize(1);
  lv.sampleCount = 42;
  lv.rest = {9, 8, 7, 6, seed};
  return lv;
}

}  // namespace

TEST_F(LevelFile, ReadsEveryPartOfAWellFormedFile) {
  tr4w::Level lv = SmallLevel();
  tr4w::Built b = tr4w::Build(lv);
  ASSERT_EQ(AbrirNivel(Save(b.bytes).c_str(), &n_, &error_), 1) << error_.Describe();
  EXPECT_EQ(n_.Version, 0x00345254u);
  EXPECT_EQ(n_.HeaderCount1, 3);
  EXPECT_EQ(n_.HeaderCount2, 4);
  EXPECT_EQ(n_.HeaderCount3, 5);
  EXPECT_EQ(n_.Block1Uncompressed, 262144u);
  EXPECT_EQ(n_.Block1Compressed, b.streams[0].size());
  EXPECT_EQ(n_.Block2Uncompressed, 131072u);
  EXPECT_EQ(n_.Block3Uncompressed, 300u);
  EXPECT_EQ(n_.Block4Uncompressed, b.levelData.size());
  EXPECT_EQ(n_.Block4Compressed, b.streams[3].size());
  EXPECT_EQ(n_.SampleCount, 42u);
  EXPECT_EQ(std::memcmp(n_.Block1Data, lv.pages32.data(), lv.pages32.size()), 0);
  EXPECT_EQ(std::memcmp(n_.Block2Data, lv.pages16.data(), lv.pages16.size()), 0);
  EXPECT_EQ(std::memcmp(n_.Block3Data, lv.extra.data(), lv.extra.size()), 0);
  EXPECT_EQ(std::memcmp(n_.Block4Data, b.levelData.data(), b.levelData.size()), 0);
  EXPECT_EQ(std::memcmp(n_.RawRest, lv.rest.data(), lv.rest.size()), 0);
  // The pixel at (10, 20) of page 0 as the textures will read it.
  uint32_t px;
  // Rows are 256 pixels of 4 bytes, so this reads at (5120 + 10) * 4 = 20520. memcpy avoids
  // reading a uint32_t through a byte pointer.
  std::memcpy(&px, n_.Block1Data + (20 * 256 + 10) * 4, 4);
  EXPECT_EQ(px, tr4w::PagePixel32(0, 10, 20));
  // The level data was parsed.
  EXPECT_EQ(n_.NumMoveables, 1u);
  EXPECT_EQ(n_.NumMeshPointers, 1u);
  EXPECT_EQ(n_.NumObjectTextures, 1u);
}

// The compressed sizes place what follows: with C1 = 1000, block 2's sizes are at 1018.
TEST_F(LevelFile, CompressedSizesPlaceTheFollowingFields) {
  tr4w::Level lv = SmallLevel();
  // The four parts are the zlib header, the header of the stored block, the data and the checksum.
  // 1018 is then 10 bytes of file header (a 4-byte version and three 2-byte counts), 8 bytes for
  // block 1's two sizes and the 1000-byte stream.
  lv.pages32.assign(989, 0x33);  // a stored stream: 2 + 5 + 989 + 4 = 1000 bytes
  // Level 0 stores without compressing, which makes the stream length predictable.
  lv.zlibLevel = 0;
  tr4w::Built b = tr4w::Build(lv);
  ASSERT_EQ(b.streams[0].size(), 1000u);
  ASSERT_EQ(b.blockAt[1], 1018u);
  ASSERT_EQ(AbrirNivel(Save(b.bytes).c_str(), &n_, &error_), 1) << error_.Describe();
  EXPECT_EQ(n_.Block1Compressed, 1000u);
  EXPECT_EQ(n_.Block2Uncompressed, 131072u);
  EXPECT_EQ(n_.Block1Data[988], 0x33);
}

TEST_F(LevelFile, FileEndingAfterTheSampleCountHasAnEmptyRest) {
  tr4w::Level lv = SmallLevel();
  lv.rest.clear();
  ASSERT_EQ(Open(lv), 1) << error_.Describe();
  // With no bytes left the pointer is still set, so a null RawRest does not stand for an empty
  // rest.
  EXPECT_NE(n_.RawRest, nullptr);
  EXPECT_EQ(n_.SampleCount, 42u);
}

// The size zlib reports replaces the stored one; a stored size the stream could never fill
// (even 4 GiB) costs no such allocation and still loads.
TEST_F(LevelFile, ExpandedSizeReplacesTheStoredOne) {
  for (uint32_t stored : {262144u + 5000u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(stored);
    tr4w::Level lv = SmallLevel();
    // Overrides the size written to the file while the stream stays whole. Indices count from 0,
    // so blocks[3] is block 4.
    lv.blocks[0].uncompressed = stored;
    lv.blocks[3].uncompressed = stored;
    ASSERT_EQ(Open(lv), 1) << error_.Describe();
    EXPECT_EQ(n_.Block1Uncompressed, 262144u);
    EXPECT_EQ(n_.Block4Uncompressed, tr4w::Build(lv).levelData.size());
    EXPECT_EQ(n_.NumMoveables, 1u);
  }
}

// A second load replaces every header field and pointer; the first level's arrays are freed
// (the sanitizer build's leak check fails the test otherwise).
TEST_F(LevelFile, SecondLoadReplacesAndFreesTheFirst) {
  ASSERT_EQ(Open(SmallLevel(1)), 1);
  tr4w::Level second = SmallLevel(2);
  second.version = 7;
  second.headerCounts[0] = 70;
  second.sampleCount = 77;
  second.pages32 = tr4w::MakePages32(2);
  second.data.moveables.resize(3);
  ASSERT_EQ(Open(second), 1) << error_.Describe();
  EXPECT_EQ(n_.Version, 7u);
  EXPECT_EQ(n_.HeaderCount1, 70);
  EXPECT_EQ(n_.SampleCount, 77u);
  EXPECT_EQ(n_.Block1Uncompressed, 2u * 262144);
  EXPECT_EQ(n_.Block3Data[0], 2);
  EXPECT_EQ(n_.RawRest[4], 2);
  EXPECT_EQ(n_.NumMoveables, 3u);
  // Repeated loads into the same record, so that an array leaked or freed twice on replacement
  // shows up in the sanitizer build.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Open(SmallLevel(static_cast<uint8_t>(i))), 1);
}

TEST_F(LevelFile, MissingFileLeavesTheRecordAlone) {
  ASSERT_EQ(Open(SmallLevel()), 1);
  // A shallow copy: the comparisons below cover the pointers too, so they also show that the
  // record still holds the same arrays.
  trNivel before = n_;
  EXPECT_EQ(AbrirNivel((dir_ + "/none.tr4").c_str(), &n_), 0);
  EXPECT_EQ(std::memcmp(&before, &n_, sizeof n_), 0);
  trNivel empty{};
  EXPECT_EQ(AbrirNivel((dir_ + "/none.tr4").c_str(), &empty, &error_), 0);
  EXPECT_EQ(error_.Table, "file");
  EXPECT_EQ(empty.Block4Data, nullptr);
  // A directory opens for reading but yields no bytes.
  EXPECT_EQ(AbrirNivel(dir_.c_str(), &n_, &error_), 0);
  EXPECT_EQ(std::memcmp(&before, &n_, sizeof n_), 0);
}

// Damaged files: each is refused with result 0, says where, and leaves the level on show
// exactly as it was.
struct FileDamage {
  const char* name;
  std::function<void(tr4w::Level&)> damage;
  const char* table;
  const char* reason;
};

class DamagedFile : public LevelFile, public ::testing::WithParamInterface<FileDamage> {};

// Through the path and through an open stream alike.
TEST_P(DamagedFile, IsRefusedAndTheRecordStays) {
  ASSERT_EQ(Open(SmallLevel()), 1);
  trNivel before = n_;
  std::vector<uint8_t> block1(n_.Block1Data, n_.Block1Data + n_.Block1Uncompressed);

  tr4w::Level lv = SmallLevel(5);
  GetParam().damage(lv);
  const std::string path = Save(tr4w::Build(lv).bytes);
  for (bool stream : {false, true}) {
    SCOPED_TRACE(stream ? "open stream" : "path");
    error_ = LevelError{};
    if (stream) {
      std::FILE* f = std::fopen(path.c_str(), "rb");
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(AbrirNivel(f, &n_, &error_), 0);
      std::fclose(f);
    } else {
      EXPECT_EQ(AbrirNivel(path.c_str(), &n_, &error_), 0);
    }
    EXPECT_EQ(std::memcmp(&before, &n_, sizeof n_), 0);
    EXPECT_EQ(std::memcmp(n_.Block1Data, block1.data(), block1.size()), 0);
    EXPECT_EQ(error_.Table, GetParam().table) << error_.Describe();
    EXPECT_NE(error_.Reason.find(GetParam().reason), std::string::npos) << error_.Describe();
  }
}

// Level data whose floor-data count claims 512 MiB, stored and cut short before its check
// value, long enough to expand on a thread: the block does not expand, and its size field still
// says 4 GiB of a buffer of some 8 MiB.
void LevelDataCutShortAfterAHugeCount(tr4w::Level& l) {
  tr4w::Bytes raw;
  raw.u32(0).u16(0).u32(0x10000000).fill(8000, 0);
  std::vector<uint8_t> s = tr4w::Compress(raw.v, 0);
  ASSERT_GE(s.size(), levelthreads::kThreadedStreamBytes + 4);
  s.resize(s.size() - 4);
  l.blocks[3].stream = s;
  l.blocks[3].uncompressed = 0xFFFFFFFFu;
}

INSTANTIATE_TEST_SUITE_P(
    Container, DamagedFile,
    ::testing::Values(
        FileDamage{"EmptyFile", [](tr4w::Level& l) { l.truncateAt = 0; }, "header", "needs 4 bytes"},
        FileDamage{"CutInTheHeader", [](tr4w::Level& l) { l.truncateAt = 9; }, "header", "needs 2 bytes"},
        FileDamage{"CutInBlockTwoSizes", [](tr4w::Level& l) { l.truncateAt = tr4w::Build(l).blockAt[1] + 6; },
                   "block 2", "needs 4 bytes"},
        FileDamage{"CutInsideAStream", [](tr4w::Level& l) { l.truncateAt = tr4w::Build(l).streamAt[2] + 3; },
                   "block 3", "is more than"},
        FileDamage{"CompressedSizeBeyondFile", [](tr4w::Level& l) { l.blocks[3].compressed = 1u << 30; },
                   "block 4", "is more than"},
        FileDamage{"StreamDoesNotInflate",
                   [](tr4w::Level& l) { l.blocks[1].stream = std::vector<uint8_t>(40, 0xEE); }, "block 2",
                   "does not inflate"},
        FileDamage{"StreamCutShort",
                   [](tr4w::Level& l) {
                     std::vector<uint8_t> s = tr4w::Compress(l.pages16);
                     s.resize(s.size() / 2);
                     l.blocks[1].stream = s;
                   },
                   "block 2", "does not inflate"},
        FileDamage{"StreamLongerThanStoredSize", [](tr4w::Level& l) { l.blocks[0].uncompressed = 1000; },
                   "block 1", "more than its stored size"},
        FileDamage{"EmptyStream", [](tr4w::Level& l) { l.blocks[2].stream = std::vector<uint8_t>(); },
                   "block 3", "does not inflate"},
        FileDamage{"CutInTheSampleCount",
                   [](tr4w::Level& l) { l.truncateAt = tr4w::Build(l).sampleCountAt + 2; }, "sample count",
                   "needs 4 bytes"},
        FileDamage{"DamagedLevelData", [](tr4w::Level& l) { l.data.moveableCount = 5000; }, "moveables",
                   "needs"},
        FileDamage{"LevelDataNotABlock", [](tr4w::Level& l) { l.rawData = std::vector<uint8_t>(100, 0); },
                   "AI objects", "ends early"},
        FileDamage{"LevelDataBlockCutShortIsNotParsed", LevelDataCutShortAfterAHugeCount, "block 4",
                   "does not inflate"}),
    [](const ::testing::TestParamInfo<FileDamage>& i) { return std::string(i.param.name); });

// With several damaged parts the first in file order is named, however the blocks' expansions
// finish: here block 1 is big and fails only at its end, long after the later damage is found.
struct SeveralDamages {
  const char* name;
  std::function<void(tr4w::Level&)> damage;
  const char* table;
};

class SeveralDamagedParts : public LevelFile, public ::testing::WithParamInterface<SeveralDamages> {};

std::vector<uint8_t> CutShort(const std::vector<uint8_t>& raw) {
  std::vector<uint8_t> s = tr4w::Compress(raw);
  s.resize(s.size() - 8);
  return s;
}

TEST_P(SeveralDamagedParts, TheFirstInFileOrderIsNamed) {
  ASSERT_EQ(Open(SmallLevel()), 1);
  trNivel before = n_;
  tr4w::Level lv = SmallLevel(5);
  lv.pages32 = tr4w::MakePages32(12);
  GetParam().damage(lv);
  const std::string path = Save(tr4w::Build(lv).bytes);
  for (int run = 0; run < 5; ++run) {
    EXPECT_EQ(AbrirNivel(path.c_str(), &n_, &error_), 0);
    EXPECT_EQ(std::memcmp(&before, &n_, sizeof n_), 0);
    ASSERT_EQ(error_.Table, GetParam().table) << "run " << run << ": " << error_.Describe();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Container, SeveralDamagedParts,
    ::testing::Values(SeveralDamages{"BlockOneAndBlockThree",
                                     [](tr4w::Level& l) {
                                       l.blocks[0].stream = CutShort(l.pages32);
                                       l.blocks[2].stream = std::vector<uint8_t>(40, 0xEE);
                                     },
                                     "block 1"},
                      SeveralDamages{"BlockTwoAndBlockFour",
                                     [](tr4w::Level& l) {
                                       l.blocks[1].stream = std::vector<uint8_t>(40, 0xEE);
                                       l.blocks[3].stream = std::vector<uint8_t>(40, 0xEE);
                                     },
                                     "block 2"},
                      SeveralDamages{"BlockOneAndAStreamPastTheEnd",
                                     [](tr4w::Level& l) {
                                       l.blocks[0].stream = CutShort(l.pages32);
                                       l.blocks[3].compressed = 1u << 30;
                                     },
                                     "block 1"},
                      SeveralDamages{"BlockFourAndTheSampleCount",
                                     [](tr4w::Level& l) {
                                       l.blocks[3].stream = CutShort(tr4w::Build(l).levelData);
                                       l.truncateAt = tr4w::Build(l).sampleCountAt + 2;
                                     },
                                     "block 4"},
                      SeveralDamages{"BlockThreeAndTheLevelData",
                                     [](tr4w::Level& l) {
                                       l.blocks[2].stream = std::vector<uint8_t>(40, 0xEE);
                                       l.data.moveableCount = 5000;
                                     },
                                     "block 3"}),
    [](const ::testing::TestParamInfo<SeveralDamages>& i) { return std::string(i.param.name); });

// Every prefix of a well-formed file is refused without touching the record.
TEST_F(LevelFile, EveryCutFileIsRefused) {
  tr4w::Level lv = SmallLevel();
  // Small pages keep the file short, since the loop below writes and opens it once per length.
  lv.pages32.assign(64, 1);
  lv.pages16.assign(64, 2);
  std::vector<uint8_t> full = tr4w::Build(lv).bytes;
  // Saved once so that TearDown removes it; the loop then rewrites this same path with each cut.
  std::string path = Save(full);
  // Stops where the sample count ends, as a file cut inside the rest is still well formed. The
  // longest cut tried lacks the last byte of the sample count.
  for (size_t len = 0; len < full.size() - lv.rest.size(); ++len) {
    std::vector<uint8_t> cut(full.begin(), full.begin() + len);
    ASSERT_TRUE(tr4w::WriteFile(path, cut));
    trNivel n{};
    ASSERT_EQ(AbrirNivel(path.c_str(), &n, &error_), 0) << "cut at " << len;
    ASSERT_EQ(n.Block1Data, nullptr);
    // The reported offset may be the end of the cut file but not lie beyond it.
    ASSERT_LE(error_.Offset, len) << error_.Describe();
  }
}

// Bytes past the sample count are the raw rest, whatever they hold.
TEST_F(LevelFile, RestIsKeptUnparsed) {
  tr4w::Level lv = SmallLevel();
  lv.rest = tr4w::Table::Filled(5000, 1, 3).bytes;
  ASSERT_EQ(Open(lv), 1);
  EXPECT_EQ(std::memcmp(n_.RawRest, lv.rest.data(), 5000), 0);
}

// Uses the overload that takes an open stream. fmemopen reads straight from the vector, so bytes
// has to outlive f, and the caller still closes the stream after the load.
TEST(LevelFileStream, ReadsFromAnOpenStream) {
  std::vector<uint8_t> bytes = tr4w::Build(SmallLevel()).bytes;
  std::FILE* f = fmemopen(bytes.data(), bytes.size(), "rb");
  ASSERT_NE(f, nullptr);
  trNivel n{};
  LevelError e;
  EXPECT_EQ(AbrirNivel(f, &n, &e), 1) << e.Describe();
  std::fclose(f);
  EXPECT_EQ(n.NumMoveables, 1u);
  // There is no fixture here to free the record.
  FreeLevel(&n);
}

// While one lives, the reader can make no thread, as when the process is at its limit; it
// counts the reader's asks.
class NoThreads {
 public:
  NoThreads() : saved_(levelthreads::gMakeThread) {
    asked_ = 0;
    levelthreads::gMakeThread = [](void (*)(void*), void*) -> std::thread {
      ++asked_;
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
  }
  ~NoThreads() { levelthreads::gMakeThread = saved_; }
  int asked() const { return asked_; }

 private:
  levelthreads::ThreadMaker saved_;
  static int asked_;
};
int NoThreads::asked_ = 0;

bool SameBytes(const void* a, const void* b, size_t n) { return n == 0 || std::memcmp(a, b, n) == 0; }

// Every field and array a load fills, pointers followed.
void ExpectSameLevel(const trNivel& a, const trNivel& b) {
  EXPECT_TRUE(SameBytes(&a, &b, offsetof(trNivel, Block1Data)));
  EXPECT_TRUE(SameBytes(a.Block1Data, b.Block1Data, a.Block1Uncompressed));
  EXPECT_TRUE(SameBytes(a.Block2Data, b.Block2Data, a.Block2Uncompressed));
  EXPECT_TRUE(SameBytes(a.Block3Data, b.Block3Data, a.Block3Uncompressed));
  EXPECT_TRUE(SameBytes(a.Block4Data, b.Block4Data, a.Block4Uncompressed));
  EXPECT_EQ(a.NumMeshData, b.NumMeshData);
  EXPECT_TRUE(SameBytes(a.MeshData, b.MeshData, a.NumMeshData * 2));
  EXPECT_EQ(a.NumFloorData, b.NumFloorData);
  EXPECT_TRUE(SameBytes(a.FloorData, b.FloorData, a.NumFloorData * 2));
  EXPECT_EQ(a.NumMoveables, b.NumMoveables);
}

// Streams of a few hundred bytes, as most files the fuzzer tries, are expanded without a
// thread, however far they expand, and so are long ones that fail in their first bytes; long sound ones each
// ask for one, and with none to be had are expanded on the calling thread into the same record.
TEST_F(LevelFile, BlocksExpandWhereverThreadsCanBeHad) {
  tr4w::Level small = SmallLevel();
  small.pages32.assign(65536, 1);  // some 100 bytes that expand well past the first output
  small.pages16.assign(65536, 2);
  tr4w::Level large = SmallLevel();
  large.zlibLevel = 0;  // stored: each stream as long as its block
  large.extra = tr4w::Table::Filled(8000, 1, 7).bytes;
  large.data.floorData = tr4w::Table::Filled(4000, 2, 3);
  tr4w::Level damaged = large;
  damaged.blocks[1].stream = std::vector<uint8_t>(8000, 0xEE);
  const struct {
    const char* name;
    const tr4w::Level& level;
    int result;
    int threads;
  } cases[] = {{"small", small, 1, 0}, {"large", large, 1, 4}, {"large, block 2 damaged", damaged, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Save(tr4w::Build(c.level).bytes);
    trNivel threaded{};
    ASSERT_EQ(AbrirNivel(path.c_str(), &threaded, &error_), c.result) << error_.Describe();
    {
      NoThreads none;
      ASSERT_EQ(AbrirNivel(path.c_str(), &n_, &error_), c.result) << error_.Describe();
      EXPECT_EQ(none.asked(), c.threads);
    }
    if (c.result == 1) ExpectSameLevel(threaded, n_);
    FreeLevel(&threaded);
  }
}
