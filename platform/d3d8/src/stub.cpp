/*
 * Gives the entry points bodies that create and report nothing: results are null, false or 0, and
 * output arguments are left unwritten.
 */
#include <d3d8.h>
#include <d3d8_software.h>

IDirect3D8* Direct3DCreate8(UINT) { return nullptr; }

namespace d3d8sw {
IDirect3D8* CreateDirect3D(win32::Display&) { return nullptr; }
bool GetCounters(IDirect3DDevice8*, Counters*) { return false; }
bool GetBackBuffer(IDirect3DDevice8*, BackBuffer*) { return false; }
std::uint32_t BackBufferPixel(IDirect3DDevice8*, int, int) { return 0; }
bool DepthAt(IDirect3DDevice8*, int, int, std::uint16_t*) { return false; }
}  // namespace d3d8sw
