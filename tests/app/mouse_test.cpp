// The drag steps of MouseD3D, value by value.
#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "MouseD3D.h"

namespace {

// Comparing bit patterns is stricter than ==: it tells 0.0 from -0.0 and lets no rounding
// difference through.
uint32_t Bits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// The original's angle step: d times the extended constant just below 1000, truncated.
int32_t ReferenceAngleStep(int32_t d) {
  // The exponent comes to 0x4008 - 16383 - 63 = -54, which puts the constant about 2e-14 under
  // 1000. That gap is why one pixel truncates to 999 and not 1000.
  const long double k = std::ldexp(static_cast<long double>(0xF9FFFFFFFFFFFE89ull), 0x4008 - 16383 - 63);
  const int64_t t = static_cast<int64_t>(static_cast<long double>(d) * k);
  // Going through uint32_t keeps the low 32 bits of the product. For d = 3000000, t is 2999999999,
  // which reads as -1294967297 in 32 bits and has the magnitude 1294967297.
  return MouseD3D::Absoluto(static_cast<int32_t>(static_cast<uint32_t>(t)));
}

TEST(MouseD3DAngleStep, IsThousandTimesDistanceLessOne) {
  const struct {
    int32_t d, step;
  } cases[] = {{0, 0},
               {1, 999},
               {2, 1999},
               {3, 2999},
               {-1, 999},
               {-2, 1999},
               {100, 99999},
               {2147483, 2147482999},
               {-2147483, 2147482999},
               // past 2^31 / 1000 only the low 32 bits of the product survive
               {3000000, 1294967297}};
  for (const auto& c : cases) EXPECT_EQ(MouseD3D::PasoAngulo(c.d), c.step) << "d = " << c.d;
}

TEST(MouseD3DAngleStep, MatchesTheExtendedPrecisionProduct) {
  // With a 53-bit significand the reference constant would round to exactly 1000, and one pixel
  // would give 1000 instead of 999.
  if (LDBL_MANT_DIG != 64) GTEST_SKIP() << "long double is not the 64-bit-significand format here";
  std::vector<int32_t> ds;
  for (int32_t d = -5000; d <= 5000; ++d) ds.push_back(d);
  // These distances all lie beyond 2147483 in magnitude, so the product no longer fits in 32 bits
  // and the wrapped result is what gets compared.
  for (int32_t d : {INT32_MAX, INT32_MIN + 1, 1 << 22, -(1 << 22), 123456789, -987654321}) ds.push_back(d);
  for (int32_t d : ds) ASSERT_EQ(MouseD3D::PasoAngulo(d), ReferenceAngleStep(d)) << "d = " << d;
}

TEST(MouseD3DAbsoluto, Magnitudes) {
  EXPECT_EQ(MouseD3D::Absoluto(0), 0);
  EXPECT_EQ(MouseD3D::Absoluto(-7), 7);
  EXPECT_EQ(MouseD3D::Absoluto(7), 7);
  EXPECT_EQ(MouseD3D::Absoluto(INT32_MIN), INT32_MIN);  // wraps, as 32-bit negation does
}

enum class Op { AnguloX, AnguloY, Zoom, PanX, PanY };

// Returns the running total after the move, not the size of the step, so a caller feeding several
// coordinates needs only the last result.
float Step(MouseD3D& m, Op op, int32_t c) {
  switch (op) {
    case Op::AnguloX:
      return m.ActualizarAnguloX(c);
    case Op::AnguloY:
      return m.ActualizarAnguloY(c);
    case Op::Zoom:
      return m.ActualizarZoom(c);
    case Op::PanX:
      return m.ActualizarPanX(c);
    case Op::PanY:
      return m.ActualizarPanY(c);
  }
  return 0;
}

// One row is a whole drag on a fresh MouseD3D; expected is what the last coordinate returns. The
// starting zoom matters only to the Zoom rows.
struct StepCase {
  const char* name;
  Op op;
  float spin;
  float zoom;
  std::vector<int32_t> coords;  // the first only records
  float expected;
};

class MouseD3DSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(MouseD3DSteps, GiveTheTableValue) {
  const StepCase& c = GetParam();
  MouseD3D m(c.spin, c.zoom);
  float v = 0;
  for (int32_t x : c.coords) v = Step(m, c.op, x);
  EXPECT_EQ(Bits(v), Bits(c.expected)) << v << " vs " << c.expected;
}

// Right raises angle X, while down lowers angle Y and the zoom; both pans move against the
// pointer. ZoomBelowZeroFloors goes 6 - 2 * 1.2 = 3.6, then 3.6 - 4 * 1.2 = -1.2, which becomes
// 0.001. Only negatives are floored: 6 - 4 * 1.5 = 0 stays 0. The floor also applies on a call
// that merely records, as the row starting at -3 shows.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseD3DSteps,
    ::testing::Values(StepCase{"FirstMoveOnlyRecords", Op::AnguloX, 1.0f, 6.0f, {250}, 0.0f},
                      StepCase{"RightOnePixel", Op::AnguloX, 1.0f, 6.0f, {10, 11}, 999.0f},
                      StepCase{"LeftOnePixel", Op::AnguloX, 1.0f, 6.0f, {10, 9}, -999.0f},
                      StepCase{"RightTwoPixels", Op::AnguloX, 1.0f, 6.0f, {10, 12}, 1999.0f},
                      StepCase{"RightAndBack", Op::AnguloX, 1.0f, 6.0f, {10, 12, 10}, 0.0f},
                      StepCase{"DefaultSpinOnePixel", Op::AnguloX, 1.2f, 6.0f, {10, 11}, 1198.800048828125f},
                      StepCase{"DownOnePixel", Op::AnguloY, 1.0f, 6.0f, {10, 11}, -999.0f},
                      StepCase{"UpOnePixel", Op::AnguloY, 1.0f, 6.0f, {10, 9}, 999.0f},
                      StepCase{"SameCoordinate", Op::AnguloY, 1.0f, 6.0f, {10, 11, 11}, -999.0f},
                      StepCase{"ZoomDownTwo", Op::Zoom, 1.2f, 6.0f, {50, 52}, 3.6f},
                      StepCase{"ZoomUpTwo", Op::Zoom, 1.2f, 6.0f, {50, 48}, float(6.0 + 2 * double(1.2f))},
                      StepCase{"ZoomBelowZeroFloors", Op::Zoom, 1.2f, 6.0f, {50, 52, 56}, 0.001f},
                      StepCase{"ZoomExactlyZeroStays", Op::Zoom, 1.5f, 6.0f, {50, 54}, 0.0f},
                      StepCase{"ZoomNegativeFlooredOnFirstCall", Op::Zoom, 1.0f, -3.0f, {50}, 0.001f},
                      StepCase{"PanRightThree", Op::PanX, 1.0f, 6.0f, {5, 8}, -3.0f},
                      StepCase{"PanLeftThree", Op::PanX, 1.0f, 6.0f, {5, 2}, 3.0f},
                      StepCase{"PanDownTwoSpinHalf", Op::PanY, 0.5f, 6.0f, {5, 7}, -1.0f},
                      StepCase{"PanUpTwoSpinHalf", Op::PanY, 0.5f, 6.0f, {5, 3}, 1.0f}),
    [](const ::testing::TestParamInfo<StepCase>& i) { return std::string(i.param.name); });

