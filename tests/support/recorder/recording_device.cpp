/*
 * Fake Direct3D 8 objects that draw nothing: they write the calls they get as text into a Log and
 * answer with a result preset under the method's name. The log is shared by the interface, its
 * device and the buffers and textures made from it, so their calls come out in one sequence.
 * Logging comes before any check, so refused calls show up too; reference counting and
 * GetLevelCount leave no entry. Buffers and textures own real memory, so whatever is written
 * through a lock can be read back afterwards. Bound resources are reference counted as the device
 * would, which makes the live counts in the log meaningful.
 */
#include "recording_device.h"

#include <cstdio>
#include <cstring>

namespace recorder {

namespace {

// The wide signed parameter keeps 32-bit unsigned arguments positive: 0xFFFFFFFF prints as
// 4294967295, not -1.
std::string Num(long long v) { return std::to_string(v); }

std::string Hex(DWORD v) {
  char b[16];
  std::snprintf(b, sizeof b, "0x%X", static_cast<unsigned>(v));
  return b;
}

// %g keeps six significant digits and drops trailing zeros, so 1.0f logs as "1" and 0.1f as "0.1".
std::string Flt(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}

// The separator depends on the text so far being non-empty, so empty leading parts vanish without
// a comma.
std::string Join(std::initializer_list<std::string> parts) {
  std::string s;
  for (const std::string& p : parts) {
    if (!s.empty()) s += ", ";
    s += p;
  }
  return s;
}

// Sizes the rows of RecordingTexture. A format not listed counts as 4 bytes, so a narrower one has
// to be added here or its pitch comes out too large.
int BytesPerPixel(D3DFORMAT f) {
  switch (f) {
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
      return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_P8:
    case D3DFMT_L8:
      return 1;
    case D3DFMT_R8G8B8:
      return 3;
    default:
      return 4;
  }
}

}  // namespace

// Results are keyed by the bare method name, not by object or arguments: a failure preset for
// "Lock" hits every vertex buffer on this log. A method with no preset succeeds.
HRESULT Log::Result(const std::string& method) const {
  auto it = results.find(method);
  return it == results.end() ? D3D_OK : it->second;
}

// Unregistered pointers all read "ptr", which keeps addresses, different on each run, out of the
// texts. The key is the object's own address, so a lookup through an interface pointer matches
// only while that base sits at the start of the object.
std::string Log::Name(const void* p) const {
  if (p == nullptr) return "null";
  auto it = names.find(p);
  return it == names.end() ? "ptr" : it->second;
}

// The reference is for completing the entry just made. Finish with it before the next Add, since
// growing the list could move the entries.
Call& Log::Add(std::string text) {
  calls.push_back(Call{});
  calls.back().text = std::move(text);
  return calls.back();
}

// ---------------------------------------------------------------------------------------------

RecordingVertexBuffer::RecordingVertexBuffer(std::shared_ptr<Log> log, UINT length, DWORD fvf, D3DPOOL pool)
    : log_(std::move(log)), data_(length), fvf_(fvf), pool_(pool) {
  name_ = "vb#" + Num(log_->nextVertexBuffer++);
  log_->names[this] = name_;
  ++log_->liveVertexBuffers;
}

RecordingVertexBuffer::~RecordingVertexBuffer() {
  // Without this, a later object at the same address could be logged under the dead buffer's name.
  log_->names.erase(this);
  --log_->liveVertexBuffers;
}

ULONG RecordingVertexBuffer::AddRef() { return ++refs_; }

ULONG RecordingVertexBuffer::Release() {
  // The count is copied because refs_ is gone once the object deletes itself.
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT RecordingVertexBuffer::Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) {
  log_->Add(name_ + ".Lock(" + Join({Num(OffsetToLock), Num(SizeToLock), Num(Flags)}) + ")");
  const HRESULT hr = log_->Result("Lock");
  if (FAILED(hr)) return hr;
  // Subtracting instead of adding avoids 32-bit wraparound: offset 0xFFFFFFF0 plus size 0x20 would
  // wrap to 0x10 and pass. With 100 bytes, offset 60 allows a size of 40 and refuses 41.
  if (ppbData == nullptr || OffsetToLock > data_.size() || SizeToLock > data_.size() - OffsetToLock)
    return D3DERR_INVALIDCALL;
  *ppbData = data_.data() + OffsetToLock;
  return hr;
}

// Lock hands out a pointer straight into data_, so there is nothing to copy back here.
HRESULT RecordingVertexBuffer::Unlock() {
  log_->Add(name_ + ".Unlock()");
  return log_->Result("Unlock");
}

// ---------------------------------------------------------------------------------------------

RecordingTexture::RecordingTexture(std::shared_ptr<Log> log, UINT width, UINT height, UINT levels,
                                   D3DFORMAT format, D3DPOOL pool, UINT extraPitch)
    : log_(std::move(log)), format_(format), pool_(pool) {
  name_ = "tex#" + Num(log_->nextTexture++);
  log_->names[this] = name_;
  ++log_->liveTextures;
  const int bpp = BytesPerPixel(format);
  // A zero side becomes 1, so every level has at least one pixel and the halving below ends at
  // 1x1.
  UINT w = width == 0 ? 1 : width, h = height == 0 ? 1 : height;
  for (;;) {
    Level l;
    l.width = w;
    l.height = h;
    // extraPitch pads every row, so code that steps by width instead of Pitch puts its rows in the
    // wrong place. A 16-bit level 256 wide with 32 extra bytes has a pitch of 544, not 512.
    l.pitch = static_cast<int>(w * bpp + extraPitch);
    l.bytes.assign(std::size_t(l.pitch) * h, 0);
    levels_.push_back(std::move(l));
    // As in Direct3D, levels 0 asks for the full chain: 256x256 gives 9 levels, down to 1x1. A
    // larger count than the chain allows is cut short: 4x1 with levels 5 stops after 4x1, 2x1 and
    // 1x1.
    if (levels != 0 && levels_.size() == levels) break;
    if (w == 1 && h == 1) break;
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
}

RecordingTexture::~RecordingTexture() {
  log_->names.erase(this);
  --log_->liveTextures;
}

ULONG RecordingTexture::AddRef() { return ++refs_; }

ULONG RecordingTexture::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

DWORD RecordingTexture::GetLevelCount() { return static_cast<DWORD>(levels_.size()); }

HRESULT RecordingTexture::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) {
  log_->Add(name_ + ".GetLevelDesc(" + Num(Level) + ")");
  const HRESULT hr = log_->Result("GetLevelDesc");
  if (FAILED(hr)) return hr;
  if (pDesc == nullptr || Level >= levels_.size()) return D3DERR_INVALIDCALL;
  // Clears the fields that are not filled in below, so the caller never reads its own leftovers.
  std::memset(pDesc, 0, sizeof *pDesc);
  pDesc->Format = format_;
  pDesc->Type = D3DRTYPE_SURFACE;
  pDesc->Pool = pool_;
  pDesc->Width = levels_[Level].width;
  pDesc->Height = levels_[Level].height;
  pDesc->Size = static_cast<UINT>(levels_[Level].bytes.size());
  return hr;
}

HRESULT RecordingTexture::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) {
  log_->Add(name_ + ".LockRect(" + Join({Num(Level), pRect ? "rect" : "null", Num(Flags)}) + ")");
  const HRESULT hr = log_->Result("LockRect");
  if (FAILED(hr)) return hr;
  // Only whole levels can be locked; any sub-rectangle is refused.
  if (pLockedRect == nullptr || Level >= levels_.size() || pRect != nullptr) return D3DERR_INVALIDCALL;
  pLockedRect->Pitch = levels_[Level].pitch;
  pLockedRect->pBits = levels_[Level].bytes.data();
  return hr;
}

