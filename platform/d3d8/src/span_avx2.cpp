// The pixel loop eight pixels at a time with AVX2, for the common cases (a 32- or 16-bit back
// buffer, depth off or LESSEQUAL with writes, stage 0 selecting the texel, the diffuse colour
// or their product). It computes what span.cpp computes except in how it works out the
// planes: evaluated once a group with fused multiply-adds, or stepped a group at a time, where
// the scalar loop keeps running sums along a row. The bound this leaves is in span_avx2.h.
// It is chosen at run time only on processors that have AVX2 and FMA; the scalar loop stays the
// reference.
#include "span_avx2.h"

#include <d3d8_software.h>

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define ORVANEL_HAVE_AVX2 1
#endif

namespace d3d8sw {

#ifdef ORVANEL_HAVE_AVX2
namespace {

#define AVX2 __attribute__((target("avx2,fma")))
#define AVX2_INLINE __attribute__((target("avx2,fma"), always_inline))

// Per-lane WrapCoordinate: the fraction of u, or 0 for NaN and infinities (an infinity's
// fraction comes out NaN, and max returns its second operand for a NaN); from 2^23 on, floor(u)
// is u and the fraction 0 anyway. A finite u's fraction is never above 1.
AVX2_INLINE inline __m256 Wrap(__m256 u) {
  return _mm256_max_ps(_mm256_sub_ps(u, _mm256_floor_ps(u)), _mm256_setzero_ps());
}

// The floor of a bilinear position lies in [-1, size - 1]: only -1 wraps.
AVX2_INLINE inline __m256i WrapLow(__m256i i, __m256i size) {
  return _mm256_add_epi32(i, _mm256_and_si256(_mm256_srai_epi32(i, 31), size));
}

// The bound texture's sizes as vectors, made once per span: inside the loop the compiler would
// reload them from the TextureView after every store, as a store through a vector pointer
// may alias anything.
struct Texture8 {
  const std::uint32_t* texels;
  __m256i width, height, widthLess1, heightLess1;
  __m256 widthF, heightF, width256, height256;
  __m256i pitch;  // pitch | 1 << 16 in each lane, for PairIndex
};

AVX2_INLINE inline Texture8 MakeTexture8(const TextureView& t) {
  Texture8 k;
  k.texels = t.texels;
  k.width = _mm256_set1_epi32(t.width);
  k.height = _mm256_set1_epi32(t.height);
  k.widthLess1 = _mm256_set1_epi32(t.width - 1);
  k.heightLess1 = _mm256_set1_epi32(t.height - 1);
  k.widthF = _mm256_set1_ps(float(t.width));
  k.heightF = _mm256_set1_ps(float(t.height));
  k.width256 = _mm256_set1_ps(float(t.width * 256));
  k.height256 = _mm256_set1_ps(float(t.height * 256));
  k.pitch = _mm256_set1_epi32(t.pitch | (1 << 16));
  return k;
}

// y * pitch + x per lane in one multiply-add of 16-bit halves (x, y < 4096, pitch <= 4097):
// the 32-bit multiply it replaces took a third of the sampler's latency.
AVX2_INLINE inline __m256i PairIndex(__m256i x, __m256i y, __m256i pitch) {
  return _mm256_madd_epi16(_mm256_or_si256(y, _mm256_slli_epi32(x, 16)), pitch);
}

// Pair indices of the nearest texels.
AVX2_INLINE inline __m256i PointIndex8(const Texture8& t, __m256 u, __m256 v) {
  __m256i x = _mm256_cvttps_epi32(_mm256_mul_ps(Wrap(u), t.widthF));
  __m256i y = _mm256_cvttps_epi32(_mm256_mul_ps(Wrap(v), t.heightF));
  x = _mm256_min_epi32(x, t.widthLess1);
  y = _mm256_min_epi32(y, t.heightLess1);
  return PairIndex(x, y, t.pitch);
}

AVX2_INLINE inline __m256i FetchPoint8(const Texture8& t, __m256i index) {
  return _mm256_i32gather_epi32(reinterpret_cast<const int*>(t.texels), index, 8);
}

// The four texels around each of eight samples, one 16-byte load per sample from the paired
// layout, transposed into one vector per corner.
AVX2_INLINE inline void LoadFootprints(const std::uint32_t* texels, __m256i index, __m256i& t00, __m256i& t10,
                                       __m256i& t01, __m256i& t11) {
  alignas(32) int at[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
  auto quad = [texels](int i) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 2 * std::size_t(unsigned(i))));
  };
  // Lane halves: samples 0-3 low, 4-7 high. a = samples 0|4, b = 1|5, c = 2|6, d = 3|7; each
  // 128-bit part holds (x, y), (x, y+1), (x+1, y), (x+1, y+1).
  __m256i a = _mm256_inserti128_si256(_mm256_castsi128_si256(quad(at[0])), quad(at[4]), 1);
  __m256i b = _mm256_inserti128_si256(_mm256_castsi128_si256(quad(at[1])), quad(at[5]), 1);
  __m256i c = _mm256_inserti128_si256(_mm256_castsi128_si256(quad(at[2])), quad(at[6]), 1);
  __m256i d = _mm256_inserti128_si256(_mm256_castsi128_si256(quad(at[3])), quad(at[7]), 1);
  __m256i ab0 = _mm256_unpacklo_epi32(a, b), ab1 = _mm256_unpackhi_epi32(a, b);
  __m256i cd0 = _mm256_unpacklo_epi32(c, d), cd1 = _mm256_unpackhi_epi32(c, d);
  t00 = _mm256_unpacklo_epi64(ab0, cd0);
  t01 = _mm256_unpackhi_epi64(ab0, cd0);
  t10 = _mm256_unpacklo_epi64(ab1, cd1);
  t11 = _mm256_unpackhi_epi64(ab1, cd1);
}

