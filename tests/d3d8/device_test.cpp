// The device's life: creation, reference counts, state defaults, resources, presenting and the
// lost-device cycle.
#include "device_fixture.h"

namespace testing_d3d8 {
namespace {

// The version number is checked before an object is handed out: the header's own D3D_SDK_VERSION
// gets one, while 120 gets null rather than an error code, so callers must test the pointer.
TEST(Direct3DCreate, OnlyTheEightPointOneVersion) {
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DDISPLAYMODE mode;
  ASSERT_EQ(d3d->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), D3D_OK);
  // An object from Direct3DCreate8 reports the shared desktop display, unlike those from
  // d3d8sw::CreateDirect3D, which are tied to the display passed in. Display keeps its format as a
  // plain unsigned, hence the cast.
  EXPECT_EQ(mode.Format, D3DFORMAT(win32::DesktopDisplay().Format()));
  EXPECT_EQ(mode.Width, UINT(win32::DesktopDisplay().Width()));
  // D3DADAPTER_DEFAULT is 0 and there is one adapter, so index 1 is already out of range.
  EXPECT_EQ(d3d->GetAdapterDisplayMode(1, &mode), D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->Release(), 0u);
  EXPECT_EQ(Direct3DCreate8(120), nullptr);
}

// The answer follows the adapter format given as an argument, not the display's current one: the
// display here is X8R8G8B8 throughout, yet asking about R5G6B5 still refuses A8R8G8B8 textures.
TEST(CheckDeviceFormat, ThirtyTwoBitTexturesOnlyOnThirtyTwoBitDesktops) {
  win32::Display display(800, 600, D3DFMT_X8R8G8B8);
  IDirect3D8* d3d = d3d8sw::CreateDirect3D(display);
  // The usage and resource type count as much as the format. D16 is refused as a texture but
  // accepted as a depth-stencil surface, and X8R8G8B8 is refused once the texture is to be a
  // render target.
  struct Case {
    D3DFORMAT adapter;
    DWORD usage;
    D3DRESOURCETYPE type;
    D3DFORMAT format;
    HRESULT result;
  } cases[] = {
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3D_OK},
      {D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
      {D3DFMT_X1R5G5B5, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_X1R5G5B5, D3D_OK},
      {D3DFMT_R5G6B5, 0, D3DRTYPE_TEXTURE, D3DFMT_X1R5G5B5, D3D_OK},
      {D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_D16, D3DERR_NOTAVAILABLE},
      {D3DFMT_X8R8G8B8, D3DUSAGE_DEPTHSTENCIL, D3DRTYPE_SURFACE, D3DFMT_D16, D3D_OK},
      {D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET, D3DRTYPE_TEXTURE, D3DFMT_X8R8G8B8, D3DERR_NOTAVAILABLE},
      {D3DFMT_A8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},  // not a display format
      {D3DFMT_UNKNOWN, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8, D3DERR_NOTAVAILABLE},
  };
  for (const Case& c : cases)
    EXPECT_EQ(d3d->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, c.adapter, c.usage, c.type, c.format),
              c.result)
        << "adapter " << c.adapter << " format " << c.format;
  // A wrong adapter index is a bad call, D3DERR_INVALIDCALL, and stays distinct from
  // D3DERR_NOTAVAILABLE, which answers a well-formed question with no.
  EXPECT_EQ(d3d->CheckDeviceFormat(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
            D3DERR_INVALIDCALL);
  d3d->Release();
}

// CreateDevice refuses what it cannot honour and leaves the out pointer null.
TEST(CreateDevice, RefusesParametersItCannotHonour) {
  // A 16-bit desktop, so that the row asking for an X8R8G8B8 back buffer really differs from it.
  win32::Display display(800, 600, D3DFMT_R5G6B5);
  win32::MemorySurface window(32, 24);
  IDirect3D8* d3d = d3d8sw::CreateDirect3D(display);
  struct Case {
    const char* what;
    // Lambdas without captures convert to this plain function pointer. Each one alters a single
    // field, so an unexpected result points at that field.
    void (*change)(D3DPRESENT_PARAMETERS&);
    HRESULT result;
  } cases[] = {
      {"as the program asks", [](D3DPRESENT_PARAMETERS&) {}, D3D_OK},
      {"other format than the desktop", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferFormat = D3DFMT_X8R8G8B8; },
       D3DERR_INVALIDCALL},
      {"full screen", [](D3DPRESENT_PARAMETERS& p) { p.Windowed = FALSE; }, D3DERR_NOTAVAILABLE},
      {"multisampling", [](D3DPRESENT_PARAMETERS& p) { p.MultiSampleType = D3DMULTISAMPLE_2_SAMPLES; },
       D3DERR_NOTAVAILABLE},
      {"depth format", [](D3DPRESENT_PARAMETERS& p) { p.AutoDepthStencilFormat = D3DFMT_D24S8; },
       D3DERR_NOTAVAILABLE},
      {"swap effect", [](D3DPRESENT_PARAMETERS& p) { p.SwapEffect = D3DSWAPEFFECT(0); }, D3DERR_INVALIDCALL},
      {"huge back buffer", [](D3DPRESENT_PARAMETERS& p) { p.BackBufferWidth = 100000; }, D3DERR_OUTOFVIDEOMEMORY},
  };
  for (const Case& c : cases) {
    // Built afresh for each row, so one row's change cannot leak into the next; the first row
    // leaves it alone and proves the starting values are accepted.
    D3DPRESENT_PARAMETERS p = WindowedParameters(D3DFMT_R5G6B5);
    c.change(p);
    IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(&window);  // must be overwritten
    EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                &p, &device),
              c.result)
        << c.what;
    if (c.result == D3D_OK) {
      ASSERT_NE(device, nullptr);
      // The device holds a reference to the Direct3D object, so it must go here for the final
      // Release of d3d to reach 0.
      device->Release();
    } else {
      EXPECT_EQ(device, nullptr) << c.what;
    }
  }
  D3DPRESENT_PARAMETERS p = WindowedParameters(D3DFMT_R5G6B5);
  IDirect3DDevice8* device = nullptr;
  // WindowedParameters zeroes the structure, so the device window in it is null too and there is
  // nothing to fall back on.
  EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &p,
                              &device),
            D3DERR_INVALIDCALL);  // no window at all
  // Behaviour flags of 0 choose no vertex processing mode, and Direct3D requires one to be named.
  EXPECT_EQ(d3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, &window, 0, &p, &device), D3DERR_INVALIDCALL);
  // A count of 0 also shows that none of the refused creations kept a reference.
  EXPECT_EQ(d3d->Release(), 0u);
}

