/*
 * Implements a Direct3D 8 device in software. Setters store state and mark the derived data it
 * feeds as dirty; DrawPrimitive has Validate rebuild the dirty parts, then transforms the vertices
 * and rasterizes triangles into colour and depth buffers in memory. Create and Reset both run
 * ApplyParameters, which allocates those buffers, and then ResetState, which points the raster
 * setup at them. That order matters, because the setup holds raw pointers into the buffers.
 * Present hands the whole back buffer to a window, and a change of the display's generation leaves
 * the device lost until a Reset succeeds.
 */
#include "device.h"

#include "direct3d.h"
#include "formats.h"
#include "span_avx2.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace d3d8sw {

namespace {

// At 8192 pixels the guard band from GuardBandPlanes has shrunk to the viewport itself, 8192 /
// 8192 = 1.
constexpr UINT kMaxBackBuffer = 8192;
constexpr UINT kMaxTexture = 4096;

bool ValidPool(D3DPOOL p) { return p == D3DPOOL_DEFAULT || p == D3DPOOL_MANAGED || p == D3DPOOL_SYSTEMMEM; }

// Direct3D multiplies row vectors from the left, so the product applies a first and b second.
void Multiply(const D3DMATRIX& a, const D3DMATRIX& b, float (&out)[4][4]) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      out[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
}

// Which derived state a render state feeds; 0 for those read at each draw or not used.
unsigned DirtyForRenderState(DWORD state, unsigned vertex, unsigned pixel) {
  // Cull, fill and shade mode fall to the default: DrawPrimitive reads them afresh, so they have
  // no derived copy to go stale.
  switch (state) {
    case D3DRS_ZENABLE:
    case D3DRS_ZWRITEENABLE:
    case D3DRS_ZFUNC:
    case D3DRS_TEXTUREFACTOR:
      return pixel;
    case D3DRS_LIGHTING:
      return vertex;
    default:
      return 0;
  }
}

// The coordinate index goes into the decoded vertex layout, the colour operation and filters into
// the choice of pixel loop. Validate derives nothing from the other stage states, so they cost no
// rebuild.
unsigned DirtyForStageState(DWORD type, unsigned vertex, unsigned pixel) {
  switch (type) {
    case D3DTSS_COLOROP:
    case D3DTSS_COLORARG1:
    case D3DTSS_COLORARG2:
    case D3DTSS_MAGFILTER:
    case D3DTSS_MINFILTER:
      return pixel;
    case D3DTSS_TEXCOORDINDEX:
      return vertex;
    default:
      return 0;
  }
}

// Anisotropic filtering is served by the linear filter; every other value, D3DTEXF_NONE included,
// becomes point sampling.
Filter FilterOf(DWORD f) { return f == D3DTEXF_LINEAR || f == D3DTEXF_ANISOTROPIC ? Filter::Linear : Filter::Point; }

// D3DTA_CURRENT means the previous stage's result, and at stage 0, which has none before it, that
// is the diffuse colour.
bool IsDiffuseArg(DWORD a) { return a == D3DTA_DIFFUSE || a == D3DTA_CURRENT; }

// The specialised pixel loop for stage 0's colour operation, or Generic.
Combine CombineOf(DWORD op, DWORD a1, DWORD a2) {
  if (op == D3DTOP_DISABLE) return Combine::Diffuse;
  // The arguments are compared whole, so one that carries a modifier such as D3DTA_COMPLEMENT
  // matches neither case and goes to the generic loop.
  if (op == D3DTOP_SELECTARG1 || op == D3DTOP_SELECTARG2) {
    DWORD a = op == D3DTOP_SELECTARG1 ? a1 : a2;
    if (a == D3DTA_TEXTURE) return Combine::Texture;
    if (IsDiffuseArg(a)) return Combine::Diffuse;
    return Combine::Generic;
  }
  // Multiplication commutes, so texture x diffuse and diffuse x texture share a loop. Texture x
  // texture, or a factor argument, stays generic.
  if (op == D3DTOP_MODULATE &&
      ((a1 == D3DTA_TEXTURE && IsDiffuseArg(a2)) || (a2 == D3DTA_TEXTURE && IsDiffuseArg(a1))))
    return Combine::Modulate;
  return Combine::Generic;
}

}  // namespace