// a + floor((b - a) * w / 256) per 16-bit lane, with w7 = w << 7 and w in [0, 255]: the same
// value as LerpArgb's (a * (256 - w) + b * w) >> 8, in one multiply instead of two.
AVX2_INLINE inline __m256i LerpWords(__m256i a, __m256i b, __m256i w7) {
  return _mm256_add_epi16(a, _mm256_mulhi_epi16(_mm256_slli_epi16(_mm256_sub_epi16(b, a), 1), w7));
}

// Where a bilinear sample's footprint lies and how its texels weigh: the pair index of the
// top-left texel, and each lane's weights shifted for LerpWords in both 16-bit halves.
struct Footprint8 {
  __m256i index, wu7, wv7;
};

AVX2_INLINE inline Footprint8 LinearFootprint8(const Texture8& t, __m256 u, __m256 v) {
  __m256i c128 = _mm256_set1_epi32(128), c255 = _mm256_set1_epi32(255);
  __m256i pu = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(Wrap(u), t.width256)), c128);
  __m256i pv = _mm256_sub_epi32(_mm256_cvttps_epi32(_mm256_mul_ps(Wrap(v), t.height256)), c128);
  __m256i x = WrapLow(_mm256_srai_epi32(pu, 8), t.width), y = WrapLow(_mm256_srai_epi32(pv, 8), t.height);
  Footprint8 f;
  f.index = PairIndex(x, y, t.pitch);
  __m256i wu = _mm256_and_si256(pu, c255), wv = _mm256_and_si256(pv, c255);
  f.wu7 = _mm256_or_si256(_mm256_slli_epi32(wu, 7), _mm256_slli_epi32(wu, 23));
  f.wv7 = _mm256_or_si256(_mm256_slli_epi32(wv, 7), _mm256_slli_epi32(wv, 23));
  return f;
}