// A windowed back buffer of size 0 takes the window's client size; a given size is kept.
TEST_F(DeviceTest, BackBufferSizeFromWindow) {
  // Open passes no size to WindowedParameters, so the back buffer's width and height are requested
  // as 0 and come from the 40 x 30 window.
  Open(40, 30);
  d3d8sw::BackBuffer b;
  ASSERT_TRUE(d3d8sw::GetBackBuffer(device_, &b));
  EXPECT_EQ(b.width, 40);
  EXPECT_EQ(b.height, 30);
  EXPECT_EQ(b.format, D3DFMT_X8R8G8B8);
  ClearTo(0xFF00FF00);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(window_->FrameWidth(), 40);
  EXPECT_EQ(window_->FrameHeight(), 30);
  // The bottom right pixel shows that the frame was filled to its last row and column. The clear
  // colour's top byte, 0xFF, is not part of the pixel read back.
  EXPECT_EQ(window_->Pixel(39, 29), 0x00FF00u);
  // The window is still 40 x 30; the explicit 16 x 8 has to win over it.
  D3DPRESENT_PARAMETERS p = WindowedParameters(D3DFMT_X8R8G8B8, 16, 8);
  ASSERT_EQ(device_->Reset(&p), D3D_OK);
  ASSERT_TRUE(d3d8sw::GetBackBuffer(device_, &b));
  EXPECT_EQ(b.width, 16);
  EXPECT_EQ(b.height, 8);
  // Present's override window receives the frame instead.
  win32::MemorySurface other(5, 5);
  ASSERT_EQ(device_->Present(nullptr, nullptr, &other, nullptr), D3D_OK);
  // The frame arrives at the back buffer's width of 16 and is not cut or scaled to the 5 x 5
  // window.
  EXPECT_EQ(other.FrameWidth(), 16);
  // Still the one frame from the first Present: the override window replaced this one rather than
  // adding to it.
  EXPECT_EQ(window_->FrameCount(), 1);
  // Only whole frames are presented.
  RECT part{0, 0, 4, 4};
  EXPECT_EQ(device_->Present(&part, nullptr, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->Present(nullptr, &part, nullptr, nullptr), D3DERR_INVALIDCALL);
  EXPECT_EQ(window_->FrameCount(), 1);
}

TEST_F(DeviceTest, ReferenceCounts) {
  Open(4, 4);
  // The device holds the Direct3D object; GetDirect3D adds one more.
  EXPECT_EQ(d3d_->AddRef(), 3u);
  // The count is 2 after Open, one for the fixture and one for the device. AddRef made it 3 and
  // this undoes it, which leaves TearDown's expected counts intact.
  EXPECT_EQ(d3d_->Release(), 2u);
  IDirect3D8* d3d = nullptr;
  ASSERT_EQ(device_->GetDirect3D(&d3d), D3D_OK);
  EXPECT_EQ(d3d, d3d_);
  EXPECT_EQ(d3d->Release(), 2u);
  // Binding adds a reference and unbinding drops it; a texture outlives its last user.
  IDirect3DTexture8* t = nullptr;
  // The texture's count through the next lines: 1 on creation, 2 once bound, 3 and back to 2 with
  // the AddRef and Release pair, still 2 after binding it again, then 1 when the test lets go.
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);
  EXPECT_EQ(t->AddRef(), 3u);
  EXPECT_EQ(t->Release(), 2u);
  ASSERT_EQ(device_->SetTexture(0, t), D3D_OK);  // the same texture again: no new reference
  EXPECT_EQ(t->Release(), 1u);                   // the device's is left
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);  // ... and goes with it: t is gone
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64, 0, kColorFvf, D3DPOOL_MANAGED, &vb), D3D_OK);
  ASSERT_EQ(device_->SetStreamSource(0, vb, 16), D3D_OK);
  EXPECT_EQ(vb->Release(), 1u);
  // Releasing the device releases what it still holds (ASan would report the buffer otherwise).
}

