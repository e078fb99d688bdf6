// The software device: state, resources, frames and the lost-device cycle. Setters record
// values and mark what they affect; Validate() derives a draw's snapshot from that once.
#pragma once

#include <d3d8.h>
#include <d3d8_software.h>

#include "resources.h"
#include "setup.h"
#include "state.h"
#include "vertex.h"

#include <memory>
#include <vector>

namespace d3d8sw {

class Direct3D;

class Device final : public RefCounted<IDirect3DDevice8> {
 public:
  // Creates a device or returns why not; `d3d` gets a reference for the device's life.
  static HRESULT Create(Direct3D* d3d, win32::Display& display, HWND focus, DWORD behavior,
                        const D3DPRESENT_PARAMETERS& params, Device** out);

  HRESULT TestCooperativeLevel() override;
  HRESULT GetDirect3D(IDirect3D8** ppD3D8) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) override;
  HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                  const void* pDirtyRegion) override;
  HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                        IDirect3DTexture8** ppTexture) override;
  HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                             IDirect3DVertexBuffer8** ppVertexBuffer) override;
  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD Stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) override;
  HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) override;
  HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) override;
  HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) override;
  HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) override;
  HRESULT SetVertexShader(DWORD Handle) override;
  HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) override;

  const Counters& GetCounters() const { return counters_; }
  BackBuffer GetBackBuffer() const;
  bool DepthAt(int x, int y, std::uint16_t* out) const;

 private:
  enum Dirty : unsigned {
    kDirtyTransform = 1,  // world, view or projection
    kDirtyVertex = 2,     // vertex format, texture coordinate index, lighting
    kDirtyPixel = 4,      // stage 0, texture, depth test
    kDirtyAll = 7,
  };
  static constexpr int kStreams = 16;

  Device(Direct3D* d3d, win32::Display& display, HWND focus, DWORD behavior);
  ~Device() override;

  // Checks presentation parameters and, when they hold, makes the buffers they ask for.
  HRESULT ApplyParameters(const D3DPRESENT_PARAMETERS& params);
  // Back to the state of a new device: defaults, nothing bound.
  void ResetState();
  bool CheckLost();
  void Validate();

  Direct3D* d3d_;
  win32::Display& display_;
  HWND focus_;
  DWORD behavior_;
  std::shared_ptr<DeviceCore> core_;

  // Frame buffers.
  D3DPRESENT_PARAMETERS params_{};
  HWND window_ = nullptr;  // where presents go unless overridden
  int width_ = 0, height_ = 0, pitch_ = 0;
  D3DFORMAT format_ = D3DFMT_UNKNOWN;
  std::vector<std::uint32_t> color_;  // words, so that every row start is aligned
  std::vector<std::uint16_t> depth_;
  unsigned generation_ = 0;  // of the display mode the buffers were made for
  bool lost_ = false;
  bool inScene_ = false;

  // Settable state.
  DeviceState state_;
  Texture* textures_[kStageCount] = {};
  VertexBuffer* streams_[kStreams] = {};
  UINT strides_[kStreams] = {};
  DWORD fvf_ = 0;
  int fvfSize_ = 0;  // FvfSize(fvf_), worked out when the format is set

  // Derived state.
  unsigned dirty_ = kDirtyAll;
  float transform_[4][4];
  VertexLayout layout_;
  bool lit_ = false;
  SetupData setup_;
  std::uint32_t textureVersion_ = 0;
  std::vector<ClipVertex> clipVertices_;

  Counters counters_;
};

}  // namespace d3d8sw
