// The Win32 types and calls the program uses, for Linux.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int32_t HRESULT;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef uint32_t DWORD;
typedef uint16_t WORD;
typedef uint8_t BYTE;
typedef int BOOL;
typedef unsigned int UINT;
typedef float FLOAT;
typedef void* HANDLE;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef void* HINSTANCE;
typedef void VOID;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define S_OK ((HRESULT)0)
#define S_FALSE ((HRESULT)1)
#define E_FAIL ((HRESULT)0x80004005)
#define E_OUTOFMEMORY ((HRESULT)0x8007000E)
#define E_INVALIDARG ((HRESULT)0x80070057)
#define E_NOTIMPL ((HRESULT)0x80004001)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)

#define WINAPI
#define SW_SHOWNORMAL 1

#define MB_OK 0x00000000u
#define IDOK 1

typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT;

namespace win32 {

// What a window gives the Direct3D device: a client size and a place for finished frames.
// The widget set owns the surface; it lives as long as its window.
class WindowSurface {
 public:
  virtual ~WindowSurface() = default;
  virtual void GetClientSize(int& width, int& height) const = 0;
  // A finished frame: `height` rows, top row first, `pitch` bytes apart; `format` is the
  // back buffer's D3DFORMAT value (22 X8R8G8B8, 23 R5G6B5, 24 X1R5G5B5).
  virtual void PresentFrame(const void* pixels, int pitch, int width, int height, unsigned format) = 0;
};

// The desktop the windows live on: its size and pixel format (a D3DFORMAT value).
// Changing the mode bumps the generation, which is how devices on it learn they are lost.
class Display {
 public:
  Display(int width, int height, unsigned format) : width_(width), height_(height), format_(format) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  unsigned Format() const { return format_; }
  unsigned Generation() const { return generation_; }
  void ChangeMode(int width, int height, unsigned format) {
    width_ = width;
    height_ = height;
    format_ = format;
    ++generation_;
  }

 private:
  int width_, height_;
  unsigned format_;
  unsigned generation_ = 0;
};

// The process's desktop. The widget set installs the real one at start-up; without one it is
// a 1280 x 1024 desktop in X8R8G8B8.
Display& DesktopDisplay();
void SetDesktopDisplay(Display* display);  // nullptr goes back to the default

// A surface with no window behind it: keeps the last frame presented so tests can read it.
class MemorySurface : public WindowSurface {
 public:
  MemorySurface(int width, int height) : width_(width), height_(height) {}
  void GetClientSize(int& width, int& height) const override {
    width = width_;
    height = height_;
  }
  void SetClientSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void PresentFrame(const void* pixels, int pitch, int width, int height, unsigned format) override;

  int FrameWidth() const { return frameWidth_; }
  int FrameHeight() const { return frameHeight_; }
  unsigned FrameFormat() const { return frameFormat_; }
  int FrameCount() const { return frames_; }
  // The last frame's pixel at (x, y) as 0x00RRGGBB, each channel widened to 8 bits; 0 outside.
  uint32_t Pixel(int x, int y) const;

 private:
  int width_, height_;
  int frameWidth_ = 0, frameHeight_ = 0, framePitch_ = 0;
  unsigned frameFormat_ = 0;
  int frames_ = 0;
  std::uint8_t* frame_ = nullptr;
  std::size_t frameBytes_ = 0;

 public:
  ~MemorySurface() override;
  MemorySurface(const MemorySurface&) = delete;
  MemorySurface& operator=(const MemorySurface&) = delete;
};

// Widens a pixel of a back-buffer format (22, 23, 24; 21 reads as 22) to 0x00RRGGBB.
uint32_t PixelToRgb(const void* pixel, unsigned format);

}  // namespace win32

typedef win32::WindowSurface* HWND;

// A message box with no owner when hWnd is null; the class library's widget set shows it.
int MessageBoxA(HWND hWnd, LPCSTR lpText, LPCSTR lpCaption, UINT uType);

// The program's entry point; the class library's start-up code calls it.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
