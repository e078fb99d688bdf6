/*
 * Gives the three texture functions bodies that ignore their arguments and return E_NOTIMPL, so a
 * caller sees a failure.
 */
#include <d3dx8.h>

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8*, UINT*, UINT*, UINT*, DWORD, D3DFORMAT*, D3DPOOL) {
  return E_NOTIMPL;
}
HRESULT D3DXCreateTexture(IDirect3DDevice8*, UINT, UINT, UINT, DWORD, D3DFORMAT, D3DPOOL, IDirect3DTexture8**) {
  return E_NOTIMPL;
}
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8*, LPCSTR, IDirect3DTexture8**) { return E_NOTIMPL; }