AVX2_INLINE inline __m256i FetchLinear8(const Texture8& t, const Footprint8& f) {
  __m256i t00, t10, t01, t11;
  LoadFootprints(t.texels, f.index, t00, t10, t01, t11);
  // Blue and red in the even bytes, green and alpha in the odd ones, each widened to 16 bits
  // and kept so through both passes.
  __m256i low = _mm256_set1_epi32(0x00FF00FF);
  __m256i top0 = LerpWords(_mm256_and_si256(t00, low), _mm256_and_si256(t10, low), f.wu7);
  __m256i top1 = LerpWords(_mm256_srli_epi16(t00, 8), _mm256_srli_epi16(t10, 8), f.wu7);
  __m256i bot0 = LerpWords(_mm256_and_si256(t01, low), _mm256_and_si256(t11, low), f.wu7);
  __m256i bot1 = LerpWords(_mm256_srli_epi16(t01, 8), _mm256_srli_epi16(t11, 8), f.wu7);
  __m256i even = LerpWords(top0, bot0, f.wv7), odd = LerpWords(top1, bot1, f.wv7);
  return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
}

// Per-lane ModulateArgb.
AVX2_INLINE inline __m256i Modulate8(__m256i a, __m256i b) {
  __m256i low = _mm256_set1_epi32(0x00FF00FF), c128 = _mm256_set1_epi16(128);
  __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(a, low), _mm256_and_si256(b, low)), c128);
  __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_srli_epi16(a, 8), _mm256_srli_epi16(b, 8)), c128);
  rb = _mm256_srli_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), 8);
  ag = _mm256_srli_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), 8);
  return _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8));
}

// Per-lane PackDiffuse from interpolated channels.
AVX2_INLINE inline __m256i PackDiffuse8(__m256 r, __m256 g, __m256 b) {
  __m256 zero = _mm256_setzero_ps(), top = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
  __m256i ri = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(r, zero), top), half));
  __m256i gi = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(g, zero), top), half));
  __m256i bi = _mm256_cvttps_epi32(_mm256_add_ps(_mm256_min_ps(_mm256_max_ps(b, zero), top), half));
  return _mm256_or_si256(_mm256_or_si256(_mm256_set1_epi32(int(0xFF000000u)), _mm256_slli_epi32(ri, 16)),
                         _mm256_or_si256(_mm256_slli_epi32(gi, 8), bi));
}

// Back-buffer formats the eight-wide loop writes.
enum class Out { Argb, R5G6B5, X1R5G5B5 };

// Eight 32-bit lanes to eight words (the values fit).
AVX2_INLINE inline __m128i Words(__m256i v) {
  return _mm_packus_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
}

template <int Shift, int Mask>
AVX2_INLINE inline __m256i Field(__m256i c) {
  return _mm256_and_si256(_mm256_srli_epi32(c, Shift), _mm256_set1_epi32(Mask));
}

// Per-lane FromArgb for a 16-bit back buffer: the top bits of each channel.
template <Out O>
AVX2_INLINE inline __m128i Pack16(__m256i c) {
  __m256i v =
      O == Out::R5G6B5
          ? _mm256_or_si256(_mm256_or_si256(Field<8, 0xF800>(c), Field<5, 0x07E0>(c)), Field<3, 0x1F>(c))
          : _mm256_or_si256(_mm256_or_si256(Field<9, 0x7C00>(c), Field<6, 0x03E0>(c)), Field<3, 0x1F>(c));
  return Words(v);
}

// Four pixels of a row, x .. x + 3 of row y, the first n of them live. A group of eight lanes
// is two chunks in a row: rows are cut into chunks, and the chunks paired in the order they
// come, so that the short rows of the program's small polygons (more than half of them four
// pixels or less) do not leave most of a group idle.
struct Chunk {
  int y, x, n;
};

AVX2_INLINE inline __m256i Halves(int lo, int hi) {
  return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_set1_epi32(lo)), _mm_set1_epi32(hi), 1);
}

// Four 16-bit values from each of two places as eight words, and back.
AVX2_INLINE inline __m128i LoadWords(const std::uint16_t* a, const std::uint16_t* b) {
  // 64-bit integer loads: the double-typed ones would make an unaligned double of a pointer.
  return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
}

// The first place before the second: when a group's first row ends at the target's right
// edge, its stale lanes run on into the next row, which may be the group's own second row.
AVX2_INLINE inline void StoreWords(std::uint16_t* a, std::uint16_t* b, __m128i words) {
  _mm_storel_epi64(reinterpret_cast<__m128i*>(a), words);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(b), _mm_unpackhi_epi64(words, words));
}