// Leaves the device without buffers or a raster target; Create has to run ApplyParameters and
// ResetState before handing it out.
Device::Device(Direct3D* d3d, win32::Display& display, HWND focus, DWORD behavior)
    : d3d_(d3d), display_(display), focus_(focus), behavior_(behavior), core_(std::make_shared<DeviceCore>()) {
  d3d_->AddRef();
}

// Gives back the references taken by SetTexture, SetStreamSource and the constructor. The parent
// object goes last, so it outlives the device's use of it.
Device::~Device() {
  for (Texture*& t : textures_)
    if (t) t->Release();
  for (VertexBuffer*& vb : streams_)
    if (vb) vb->Release();
  d3d_->Release();
}

// Writes *out only on success. A device whose parameters are refused is released here, and the
// caller gets the reason.
HRESULT Device::Create(Direct3D* d3d, win32::Display& display, HWND focus, DWORD behavior,
                       const D3DPRESENT_PARAMETERS& params, Device** out) {
  // Exactly one of the three processing flags must be set: none, or two together, equals none of
  // the single values compared below.
  DWORD vp = behavior & (D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_HARDWARE_VERTEXPROCESSING |
                         D3DCREATE_MIXED_VERTEXPROCESSING);
  if (vp != D3DCREATE_SOFTWARE_VERTEXPROCESSING && vp != D3DCREATE_HARDWARE_VERTEXPROCESSING &&
      vp != D3DCREATE_MIXED_VERTEXPROCESSING)
    return D3DERR_INVALIDCALL;
  Device* device = new (std::nothrow) Device(d3d, display, focus, behavior);
  if (!device) return E_OUTOFMEMORY;
  // Must come before ResetState, which reads the sizes, format and buffers stored here.
  HRESULT hr = device->ApplyParameters(params);
  if (FAILED(hr)) {
    device->Release();
    return hr;
  }
  device->ResetState();
  *out = device;
  return D3D_OK;
}

