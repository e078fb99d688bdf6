// What tests and benchmarks may see of the software device behind <d3d8.h>. The program's own
// code never includes this.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <cstring>

namespace d3d8sw {

// A Direct3D object whose adapter is `display` (which must outlive it and its devices).
// Direct3DCreate8 does the same on win32::DesktopDisplay().
IDirect3D8* CreateDirect3D(win32::Display& display);

// The parameters of a windowed device as the program asks for one: a back buffer in `format`
// (of the window's size when width and height are 0), discard swap, a 16-bit depth buffer.
inline D3DPRESENT_PARAMETERS WindowedParameters(D3DFORMAT format, UINT width = 0, UINT height = 0) {
  D3DPRESENT_PARAMETERS p;
  std::memset(&p, 0, sizeof p);
  p.BackBufferWidth = width;
  p.BackBufferHeight = height;
  p.BackBufferFormat = format;
  p.BackBufferCount = 1;
  p.SwapEffect = D3DSWAPEFFECT_DISCARD;
  p.Windowed = TRUE;
  p.EnableAutoDepthStencil = TRUE;
  p.AutoDepthStencilFormat = D3DFMT_D16;
  return p;
}

// Work done since the device was created.
struct Counters {
  std::uint64_t draws = 0;              // DrawPrimitive calls that reached the pipeline
  std::uint64_t triangles = 0;          // triangles assembled
  std::uint64_t trianglesCulled = 0;    // dropped by winding, or by zero area
  std::uint64_t trianglesClipped = 0;   // cut by a clip plane (not those dropped whole)
  std::uint64_t trianglesRejected = 0;  // wholly outside a clip plane
  std::uint64_t pixelsWritten = 0;      // pixels that passed the depth test
  std::uint64_t validations = 0;        // draws that had to rebuild derived state
  std::uint64_t presents = 0;           // frames handed to a window
};

// The device's back buffer, valid until the next Reset or the device's end.
struct BackBuffer {
  const void* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  D3DFORMAT format = D3DFMT_UNKNOWN;
};

// Each returns false when `device` is not a software device.
bool GetCounters(IDirect3DDevice8* device, Counters* out);
bool GetBackBuffer(IDirect3DDevice8* device, BackBuffer* out);
// The back buffer's pixel as 0x00RRGGBB (each channel widened to 8 bits); 0 outside.
std::uint32_t BackBufferPixel(IDirect3DDevice8* device, int x, int y);
// The depth buffer's value at (x, y); false without a depth buffer or outside it.
bool DepthAt(IDirect3DDevice8* device, int x, int y, std::uint16_t* out);

}  // namespace d3d8sw