HRESULT RecordingTexture::UnlockRect(UINT Level) {
  log_->Add(name_ + ".UnlockRect(" + Num(Level) + ")");
  return log_->Result("UnlockRect");
}

// ---------------------------------------------------------------------------------------------

RecordingDevice::RecordingDevice() : RecordingDevice(std::make_shared<Log>()) {}

RecordingDevice::RecordingDevice(std::shared_ptr<Log> log, IDirect3D8* d3d)
    : log_(std::move(log)), d3d_(d3d) {
  // Keeps the interface alive as long as the device. The interface holds no counted reference
  // back, so there is no cycle.
  if (d3d_ != nullptr) d3d_->AddRef();
}

// Drops the references taken by SetTexture and SetStreamSource; a resource still bound would
// otherwise stay in the live counts for good.
RecordingDevice::~RecordingDevice() {
  for (IDirect3DBaseTexture8*& t : textures_)
    if (t != nullptr) t->Release();
  if (stream_ != nullptr) stream_->Release();
  if (d3d_ != nullptr) d3d_->Release();
}

std::vector<std::string> RecordingDevice::Texts() const {
  std::vector<std::string> out;
  for (const Call& c : log_->calls) out.push_back(c.text);
  return out;
}

// Matches the start of the text, in call order. "SetTexture" also picks up SetTextureStageState,
// while "SetTexture(" does not. Calls on resources start with the object's name, so they need a
// prefix such as "tex#".
std::vector<std::string> RecordingDevice::Texts(const std::vector<std::string>& prefixes) const {
  std::vector<std::string> out;
  for (const Call& c : log_->calls)
    for (const std::string& p : prefixes)
      if (c.text.compare(0, p.size(), p) == 0) {
        out.push_back(c.text);
        // A call that fits several prefixes is listed once.
        break;
      }
  return out;
}