TEST(MouseD3D, ZoomFloorIsTheStoredFloat) {
  MouseD3D m(1.2f, 6.0f);
  m.ActualizarZoom(0);
  // Six pixels down give 6 - 6 * 1.2 = -1.2, so the floor replaces the value both in the result
  // and in Zoom.
  EXPECT_EQ(Bits(m.ActualizarZoom(6)), 0x3A83126Fu);
  EXPECT_EQ(Bits(m.Zoom), 0x3A83126Fu);
}

TEST(MouseD3D, ReleaseEndsTheDragSoTheNextMoveOnlyRecords) {
  MouseD3D m(1.0f, 6.0f);
  m.ActualizarAnguloX(10);
  m.ActualizarAnguloY(10);
  m.ActualizarZoom(10);
  m.ActualizarPanX(10);
  m.ActualizarPanY(10);
  EXPECT_EQ(m.ActualizarAnguloX(11), 999.0f);
  // Ending the drag clears the five following flags but keeps the accumulated values, so the angle
  // stays at 999.
  m.TerminarArrastre();
  EXPECT_FALSE(m.SiguiendoAnguloX || m.SiguiendoAnguloY || m.SiguiendoZoom || m.SiguiendoPanX ||
               m.SiguiendoPanY);
  EXPECT_EQ(m.ActualizarAnguloX(40), 999.0f);  // records 40
  EXPECT_EQ(m.ActualizarAnguloX(41), 1998.0f);
  // Zoom had recorded 10 before the release; without the reset this move would count as 80 pixels
  // and hit the floor.
  EXPECT_EQ(m.ActualizarZoom(90), 6.0f);
}