// Checks everything and allocates into locals before it touches a member, so a failure leaves the
// old buffers and sizes in use.
HRESULT Device::ApplyParameters(const D3DPRESENT_PARAMETERS& p) {
  // Only windowed devices: a full-screen one would have to own the desktop's mode.
  if (!p.Windowed) return D3DERR_NOTAVAILABLE;
  // Compared with the display's format at this moment, so a reset after a mode change has to name
  // the new format.
  if (p.BackBufferFormat != D3DFORMAT(display_.Format()) || !IsDisplayFormat(p.BackBufferFormat))
    return D3DERR_INVALIDCALL;
  if (p.BackBufferCount > 3) return D3DERR_INVALIDCALL;
  if (p.SwapEffect < D3DSWAPEFFECT_DISCARD || p.SwapEffect > D3DSWAPEFFECT_COPY_VSYNC) return D3DERR_INVALIDCALL;
  if (p.MultiSampleType != D3DMULTISAMPLE_NONE) return D3DERR_NOTAVAILABLE;
  if (p.EnableAutoDepthStencil && !IsDepthFormat(p.AutoDepthStencilFormat)) return D3DERR_NOTAVAILABLE;
  HWND window = p.hDeviceWindow ? p.hDeviceWindow : focus_;
  if (!window) return D3DERR_INVALIDCALL;

  // A windowed back buffer of size 0 takes the window's client area.
  int clientW = 0, clientH = 0;
  window->GetClientSize(clientW, clientH);
  // Width and height are resolved separately, so one may be given and the other taken from the
  // window. An empty client area gives 1, never a buffer without pixels.
  UINT w = p.BackBufferWidth ? p.BackBufferWidth : UINT(std::max(clientW, 1));
  UINT h = p.BackBufferHeight ? p.BackBufferHeight : UINT(std::max(clientH, 1));
  if (w > kMaxBackBuffer || h > kMaxBackBuffer) return D3DERR_OUTOFVIDEOMEMORY;

  int bpp = BytesPerPixel(p.BackBufferFormat);
  // Rows are rounded up to 4 bytes because the buffer is a vector of 32-bit words: 5 pixels of 2
  // bytes take 10 bytes and get a pitch of 12.
  int pitch = int((w * bpp + 3) & ~3u);
  std::vector<std::uint32_t> color;
  std::vector<std::uint16_t> depth;
  try {
    color.assign(std::size_t(pitch / 4) * h + kTargetSlack, 0);
    // 0xFFFF is the farthest depth. Without an automatic depth buffer the vector stays empty, and
    // that emptiness is what the other methods test for.
    if (p.EnableAutoDepthStencil) depth.assign(std::size_t(w) * h + kTargetSlack, 0xFFFF);
  } catch (const std::bad_alloc&) {
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  // Nothing below can fail. The parameters are kept as given, so a size of 0 stays 0 in params_
  // while width_ and height_ hold the real one.
  params_ = p;
  window_ = window;
  width_ = int(w);
  height_ = int(h);
  pitch_ = pitch;
  format_ = p.BackBufferFormat;
  color_.swap(color);
  depth_.swap(depth);
  // Records the display state these buffers were made for; CheckLost compares against it.
  generation_ = display_.Generation();
  lost_ = false;
  return D3D_OK;
}

// Drops the bound textures and streams and restores default state, so the program has to set all
// of it again after a Reset.
void Device::ResetState() {
  for (Texture*& t : textures_) {
    if (t) t->Release();
    t = nullptr;
  }
  for (int i = 0; i < kStreams; ++i) {
    if (streams_[i]) streams_[i]->Release();
    streams_[i] = nullptr;
    strides_[i] = 0;
  }
  // With no vertex format, DrawPrimitive refuses to draw until SetVertexShader is called.
  fvf_ = 0;
  fvfSize_ = 0;
  inScene_ = false;
  ResetToDefaults(state_, params_.EnableAutoDepthStencil != FALSE,
                  (behavior_ & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0);
  RenderTarget& t = setup_.target;
  // These pointers go stale whenever ApplyParameters swaps in new buffers, so they are taken again
  // here.
  t.color = reinterpret_cast<std::uint8_t*>(color_.data());
  t.colorPitch = pitch_;
  t.format = format_;
  t.depth = depth_.empty() ? nullptr : depth_.data();
  // Counted in 16-bit depth values, whereas colorPitch is in bytes.
  t.depthPitch = width_;
  t.width = width_;
  t.height = height_;
  setup_.planes = GuardBandPlanes(width_, height_);
  // The presence of a depth buffer and the target format both feed the choice of pixel loop, so
  // nothing derived for the old target may survive.
  dirty_ = kDirtyAll;
}

// The loss sticks: once noticed, only a successful ApplyParameters clears it. Drawing and state
// calls do not ask, so they keep working on the memory buffers while the device is lost.
bool Device::CheckLost() {
  if (display_.Generation() != generation_) lost_ = true;
  return lost_;
}

HRESULT Device::TestCooperativeLevel() {
  // Lost through a mode change, the device can be reset at once.
  return CheckLost() ? D3DERR_DEVICENOTRESET : D3D_OK;
}

HRESULT Device::GetDirect3D(IDirect3D8** ppD3D8) {
  if (!ppD3D8) return D3DERR_INVALIDCALL;
  // The reference belongs to the caller, who has to release it.
  d3d_->AddRef();
  *ppD3D8 = d3d_;
  return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* pMode) {
  if (!pMode) return D3DERR_INVALIDCALL;
  *pMode = ModeOf(display_);
  return D3D_OK;
}

// A null argument returns without marking the device lost; any other failure marks it, but keeps
// the old buffers, bindings and states.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pp) {
  if (!pp) return D3DERR_INVALIDCALL;
  // Direct3D refuses while default-pool resources live; the caller must release them first.
  HRESULT hr = core_->defaultPoolResources > 0 ? D3DERR_INVALIDCALL : ApplyParameters(*pp);
  if (FAILED(hr)) {
    lost_ = true;  // as in Direct3D, a failed reset leaves the device waiting for another
    return hr;
  }
  ResetState();
  return D3D_OK;
}

HRESULT Device::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride, const void*) {
  // Presents of parts of the buffer are not offered; the whole frame always goes.
  if (pSourceRect || pDestRect) return D3DERR_INVALIDCALL;
  // Reports D3DERR_DEVICELOST where TestCooperativeLevel reports D3DERR_DEVICENOTRESET for the
  // same condition; a program usually polls the latter and then calls Reset.
  if (CheckLost()) return D3DERR_DEVICELOST;
  // The override holds for this one call; window_ is unchanged.
  HWND target = hDestWindowOverride ? hDestWindowOverride : window_;
  target->PresentFrame(color_.data(), pitch_, width_, height_, unsigned(format_));
  ++counters_.presents;
  return D3D_OK;
}