// A resource does not keep its device alive: the device's count reaches 0 while the texture
// exists, and the texture must then still answer calls without it.
TEST_F(DeviceTest, ResourcesOutliveTheirDevice) {
  Open(4, 4);
  IDirect3DTexture8* t = nullptr;
  // A level count of 0 asks for the full chain: 8, 4, 2 and 1 make four levels, so level 3 queried
  // below is the last.
  ASSERT_EQ(device_->CreateTexture(8, 8, 0, 0, D3DFMT_X1R5G5B5, D3DPOOL_DEFAULT, &t), D3D_OK);
  EXPECT_EQ(device_->Release(), 0u);
  // TearDown releases device_ when it is not null, so leaving the old pointer would release the
  // device twice.
  device_ = nullptr;
  D3DSURFACE_DESC d;
  EXPECT_EQ(t->GetLevelDesc(3, &d), D3D_OK);
  EXPECT_EQ(t->Release(), 0u);
}

// Every state keeps Direct3D's default until set; Reset brings the defaults back.
TEST_F(DeviceTest, StateDefaultsAndReset) {
  Open(4, 4);
  struct Render {
    D3DRENDERSTATETYPE state;
    DWORD value;
  } render[] = {{D3DRS_ZENABLE, D3DZB_TRUE},      {D3DRS_FILLMODE, D3DFILL_SOLID},  {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
                {D3DRS_ZWRITEENABLE, TRUE},       {D3DRS_CULLMODE, D3DCULL_CCW},    {D3DRS_ZFUNC, D3DCMP_LESSEQUAL},
                {D3DRS_LIGHTING, TRUE},           {D3DRS_ALPHABLENDENABLE, FALSE},  {D3DRS_TEXTUREFACTOR, 0xFFFFFFFF},
                {D3DRS_AMBIENT, 0},               {D3DRS_COLORVERTEX, TRUE}};
  struct Stage {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE type;
    DWORD value;
  } stages[] = {{0, D3DTSS_COLOROP, D3DTOP_MODULATE},     {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
                {0, D3DTSS_COLORARG1, D3DTA_TEXTURE},     {0, D3DTSS_COLORARG2, D3DTA_CURRENT},
                {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},   {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
                {0, D3DTSS_MAGFILTER, D3DTEXF_POINT},     {0, D3DTSS_MINFILTER, D3DTEXF_POINT},
                {0, D3DTSS_MIPFILTER, D3DTEXF_NONE},      {0, D3DTSS_ADDRESSU, D3DTADDRESS_WRAP},
                {2, D3DTSS_TEXCOORDINDEX, 2}};
  // Run once on the new device and once after Reset, with the same tables, so both states are held
  // to the same defaults.
  auto check = [&](const char* when) {
    for (const Render& r : render) {
      // A marker that is no row's default, so a getter that returned D3D_OK without writing would
      // be caught.
      DWORD v = 0xDEAD;
      ASSERT_EQ(device_->GetRenderState(r.state, &v), D3D_OK);
      EXPECT_EQ(v, r.value) << when << ": render state " << r.state;
    }
    for (const Stage& s : stages) {
      DWORD v = 0xDEAD;
      ASSERT_EQ(device_->GetTextureStageState(s.stage, s.type, &v), D3D_OK);
      EXPECT_EQ(v, s.value) << when << ": stage " << s.stage << " state " << s.type;
    }
    // Two elements stand for the identity matrix. They suffice here because the matrix set below
    // changes both, _11 to 2 and _41 to 5.
    D3DMATRIX m;
    ASSERT_EQ(device_->GetTransform(D3DTS_WORLD, &m), D3D_OK);
    EXPECT_EQ(m._11, 1.0f);
    EXPECT_EQ(m._41, 0.0f);
  };
  // The fixture turned lighting off and culling off; put them back to see the defaults.
  device_->SetRenderState(D3DRS_LIGHTING, TRUE);
  device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  check("new device");
  // One more than the default differs from it in each row, even for the texture factor, where
  // 0xFFFFFFFF + 1 wraps to 0 in a DWORD.
  for (const Render& r : render) device_->SetRenderState(r.state, r.value + 1);
  for (const Stage& s : stages) device_->SetTextureStageState(s.stage, s.type, s.value + 1);
  D3DMATRIX moved = {};
  moved._11 = moved._22 = moved._33 = moved._44 = 2.0f;
  moved._41 = 5.0f;
  device_->SetTransform(D3DTS_WORLD, &moved);
  D3DMATRIX got;
  device_->GetTransform(D3DTS_WORLD, &got);
  // Read back before the reset, so that the 0 seen afterwards is known to be the work of Reset and
  // not of a SetTransform that did nothing.
  EXPECT_EQ(got._41, 5.0f);
  D3DPRESENT_PARAMETERS p = WindowedParameters(D3DFMT_X8R8G8B8);
  ASSERT_EQ(device_->Reset(&p), D3D_OK);
  // Reset also undoes the fixture's lighting and culling choices: a test that draws after a Reset
  // starts with lighting on and D3DCULL_CCW.
  check("after reset");
  // Without a depth buffer depth testing starts off.
  p.EnableAutoDepthStencil = FALSE;
  ASSERT_EQ(device_->Reset(&p), D3D_OK);
  DWORD z = 0;
  device_->GetRenderState(D3DRS_ZENABLE, &z);
  EXPECT_EQ(z, DWORD(D3DZB_FALSE));
  // With no depth buffer attached there is nothing for D3DCLEAR_ZBUFFER to clear, and the call is
  // refused rather than ignored.
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  // Out-of-range states are refused.
  DWORD v;
  EXPECT_EQ(device_->GetRenderState(D3DRENDERSTATETYPE(300), &v), D3DERR_INVALIDCALL);
  // Texture stages run from 0 to 7, so 8 is the first one out of range.
  EXPECT_EQ(device_->SetTextureStageState(8, D3DTSS_COLOROP, 1), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->SetTransform(D3DTRANSFORMSTATETYPE(1), &moved), D3DERR_INVALIDCALL);
}

// The program sets nine states before each triangle, most unchanged: those must not make the
// device derive its pipeline again. Only a state that feeds it does.
TEST_F(DeviceTest, UnchangedStatesDoNotRevalidate) {
  Open(8, 8);
  IDirect3DTexture8* t = MakeTexture(1, 1, {0xFFFF0000});
  // Thirty vertices make ten separate triangles, one for each round of the loop. They all lie at
  // one point and cover no area, since only the state handling matters here.
  std::vector<TexVertex> v(30, TexVertex{0, 0, 0.5f, 0, 0});
  IDirect3DVertexBuffer8* vb = Buffer(v, kTexFvf);
  device_->SetStreamSource(0, vb, sizeof(TexVertex));
  device_->SetVertexShader(kTexFvf);
  device_->BeginScene();
  // Taken after the stream and vertex format are set but before the first draw, so that draw's own
  // validation is included in the difference.
  std::uint64_t before = Counters().validations;
  for (UINT i = 0; i < 10; ++i) {
    device_->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // From the second round on, the cull mode really changes twice a round, CCW to NONE and back.
    // The expected total of 1 means such changes must not cause a new validation.
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device_->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_FLAT);
    device_->SetTexture(0, t);
    ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 3 * i, 1), D3D_OK);
  }
  // The single validation belongs to the first draw, which takes in the new texture, stage states
  // and shading; the nine later draws add none.
  EXPECT_EQ(Counters().validations - before, 1u);
  // Removing the texture does feed the pipeline, so the next draw must validate again and bring
  // the total to 2.
  device_->SetTexture(0, nullptr);
  device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1);
  EXPECT_EQ(Counters().validations - before, 2u);
  device_->EndScene();
  device_->SetStreamSource(0, nullptr, 0);
  vb->Release();
}

