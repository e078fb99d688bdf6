// Steps of uploading, drawing and texture filling that every build's dxDevice8 shares; each
// build's unit puts them together with what it does its own way.
#pragma once

#include <d3d8.h>
#include <windows.h>

class dxBufferTextura;

namespace devicesteps {

// Builds the buffer's vertices and uploads them into a new vertex buffer of that pool, which
// the buffer takes. E_FAIL without a device or buffer, when nothing changed since the last
// build, or when the vertex buffer cannot be created or locked.
HRESULT UploadBuffer(IDirect3DDevice8* device, dxBufferTextura* buffer, D3DPOOL pool);

// Binds the buffer's vertex buffer and vertex format. E_FAIL without a device or buffer, for
// polygons whose upload failed (the buffer's world matrix is then reset), or when Direct3D
// refuses either call.
HRESULT BindBuffer(IDirect3DDevice8* device, dxBufferTextura* buffer);

// Hands the buffer's world matrix to the device and resets the buffer's to identity.
void SetWorld(IDirect3DDevice8* device, dxBufferTextura* buffer);

// Fill and cull mode of a primitive with these flags.
void SetFillAndCull(IDirect3DDevice8* device, int flags);

// Binds primitive i's texture (none in mode 2, which also draws wireframe) and draws it from
// *start, which moves past its vertices.
void DrawPrimitiveAt(IDirect3DDevice8* device, dxBufferTextura* buffer, int i, int flags, int mode,
                     UINT* start);

// A managed texture of that size and format with level 0 filled from the page, rows of
// width * bytesPerPixel bytes. Null, with nothing kept, when it cannot be created, locked, or
// comes out smaller than the page or in another format.
IDirect3DTexture8* FillTexture(IDirect3DDevice8* device, int width, int height, D3DFORMAT format,
                               int bytesPerPixel, const void* pixels);

}  // namespace devicesteps