HRESULT Device::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                              IDirect3DTexture8** ppTexture) {
  if (!ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  if (Width == 0 || Height == 0 || Width > kMaxTexture || Height > kMaxTexture || Usage != 0 || !ValidPool(Pool) ||
      !IsTextureFormat(Format, format_))
    return D3DERR_INVALIDCALL;
  UINT full = FullChainLevels(Width, Height);
  // Zero asks for the whole mip chain, down to 1 x 1. Drawing samples level 0 whatever the count.
  if (Levels == 0) Levels = full;
  if (Levels > full) return D3DERR_INVALIDCALL;
  // Caught here so that no exception leaves through the COM interface.
  try {
    *ppTexture = new Texture(core_, Width, Height, Levels, Usage, Format, Pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

// The usage flags are ignored and the FVF is only checked, not stored: draws take their vertex
// layout from SetVertexShader.
HRESULT Device::CreateVertexBuffer(UINT Length, DWORD, DWORD FVF, D3DPOOL Pool,
                                   IDirect3DVertexBuffer8** ppVertexBuffer) {
  if (!ppVertexBuffer) return D3DERR_INVALIDCALL;
  *ppVertexBuffer = nullptr;
  if (Length == 0 || !ValidPool(Pool)) return D3DERR_INVALIDCALL;
  // An FVF of 0 leaves the contents open. Any other must be a supported format, and the buffer
  // must hold at least one vertex of it.
  if (FVF != 0 && (FvfSize(FVF) == 0 || Length < UINT(FvfSize(FVF)))) return D3DERR_INVALIDCALL;
  try {
    *ppVertexBuffer = new VertexBuffer(core_, Length, Pool);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  return D3D_OK;
}

HRESULT Device::BeginScene() {
  // Scenes do not nest, and DrawPrimitive works only inside one; Clear and Present do not check.
  if (inScene_) return D3DERR_INVALIDCALL;
  inScene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!inScene_) return D3DERR_INVALIDCALL;
  inScene_ = false;
  return D3D_OK;
}

HRESULT Device::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z, DWORD) {
  if (Count > 0 && !pRects) return D3DERR_INVALIDCALL;
  // Refused before any pixel is written, so asking for colour and depth together without a depth
  // buffer leaves the colour untouched too.
  if ((Flags & D3DCLEAR_STENCIL) || ((Flags & D3DCLEAR_ZBUFFER) && depth_.empty())) return D3DERR_INVALIDCALL;
  D3DRECT whole{0, 0, width_, height_};
  if (Count == 0) {
    Count = 1;
    pRects = &whole;
  }
  std::uint32_t pixel = FromArgb(Color, format_);
  // Clamped to 0..1 and rounded to 16 bits: 0.5 gives 32767.5 + 0.5 = 32768, and 1.0 gives 65535.
  std::uint16_t z = std::uint16_t(std::min(1.0f, std::max(0.0f, Z)) * 65535.0f + 0.5f);
  std::uint8_t* base = reinterpret_cast<std::uint8_t*>(color_.data());
  for (DWORD i = 0; i < Count; ++i) {
    // Rectangles are cut to the target, and one that ends up empty or was given inverted is
    // skipped without an error.
    int x0 = std::max<LONG>(pRects[i].x1, 0), y0 = std::max<LONG>(pRects[i].y1, 0);
    int x1 = std::min<LONG>(pRects[i].x2, width_), y1 = std::min<LONG>(pRects[i].y2, height_);
    if (x0 >= x1 || y0 >= y1) continue;
    // The first row is filled, the others copied from it: memcpy runs several times faster
    // than a loop of 32-bit stores here.
    if (Flags & D3DCLEAR_TARGET) {
      int bpp = BytesPerPixel(format_);
      std::uint8_t* first = base + std::size_t(y0) * pitch_ + std::size_t(x0) * bpp;
      if (bpp == 4)
        std::fill(reinterpret_cast<std::uint32_t*>(first), reinterpret_cast<std::uint32_t*>(first) + (x1 - x0), pixel);
      else
        std::fill(reinterpret_cast<std::uint16_t*>(first), reinterpret_cast<std::uint16_t*>(first) + (x1 - x0),
                  std::uint16_t(pixel));
      for (int y = y0 + 1; y < y1; ++y)
        std::memcpy(first + std::size_t(y - y0) * pitch_, first, std::size_t(x1 - x0) * bpp);
    }
    if (Flags & D3DCLEAR_ZBUFFER) {
      // Depth rows have no padding, so they step by width_ elements rather than by the byte pitch.
      std::uint16_t* first = depth_.data() + std::size_t(y0) * width_ + x0;
      std::fill(first, first + (x1 - x0), z);
      for (int y = y0 + 1; y < y1; ++y) std::memcpy(first + std::size_t(y - y0) * width_, first, std::size_t(x1 - x0) * 2);
    }
  }
  return D3D_OK;
}

HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
  D3DMATRIX* slot = TransformSlot(state_, State);
  if (!slot || !pMatrix) return D3DERR_INVALIDCALL;
  // Compared as bytes, so setting the same matrix again does not force a rebuild.
  if (std::memcmp(slot, pMatrix, sizeof *slot) == 0) return D3D_OK;
  *slot = *pMatrix;
  // Other matrices, such as the texture ones, are stored for GetTransform but feed nothing that
  // Validate builds.
  if (State == D3DTS_WORLD || State == D3DTS_VIEW || State == D3DTS_PROJECTION) dirty_ |= kDirtyTransform;
  return D3D_OK;
}

HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
  D3DMATRIX* slot = TransformSlot(state_, State);
  if (!slot || !pMatrix) return D3DERR_INVALIDCALL;
  *pMatrix = *slot;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  // The unsigned cast turns a negative value into a large one, so this single test guards both
  // ends of the array.
  if (DWORD(State) >= DWORD(kRenderStateCount)) return D3DERR_INVALIDCALL;
  DWORD& slot = state_.render[State];
  if (slot == Value) return D3D_OK;  // the common case: the program sets states before every triangle
  slot = Value;
  dirty_ |= DirtyForRenderState(State, kDirtyVertex, kDirtyPixel);
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  if (DWORD(State) >= DWORD(kRenderStateCount) || !pValue) return D3DERR_INVALIDCALL;
  *pValue = state_.render[State];
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
  if (Stage >= DWORD(kStageCount) || DWORD(Type) >= DWORD(kStageStateCount) || !pValue) return D3DERR_INVALIDCALL;
  *pValue = state_.stage[Stage][Type];
  return D3D_OK;
}

HRESULT Device::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  if (Stage >= DWORD(kStageCount) || DWORD(Type) >= DWORD(kStageStateCount)) return D3DERR_INVALIDCALL;
  DWORD& slot = state_.stage[Stage][Type];
  if (slot == Value) return D3D_OK;
  slot = Value;
  // Validate reads stage 0 only, so values for higher stages are kept for GetTextureStageState
  // without a rebuild.
  if (Stage == 0) dirty_ |= DirtyForStageState(Type, kDirtyVertex, kDirtyPixel);
  return D3D_OK;
}

