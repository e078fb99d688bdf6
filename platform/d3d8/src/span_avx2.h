// The eight-wide pixel loop, where the processor and the draw allow it.
#pragma once

#include "draw_data.h"

namespace d3d8sw {

bool HaveAvx2();

// The AVX2 loop for these choices on a back buffer of `format`, or null when there is none
// (no AVX2, a 16-bit buffer, a generic stage or depth function): then span.cpp's applies.
SpanFunction ChooseSpanAvx2(Filter filter, Combine combine, DepthMode depth, D3DFORMAT format);

}  // namespace d3d8sw
