// Mesa's software OpenGL (llvmpipe) drawing a scene file with the same per-primitive calls as
// the device draws it (DeviceFigure), headless: EGL's surfaceless platform, a framebuffer
// object of the scene's viewport with RGBA8 colour and 16-bit depth, the fixed-function
// pipeline.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "scene_file.h"

namespace bench_d3d8 {

class MesaFigure {
 public:
  // Null, with the reason in *error, when no llvmpipe context can be made. Sets
  // LIBGL_ALWAYS_SOFTWARE and GALLIUM_DRIVER for this process, so call it before any other EGL
  // use.
  static std::unique_ptr<MesaFigure> Create(const Scene& scene, std::string* error);
  ~MesaFigure();
  MesaFigure(const MesaFigure&) = delete;
  MesaFigure& operator=(const MesaFigure&) = delete;

  // One frame: clear, then per group the world matrix and its vertex buffer, and per primitive
  // polygon mode, culling, texture environment, filters, shade model and texture set again
  // before its own glDrawArrays; glFinish, so the frame is drawn when it returns.
  void Draw();
  // The frame as 0x00RRGGBB, top row first.
  std::vector<std::uint32_t> Pixels() const;
  // GL_RENDERER, e.g. "llvmpipe (LLVM 15.0.6, 256 bits)".
  const std::string& Renderer() const { return renderer_; }

 private:
  struct Gl;
  explicit MesaFigure(const Scene& scene);
  const Scene& scene_;
  std::unique_ptr<Gl> gl_;
  std::string renderer_;
};

}  // namespace bench_d3d8