HRESULT Device::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
  if (Stage >= DWORD(kStageCount)) return D3DERR_INVALIDCALL;
  if (pTexture == textures_[Stage]) return D3D_OK;
  Texture* t = nullptr;
  if (pTexture) {
    t = dynamic_cast<Texture*>(pTexture);
    // Only this device's own textures, and none that live in system memory.
    if (!t || t->Core() != core_.get() || t->Pool() == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
    t->AddRef();
  }
  // Reached only after the new texture has passed its checks, so a refused call leaves the old
  // binding in place.
  if (textures_[Stage]) textures_[Stage]->Release();
  textures_[Stage] = t;
  // The raster setup holds a raw pointer to the old texture's texels, which may be gone after the
  // release; the next draw must fetch a new one.
  if (Stage == 0) dirty_ |= kDirtyPixel;
  return D3D_OK;
}

// The handle is taken as an FVF code. One that FvfSize gives no size for is refused, and the
// current format stays.
HRESULT Device::SetVertexShader(DWORD Handle) {
  if (Handle == fvf_) return D3D_OK;
  int size = FvfSize(Handle);
  if (size == 0) return D3DERR_INVALIDCALL;
  fvf_ = Handle;
  fvfSize_ = size;
  dirty_ |= kDirtyVertex;
  return D3D_OK;
}

