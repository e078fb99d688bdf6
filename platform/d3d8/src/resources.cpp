/*
 * Keeps texture and vertex buffer contents in ordinary vectors and hands out pointers into them
 * between lock and unlock. A texture packs its levels one after another into a single block.
 * Unlocking level 0 advances a version number, and Level0Argb rebuilds the sampler's copy when
 * that number differs from the one it last converted, so level 0 writes need their unlock before a
 * later draw is sure to see them. Objects of the default pool are counted in the shared core for
 * as long as they live.
 */
#include "resources.h"

#include "formats.h"

#include <cstring>

namespace d3d8sw {

// The longer side decides the count: 8 x 2 goes through 8, 4, 2 and 1, which makes 4 levels.
UINT FullChainLevels(UINT width, UINT height) {
  UINT n = 1;
  for (UINT size = width > height ? width : height; size > 1; size >>= 1) ++n;
  return n;
}

Texture::Texture(std::shared_ptr<DeviceCore> core, UINT width, UINT height, UINT levels, DWORD usage,
                 D3DFORMAT format, D3DPOOL pool)
    : core_(std::move(core)), format_(format), pool_(pool), usage_(usage) {
  int bpp = BytesPerPixel(format);
  std::size_t bytes = 0;
  UINT w = width, h = height;
  for (UINT i = 0; i < levels; ++i) {
    // Rows are padded to 4 bytes: three 2-byte texels take 6 bytes and get a pitch of 8. This
    // keeps each level's offset a multiple of 4 and makes the division by 4 below exact.
    int pitch = int((std::size_t(w) * bpp + 3) & ~std::size_t(3));
    levels_.push_back({w, h, pitch, bytes});
    bytes += std::size_t(pitch) * h;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  storage_.assign(bytes / 4, 0);
  locked_.assign(levels, false);
  // Counted last: if an allocation above throws, the destructor does not run, so an earlier
  // increment would never be taken back.
  if (pool_ == D3DPOOL_DEFAULT) ++core_->defaultPoolResources;
}

Texture::~Texture() {
  if (pool_ == D3DPOOL_DEFAULT) --core_->defaultPoolResources;
}

HRESULT Texture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
  if (Level >= levels_.size() || !pDesc) return D3DERR_INVALIDCALL;
  const struct Level& l = levels_[Level];
  pDesc->Format = format_;
  pDesc->Type = D3DRTYPE_SURFACE;
  pDesc->Usage = usage_;
  pDesc->Pool = pool_;
  pDesc->Size = UINT(l.pitch) * l.height;
  pDesc->MultiSampleType = D3DMULTISAMPLE_NONE;
  pDesc->Width = l.width;
  pDesc->Height = l.height;
  return D3D_OK;
}

HRESULT Texture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD) {
  if (Level >= levels_.size() || !pLockedRect || locked_[Level]) return D3DERR_INVALIDCALL;
  const struct Level& l = levels_[Level];
  std::size_t offset = l.offset;
  if (pRect) {
    // Right and bottom are exclusive. The signed tests come first, so the casts to UINT only ever
    // see positive values.
    if (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right || pRect->top >= pRect->bottom ||
        UINT(pRect->right) > l.width || UINT(pRect->bottom) > l.height)
      return D3DERR_INVALIDCALL;
    offset += std::size_t(pRect->top) * l.pitch + std::size_t(pRect->left) * BytesPerPixel(format_);
  }
  locked_[Level] = true;
  pLockedRect->Pitch = l.pitch;
  pLockedRect->pBits = reinterpret_cast<BYTE*>(storage_.data()) + offset;
  return D3D_OK;
}

HRESULT Texture::UnlockRect(UINT Level) {
  if (Level >= levels_.size() || !locked_[Level]) return D3DERR_INVALIDCALL;
  locked_[Level] = false;
  // Level0Argb converts level 0 alone, so unlocking a smaller level need not make its copy stale.
  if (Level == 0) ++version_;
  return D3D_OK;
}

const std::uint32_t* Texture::Level0Argb() {
  // The two numbers start out different, so the first call converts even if nothing was ever
  // locked.
  if (wideVersion_ != version_) {
    const Level& l = levels_[0];
    std::size_t w = l.width, h = l.height, pitch = w + 1;
    // First the level as A8R8G8B8 rows, then each texel paired with the one below it.
    std::vector<std::uint32_t> argb(w * h);
    const BYTE* base = reinterpret_cast<const BYTE*>(storage_.data());
    for (std::size_t y = 0; y < h; ++y) {
      const BYTE* row = base + y * l.pitch;
      std::uint32_t* out = argb.data() + y * w;
      if (IsThirtyTwoBit(format_)) {
        std::memcpy(out, row, w * 4);
        if (format_ == D3DFMT_X8R8G8B8)
          for (std::size_t x = 0; x < w; ++x) out[x] |= 0xFF000000u;
      } else {
        const std::uint16_t* in = reinterpret_cast<const std::uint16_t*>(row);
        for (std::size_t x = 0; x < w; ++x) out[x] = ToArgb(in[x], format_);
      }
    }
    // One extra pair per row repeats column 0, so a linear sample at the last column finds its
    // wrapped right neighbour next in memory. A 2 x 2 texture takes 3 pairs per row, 12 words in
    // all.
    wide_.resize(2 * pitch * h);
    for (std::size_t y = 0; y < h; ++y) {
      const std::uint32_t* top = argb.data() + y * w;
      // The last row is paired with row 0, which wraps the texture vertically.
      const std::uint32_t* below = argb.data() + (y + 1 == h ? 0 : y + 1) * w;
      std::uint32_t* out = wide_.data() + 2 * y * pitch;
      for (std::size_t x = 0; x <= w; ++x) {
        std::size_t sx = x == w ? 0 : x;
        out[2 * x] = top[sx];
        out[2 * x + 1] = below[sx];
      }
    }
    wideVersion_ = version_;
  }
  return wide_.data();
}

VertexBuffer::VertexBuffer(std::shared_ptr<DeviceCore> core, UINT length, D3DPOOL pool)
    : core_(std::move(core)), pool_(pool), data_(length, 0) {
  if (pool_ == D3DPOOL_DEFAULT) ++core_->defaultPoolResources;
}

VertexBuffer::~VertexBuffer() {
  if (pool_ == D3DPOOL_DEFAULT) --core_->defaultPoolResources;
}

HRESULT VertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD) {
  if (!ppbData) return D3DERR_INVALIDCALL;
  std::size_t length = data_.size();
  // Subtracting after the first test avoids the overflow that offset plus size could have. With
  // 100 bytes, offset 60 leaves 40, so a size of 50 is refused.
  if (OffsetToLock > length || SizeToLock > length - OffsetToLock) return D3DERR_INVALIDCALL;
  // Locks nest here, unlike those of a texture level, and each needs its own Unlock.
  ++locks_;
  *ppbData = data_.data() + OffsetToLock;
  return D3D_OK;
}

HRESULT VertexBuffer::Unlock() {
  if (locks_ == 0) return D3DERR_INVALIDCALL;
  --locks_;
  return D3D_OK;
}

}  // namespace d3d8sw