TEST(MouseD3D, ModesKeepTheirOwnLastCoordinate) {
  // Rotating, then zooming, then rotating again: the second rotation step covers the whole way.
  MouseD3D m(1.0f, 6.0f);
  m.ActualizarAnguloX(10);
  m.ActualizarAnguloX(11);
  m.ActualizarZoom(0);
  m.ActualizarZoom(3);
  // Angle X still remembers 11, so moving to 14 is a distance of 3 and adds 2999, whatever the
  // zoom did in between.
  EXPECT_EQ(m.ActualizarAnguloX(14), 999.0f + 2999.0f);
  EXPECT_EQ(m.Zoom, 3.0f);
}

TEST(MouseD3D, ResetThenZoomSix) {
  MouseD3D m(2.5f, 6.0f);
  m.ActualizarAnguloX(1);
  m.ActualizarAnguloX(5);
  m.ActualizarPanY(1);
  m.ActualizarPanY(5);
  m.Reiniciar();
  // Reiniciar leaves the zoom at zero, so a caller that wants a usable view must follow it with
  // AsignarZoom.
  EXPECT_EQ(m.Zoom, 0.0f);  // not the starting zoom
  m.AsignarZoom(6.0f);
  EXPECT_EQ(m.AnguloX, 0.0f);
  EXPECT_EQ(m.AnguloY, 0.0f);
  EXPECT_EQ(m.Zoom, 6.0f);
  EXPECT_EQ(m.PanX, 0.0f);
  EXPECT_EQ(m.PanY, 0.0f);
  // The OR is zero only if all five remembered coordinates are zero.
  EXPECT_EQ(m.XAnteriorAnguloX | m.YAnteriorAnguloY | m.YAnteriorZoom | m.XAnteriorPanX | m.YAnteriorPanY, 0);
  EXPECT_FALSE(m.SiguiendoAnguloX || m.SiguiendoAnguloY || m.SiguiendoZoom || m.SiguiendoPanX ||
               m.SiguiendoPanY);
  EXPECT_EQ(m.SpinFactor, 2.5f);
}

TEST(MouseD3D, AsignarZoomRestartsOnlyTheZoom) {
  MouseD3D m(1.0f, 6.0f);
  m.ActualizarAnguloX(10);
  m.ActualizarZoom(10);
  m.AsignarZoom(4.0f);
  EXPECT_FALSE(m.SiguiendoZoom);
  EXPECT_TRUE(m.SiguiendoAnguloX);
  // Had the zoom still been following from 10, these 20 pixels would have taken it from 4 below
  // zero and onto the floor.
  EXPECT_EQ(m.ActualizarZoom(30), 4.0f);  // records only
}

TEST(MouseD3D, SpinFactorScalesTheNextStep) {
  MouseD3D m(1.0f, 6.0f);
  m.ActualizarPanX(0);
  m.AsignarSpinFactor(2.5f);
  // Changing the factor does not end the drag: coordinate 0 is still remembered, and the step of 2
  // is scaled by the new factor, 2 * 2.5 = 5, then subtracted.
  EXPECT_EQ(m.ActualizarPanX(2), -5.0f);
}

}  // namespace