HRESULT Device::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData, UINT Stride) {
  if (StreamNumber >= UINT(kStreams)) return D3DERR_INVALIDCALL;
  // The same buffer with another stride still goes on, so both values must match to stop here.
  if (pStreamData == streams_[StreamNumber] && Stride == strides_[StreamNumber]) return D3D_OK;
  VertexBuffer* vb = nullptr;
  if (pStreamData) {
    vb = dynamic_cast<VertexBuffer*>(pStreamData);
    if (!vb || vb->Core() != core_.get()) return D3DERR_INVALIDCALL;
    // Taken before the release below: when only the stride changes, old and new are the same
    // buffer, and releasing first could destroy it.
    vb->AddRef();
  }
  if (streams_[StreamNumber]) streams_[StreamNumber]->Release();
  streams_[StreamNumber] = vb;
  // The stride is not checked against the vertex format, which may be set later; DrawPrimitive
  // compares them. It also reads stream and stride directly, so no dirty bit is needed.
  strides_[StreamNumber] = Stride;
  return D3D_OK;
}

// Rebuilds the parts named in dirty_ and clears it. State that is read here but marks no bit in
// its setter would take effect late or not at all.
void Device::Validate() {
  ++counters_.validations;
  if (dirty_ & kDirtyTransform) {
    float wv[4][4];
    // World, then view, then projection, folded into one matrix so that each vertex is transformed
    // once.
    Multiply(state_.world[0], state_.view, wv);
    D3DMATRIX m;
    std::memcpy(m.m, wv, sizeof wv);
    Multiply(m, state_.projection, transform_);
  }
  if (dirty_ & kDirtyVertex) {
    layout_ = DecodeFvf(fvf_, state_.stage[0][D3DTSS_TEXCOORDINDEX]);
    lit_ = state_.render[D3DRS_LIGHTING] != FALSE;
  }
  if (dirty_ & kDirtyPixel) {
    const DWORD* s = state_.stage[0];
    PixelState& ps = setup_.pixel;
    Texture* tex = textures_[0];
    if (tex) {
      ps.texture.texels = tex->Level0Argb();
      ps.texture.width = int(tex->LevelInfo(0).width);
      ps.texture.height = int(tex->LevelInfo(0).height);
      ps.texture.pitch = tex->Level0Pitch();
      // Remembered so that DrawPrimitive can tell when the texels have changed under an unchanged
      // binding.
      textureVersion_ = tex->Version();
    } else {
      ps.texture = TextureView{};
    }
    ps.colorOp = s[D3DTSS_COLOROP];
    ps.colorArg1 = s[D3DTSS_COLORARG1];
    ps.colorArg2 = s[D3DTSS_COLORARG2];
    ps.combine = CombineOf(ps.colorOp, ps.colorArg1, ps.colorArg2);
    ps.textureFactor = state_.render[D3DRS_TEXTUREFACTOR];
    // Enabling the test without a depth buffer counts as off, which keeps the pixel loops away
    // from a null depth pointer.
    bool depthTest = state_.render[D3DRS_ZENABLE] != D3DZB_FALSE && !depth_.empty();
    ps.depthFunc = state_.render[D3DRS_ZFUNC];
    ps.depthWrite = state_.render[D3DRS_ZWRITEENABLE] != FALSE;
    // Less-or-equal with writing has a mode of its own; other comparisons, or a test without
    // writes, go to the generic one.
    ps.depth = !depthTest                                               ? DepthMode::Off
               : (ps.depthFunc == D3DCMP_LESSEQUAL && ps.depthWrite) ? DepthMode::LessEqualWrite
                                                                       : DepthMode::Generic;
    // When no texture is bound or the result is plain diffuse, both filters are None and no texel
    // is fetched.
    bool sampled = tex && ps.combine != Combine::Diffuse;
    Filter mag = sampled ? FilterOf(s[D3DTSS_MAGFILTER]) : Filter::None;
    Filter min = sampled ? FilterOf(s[D3DTSS_MINFILTER]) : Filter::None;
    // An AVX2 loop is preferred; null means there is none for this combination, and ChooseSpan
    // supplies the ordinary one. Magnified and minified spans are chosen separately because their
    // filters may differ.
    SpanFunction fast = ChooseSpanAvx2(mag, ps.combine, ps.depth, format_);
    setup_.spanMagnify = fast ? fast : ChooseSpan(mag, ps.combine, ps.depth);
    fast = ChooseSpanAvx2(min, ps.combine, ps.depth, format_);
    setup_.spanMinify = fast ? fast : ChooseSpan(min, ps.combine, ps.depth);
  }
  dirty_ = 0;
}

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex, UINT PrimitiveCount) {
  if (!inScene_) return D3DERR_INVALIDCALL;
  UINT count = VerticesFor(PrimitiveType, 1);
  if (count == 0) return D3DERR_INVALIDCALL;  // points and lines are not drawn by this device
  // An empty draw succeeds before the stream and format are looked at, and is not counted.
  if (PrimitiveCount == 0) return D3D_OK;
  VertexBuffer* vb = streams_[0];
  if (!vb || fvf_ == 0) return D3DERR_INVALIDCALL;
  // A list takes three vertices for each triangle, a strip or fan one more each after the first
  // two: four triangles need 12 or 6.
  std::uint64_t vertices = PrimitiveType == D3DPT_TRIANGLELIST ? std::uint64_t(PrimitiveCount) * 3
                                                                : std::uint64_t(PrimitiveCount) + 2;
  UINT stride = strides_[0];
  int size = fvfSize_;
  if (stride < UINT(size)) return D3DERR_INVALIDCALL;
  // The last vertex needs only its own size, not a full stride. With StartVertex 2, one triangle,
  // stride 32 and size 24, the buffer must hold (2 + 3 - 1) x 32 + 24 = 152 bytes.
  if ((std::uint64_t(StartVertex) + vertices - 1) * stride + UINT(size) > vb->Length()) return D3DERR_INVALIDCALL;

  Texture* tex = textures_[0];
  if (tex && tex->Version() != textureVersion_) dirty_ |= kDirtyPixel;  // its texels changed since
  if (dirty_) Validate();

  // Scratch space kept between draws; it grows to the largest draw so far, so most draws allocate
  // nothing.
  if (clipVertices_.size() < vertices) {
    try {
      clipVertices_.resize(vertices);
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }
  // All vertices are transformed before assembly, so those shared by neighbouring triangles of a
  // strip or fan are processed once.
  ProcessVertices(vb->Data() + std::size_t(StartVertex) * stride, int(stride), int(vertices), layout_, transform_,
                  lit_, clipVertices_.data());
  RasterState rs{state_.render[D3DRS_CULLMODE], state_.render[D3DRS_FILLMODE], state_.render[D3DRS_SHADEMODE]};
  DrawTriangles(setup_, rs, PrimitiveType, clipVertices_.data(), PrimitiveCount, counters_);
  ++counters_.draws;
  return D3D_OK;
}

BackBuffer Device::GetBackBuffer() const {
  BackBuffer b;
  b.pixels = color_.data();
  b.pitch = pitch_;
  b.width = width_;
  b.height = height_;
  b.format = format_;
  return b;
}

bool Device::DepthAt(int x, int y, std::uint16_t* out) const {
  // The bounds are tested before the index is formed, and *out is untouched when the answer is
  // false.
  if (depth_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_ || !out) return false;
  *out = depth_[std::size_t(y) * width_ + x];
  return true;
}

}  // namespace d3d8sw