// What the first half of a group's work leaves for the second: the depth test's outcome and
// where the texels lie. The loop does the first half of group k + 1 before the second half
// of group k, so that the division and the address arithmetic of one overlap the texel loads
// of the other: one group alone is a chain of dependent steps that leaves the core idle.
struct Front {
  __m256i pass, depthOut, diffuse;  // depthOut: the stored depth where the test failed
  Footprint8 at;
  std::uint8_t *color, *color2;
  std::uint16_t *depth, *depth2;
};

// The planes (z, 1/w, u/w, v/w, r/w, g/w, b/w) at a group's lanes, where a row's whole groups
// step them along the row.
struct Planes8 {
  __m256 v[7];
};

// What a row's whole groups share.
struct RowAt {
  __m256 fy;
  std::uint8_t* color;
  std::uint16_t* depth;
};

// One polygon's eight-wide loop: what its groups share, and the two halves of a group.
template <Filter F, Combine C, DepthMode D, Out O>
struct Loop8 {
  static constexpr bool kTexel = F != Filter::None && C != Combine::Diffuse;
  static constexpr bool kDiffuse = C != Combine::Texture;
  static constexpr int kBytes = O == Out::Argb ? 4 : 2;

  __m256 lane;
  __m256i laneIndex, halfStep, flat;
  Texture8 tex;
  Plane pz, piw, puw, pvw, prw, pgw, pbw;
  float gx0, gy0;
  bool interpolateColor;
  std::uint8_t* color;
  int colorPitch;
  std::uint16_t* depth;
  int depthPitch;

