// The device's settable state with Direct3D's documented defaults.
#pragma once

#include <d3d8.h>

namespace d3d8sw {

constexpr int kRenderStateCount = 256;
constexpr int kStageCount = 8;
constexpr int kStageStateCount = 32;
constexpr int kWorldMatrices = 256;

struct DeviceState {
  DWORD render[kRenderStateCount];
  DWORD stage[kStageCount][kStageStateCount];
  D3DMATRIX world[kWorldMatrices];
  D3DMATRIX view;
  D3DMATRIX projection;
  D3DMATRIX texture[kStageCount];
};

// Fills `s` as a freshly created (or reset) device has it. ZENABLE depends on whether the
// device has an automatic depth buffer, SOFTWAREVERTEXPROCESSING on how it was created.
void ResetToDefaults(DeviceState& s, bool autoDepth, bool softwareVertexProcessing);

// The matrix that SetTransform(State) writes, or null for a state that has none.
D3DMATRIX* TransformSlot(DeviceState& s, D3DTRANSFORMSTATETYPE state);

}  // namespace d3d8sw
