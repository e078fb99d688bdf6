/*
 * Keeps the process's current desktop and an in-memory surface holding the last frame presented.
 * PresentFrame stores rows packed without padding and Pixel reads them back through PixelToRgb, so
 * all three must agree on pixel size: two bytes for formats 23 and 24, four otherwise.
 */
#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace win32 {

namespace {
Display& DefaultDisplay() {
  static Display display(1280, 1024, 22);  // X8R8G8B8
  return display;
}
Display* gInstalled = nullptr;
}  // namespace

Display& DesktopDisplay() { return gInstalled ? *gInstalled : DefaultDisplay(); }
// The pointer is kept but not owned, so the display must stay alive while installed.
void SetDesktopDisplay(Display* display) { gInstalled = display; }

uint32_t PixelToRgb(const void* pixel, unsigned format) {
  const std::uint8_t* p = static_cast<const std::uint8_t*>(pixel);
  if (format == 23 || format == 24) {
    unsigned v = p[0] | (p[1] << 8);
    unsigned r, g, b;
    if (format == 23) {  // R5G6B5
      r = (v >> 11) & 31;
      g = (v >> 5) & 63;
      b = v & 31;
      // Repeating the top bits in the low ones spreads the range fully: 63 becomes 252 | 3 = 255,
      // and 0 stays 0. Five-bit channels do the same, 31 giving 248 | 7 = 255.
      g = (g << 2) | (g >> 4);
    } else {  // X1R5G5B5
      r = (v >> 10) & 31;
      g = (v >> 5) & 31;
      b = v & 31;
      g = (g << 3) | (g >> 2);
    }
    r = (r << 3) | (r >> 2);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
  }
  // B, G, R, X in memory.
  return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
}

void MemorySurface::PresentFrame(const void* pixels, int pitch, int width, int height, unsigned format) {
  // An empty frame is ignored: the previous one stays and the count does not move.
  if (width <= 0 || height <= 0 || !pixels) return;
  int bpp = (format == 23 || format == 24) ? 2 : 4;
  std::size_t rowBytes = std::size_t(width) * bpp;
  std::size_t need = rowBytes * std::size_t(height);
  if (need != frameBytes_) {
    std::free(frame_);
    frame_ = static_cast<std::uint8_t*>(std::malloc(need));
    frameBytes_ = frame_ ? need : 0;
    // The old frame is already freed, so Pixel returns 0 until a later frame succeeds.
    if (!frame_) return;
  }
  for (int y = 0; y < height; ++y)
    std::memcpy(frame_ + rowBytes * y, static_cast<const std::uint8_t*>(pixels) + std::size_t(pitch) * y,
                rowBytes);
  frameWidth_ = width;
  frameHeight_ = height;
  // The stored pitch is the packed row size, not the caller's pitch.
  framePitch_ = int(rowBytes);
  frameFormat_ = format;
  ++frames_;
}

uint32_t MemorySurface::Pixel(int x, int y) const {
  if (!frame_ || x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return 0;
  int bpp = (frameFormat_ == 23 || frameFormat_ == 24) ? 2 : 4;
  return PixelToRgb(frame_ + std::size_t(framePitch_) * y + std::size_t(x) * bpp, frameFormat_);
}

MemorySurface::~MemorySurface() { std::free(frame_); }

}  // namespace win32
