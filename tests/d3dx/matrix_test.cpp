// D3DX matrices against values worked out by hand from D3DX's documented formulas.
#include <d3dx8.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectMatrix(const D3DXMATRIX& m, const float (&want)[16], float tolerance = 1e-5f) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i / 4][i % 4], want[i], tolerance) << "element " << i / 4 + 1 << i % 4 + 1;
}

TEST(D3DXMatrix, PerspectiveFovLHAsTheViewerSetsIt) {
  D3DXMATRIX m;
  EXPECT_EQ(D3DXMatrixPerspectiveFovLH(&m, 0.7853982f, 1.0f, 1.0f, 3000.0f), &m);
  float q = 3000.0f / 2999.0f;
  // cot(pi / 8) = 1 + sqrt(2)
  ExpectMatrix(m, {2.4142137f, 0, 0, 0, 0, 2.4142137f, 0, 0, 0, 0, q, 1, 0, 0, -q, 0});
  // Aspect divides the x scale only.
  D3DXMatrixPerspectiveFovLH(&m, D3DX_PI / 2, 2.0f, 0.5f, 50.0f);
  ExpectMatrix(m, {0.5f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 50.0f / 49.5f, 1, 0, 0, -0.5f * 50.0f / 49.5f, 0});
}

TEST(D3DXMatrix, LookAtLH) {
  D3DXMATRIX m;
  D3DXVECTOR3 eye(0, 0, 700), at(0, 0, 0), up(0, 1, 0);
  EXPECT_EQ(D3DXMatrixLookAtLH(&m, &eye, &at, &up), &m);
  // Looking down -z: x flips, z flips, and the eye ends at view distance 700 from the origin.
  ExpectMatrix(m, {-1, 0, 0, 0, 0, 1, 0, 0, 0, 0, -1, 0, 0, 0, 700, 1});
  // From the origin toward +x: view z is world x, view x is world -z.
  D3DXVECTOR3 eye2(0, 0, 0), at2(5, 0, 0);
  D3DXMatrixLookAtLH(&m, &eye2, &at2, &up);
  ExpectMatrix(m, {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 0, 1});
  // The eye transforms to the view origin and the target onto +z.
  D3DXVECTOR3 eye3(3, 4, -5), at3(1, 2, 3);
  D3DXMatrixLookAtLH(&m, &eye3, &at3, &up);
  auto apply = [&](const D3DXVECTOR3& p, int c) {
    return p.x * m.m[0][c] + p.y * m.m[1][c] + p.z * m.m[2][c] + m.m[3][c];
  };
  EXPECT_NEAR(apply(eye3, 0), 0, 1e-5);
  EXPECT_NEAR(apply(eye3, 2), 0, 1e-5);
  EXPECT_NEAR(apply(at3, 0), 0, 1e-5);
  EXPECT_NEAR(apply(at3, 1), 0, 1e-5);
  EXPECT_NEAR(apply(at3, 2), std::sqrt(4.0f + 4.0f + 64.0f), 1e-4);
}

TEST(D3DXMatrix, RotationsScalingTranslation) {
  D3DXMATRIX m;
  float c = std::cos(0.5f), s = std::sin(0.5f);
  D3DXMatrixRotationX(&m, 0.5f);
  ExpectMatrix(m, {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 0, 0, 1});
  D3DXMatrixRotationY(&m, 0.5f);
  ExpectMatrix(m, {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 0, 0, 0, 1});
  D3DXMatrixScaling(&m, 2, 3, 4);
  ExpectMatrix(m, {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
  D3DXMatrixTranslation(&m, 5, 6, 7);
  ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
  D3DXMatrixIdentity(&m);
  ExpectMatrix(m, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // A quarter turn about y takes +x to -z (row vectors, left-handed).
  D3DXMatrixRotationY(&m, D3DX_PI / 2);
  EXPECT_NEAR(m.m[0][2], -1.0f, 1e-6);
}

TEST(D3DXMatrix, MultiplyOrderAndAliasing) {
  D3DXMATRIX scale, move, out;
  D3DXMatrixScaling(&scale, 2, 2, 2);
  D3DXMatrixTranslation(&move, 1, 0, 0);
  // Row vectors: scale first, then move.
  EXPECT_EQ(D3DXMatrixMultiply(&out, &scale, &move), &out);
  ExpectMatrix(out, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1});
  D3DXMatrixMultiply(&out, &move, &scale);
  ExpectMatrix(out, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 2, 0, 0, 1});
  // The output may be either input.
  D3DXMATRIX a = scale;
  D3DXMatrixMultiply(&a, &a, &move);
  ExpectMatrix(a, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1});
  D3DXMATRIX b = move;
  D3DXMatrixMultiply(&b, &scale, &b);
  ExpectMatrix(b, {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1});
  D3DXMATRIX sq = move;
  D3DXMatrixMultiply(&sq, &sq, &sq);
  ExpectMatrix(sq, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1});
  EXPECT_EQ(scale * move, (D3DXMATRIX(2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 1, 0, 0, 1)));
}

}  // namespace
