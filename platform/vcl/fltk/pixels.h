// Back-buffer pixels as the R, G, B bytes that fl_draw_image takes; no FLTK needed to include.
#pragma once

#include <cstdint>

namespace vcl {
namespace fltk {

// `count` pixels of a back buffer in `format` (22 or 21: B,G,R,X; 23: R5G6B5; 24: X1R5G5B5,
// 16-bit ones low byte first) to R,G,B bytes, each channel widened to 8 bits.
void PixelsToRgb(const std::uint8_t* src, unsigned format, int count, std::uint8_t* out);

}  // namespace fltk
}  // namespace vcl
