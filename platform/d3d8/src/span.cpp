// The pixel loop: depth test, sampling, stage 0 and the write, specialised at compile time for
// the filter, the colour operation and the depth test that validation chose.
#include <d3d8_software.h>

#include "draw_data.h"
#include "formats.h"
#include "pixel.h"
#include "sampler.h"

namespace d3d8sw {

namespace {

// Each channel is clamped before rounding, so the largest sum is 255.5, which truncates to 255 and
// cannot carry into the neighbouring channel; 127.6 becomes 128. Alpha is always opaque.
inline std::uint32_t PackDiffuse(float r, float g, float b) {
  auto channel = [](float c) -> std::uint32_t {
    c = c < 0.0f ? 0.0f : (c > 255.0f ? 255.0f : c);
    return std::uint32_t(c + 0.5f);
  };
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// Shades pixels x0 to x1 of row y, both ends included. Conditions on F, C and D are constant in
// each instantiation, so only the flat-colour, format and Generic-state tests remain for run time.
template <Filter F, Combine C, DepthMode D>
void ShadeRow(const SpanContext& ctx, int x0, int x1, int y) {
  const Gradients& g = *ctx.grad;
  const RenderTarget& t = *ctx.target;
  const PixelState& ps = *ctx.pixel;
  constexpr bool kTexel = F != Filter::None && C != Combine::Diffuse;
  constexpr bool kDiffuse = C != Combine::Texture;
  const bool interpolateColor = kDiffuse && !g.flat;

  // Planes are anchored at (g.x0, g.y0), so the row starts from its offset to that point. Pixel
  // centres are whole coordinates, hence no half pixel is added.
  float fx = float(x0) - g.x0, fy = float(y) - g.y0;
  auto start = [&](const Plane& p) { return p.at + p.dx * fx + p.dy * fy; };
  float z = start(g.z), iw = start(g.iw), uw = start(g.uw), vw = start(g.vw);
  float rw = 0, gw = 0, bw = 0;
  if (interpolateColor) rw = start(g.rw), gw = start(g.gw), bw = start(g.bw);

  // depthPitch counts 16-bit elements, while colorPitch counts bytes.
  std::uint16_t* depthRow = D != DepthMode::Off ? t.depth + std::size_t(y) * t.depthPitch : nullptr;
  std::uint8_t* colorRow = t.color + std::size_t(y) * t.colorPitch;
  const D3DFORMAT format = t.format;
  std::uint64_t written = 0;

  // Running sums: their rounding builds up along a row, which is most of what sets the
  // eight-wide loop's pixels apart from these (see span_avx2.h).
  for (int x = x0; x <= x1; ++x, z += g.z.dx, iw += g.iw.dx, uw += g.uw.dx, vw += g.vw.dx, rw += g.rw.dx,
           gw += g.gw.dx, bw += g.bw.dx) {
    std::uint16_t z16 = 0;
    if (D != DepthMode::Off) {
      z16 = DepthToD16(z);
      if (D == DepthMode::LessEqualWrite) {
        // Equal depths pass. A rejected pixel still runs the loop's increments, which keeps the
        // running sums in step with x.
        if (z16 > depthRow[x]) continue;
      } else if (!DepthPasses(ps.depthFunc, z16, depthRow[x])) {
        continue;
      }
    }
    // Attributes are stored divided by w because only those quotients are linear on the screen;
    // multiplying by w recovers them with correct perspective. Coming after the depth test, the
    // division is spared for hidden pixels.
    float w = 1.0f / iw;
    // Stays in place when the filter is None, so Modulate and Generic still have a texel operand.
    std::uint32_t texel = kNoTextureColor;
    if (kTexel) {
      texel = F == Filter::Point ? SamplePoint(ps.texture, uw * w, vw * w)
                                 : SampleLinear(ps.texture, uw * w, vw * w);
    }
    std::uint32_t diffuse = 0;
    if (kDiffuse) diffuse = interpolateColor ? PackDiffuse(rw * w, gw * w, bw * w) : g.flatColor;

    std::uint32_t color;
    if (C == Combine::Texture)
      color = texel;
    else if (C == Combine::Diffuse)
      color = diffuse;
    else if (C == Combine::Modulate)
      color = ModulateArgb(texel, diffuse);
    else
      color = CombineStage(ps, diffuse, texel);

    if (format == D3DFMT_X8R8G8B8)
      reinterpret_cast<std::uint32_t*>(colorRow)[x] = color;
    else
      reinterpret_cast<std::uint16_t*>(colorRow)[x] = std::uint16_t(FromArgb(color, format));
    // LessEqualWrite implies the write; Generic asks the draw's state.
    if (D == DepthMode::LessEqualWrite || (D == DepthMode::Generic && ps.depthWrite)) depthRow[x] = z16;
    ++written;
  }
  ctx.counters->pixelsWritten += written;
}

template <Filter F, Combine C, DepthMode D>
void Span(const SpanContext& ctx, const SpanRow* rows, int count) {
  for (int i = 0; i < count; ++i) ShadeRow<F, C, D>(ctx, rows[i].x0, rows[i].x1, rows[i].y);
}

template <Filter F, Combine C>
constexpr SpanFunction ByDepth(DepthMode d) {
  return d == DepthMode::Off              ? &Span<F, C, DepthMode::Off>
         : d == DepthMode::LessEqualWrite ? &Span<F, C, DepthMode::LessEqualWrite>
                                          : &Span<F, C, DepthMode::Generic>;
}

// Together with ByDepth and ChooseSpan this turns run-time choices into template arguments: 3
// filters, 4 combines and 3 depth modes give 36 loops.
template <Filter F>
SpanFunction ByCombine(Combine c, DepthMode d) {
  switch (c) {
    case Combine::Texture:
      return ByDepth<F, Combine::Texture>(d);
    case Combine::Diffuse:
      return ByDepth<F, Combine::Diffuse>(d);
    case Combine::Modulate:
      return ByDepth<F, Combine::Modulate>(d);
    default:
      return ByDepth<F, Combine::Generic>(d);
  }
}

}  // namespace

SpanFunction ChooseSpan(Filter filter, Combine combine, DepthMode depth) {
  switch (filter) {
    case Filter::None:
      return ByCombine<Filter::None>(combine, depth);
    case Filter::Point:
      return ByCombine<Filter::Point>(combine, depth);
    default:
      return ByCombine<Filter::Linear>(combine, depth);
  }
}

}  // namespace d3d8sw