ULONG RecordingDevice::AddRef() { return ++refs_; }

ULONG RecordingDevice::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT RecordingDevice::TestCooperativeLevel() {
  log_->Add("TestCooperativeLevel()");
  return log_->Result("TestCooperativeLevel");
}

// No preset result is consulted: this succeeds whenever the device was made with an interface. The
// caller gets a reference of its own to release.
HRESULT RecordingDevice::GetDirect3D(IDirect3D8** ppD3D8) {
  log_->Add("GetDirect3D()");
  if (ppD3D8 == nullptr || d3d_ == nullptr) return D3DERR_INVALIDCALL;
  d3d_->AddRef();
  *ppD3D8 = d3d_;
  return D3D_OK;
}

HRESULT RecordingDevice::GetDisplayMode(D3DDISPLAYMODE* pMode) {
  log_->Add("GetDisplayMode()");
  if (pMode == nullptr) return D3DERR_INVALIDCALL;
  *pMode = D3DDISPLAYMODE{1280, 1024, 60, D3DFMT_X8R8G8B8};
  return log_->Result("GetDisplayMode");
}

HRESULT RecordingDevice::Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) {
  Call& c = log_->Add("Reset(" + std::string(pPresentationParameters ? "params" : "null") + ")");
  // Copied before the result is looked up, so a refused Reset still shows what was asked for.
  // Stored states and bindings are left as they were.
  if (pPresentationParameters != nullptr) c.params = *pPresentationParameters;
  return log_->Result("Reset");
}

HRESULT RecordingDevice::Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                                 const void* pDirtyRegion) {
  log_->Add("Present(" +
            Join({log_->Name(pSourceRect), log_->Name(pDestRect), log_->Name(hDestWindowOverride),
                  log_->Name(pDirtyRegion)}) +
            ")");
  return log_->Result("Present");
}

HRESULT RecordingDevice::CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                       D3DPOOL Pool, IDirect3DTexture8** ppTexture) {
  Call& c = log_->Add("CreateTexture(" +
                      Join({Num(Width), Num(Height), Num(Levels), Num(Usage), Num(Format), Num(Pool)}) + ")");
  const HRESULT hr = log_->Result("CreateTexture");
  if (FAILED(hr)) return hr;
  if (ppTexture == nullptr) return D3DERR_INVALIDCALL;
  // The log keeps the size and format asked for, while the texture takes the forced ones: a
  // request for 256 with forceWidth 128 logs 256 and builds 128. Zero, or D3DFMT_UNKNOWN for the
  // format, means no forcing.
  lastTexture_ =
      new RecordingTexture(log_, forceWidth ? forceWidth : Width, forceHeight ? forceHeight : Height, Levels,
                           forceFormat != D3DFMT_UNKNOWN ? forceFormat : Format, Pool, extraPitch);
  // Appended only on success. c is still in use here, so the texture's constructor must not log
  // anything. The reference belongs to the caller; lastTexture_ adds none and is valid only while
  // the texture lives.
  c.text += " -> " + lastTexture_->Name();
  *ppTexture = lastTexture_;
  return hr;
}

