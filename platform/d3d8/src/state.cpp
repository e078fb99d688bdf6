/*
 * Fills a DeviceState with starting values and finds the matrix behind a transform code.
 * ResetToDefaults clears the render and stage tables before writing the entries that need another
 * value, then sets the matrices to identity. TransformSlot returns a pointer into the same
 * DeviceState, so a write through it changes the device's matrix directly, and a later reset
 * overwrites it.
 */
#include "state.h"

#include <cstring>

namespace d3d8sw {

namespace {

// Float-valued states share the DWORD table with the integer ones, so they are stored as their bit
// pattern: 1.0f becomes 0x3F800000, not 1. The copy avoids reading a float through a DWORD
// pointer.
DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, sizeof d);
  return d;
}

void Identity(D3DMATRIX& m) {
  std::memset(&m, 0, sizeof m);
  m._11 = m._22 = m._33 = m._44 = 1.0f;
}

}  // namespace

void ResetToDefaults(DeviceState& s, bool autoDepth, bool softwareVertexProcessing) {
  // Entries not assigned below stay 0, which also stands for FALSE and 0.0f.
  std::memset(s.render, 0, sizeof s.render);
  DWORD* r = s.render;
  r[D3DRS_ZENABLE] = autoDepth ? D3DZB_TRUE : D3DZB_FALSE;
  r[D3DRS_FILLMODE] = D3DFILL_SOLID;
  r[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  r[D3DRS_ZWRITEENABLE] = TRUE;
  r[D3DRS_LASTPIXEL] = TRUE;
  r[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  r[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  r[D3DRS_CULLMODE] = D3DCULL_CCW;
  r[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  r[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  r[D3DRS_FOGEND] = FloatBits(1.0f);
  r[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  r[D3DRS_STENCILFAIL] = 1;  // D3DSTENCILOP_KEEP
  r[D3DRS_STENCILZFAIL] = 1;
  r[D3DRS_STENCILPASS] = 1;
  r[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  r[D3DRS_STENCILMASK] = 0xFFFFFFFFu;
  r[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
  r[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFFu;
  r[D3DRS_CLIPPING] = TRUE;
  r[D3DRS_LIGHTING] = TRUE;
  r[D3DRS_COLORVERTEX] = TRUE;
  r[D3DRS_LOCALVIEWER] = TRUE;
  r[D3DRS_DIFFUSEMATERIALSOURCE] = D3DMCS_COLOR1;
  r[D3DRS_SPECULARMATERIALSOURCE] = D3DMCS_COLOR2;
  r[D3DRS_SOFTWAREVERTEXPROCESSING] = softwareVertexProcessing ? TRUE : FALSE;
  r[D3DRS_POINTSIZE] = FloatBits(1.0f);
  r[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  r[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  r[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  r[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFFu;
  r[D3DRS_PATCHSEGMENTS] = FloatBits(1.0f);
  r[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  r[D3DRS_COLORWRITEENABLE] = 0x0000000Fu;
  r[D3DRS_BLENDOP] = 1;  // D3DBLENDOP_ADD
  r[D3DRS_POSITIONORDER] = 3;
  r[D3DRS_NORMALORDER] = 1;

  for (int i = 0; i < kStageCount; ++i) {
    DWORD* t = s.stage[i];
    // The size comes from the array s.stage[i]; sizeof t would be that of a pointer.
    std::memset(t, 0, sizeof s.stage[i]);
    // Only stage 0 starts active; D3DTOP_DISABLE at stage 1 ends the cascade there.
    t[D3DTSS_COLOROP] = i == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = i == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    // Each stage starts on the coordinate set of its own number.
    t[D3DTSS_TEXCOORDINDEX] = DWORD(i);
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }

  for (D3DMATRIX& m : s.world) Identity(m);
  Identity(s.view);
  Identity(s.projection);
  for (D3DMATRIX& m : s.texture) Identity(m);
}

D3DMATRIX* TransformSlot(DeviceState& s, D3DTRANSFORMSTATETYPE state) {
  unsigned v = unsigned(state);
  if (v == D3DTS_VIEW) return &s.view;
  if (v == D3DTS_PROJECTION) return &s.projection;
  if (v >= D3DTS_TEXTURE0 && v <= D3DTS_TEXTURE7) return &s.texture[v - D3DTS_TEXTURE0];
  // World matrices have codes 256 to 511, so code 258 gives world[2]. Codes outside the ranges
  // tested here give null.
  if (v >= 256 && v < 256 + kWorldMatrices) return &s.world[v - 256];
  return nullptr;
}

}  // namespace d3d8sw
