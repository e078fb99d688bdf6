// The software device drawing a scene file as the program draws a moveable; shared by the device
// benchmark and the comparison with Mesa.
#pragma once

#include <d3d8.h>
#include <d3d8_software.h>
#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "scene_file.h"

namespace bench_d3d8 {

struct TexVertex {
  float x, y, z, u, v;
};
constexpr DWORD kTexFvf = D3DFVF_XYZ | D3DFVF_TEX1;

// A device on a headless window of the given size, on a desktop of `desktop` (X8R8G8B8 or
// R5G6B5), its back buffer in the same format, with a 16-bit depth buffer.
struct Rig {
  win32::Display display;
  std::unique_ptr<win32::MemorySurface> window;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  D3DFORMAT format;

  Rig(int width, int height, D3DFORMAT desktop = D3DFMT_X8R8G8B8);
  ~Rig();
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // A8R8G8B8 on a 32-bit desktop; on a 16-bit one X1R5G5B5, as the program's 16-bit pages are.
  IDirect3DTexture8* Texture(const std::vector<std::uint32_t>& texels, int size);
  IDirect3DVertexBuffer8* Buffer(const std::vector<TexVertex>& v);
};

// The scene uploaded once (one vertex buffer and world matrix per group); Draw() is one frame:
// clear, then per group the buffer, the world matrix and a scene, and for every primitive fill
// mode, cull mode, the four stage-0 states, shade mode and the texture set again before its
// own DrawPrimitive; then Present.
class DeviceFigure {
 public:
  DeviceFigure(const Scene& scene, D3DFORMAT desktop);
  ~DeviceFigure();
  DeviceFigure(const DeviceFigure&) = delete;
  DeviceFigure& operator=(const DeviceFigure&) = delete;

  void Draw();
  IDirect3DDevice8* Device() const { return rig_.device; }
  // The back buffer as 0x00RRGGBB, top row first.
  std::vector<std::uint32_t> Pixels() const;

 private:
  struct Mesh {
    IDirect3DVertexBuffer8* vb;
    D3DMATRIX world;
    const SceneGroup* group;
  };
  const Scene& scene_;
  Rig rig_;
  std::vector<IDirect3DTexture8*> textures_;
  std::vector<Mesh> meshes_;
};

}  // namespace bench_d3d8
