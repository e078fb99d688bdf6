// D3DX texture creation on the software device: adaptation to the desktop, and image files.
#include <d3d8_software.h>
#include <d3dx8.h>

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Both interfaces are released in TearDown, before the fixture's members are destroyed, so the
// display handed to CreateDirect3D by reference and the window handed over by address outlive the
// device that uses them.
class D3DXTexture : public ::testing::Test {
 protected:
  // The one format drives both the display and the present parameters, so a test picks a 16-bit or
  // 32-bit desktop with a single argument. It returns void because ASSERT_EQ can only leave a void
  // function.
  void Open(D3DFORMAT desktop) {
    display_ = std::make_unique<win32::Display>(800, 600, unsigned(desktop));
    d3d_ = d3d8sw::CreateDirect3D(*display_);
    D3DPRESENT_PARAMETERS p = d3d8sw::WindowedParameters(desktop);
    ASSERT_EQ(d3d_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window_,
                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p, &device_),
              D3D_OK);
  }
  // The null checks cover a test that stops before the device exists. The device goes first, then
  // the object that created it.
  void TearDown() override {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
  }
  // The process id keeps test programs running side by side from writing over each other's files.
  std::string TempPath(const char* name) {
    return ::testing::TempDir() + "d3dx_" + std::to_string(::getpid()) + "_" + name;
  }

  std::unique_ptr<win32::Display> display_;
  win32::MemorySurface window_{16, 16};
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

// Asked values first, then the wanted ones. A level count of 0 asks for the full chain: 256 x 256
// halves eight times down to 1 x 1, which makes 9 levels.
struct RequirementCase {
  D3DFORMAT desktop;
  UINT width, height, levels;
  D3DFORMAT format;
  UINT wantWidth, wantHeight, wantLevels;
  D3DFORMAT wantFormat;
};

// D3DXTexture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Requirements : public D3DXTexture, public ::testing::WithParamInterface<RequirementCase> {};

TEST_P(Requirements, AdaptsToTheDevice) {
  const RequirementCase& c = GetParam();
  Open(c.desktop);
  // Copies, because the check writes its answers back through the pointers. The creation below
  // must get the values first asked for, to show that it adapts them by itself and arrives at the
  // same result.
  UINT w = c.width, h = c.height, levels = c.levels;
  D3DFORMAT f = c.format;
  ASSERT_EQ(D3DXCheckTextureRequirements(device_, &w, &h, &levels, 0, &f, D3DPOOL_MANAGED), D3D_OK);
  EXPECT_EQ(w, c.wantWidth);
  EXPECT_EQ(h, c.wantHeight);
  EXPECT_EQ(levels, c.wantLevels);
  EXPECT_EQ(f, c.wantFormat);
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(D3DXCreateTexture(device_, c.width, c.height, c.levels, 0, c.format, D3DPOOL_MANAGED, &t),
            D3D_OK);
  EXPECT_EQ(t->GetLevelCount(), c.wantLevels);
  D3DSURFACE_DESC d;
  t->GetLevelDesc(0, &d);
  EXPECT_EQ(d.Format, c.wantFormat);
  EXPECT_EQ(d.Width, c.wantWidth);
  EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
  t->Release();
}

// The chain follows the longer side: 64 x 32 gives 7 levels, and 8 x 2 goes 8, 4, 2, 1, so the 20
// asked for become 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, Requirements,
    ::testing::Values(
        // The program's pages: 256 x 256 with a full chain, 32-bit on a 32-bit desktop.
        RequirementCase{D3DFMT_X8R8G8B8, 256, 256, 0, D3DFMT_A8R8G8B8, 256, 256, 9, D3DFMT_A8R8G8B8},
        RequirementCase{D3DFMT_X8R8G8B8, 256, 256, 0, D3DFMT_X1R5G5B5, 256, 256, 9, D3DFMT_X1R5G5B5},
        // On a 16-bit desktop 32-bit formats give way to 16-bit ones, keeping alpha if asked.
        RequirementCase{D3DFMT_R5G6B5, 256, 256, 0, D3DFMT_A8R8G8B8, 256, 256, 9, D3DFMT_A1R5G5B5},
        RequirementCase{D3DFMT_X1R5G5B5, 64, 32, 0, D3DFMT_X8R8G8B8, 64, 32, 7, D3DFMT_R5G6B5},
        // Sizes of 0 become 256; a level count beyond the chain is cut to it.
        RequirementCase{D3DFMT_X8R8G8B8, 0, 0, 1, D3DFMT_A8R8G8B8, 256, 256, 1, D3DFMT_A8R8G8B8},
        RequirementCase{D3DFMT_X8R8G8B8, 8, 2, 20, D3DFMT_A8R8G8B8, 8, 2, 4, D3DFMT_A8R8G8B8}));

