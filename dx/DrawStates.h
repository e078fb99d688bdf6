// What a build's buffer upload and drawing set their own way: the pool the vertex buffers live
// in and the states around each draw. dxDevice8Buffer puts them in this order: lighting off,
// BeforeWorld, the world matrix, BeginScene, SceneStart, then per primitive fill and cull,
// PerPrimitive and the draw. Orvanel-0618 brings its own version of DrawStates.cpp.
#pragma once

#include <d3d8.h>

namespace drawstates {

D3DPOOL BufferPool();
void BeforeWorld(IDirect3DDevice8* device);
void SceneStart(IDirect3DDevice8* device);
void PerPrimitive(IDirect3DDevice8* device);

}  // namespace drawstates
