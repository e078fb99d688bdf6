// Textures and vertex buffers of the software device.
#pragma once

#include <d3d8.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace d3d8sw {

// What resources share with the device that made them. It outlives the device while any of its
// resources lives, so a resource released after its device is still sound.
struct DeviceCore {
  int defaultPoolResources = 0;  // Reset refuses while any is alive, as Direct3D does
};

// Reference counting shared by every object the device hands out.
template <class Interface>
class RefCounted : public Interface {
 public:
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  ULONG RefCount() const { return refs_; }

 protected:
  ~RefCounted() override = default;

 private:
  ULONG refs_ = 1;
};

class Texture final : public RefCounted<IDirect3DTexture8> {
 public:
  struct Level {
    UINT width, height;
    int pitch;           // bytes from one row to the next
    std::size_t offset;  // of the level's first byte in the storage
  };

  // Throws std::bad_alloc when the storage cannot be had.
  Texture(std::shared_ptr<DeviceCore> core, UINT width, UINT height, UINT levels, DWORD usage, D3DFORMAT format,
          D3DPOOL pool);

  DWORD GetLevelCount() override { return DWORD(levels_.size()); }
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;

  const DeviceCore* Core() const { return core_.get(); }
  D3DPOOL Pool() const { return pool_; }
  D3DFORMAT Format() const { return format_; }
  const Level& LevelInfo(UINT i) const { return levels_[i]; }
  // Bumped by every unlock of level 0, so a draw can tell that its texels changed.
  std::uint32_t Version() const { return version_; }
  // Level 0 as the sampler reads it (see TextureView): A8R8G8B8 texels in vertical pairs,
  // `Level0Pitch()` pairs per row. Rebuilt when level 0 has changed.
  const std::uint32_t* Level0Argb();
  int Level0Pitch() const { return int(levels_[0].width) + 1; }

 private:
  ~Texture() override;

  std::shared_ptr<DeviceCore> core_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  DWORD usage_;
  std::vector<Level> levels_;
  std::vector<std::uint32_t> storage_;  // words, so that every level is 4-byte aligned
  std::vector<bool> locked_;
  std::uint32_t version_ = 0;
  std::vector<std::uint32_t> wide_;
  std::uint32_t wideVersion_ = ~0u;
};

class VertexBuffer final : public RefCounted<IDirect3DVertexBuffer8> {
 public:
  // Throws std::bad_alloc when the storage cannot be had.
  VertexBuffer(std::shared_ptr<DeviceCore> core, UINT length, D3DPOOL pool);

  HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) override;
  HRESULT Unlock() override;

  const DeviceCore* Core() const { return core_.get(); }
  D3DPOOL Pool() const { return pool_; }
  UINT Length() const { return UINT(data_.size()); }
  const BYTE* Data() const { return data_.data(); }

 private:
  ~VertexBuffer() override;

  std::shared_ptr<DeviceCore> core_;
  D3DPOOL pool_;
  std::vector<BYTE> data_;
  int locks_ = 0;
};

// Levels of a full chain for a width x height level 0: down to 1 x 1.
UINT FullChainLevels(UINT width, UINT height);

}  // namespace d3d8sw
