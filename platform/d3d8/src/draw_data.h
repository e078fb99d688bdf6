// The flat snapshot of one draw that the pipeline stages after validation work from. Nothing
// here points back into the device, so the stages can be driven alone in tests.
#pragma once

#include <d3d8.h>

#include <cstdint>

namespace d3d8sw {

struct Counters;

// Where pixels go. `depth` is null without a depth buffer. Both buffers have room for
// kTargetSlack more pixels after their last row: the eight-wide pixel loop reads and rewrites
// (unchanged) up to seven pixels past the end of a span.
constexpr int kTargetSlack = 8;

struct RenderTarget {
  std::uint8_t* color = nullptr;
  int colorPitch = 0;  // bytes
  D3DFORMAT format = D3DFMT_X8R8G8B8;
  std::uint16_t* depth = nullptr;
  int depthPitch = 0;  // elements
  int width = 0, height = 0;
};

// Level 0 of the bound texture as A8R8G8B8, texels null when no texture is bound. Laid out
// for bilinear footprints: (width + 1) x height pairs of words, pair (x, y) holding texel
// (x, y) and then texel (x, y + 1), where x = width and y + 1 = height wrap to 0. The four
// texels around a sample are then the four words at pair (x, y).
struct TextureView {
  const std::uint32_t* texels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pairs per row: width + 1
};

enum class Filter { None, Point, Linear };              // None: no texel is read
enum class Combine { Texture, Diffuse, Modulate, Generic };
enum class DepthMode { Off, LessEqualWrite, Generic };  // the default is the fast one

// What a stage with no texture bound samples: opaque white, so MODULATE passes the diffuse
// colour through and SELECTARG1(TEXTURE) gives white.
constexpr std::uint32_t kNoTextureColor = 0xFFFFFFFFu;

struct PixelState {
  TextureView texture;
  Combine combine = Combine::Modulate;
  DepthMode depth = DepthMode::LessEqualWrite;
  DWORD depthFunc = D3DCMP_LESSEQUAL;
  bool depthWrite = true;
  // Stage 0 as set, for Combine::Generic.
  DWORD colorOp = D3DTOP_MODULATE, colorArg1 = D3DTA_TEXTURE, colorArg2 = D3DTA_CURRENT;
  std::uint32_t textureFactor = 0xFFFFFFFFu;
};

// One attribute over the screen: a(x, y) = at + dx * (x - x0) + dy * (y - y0), where (x0, y0) is
// the reference point of its Gradients.
struct Plane {
  float at = 0, dx = 0, dy = 0;
};

// A polygon's attributes at pixel centres. z is depth in [0, 1]; the others are divided by w
// (iw = 1 / w) so that they are linear on the screen and perspective-correct once
// multiplied by w again.
struct Gradients {
  float x0 = 0, y0 = 0;
  Plane z, iw, uw, vw, rw, gw, bw;
  std::uint32_t flatColor = 0;  // A8R8G8B8, used when `flat`
  bool flat = false;
};

struct SpanContext {
  const RenderTarget* target;
  const PixelState* pixel;
  const Gradients* grad;
  Counters* counters;
};

// Pixels x0..x1 (inclusive) of row y.
struct SpanRow {
  int y, x0, x1;
};

// Shades `count` rows of one polygon. Rows come in batches so that what a polygon's rows share
// is set up once, not once a row: the program's polygons are small, a few pixels a row.
typedef void (*SpanFunction)(const SpanContext& ctx, const SpanRow* rows, int count);

SpanFunction ChooseSpan(Filter filter, Combine combine, DepthMode depth);

}  // namespace d3d8sw
