// D3DX 8: matrix and vector helpers and texture creation on a Direct3D 8 device.
#pragma once

#include <d3d8.h>

#define D3DX_PI ((float)3.141592654f)
#define D3DX_DEFAULT ((UINT)-1)

#define D3DXERR_INVALIDDATA MAKE_D3DHRESULT(2905)

// Row-major 4 x 4 matrix for row vectors (v' = v M); _41.._43 hold the translation.
struct D3DXMATRIX : public D3DMATRIX {
  D3DXMATRIX() = default;
  D3DXMATRIX(const D3DMATRIX& mat) : D3DMATRIX(mat) {}
  D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
             float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44);

  float& operator()(UINT row, UINT col) { return m[row][col]; }
  float operator()(UINT row, UINT col) const { return m[row][col]; }

  D3DXMATRIX operator*(const D3DXMATRIX& mat) const;
  D3DXMATRIX& operator*=(const D3DXMATRIX& mat);
  bool operator==(const D3DXMATRIX& mat) const;
  bool operator!=(const D3DXMATRIX& mat) const { return !(*this == mat); }
};

struct D3DXVECTOR3 : public D3DVECTOR {
  D3DXVECTOR3() = default;
  D3DXVECTOR3(const D3DVECTOR& v) : D3DVECTOR(v) {}
  D3DXVECTOR3(float fx, float fy, float fz) {
    x = fx;
    y = fy;
    z = fz;
  }
  bool operator==(const D3DXVECTOR3& v) const { return x == v.x && y == v.y && z == v.z; }
  bool operator!=(const D3DXVECTOR3& v) const { return !(*this == v); }
};

typedef D3DXMATRIX* LPD3DXMATRIX;

// Each matrix function writes pOut and returns it.
D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut);
// Left-handed perspective: view-space z in [zn, zf] maps to [0, 1].
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf);
D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp);
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float Angle);
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float Angle);
D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz);
D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z);
// pOut = pM1 * pM2; pOut may be either input.
D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2);

// Adjusts a texture request to what the device offers: zero sizes become 256, MipLevels 0 or
// D3DX_DEFAULT a full chain down to 1 x 1, a format the device refuses the nearest it accepts.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* pDevice, UINT* pWidth, UINT* pHeight,
                                     UINT* pNumMipLevels, DWORD Usage, D3DFORMAT* pFormat, D3DPOOL Pool);

// A texture as D3DXCheckTextureRequirements adjusts the request; *ppTexture holds its one reference.
HRESULT D3DXCreateTexture(IDirect3DDevice8* pDevice, UINT Width, UINT Height, UINT MipLevels, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture8** ppTexture);

// A texture from an image file (BMP, PNG, TGA, JPEG): its size and format come from the image,
// with a full mip chain in the managed pool. A missing or unreadable file fails and leaves
// *ppTexture untouched.
HRESULT D3DXCreateTextureFromFileA(IDirect3DDevice8* pDevice, LPCSTR pSrcFile, IDirect3DTexture8** ppTexture);