// What a draw needs is supplied one piece at a time: scene, then stream, then vertex format. Keep
// this order, because each refusal is meant to show the piece that has not been set yet.
TEST_F(DeviceTest, DrawRules) {
  Open(4, 4);
  std::vector<ColorVertex> v(6, ColorVertex{0, 0, 0.5f, 0});
  IDirect3DVertexBuffer8* vb = Buffer(v, kColorFvf);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // outside a scene
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // no stream
  device_->SetStreamSource(0, vb, sizeof(ColorVertex));
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);  // no vertex format
  // Vertices already transformed to screen space (XYZRHW) are not supported, and the refusal comes
  // when the format is set, not at the draw.
  EXPECT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE), D3DERR_INVALIDCALL);
  ASSERT_EQ(device_->SetVertexShader(kColorFvf), D3D_OK);
  // Two list triangles use 3 x 2 = 6 vertices, exactly the buffer. Starting at vertex 1, as the
  // next call does, would need a seventh.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 1, 2), D3DERR_INVALIDCALL);  // past the end
  // A strip of n triangles reads n + 2 vertices: 4 triangles read all 6, while 5 would need 7.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 4), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 5), D3DERR_INVALIDCALL);
  // Drawing zero primitives is a successful call that does nothing, so callers need no check of
  // their own for an empty list.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 0), D3D_OK);
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_LINELIST, 0, 1), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, vb, 8);  // stride shorter than the vertex
  // A ColorVertex takes 16 bytes (three floats and a DWORD), so a stride of 8 would make
  // neighbouring vertices overlap.
  EXPECT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  EXPECT_EQ(device_->EndScene(), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, nullptr, 0);
  vb->Release();
}

