// D3DX's matrix helpers, in 32-bit floats like D3DX.
#include <d3dx8.h>

#include <cmath>

D3DXMATRIX::D3DXMATRIX(float f11, float f12, float f13, float f14, float f21, float f22, float f23, float f24,
                       float f31, float f32, float f33, float f34, float f41, float f42, float f43, float f44) {
  _11 = f11, _12 = f12, _13 = f13, _14 = f14;
  _21 = f21, _22 = f22, _23 = f23, _24 = f24;
  _31 = f31, _32 = f32, _33 = f33, _34 = f34;
  _41 = f41, _42 = f42, _43 = f43, _44 = f44;
}

// With row vectors, a * b applies a first and then b.
D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& mat) const {
  D3DXMATRIX out;
  D3DXMatrixMultiply(&out, this, &mat);
  return out;
}

D3DXMATRIX& D3DXMATRIX::operator*=(const D3DXMATRIX& mat) {
  // The output is also the left input, which D3DXMatrixMultiply allows.
  D3DXMatrixMultiply(this, this, &mat);
  return *this;
}

// Compares exactly, without a tolerance: 0 equals -0, and a matrix holding a NaN differs even from
// itself.
bool D3DXMATRIX::operator==(const D3DXMATRIX& mat) const {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (m[r][c] != mat.m[r][c]) return false;
  return true;
}

namespace {

// Takes the values row by row: v[6] lands in m[1][2], which is _23. Returning out lets the callers
// pass pOut straight back.
D3DXMATRIX* Set(D3DXMATRIX* out, const float (&v)[16]) {
  for (int i = 0; i < 16; ++i) out->m[i / 4][i % 4] = v[i];
  return out;
}

D3DXVECTOR3 Sub(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of the operands sets the sign: y cross z gives x, while z cross y gives -x.
D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector stays zero rather than turning into NaNs.
D3DXVECTOR3 Normalize(const D3DXVECTOR3& v) {
  float len = std::sqrt(Dot(v, v));
  if (len == 0.0f) return {0.0f, 0.0f, 0.0f};
  return {v.x / len, v.y / len, v.z / len};
}

}  // namespace

D3DXMATRIX* D3DXMatrixIdentity(D3DXMATRIX* pOut) {
  return Set(pOut, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

// fovy is the full vertical angle in radians. The 1 in the third row copies view z into w for the
// later divide: z = zn gives (zn * q - zn * q) / zn = 0, and z = zf gives q * (zf - zn) / zf = 1.
// zn and zf must differ, and Aspect must not be 0.
D3DXMATRIX* D3DXMatrixPerspectiveFovLH(D3DXMATRIX* pOut, float fovy, float Aspect, float zn, float zf) {
  float yScale = 1.0f / std::tan(fovy / 2.0f);
  float xScale = yScale / Aspect;
  float q = zf / (zf - zn);
  return Set(pOut, {xScale, 0, 0, 0, 0, yScale, 0, 0, 0, 0, q, 1, 0, 0, -zn * q, 0});
}

D3DXMATRIX* D3DXMatrixLookAtLH(D3DXMATRIX* pOut, const D3DXVECTOR3* pEye, const D3DXVECTOR3* pAt,
                               const D3DXVECTOR3* pUp) {
  // If the eye equals the target, or up is parallel to the view direction, Normalize yields zero
  // axes and the matrix cannot be inverted.
  D3DXVECTOR3 zAxis = Normalize(Sub(*pAt, *pEye));
  D3DXVECTOR3 xAxis = Normalize(Cross(*pUp, zAxis));
  // Needs no Normalize: zAxis and xAxis are already perpendicular unit vectors.
  D3DXVECTOR3 yAxis = Cross(zAxis, xAxis);
  // The axes form the columns, and the last row moves the eye to the origin. From (0, 0, -5)
  // looking at the origin with up (0, 1, 0), _43 is 5, so the target lies 5 ahead.
  return Set(pOut, {xAxis.x, yAxis.x, zAxis.x, 0,  //
                    xAxis.y, yAxis.y, zAxis.y, 0,  //
                    xAxis.z, yAxis.z, zAxis.z, 0,  //
                    -Dot(xAxis, *pEye), -Dot(yAxis, *pEye), -Dot(zAxis, *pEye), 1});
}

// A quarter turn takes +y to +z, as the second row (0, c, s) shows.
D3DXMATRIX* D3DXMatrixRotationX(D3DXMATRIX* pOut, float Angle) {
  float c = std::cos(Angle), s = std::sin(Angle);
  return Set(pOut, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
}

// A quarter turn takes +z to +x; the minus sign therefore sits in the first row, unlike in
// D3DXMatrixRotationX.
D3DXMATRIX* D3DXMatrixRotationY(D3DXMATRIX* pOut, float Angle) {
  float c = std::cos(Angle), s = std::sin(Angle);
  return Set(pOut, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
}

D3DXMATRIX* D3DXMatrixScaling(D3DXMATRIX* pOut, float sx, float sy, float sz) {
  return Set(pOut, {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, sz, 0, 0, 0, 0, 1});
}

D3DXMATRIX* D3DXMatrixTranslation(D3DXMATRIX* pOut, float x, float y, float z) {
  return Set(pOut, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1});
}

D3DXMATRIX* D3DXMatrixMultiply(D3DXMATRIX* pOut, const D3DXMATRIX* pM1, const D3DXMATRIX* pM2) {
  // Computed into a temporary so that pOut may alias either input.
  float r[16];
  // Entry (i, j) is row i of pM1 times column j of pM2, so swapping the inputs generally changes
  // the result.
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      r[i * 4 + j] = pM1->m[i][0] * pM2->m[0][j] + pM1->m[i][1] * pM2->m[1][j] + pM1->m[i][2] * pM2->m[2][j] +
                     pM1->m[i][3] * pM2->m[3][j];
  return Set(pOut, r);
}
