// A recording IDirect3DDevice8 (and IDirect3D8) for tests: every call is logged in order with
// its arguments as text, e.g. "SetRenderState(8, 3)" or "DrawPrimitive(5, 0, 2)". The vertex
// buffers and textures it hands out are recording objects too ("vb#1", "tex#1"); their calls go
// into the same log. Results can be scripted per method.
#pragma once

#include <d3d8.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace recorder {

struct Call {
  std::string text;                // "Name(arg, arg, ...)"; pointers by name, null as "null"
  D3DMATRIX matrix{};              // SetTransform's matrix
  D3DPRESENT_PARAMETERS params{};  // Reset's and CreateDevice's parameters
};

// Shared by a device and everything it handed out, so a vertex buffer released after the
// device still has somewhere to log.
struct Log {
  std::vector<Call> calls;
  std::map<std::string, HRESULT> results;  // method name -> scripted result
  std::map<const void*, std::string> names;
  int nextVertexBuffer = 1;
  int nextTexture = 1;
  int liveVertexBuffers = 0;
  int liveTextures = 0;

  HRESULT Result(const std::string& method) const;
  std::string Name(const void* p) const;
  Call& Add(std::string text);
};

class RecordingVertexBuffer : public IDirect3DVertexBuffer8 {
 public:
  RecordingVertexBuffer(std::shared_ptr<Log> log, UINT length, DWORD fvf, D3DPOOL pool);
  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) override;
  HRESULT Unlock() override;

  const std::vector<std::uint8_t>& Data() const { return data_; }
  DWORD Fvf() const { return fvf_; }
  D3DPOOL Pool() const { return pool_; }
  ULONG References() const { return refs_; }
  const std::string& Name() const { return name_; }

 private:
  ~RecordingVertexBuffer() override;
  std::shared_ptr<Log> log_;
  std::string name_;
  std::vector<std::uint8_t> data_;
  DWORD fvf_;
  D3DPOOL pool_;
  ULONG refs_ = 1;
};

// Level sizes halve down to 1 x 1 (Levels 0: the whole chain). Rows are `pitch` bytes apart,
// which may be wider than the row itself.
class RecordingTexture : public IDirect3DTexture8 {
 public:
  RecordingTexture(std::shared_ptr<Log> log, UINT width, UINT height, UINT levels, D3DFORMAT format,
                   D3DPOOL pool, UINT extraPitch = 0);
  ULONG AddRef() override;
  ULONG Release() override;
  DWORD GetLevelCount() override;
  HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) override;
  HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) override;
  HRESULT UnlockRect(UINT Level) override;

  struct Level {
    UINT width, height;
    int pitch;
    std::vector<std::uint8_t> bytes;
  };
  const Level& LevelData(UINT i) const { return levels_[i]; }
  D3DFORMAT Format() const { return format_; }
  D3DPOOL Pool() const { return pool_; }
  ULONG References() const { return refs_; }
  const std::string& Name() const { return name_; }

 private:
  ~RecordingTexture() override;
  std::shared_ptr<Log> log_;
  std::string name_;
  std::vector<Level> levels_;
  D3DFORMAT format_;
  D3DPOOL pool_;
  ULONG refs_ = 1;
};

class RecordingDevice : public IDirect3DDevice8 {
 public:
  // Starts with one reference, the creator's.
  RecordingDevice();
  explicit RecordingDevice(std::shared_ptr<Log> log, IDirect3D8* d3d = nullptr);

  // --- test side
  const std::vector<Call>& Calls() const { return log_->calls; }
  std::vector<std::string> Texts() const;
  // Only the calls whose text starts with one of the prefixes ("SetTexture(" leaves out
  // SetTextureStageState).
  std::vector<std::string> Texts(const std::vector<std::string>& prefixes) const;
  void ClearLog() { log_->calls.clear(); }
  // The result `method` gives from now on (device, vertex-buffer and texture methods alike:
  // "Present", "Lock", "LockRect", ...). Methods that hand out objects create none when failing.
  void Answer(const std::string& method, HRESULT hr) { log_->results[method] = hr; }
  void Name(const void* p, const std::string& name) { log_->names[p] = name; }
  // Textures from CreateTexture get a level 0 of this size and format instead of the one asked
  // (0: as asked), and rows `extraPitch` bytes wider than needed.
  UINT forceWidth = 0, forceHeight = 0;
  D3DFORMAT forceFormat = D3DFMT_UNKNOWN;
  UINT extraPitch = 0;
  RecordingVertexBuffer* LastVertexBuffer() const { return lastVertexBuffer_; }
  RecordingTexture* LastTexture() const { return lastTexture_; }
  int LiveVertexBuffers() const { return log_->liveVertexBuffers; }
  int LiveTextures() const { return log_->liveTextures; }
  ULONG References() const { return refs_; }
  std::shared_ptr<Log> SharedLog() const { return log_; }

  // --- IDirect3DDevice8
  ULONG AddRef() override;
  ULONG Release() override;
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
  HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                DWORD Stencil) override;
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

 private:
  ~RecordingDevice() override;
  std::shared_ptr<Log> log_;
  IDirect3D8* d3d_;
  ULONG refs_ = 1;
  std::map<int, D3DMATRIX> transforms_;
  std::map<int, DWORD> renderStates_;
  std::map<std::pair<DWORD, int>, DWORD> stageStates_;
  IDirect3DBaseTexture8* textures_[8] = {};
  IDirect3DVertexBuffer8* stream_ = nullptr;
  RecordingVertexBuffer* lastVertexBuffer_ = nullptr;
  RecordingTexture* lastTexture_ = nullptr;
};

// A recording IDirect3D8: a desktop mode and answers set by the test; CreateDevice hands out
// RecordingDevices sharing its log.
class RecordingDirect3D : public IDirect3D8 {
 public:
  RecordingDirect3D();
  const std::vector<Call>& Calls() const { return log_->calls; }
  std::vector<std::string> Texts() const;
  void Answer(const std::string& method, HRESULT hr) { log_->results[method] = hr; }
  // Logs p by this name, e.g. the window a device is to be created on.
  void Name(const void* p, const std::string& name) { log_->names[p] = name; }
  D3DDISPLAYMODE mode{1280, 1024, 60, D3DFMT_X8R8G8B8};
  RecordingDevice* LastDevice() const { return lastDevice_; }
  ULONG References() const { return refs_; }

  ULONG AddRef() override;
  ULONG Release() override;
  HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) override;
  HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat, DWORD Usage,
                            D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) override;
  HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow, DWORD BehaviorFlags,
                       D3DPRESENT_PARAMETERS* pPresentationParameters,
                       IDirect3DDevice8** ppReturnedDeviceInterface) override;

 private:
  ~RecordingDirect3D() override = default;
  std::shared_ptr<Log> log_;
  ULONG refs_ = 1;
  RecordingDevice* lastDevice_ = nullptr;
};

}  // namespace recorder