TEST_F(DeviceTest, ResourceLocks) {
  Open(4, 4);
  IDirect3DVertexBuffer8* vb = nullptr;
  EXPECT_EQ(device_->CreateVertexBuffer(0, 0, 0, D3DPOOL_MANAGED, &vb), D3DERR_INVALIDCALL);
  // A TexVertex is five floats, 20 bytes, so 10 bytes hold none; the 40 used next hold two.
  EXPECT_EQ(device_->CreateVertexBuffer(10, 0, kTexFvf, D3DPOOL_MANAGED, &vb), D3DERR_INVALIDCALL);  // < 1 vertex
  ASSERT_EQ(device_->CreateVertexBuffer(40, 0, kTexFvf, D3DPOOL_MANAGED, &vb), D3D_OK);
  BYTE* p = nullptr;
  EXPECT_EQ(vb->Lock(0, 0, &p, 0), D3D_OK);  // size 0: the whole buffer
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  // Unlock must pair with a Lock; the previous line already used up the only one.
  EXPECT_EQ(vb->Unlock(), D3DERR_INVALIDCALL);
  // Offset 30 plus 20 bytes ends at 50, beyond the 40 in the buffer, while 20 plus 20 below ends
  // exactly at 40 and is allowed.
  EXPECT_EQ(vb->Lock(30, 20, &p, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(vb->Lock(20, 20, &p, 0), D3D_OK);
  vb->Unlock();
  vb->Release();

  // A full chain halves down to 1 x 1; levels lock one at a time, inside their bounds.
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(64, 16, 0, 0, D3DFMT_X1R5G5B5, D3DPOOL_MANAGED, &t), D3D_OK);
  // The levels are 64x16, 32x8, 16x4, 8x2, 4x1, 2x1 and 1x1. The height stays at 1 once it gets
  // there while the width goes on halving.
  EXPECT_EQ(t->GetLevelCount(), 7u);
  D3DSURFACE_DESC d;
  ASSERT_EQ(t->GetLevelDesc(2, &d), D3D_OK);
  EXPECT_EQ(d.Width, 16u);
  EXPECT_EQ(d.Height, 4u);
  EXPECT_EQ(d.Format, D3DFMT_X1R5G5B5);
  EXPECT_EQ(d.Pool, D3DPOOL_MANAGED);
  ASSERT_EQ(t->GetLevelDesc(6, &d), D3D_OK);
  EXPECT_EQ(d.Width, 1u);
  EXPECT_EQ(d.Height, 1u);
  EXPECT_EQ(t->GetLevelDesc(7, &d), D3DERR_INVALIDCALL);
  D3DLOCKED_RECT r;
  ASSERT_EQ(t->LockRect(0, &r, nullptr, 0), D3D_OK);
  // The pitch is in bytes, not texels: 64 texels of 2 bytes each.
  EXPECT_EQ(r.Pitch, 128);
  EXPECT_EQ(t->LockRect(0, &r, nullptr, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(t->UnlockRect(0), D3D_OK);
  // Right and bottom are exclusive, as usual in a RECT. The second one ends at 65 in a level 64
  // texels wide, so a single column too many is enough to be refused.
  RECT inside{2, 1, 4, 3}, outside{60, 0, 65, 1};
  ASSERT_EQ(t->LockRect(0, &r, &inside, 0), D3D_OK);
  t->UnlockRect(0);
  EXPECT_EQ(t->LockRect(0, &r, &outside, 0), D3DERR_INVALIDCALL);
  EXPECT_EQ(t->LockRect(7, &r, nullptr, 0), D3DERR_INVALIDCALL);
  t->Release();

  // A 64 x 64 texture halves to 1 x 1 in seven levels, so an eighth cannot exist.
  EXPECT_EQ(device_->CreateTexture(64, 64, 8, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->CreateTexture(0, 64, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->CreateTexture(8, 8, 1, 0, D3DFMT_D16, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
  // The pointer still held the address of the texture released above, so null here shows that a
  // failed CreateTexture clears it.
  EXPECT_EQ(t, nullptr);
}

// A display-mode change under a running device: presents fail until a reset in the new
// format; managed resources survive it, default-pool ones must be released first.
TEST_F(DeviceTest, LostDeviceCycle) {
  Open(8, 8);
  IDirect3DTexture8* managed = MakeTexture(1, 1, {0xFF00FF00});
  IDirect3DVertexBuffer8* defaultPool = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(64, 0, kColorFvf, D3DPOOL_DEFAULT, &defaultPool), D3D_OK);
  ASSERT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  display_->ChangeMode(1024, 768, D3DFMT_R5G6B5);
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // The two calls answer differently on purpose: Present only says the device is lost, while
  // D3DERR_DEVICENOTRESET tells the program that it can now try a Reset.
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(window_->FrameCount(), 1);

  // Parameters still in the old format do not bring it back.
  D3DPRESENT_PARAMETERS old = WindowedParameters(D3DFMT_X8R8G8B8);
  EXPECT_EQ(device_->Reset(&old), D3DERR_INVALIDCALL);
  // A refused Reset leaves the device lost, so the program may correct the cause and call Reset
  // again, as the lines below do twice.
  EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
  // Nor do new ones while a default-pool buffer lives.
  D3DPRESENT_PARAMETERS fresh = WindowedParameters(D3DFMT_R5G6B5);
  EXPECT_EQ(device_->Reset(&fresh), D3DERR_INVALIDCALL);
  // This was the last reference, so the buffer is gone and the same parameters that were just
  // refused are accepted.
  defaultPool->Release();
  ASSERT_EQ(device_->Reset(&fresh), D3D_OK);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);

  // The managed texture kept its texels; the frame is now 16-bit.
  device_->SetRenderState(D3DRS_LIGHTING, FALSE);
  device_->SetTexture(0, managed);
  // Selecting the texture argument alone makes the drawn colour the texel itself, with no diffuse
  // colour mixed in.
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  ClearTo(0xFF000000);
  // The strip covers the whole target. Its corners run clockwise on screen, which matters because
  // Reset brought back D3DCULL_CCW and the other winding would be dropped.
  Draw(std::vector<TexVertex>{{-1, 1, 0.5f, 0, 0}, {1, 1, 0.5f, 0, 0}, {-1, -1, 0.5f, 0, 0}, {1, -1, 0.5f, 0, 0}},
       D3DPT_TRIANGLESTRIP, 2);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  EXPECT_EQ(window_->FrameFormat(), unsigned(D3DFMT_R5G6B5));
  // Full green survives the 16-bit frame unchanged: the largest 6-bit value expands back to 0xFF.
  // A colour in between could come back slightly off.
  EXPECT_EQ(window_->Pixel(4, 4), 0x00FF00u);
  device_->SetTexture(0, nullptr);
  // After the change the adapter refuses new 32-bit textures.
  IDirect3DTexture8* t = nullptr;
  // Only creation is refused: the managed 32-bit texture made before the change was still drawn
  // above.
  EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace testing_d3d8
