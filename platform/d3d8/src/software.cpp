// The test hooks of <d3d8_software.h>.
#include <d3d8_software.h>

#include "device.h"

namespace d3d8sw {

namespace {
// The cast yields null for a device of another implementation as well as for a null pointer, and
// the hooks below report both as failure.
Device* AsSoftware(IDirect3DDevice8* device) { return device ? dynamic_cast<Device*>(device) : nullptr; }
}  // namespace

bool GetCounters(IDirect3DDevice8* device, Counters* out) {
  Device* d = AsSoftware(device);
  if (!d || !out) return false;
  *out = d->GetCounters();
  return true;
}

bool GetBackBuffer(IDirect3DDevice8* device, BackBuffer* out) {
  Device* d = AsSoftware(device);
  if (!d || !out) return false;
  *out = d->GetBackBuffer();
  return true;
}

// Returns 0 for a foreign or null device and for a position outside the back buffer.
std::uint32_t BackBufferPixel(IDirect3DDevice8* device, int x, int y) {
  Device* d = AsSoftware(device);
  if (!d) return 0;
  BackBuffer b = d->GetBackBuffer();
  if (x < 0 || y < 0 || x >= b.width || y >= b.height) return 0;
  int bpp = b.format == D3DFMT_X8R8G8B8 ? 4 : 2;
  // The pitch is in bytes, so the address is worked out on a byte pointer before the format
  // decides how the pixel is read.
  return win32::PixelToRgb(static_cast<const std::uint8_t*>(b.pixels) + std::size_t(y) * b.pitch + std::size_t(x) * bpp,
                           unsigned(b.format));
}

bool DepthAt(IDirect3DDevice8* device, int x, int y, std::uint16_t* out) {
  Device* d = AsSoftware(device);
  return d && d->DepthAt(x, y, out);
}

}  // namespace d3d8sw