  AVX2_INLINE explicit Loop8(const SpanContext& ctx) {
    const Gradients& g = *ctx.grad;
    const RenderTarget& t = *ctx.target;
    lane = _mm256_setr_ps(0, 1, 2, 3, 0, 1, 2, 3);
    laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3);
    halfStep = _mm256_setr_epi32(0, 0, 0, 0, 4, 4, 4, 4);
    flat = _mm256_set1_epi32(int(g.flatColor));
    tex = MakeTexture8(ctx.pixel->texture);
    pz = g.z, piw = g.iw, puw = g.uw, pvw = g.vw, prw = g.rw, pgw = g.gw, pbw = g.bw;
    gx0 = g.x0, gy0 = g.y0;
    interpolateColor = kDiffuse && !g.flat;
    color = t.color, colorPitch = t.colorPitch;
    depth = t.depth, depthPitch = t.depthPitch;
  }

  // A plane at each lane of a group: at + dx * (fx + lane) + dy * fy.
  AVX2_INLINE static __m256 At(const Plane& p, __m256 fxLane, __m256 fy) {
    return _mm256_fmadd_ps(_mm256_set1_ps(p.dy), fy,
                           _mm256_fmadd_ps(_mm256_set1_ps(p.dx), fxLane, _mm256_set1_ps(p.at)));
  }

  // Plane i at the group's lanes: stepped along the row if given, else evaluated.
  AVX2_INLINE static __m256 Val(int i, const Plane& p, __m256 fx, __m256 fy, const Planes8* stepped) {
    return stepped ? stepped->v[i] : At(p, fx, fy);
  }

  AVX2_INLINE const Plane& PlaneAt(int i) const {
    const Plane* all[7] = {&pz, &piw, &puw, &pvw, &prw, &pgw, &pbw};
    return *all[i];
  }

  // Lanes 0-3 from chunk a, 4-7 from chunk b.
  AVX2_INLINE Front First(const Chunk& a, const Chunk& b) const {
    Front f;
    const __m256 fx =
        _mm256_add_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(Halves(a.x, b.x)), _mm256_set1_ps(gx0)), lane);
    const __m256 fy = _mm256_sub_ps(_mm256_cvtepi32_ps(Halves(a.y, b.y)), _mm256_set1_ps(gy0));
    f.color = color + std::size_t(a.y) * colorPitch + std::size_t(a.x) * kBytes;
    f.color2 = color + std::size_t(b.y) * colorPitch + std::size_t(b.x) * kBytes;
    f.depth = f.depth2 = nullptr;
    if (D != DepthMode::Off) {
      f.depth = depth + std::size_t(a.y) * depthPitch + a.x;
      f.depth2 = depth + std::size_t(b.y) * depthPitch + b.x;
    }
    return Shade<false>(f, fx, fy, _mm256_cmpgt_epi32(Halves(a.n, b.n), laneIndex));
  }

  // Eight pixels of one row from x on, all live, with their planes' values.
  AVX2_INLINE Front FirstWhole(const RowAt& r, int x, const Planes8& planes) const {
    Front f;
    f.color = r.color + std::size_t(x) * kBytes;
    f.color2 = f.color + 4 * kBytes;
    f.depth = f.depth2 = nullptr;
    if (D != DepthMode::Off) f.depth = r.depth + x, f.depth2 = f.depth + 4;
    return Shade<true>(f, _mm256_undefined_ps(), r.fy, _mm256_set1_epi32(-1), &planes);
  }

  // The first half proper. Whole: the group's eight pixels lie in a row, loaded and stored
  // as one.
  template <bool Whole>
  AVX2_INLINE Front Shade(Front& f, __m256 fx, __m256 fy, __m256i live, const Planes8* pv = nullptr) const {
    f.pass = live;
    f.depthOut = _mm256_setzero_si256();
    if (D != DepthMode::Off) {
      // A half reads and rewrites up to three pixels past its row, unchanged (the target's
      // buffers carry slack at their end).
      __m256 zc =
          _mm256_min_ps(_mm256_max_ps(Val(0, pz, fx, fy, pv), _mm256_setzero_ps()), _mm256_set1_ps(1.0f));
      __m256i z16 = _mm256_cvttps_epi32(_mm256_fmadd_ps(zc, _mm256_set1_ps(65535.0f), _mm256_set1_ps(0.5f)));
      __m256i stored = _mm256_cvtepu16_epi32(
          Whole ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(f.depth)) : LoadWords(f.depth, f.depth2));
      f.pass = _mm256_andnot_si256(_mm256_cmpgt_epi32(z16, stored), live);
      f.depthOut = _mm256_blendv_epi8(stored, z16, f.pass);
    }
    f.diffuse = flat;
    if (kTexel || (kDiffuse && interpolateColor)) {
      __m256 w = _mm256_div_ps(_mm256_set1_ps(1.0f), Val(1, piw, fx, fy, pv));
      if (kTexel) {
        __m256 u = _mm256_mul_ps(Val(2, puw, fx, fy, pv), w), v = _mm256_mul_ps(Val(3, pvw, fx, fy, pv), w);
        if (F == Filter::Point)
          f.at.index = PointIndex8(tex, u, v);
        else
          f.at = LinearFootprint8(tex, u, v);
      }
      if (kDiffuse && interpolateColor) {
        f.diffuse =
            PackDiffuse8(_mm256_mul_ps(Val(4, prw, fx, fy, pv), w), _mm256_mul_ps(Val(5, pgw, fx, fy, pv), w),
                         _mm256_mul_ps(Val(6, pbw, fx, fy, pv), w));
      }
    }
    return f;
  }

  // Returns the pixels written.
  template <bool Whole = false>
  AVX2_INLINE unsigned Second(const Front& f) const {
    // A third of the figure's pixels lie behind others, in whole groups more often than not.
    unsigned mask = unsigned(_mm256_movemask_ps(_mm256_castsi256_ps(f.pass)));
    if (mask == 0) return 0;
    __m256i texel = _mm256_set1_epi32(int(kNoTextureColor));
    if (kTexel) texel = F == Filter::Point ? FetchPoint8(tex, f.at.index) : FetchLinear8(tex, f.at);
    __m256i c = C == Combine::Texture   ? texel
                : C == Combine::Diffuse ? f.diffuse
                                        : Modulate8(texel, f.diffuse);
    if (O == Out::Argb && Whole) {
      __m256i* a = reinterpret_cast<__m256i*>(f.color);
      _mm256_storeu_si256(a, _mm256_blendv_epi8(_mm256_loadu_si256(a), c, f.pass));
    } else if (O == Out::Argb) {
      __m128i* a = reinterpret_cast<__m128i*>(f.color);
      __m128i* b = reinterpret_cast<__m128i*>(f.color2);
      __m256i old =
          _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128(a)), _mm_loadu_si128(b), 1);
      __m256i out = _mm256_blendv_epi8(old, c, f.pass);
      _mm_storeu_si128(a, _mm256_castsi256_si128(out));  // first, as in StoreWords
      _mm_storeu_si128(b, _mm256_extracti128_si256(out, 1));
    } else {
      std::uint16_t* a = reinterpret_cast<std::uint16_t*>(f.color);
      std::uint16_t* b = reinterpret_cast<std::uint16_t*>(f.color2);
      __m128i pass16 = _mm_packs_epi32(_mm256_castsi256_si128(f.pass), _mm256_extracti128_si256(f.pass, 1));
      if (Whole) {
        __m128i* w = reinterpret_cast<__m128i*>(a);
        _mm_storeu_si128(w, _mm_blendv_epi8(_mm_loadu_si128(w), Pack16<O>(c), pass16));
      } else {
        StoreWords(a, b, _mm_blendv_epi8(LoadWords(a, b), Pack16<O>(c), pass16));
      }
    }
    if (D != DepthMode::Off) {
      if (Whole)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(f.depth), Words(f.depthOut));
      else
        StoreWords(f.depth, f.depth2, Words(f.depthOut));
    }
    return unsigned(__builtin_popcount(mask));
  }

  // `count` chunks (an even number) in the order of their pixels in memory. A chunk's stale
  // lanes lie after its own pixels and are put back as they were read, so starting group
  // k + 1 before finishing group k never loses a write.
  AVX2_INLINE std::uint64_t Run(const Chunk* chunks, int count) const {
    if (count == 0) return 0;
    std::uint64_t written = 0;
    Front f = First(chunks[0], chunks[1]);
    for (int k = 2; k < count; k += 2) {
      Front next = First(chunks[k], chunks[k + 1]);
      written += Second(f);
      f = next;
    }
    return written + Second(f);
  }

  // `groups` whole groups of row y from x on, pipelined as Run does. The planes are evaluated
  // at the first group, as two chunks at x and x + 4 would, then stepped one add a group, as
  // the scalar loop steps them a pixel at a time.
  AVX2_INLINE std::uint64_t RunWhole(int y, int x, int groups) const {
    RowAt r;
    r.fy = _mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_set1_epi32(y)), _mm256_set1_ps(gy0));
    r.color = color + std::size_t(y) * colorPitch;
    r.depth = D != DepthMode::Off ? depth + std::size_t(y) * depthPitch : nullptr;
    const __m256 fx =
        _mm256_add_ps(_mm256_sub_ps(_mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), halfStep)),
                                    _mm256_set1_ps(gx0)),
                      lane);
    Planes8 planes, step;
    for (int i = 0; i < 7; ++i) {
      planes.v[i] = At(PlaneAt(i), fx, r.fy);
      step.v[i] = _mm256_set1_ps(PlaneAt(i).dx * 8.0f);
    }
    std::uint64_t written = 0;
    Front f = FirstWhole(r, x, planes);
    for (int k = 1; k < groups; ++k) {
      for (int i = 0; i < 7; ++i) planes.v[i] = _mm256_add_ps(planes.v[i], step.v[i]);
      Front next = FirstWhole(r, x + 8 * k, planes);
      written += Second<true>(f);
      f = next;
    }
    return written + Second<true>(f);
  }

  // Runs every chunk so far, an odd one out paired with the four pixels after it, which it
  // puts back unchanged.
  AVX2_INLINE std::uint64_t Drain(Chunk* chunks, int& n) const {
    if (n & 1) chunks[n] = Chunk{chunks[n - 1].y, chunks[n - 1].x + 4, 0}, ++n;
    std::uint64_t written = Run(chunks, n);
    n = 0;
    return written;
  }

  // Runs the whole groups of the chunks so far and keeps an odd one for the next group.
  AVX2_INLINE std::uint64_t Flush(Chunk* chunks, int& n) const {
    std::uint64_t written = Run(chunks, n & ~1);
    if (n & 1) chunks[0] = chunks[n - 1];
    n &= 1;
    return written;
  }
};