TEST_F(D3DXTexture, CreateTextureFailsCleanly) {
  Open(D3DFMT_X8R8G8B8);
  IDirect3DTexture8* t = nullptr;
  EXPECT_EQ(D3DXCreateTexture(nullptr, 4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
  // A failing HRESULT is negative, so this takes any error code, while the null device above must
  // give one exact code.
  EXPECT_LT(D3DXCreateTexture(device_, 8192, 8192, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), 0);
  EXPECT_EQ(t, nullptr);
}

// Red grows with x and green with y, each reaching exactly 255 at the last column or row; blue and
// alpha are constant. Width and height must be at least 2, since the divisors are w - 1 and h - 1.
std::vector<unsigned char> Gradient(int w, int h, int channels) {
  std::vector<unsigned char> px(std::size_t(w) * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &px[(std::size_t(y) * w + x) * channels];
      p[0] = static_cast<unsigned char>(x * 255 / (w - 1));
      p[1] = static_cast<unsigned char>(y * 255 / (h - 1));
      p[2] = 40;
      if (channels == 4) p[3] = 200;
    }
  return px;
}

// For 32-bit formats only; the result reads 0xAARRGGBB.
std::uint32_t Texel(IDirect3DTexture8* t, UINT level, int x, int y) {
  D3DLOCKED_RECT r;
  EXPECT_EQ(t->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
  // Pitch is the row length in bytes and may exceed the visible width, hence Pitch / 4 texels for
  // each row and not the level's width.
  std::uint32_t v = static_cast<const std::uint32_t*>(r.pBits)[y * (r.Pitch / 4) + x];
  t->UnlockRect(level);
  return v;
}

// The writers return 0 on failure, as stb_image_write does.
struct FileCase {
  const char* name;
  int (*write)(const char* path, int w, int h, int channels, const void* data);
  int channels;
  D3DFORMAT format;
  bool exact;  // lossless
};

class FromFile : public D3DXTexture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(FromFile, SizeAndFormatFromTheImage) {
  const FileCase& c = GetParam();
  Open(D3DFMT_X8R8G8B8);
  std::string path = TempPath(c.name);
  std::vector<unsigned char> px = Gradient(64, 32, c.channels);
  ASSERT_NE(c.write(path.c_str(), 64, 32, c.channels, px.data()), 0);
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device_, path.c_str(), &t), D3D_OK);
  // The texture holds its own pixels by now, so the file can go before the checks, and a failing
  // check leaves nothing behind.
  std::remove(path.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetLevelCount(), 7u);  // a full chain: 64 x 32 down to 1 x 1
  D3DSURFACE_DESC d;
  t->GetLevelDesc(0, &d);
  EXPECT_EQ(d.Width, 64u);
  EXPECT_EQ(d.Height, 32u);
  EXPECT_EQ(d.Format, c.format);
  EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
  // The last texel has red and green at 255 and blue at 40, which is 0xFFFF28; the first has only
  // the blue, 0x000028. The mask drops the top byte, which means nothing in an X8 format.
  std::uint32_t corner = Texel(t, 0, 63, 31);
  if (c.exact) {
    EXPECT_EQ(corner & 0xFFFFFF, 0xFFFF28u);
    EXPECT_EQ(Texel(t, 0, 0, 0) & 0xFFFFFF, 0x000028u);
    if (c.channels == 4) {
      EXPECT_EQ(corner >> 24, 200u);
    }
  } else {
    EXPECT_NEAR(double((corner >> 16) & 0xFF), 255, 12);
  }
  // Lower levels are filled too: the 1 x 1 level is the image's mean.
  std::uint32_t last = Texel(t, 6, 0, 0);
  // Red and green run evenly from 0 to 255, so their mean is close to 127.5. The margin leaves
  // room for rounding in the gradient and at each halving, and for JPEG loss.
  EXPECT_NEAR(double((last >> 16) & 0xFF), 127.5, 8);
  EXPECT_NEAR(double((last >> 8) & 0xFF), 127.5, 8);
  t->Release();
}

// These wrappers bring the four stb writers to the one signature FileCase holds; PNG also needs
// the row length in bytes, and JPEG a quality.
int WriteBmp(const char* p, int w, int h, int c, const void* d) { return stbi_write_bmp(p, w, h, c, d); }
int WritePng(const char* p, int w, int h, int c, const void* d) {
  return stbi_write_png(p, w, h, c, d, w * c);
}
int WriteTga(const char* p, int w, int h, int c, const void* d) { return stbi_write_tga(p, w, h, c, d); }
int WriteJpg(const char* p, int w, int h, int c, const void* d) { return stbi_write_jpg(p, w, h, c, d, 95); }

INSTANTIATE_TEST_SUITE_P(Formats, FromFile,
                         ::testing::Values(FileCase{"a.bmp", WriteBmp, 3, D3DFMT_X8R8G8B8, true},
                                           FileCase{"b.png", WritePng, 4, D3DFMT_A8R8G8B8, true},
                                           FileCase{"c.tga", WriteTga, 4, D3DFMT_A8R8G8B8, true},
                                           FileCase{"d.jpg", WriteJpg, 3, D3DFMT_X8R8G8B8, false}),
                         [](const ::testing::TestParamInfo<FileCase>& i) {
                           // Test names may hold no dot, so the two characters "a." are cut and
                           // "a.bmp" runs as "bmp".
                           return std::string(i.param.name).substr(2);
                         });

// On a 16-bit desktop the image is converted to the 16-bit format D3DX chose.
TEST_F(D3DXTexture, FromFileOnSixteenBitDesktop) {
  Open(D3DFMT_R5G6B5);
  std::string path = TempPath("e.bmp");
  std::vector<unsigned char> px = Gradient(4, 4, 3);
  ASSERT_NE(stbi_write_bmp(path.c_str(), 4, 4, 3, px.data()), 0);
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileA(device_, path.c_str(), &t), D3D_OK);
  std::remove(path.c_str());
  D3DSURFACE_DESC d;
  t->GetLevelDesc(0, &d);
  EXPECT_EQ(d.Format, D3DFMT_R5G6B5);
  D3DLOCKED_RECT r;
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
  // Two bytes a texel here, so the pitch is halved to reach row 3, column 3.
  std::uint16_t corner = static_cast<const std::uint16_t*>(r.pBits)[3 * (r.Pitch / 2) + 3];
  t->UnlockRect(0);
  // 255 fills the 5-bit red and the 6-bit green, and 40 >> 3 is 5, giving 0xFFE5. Blue 40 comes to
  // 5 whether the conversion cuts or rounds.
  EXPECT_EQ(corner, (31 << 11) | (63 << 5) | (40 >> 3));
  t->Release();
}

// A missing or unreadable file fails and gives no texture.
TEST_F(D3DXTexture, MissingOrDamagedFileFails) {
  Open(D3DFMT_X8R8G8B8);
  IDirect3DTexture8* t = nullptr;
  EXPECT_LT(D3DXCreateTextureFromFileA(device_, TempPath("absent.bmp").c_str(), &t), 0);
  EXPECT_EQ(t, nullptr);
  std::string path = TempPath("damaged.bmp");
  {
    // The inner block closes the stream, so the bytes are on disk before the loader opens the
    // file. The text starts with the bitmap signature "BM", but no valid header follows.
    std::ofstream f(path, std::ios::binary);
    f << "BM this is not a bitmap";
  }
  EXPECT_LT(D3DXCreateTextureFromFileA(device_, path.c_str(), &t), 0);
  EXPECT_EQ(t, nullptr);
  std::remove(path.c_str());
  EXPECT_EQ(D3DXCreateTextureFromFileA(device_, nullptr, &t), D3DERR_INVALIDCALL);
}

}  // namespace