HRESULT RecordingDevice::CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                            IDirect3DVertexBuffer8** ppVertexBuffer) {
  Call& c = log_->Add("CreateVertexBuffer(" + Join({Num(Length), Num(Usage), Hex(FVF), Num(Pool)}) + ")");
  const HRESULT hr = log_->Result("CreateVertexBuffer");
  if (FAILED(hr)) return hr;
  if (ppVertexBuffer == nullptr) return D3DERR_INVALIDCALL;
  lastVertexBuffer_ = new RecordingVertexBuffer(log_, Length, FVF, Pool);
  c.text += " -> " + lastVertexBuffer_->Name();
  *ppVertexBuffer = lastVertexBuffer_;
  return hr;
}

HRESULT RecordingDevice::BeginScene() {
  log_->Add("BeginScene()");
  return log_->Result("BeginScene");
}

HRESULT RecordingDevice::EndScene() {
  log_->Add("EndScene()");
  return log_->Result("EndScene");
}

HRESULT RecordingDevice::Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                               DWORD Stencil) {
  log_->Add("Clear(" + Join({Num(Count), log_->Name(pRects), Num(Flags), Hex(Color), Flt(Z), Num(Stencil)}) +
            ")");
  return log_->Result("Clear");
}

HRESULT RecordingDevice::SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) {
  Call& c = log_->Add("SetTransform(" + Num(State) + ")");
  if (pMatrix != nullptr) {
    c.matrix = *pMatrix;
    // Stored even when the preset result is a failure; a null matrix is logged but changes
    // nothing.
    transforms_[State] = *pMatrix;
  }
  return log_->Result("SetTransform");
}

HRESULT RecordingDevice::GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) {
  log_->Add("GetTransform(" + Num(State) + ")");
  if (pMatrix == nullptr) return D3DERR_INVALIDCALL;
  auto it = transforms_.find(State);
  if (it != transforms_.end()) {
    *pMatrix = it->second;
  } else {
    // A transform never set reads as the identity.
    std::memset(pMatrix, 0, sizeof *pMatrix);
    pMatrix->_11 = pMatrix->_22 = pMatrix->_33 = pMatrix->_44 = 1.0f;
  }
  return log_->Result("GetTransform");
}

HRESULT RecordingDevice::SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) {
  log_->Add("SetRenderState(" + Join({Num(State), Num(Value)}) + ")");
  renderStates_[State] = Value;
  return log_->Result("SetRenderState");
}

HRESULT RecordingDevice::GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) {
  log_->Add("GetRenderState(" + Num(State) + ")");
  if (pValue == nullptr) return D3DERR_INVALIDCALL;
  // A state never set reads 0, not the default a real device would report.
  auto it = renderStates_.find(State);
  *pValue = it == renderStates_.end() ? 0 : it->second;
  return log_->Result("GetRenderState");
}

HRESULT RecordingDevice::GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD* pValue) {
  log_->Add("GetTextureStageState(" + Join({Num(Stage), Num(Type)}) + ")");
  if (pValue == nullptr) return D3DERR_INVALIDCALL;
  auto it = stageStates_.find({Stage, Type});
  *pValue = it == stageStates_.end() ? 0 : it->second;
  return log_->Result("GetTextureStageState");
}

HRESULT RecordingDevice::SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) {
  log_->Add("SetTextureStageState(" + Join({Num(Stage), Num(Type), Num(Value)}) + ")");
  stageStates_[{Stage, Type}] = Value;
  return log_->Result("SetTextureStageState");
}