template <Filter F, Combine C, DepthMode D, Out O>
AVX2 void Span8(const SpanContext& ctx, const SpanRow* rows, int count) {
  const Loop8<F, C, D, O> loop(ctx);
  constexpr int kChunks = 256;
  // Rows from this length on run whole groups of eight; shorter ones gain from the pairing.
  constexpr int kWholeRow = 16;
  Chunk chunks[kChunks];
  int n = 0;
  std::uint64_t written = 0;
  for (int r = 0; r < count; ++r) {
    int y = rows[r].y, x = rows[r].x0, left = rows[r].x1 - rows[r].x0 + 1;
    if (left >= kWholeRow) {
      // Long rows skip the pairing and step their planes along the row. The chunks before go
      // first, as their stale lanes may reach into this row (a row ending at the target's
      // right edge runs on into the next).
      written += loop.Drain(chunks, n);
      int groups = (left - 1) / 8;
      written += loop.RunWhole(y, x, groups);
      x += 8 * groups, left -= 8 * groups;
    }
    for (; left > 8; x += 4, left -= 4) {
      if (n == kChunks) written += loop.Flush(chunks, n);
      chunks[n++] = Chunk{y, x, 4};
    }
    if (n > kChunks - 2) written += loop.Flush(chunks, n);
    // Most rows end in one or two chunks; written without a branch on which.
    chunks[n] = Chunk{y, x, left};
    chunks[n + 1] = Chunk{y, x + 4, left - 4};
    n += left > 4 ? 2 : 1;
  }
  written += loop.Drain(chunks, n);
  ctx.counters->pixelsWritten += written;
}

