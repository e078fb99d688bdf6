// The eight-wide pixel loop, where the processor and the draw allow it.
#pragma once

#include "draw_data.h"

namespace d3d8sw {

bool HaveAvx2();

// The AVX2 loop for these choices on a back buffer of `format` (X8R8G8B8, R5G6B5 or X1R5G5B5),
// or null when there is none (no AVX2 and FMA, another format, a generic stage operation, or a
// depth test other than LESSEQUAL with writes): then span.cpp's applies. Its pixels match the
// scalar loop's up to how each works out its planes. On random triangles depth comes out one
// unit apart on about 0.3% of pixels; at the same depth a colour is one step of a channel apart
// on about 0.16% with bilinear filtering on a 32-bit buffer, 0.03% on a 16-bit one, and under
// 0.01% otherwise; with point sampling about 0.001% of pixels take the neighbouring texel.
// PixelLoops.EightWideMatchesScalar holds the two loops to that.
SpanFunction ChooseSpanAvx2(Filter filter, Combine combine, DepthMode depth, D3DFORMAT format);

}  // namespace d3d8sw