HRESULT RecordingDevice::SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) {
  log_->Add("SetTexture(" + Join({Num(Stage), log_->Name(pTexture)}) + ")");
  const HRESULT hr = log_->Result("SetTexture");
  if (FAILED(hr)) return hr;
  if (Stage >= 8) return D3DERR_INVALIDCALL;
  // The new texture is retained before the old one is released. Rebinding a texture held only by
  // this slot goes 1, 2, 1; the other order would reach 0 and delete it while it is being bound.
  if (pTexture != nullptr) pTexture->AddRef();
  if (textures_[Stage] != nullptr) textures_[Stage]->Release();
  textures_[Stage] = pTexture;
  return hr;
}

HRESULT RecordingDevice::DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                       UINT PrimitiveCount) {
  log_->Add("DrawPrimitive(" + Join({Num(PrimitiveType), Num(StartVertex), Num(PrimitiveCount)}) + ")");
  return log_->Result("DrawPrimitive");
}

HRESULT RecordingDevice::SetVertexShader(DWORD Handle) {
  // Hex, as in CreateVertexBuffer, so the same FVF code reads alike in both entries.
  log_->Add("SetVertexShader(" + Hex(Handle) + ")");
  return log_->Result("SetVertexShader");
}

HRESULT RecordingDevice::SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData,
                                         UINT Stride) {
  log_->Add("SetStreamSource(" + Join({Num(StreamNumber), log_->Name(pStreamData), Num(Stride)}) + ")");
  const HRESULT hr = log_->Result("SetStreamSource");
  if (FAILED(hr)) return hr;
  // Same order as in SetTexture, for the same reason. One slot serves whatever StreamNumber is
  // passed, so a new binding replaces the previous one.
  if (pStreamData != nullptr) pStreamData->AddRef();
  if (stream_ != nullptr) stream_->Release();
  stream_ = pStreamData;
  return hr;
}

// ---------------------------------------------------------------------------------------------

RecordingDirect3D::RecordingDirect3D() : log_(std::make_shared<Log>()) {}

std::vector<std::string> RecordingDirect3D::Texts() const {
  std::vector<std::string> out;
  for (const Call& c : log_->calls) out.push_back(c.text);
  return out;
}

ULONG RecordingDirect3D::AddRef() { return ++refs_; }

ULONG RecordingDirect3D::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

HRESULT RecordingDirect3D::GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) {
  log_->Add("GetAdapterDisplayMode(" + Num(Adapter) + ")");
  const HRESULT hr = log_->Result("GetAdapterDisplayMode");
  if (FAILED(hr)) return hr;
  if (pMode == nullptr) return D3DERR_INVALIDCALL;
  *pMode = mode;
  return hr;
}

HRESULT RecordingDirect3D::CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                             DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) {
  log_->Add(
      "CheckDeviceFormat(" +
      Join({Num(Adapter), Num(DeviceType), Num(AdapterFormat), Num(Usage), Num(RType), Num(CheckFormat)}) +
      ")");
  // One answer covers every format asked about; the arguments appear in the log but do not affect
  // the result.
  return log_->Result("CheckDeviceFormat");
}

HRESULT RecordingDirect3D::CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                                        DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                                        IDirect3DDevice8** ppReturnedDeviceInterface) {
  Call& c = log_->Add("CreateDevice(" +
                      Join({Num(Adapter), Num(DeviceType), log_->Name(hFocusWindow), Hex(BehaviorFlags),
                            pPresentationParameters ? "params" : "null"}) +
                      ")");
  if (pPresentationParameters != nullptr) c.params = *pPresentationParameters;
  const HRESULT hr = log_->Result("CreateDevice");
  if (FAILED(hr)) return hr;
  if (ppReturnedDeviceInterface == nullptr || pPresentationParameters == nullptr) return D3DERR_INVALIDCALL;
  // The device takes this object's log, so results preset on either apply to both, and it adds its
  // own reference to this interface.
  lastDevice_ = new RecordingDevice(log_, this);
  *ppReturnedDeviceInterface = lastDevice_;
  return hr;
}

}  // namespace recorder