template <Filter F, Combine C, Out O>
SpanFunction ByDepth8(DepthMode d) {
  return d == DepthMode::Off ? &Span8<F, C, DepthMode::Off, O> : &Span8<F, C, DepthMode::LessEqualWrite, O>;
}

template <Filter F, Out O>
SpanFunction ByCombine8(Combine c, DepthMode d) {
  switch (c) {
    case Combine::Texture:
      return ByDepth8<F, Combine::Texture, O>(d);
    case Combine::Diffuse:
      return ByDepth8<F, Combine::Diffuse, O>(d);
    default:
      return ByDepth8<F, Combine::Modulate, O>(d);
  }
}

template <Out O>
SpanFunction ByFilter8(Filter f, Combine c, DepthMode d) {
  switch (f) {
    case Filter::None:
      return ByCombine8<Filter::None, O>(c, d);
    case Filter::Point:
      return ByCombine8<Filter::Point, O>(c, d);
    default:
      return ByCombine8<Filter::Linear, O>(c, d);
  }
}

}  // namespace

bool HaveAvx2() {
  static const bool have = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return have;
}

SpanFunction ChooseSpanAvx2(Filter filter, Combine combine, DepthMode depth, D3DFORMAT format) {
  if (!HaveAvx2() || combine == Combine::Generic || depth == DepthMode::Generic) return nullptr;
  switch (format) {
    case D3DFMT_X8R8G8B8:
      return ByFilter8<Out::Argb>(filter, combine, depth);
    case D3DFMT_R5G6B5:
      return ByFilter8<Out::R5G6B5>(filter, combine, depth);
    case D3DFMT_X1R5G5B5:
      return ByFilter8<Out::X1R5G5B5>(filter, combine, depth);
    default:
      return nullptr;
  }
}

#else

bool HaveAvx2() { return false; }
SpanFunction ChooseSpanAvx2(Filter, Combine, DepthMode, D3DFORMAT) { return nullptr; }

#endif

}  // namespace d3d8sw
