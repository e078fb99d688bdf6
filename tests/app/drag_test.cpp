// Right-button drags in the view panel through the real handlers: the mode from the shift
// state, the view values the frame then draws with, and the end of a drag.
#include "viewer_fixture.h"

namespace apptest {
namespace {

struct Drag {
  const char* name;
  TShiftState shift;
  int dx, dy;  // from (100, 100), after the first move has recorded it
  float rotY, rotX, escala, panX, panY;
};

const float k12 = 1.2f;  // the field's "1.2" as the mouse state holds it

TShiftState S(std::initializer_list<TShiftStateElement> e) {
  TShiftState s;
  for (auto x : e) s << x;
  return s;
}

class DragMode : public Viewer, public ::testing::WithParamInterface<Drag> {};

TEST_P(DragMode, SetsTheViewValuesAndTheFrameDrawsThem) {
  const Drag& d = GetParam();
  CreateWindow();
  std::vector<uint32_t> picked;
  Run({[&] { Open(SamplePath()); }, [&] { Pick(0); },
       [&] {
         picked = Frame();
         Move(d.shift, 100, 100);
       },
       [&] {
         // The first move of a drag only records where the pointer is.
         EXPECT_EQ(gRotY, 0.0f);
         EXPECT_EQ(gRotX, 0.0f);
         EXPECT_EQ(gEscala, 6.0f);
         EXPECT_EQ(gPanX, 0.0f);
         EXPECT_EQ(gPanY, 0.0f);
         EXPECT_EQ(Frame(), picked);
         Move(d.shift, 100 + d.dx, 100 + d.dy);
       },
       [&] {
         EXPECT_EQ(gRotY, d.rotY);
         EXPECT_EQ(gRotX, d.rotX);
         EXPECT_EQ(gEscala, d.escala);
         EXPECT_EQ(gPanX, d.panX);
         EXPECT_EQ(gPanY, d.panY);
         const bool moved = d.rotY != 0 || d.rotX != 0 || int(d.escala) != 6 || d.panX != 0 || d.panY != 0;
         EXPECT_EQ(Frame() != picked, moved);
       }});
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DragMode,
    ::testing::Values(
        Drag{"RightOnePixel", S({ssRight}), 1, 0, float(999 * double(k12)), 0, 6, 0, 0},
        Drag{"LeftTwoPixels", S({ssRight}), -2, 0, -float(1999 * double(k12)), 0, 6, 0, 0},
        Drag{"DownOnePixel", S({ssRight}), 0, 1, 0, -float(999 * double(k12)), 6, 0, 0},
        Drag{"AltStillRotates", S({ssRight, ssAlt}), 0, -1, 0, float(999 * double(k12)), 6, 0, 0},
        Drag{"CtrlZoomsOut", S({ssRight, ssCtrl}), 0, 2, 0, 0, float(6 - 2 * double(k12)), 0, 0},
        Drag{"CtrlZoomsIn", S({ssRight, ssCtrl}), 5, -3, 0, 0, float(6 + 3 * double(k12)), 0, 0},
        Drag{"CtrlFloorsTheZoom", S({ssRight, ssCtrl}), 0, 6, 0, 0, MouseD3D::kZoomMinimo, 0, 0},
        Drag{"CtrlWinsOverShift", S({ssRight, ssCtrl, ssShift}), 4, 2, 0, 0, float(6 - 2 * double(k12)), 0,
             0},
        Drag{"ShiftPans", S({ssRight, ssShift}), 3, -2, 0, 0, 6, float(-3 * double(k12)) * 20.0f,
             float(2 * double(k12)) * 20.0f},
        Drag{"LeftButtonDoesNothing", S({ssLeft}), 5, 5, 0, 0, 6, 0, 0},
        Drag{"NoButtonDoesNothing", S({}), 5, 5, 0, 0, 6, 0, 0},
        Drag{"SameCoordinateDoesNothing", S({ssRight}), 0, 0, 0, 0, 6, 0, 0}),
    [](const ::testing::TestParamInfo<Drag>& i) { return std::string(i.param.name); });

// Pan steps at spin factor 1, as whole numbers: 3 pixels right lowers pan X by 3, so the
// view's pan becomes -60.
TEST_F(Viewer, PanIsTwentyTimesTheMouseStatesPan) {
  CreateWindow();
  Run({[&] { Open(SamplePath()); }, [&] { Pick(0); }, [&] { Type("1"); },
       [&] {
         Move(S({ssRight, ssShift}), 50, 50);
       },
       [&] {
         Move(S({ssRight, ssShift}), 53, 51);
       },
       [&] {
         EXPECT_EQ(gMouse->PanX, -3.0f);
         EXPECT_EQ(gPanX, -60.0f);
         EXPECT_EQ(gPanY, -20.0f);
       }});
}

// A release of any button over the panel ends the drag; a mode change within a drag leaves
// the other modes' last positions alone.
TEST_F(Viewer, ReleaseEndsTheDragAndModesKeepTheirOwnPositions) {
  const TShiftState rot = S({ssRight}), zoom = S({ssRight, ssCtrl});
  CreateWindow();
  Run({[&] { Open(SamplePath()); }, [&] { Pick(0); }, [&] { Type("1"); }, [&] { Move(rot, 10, 10); },
       [&] { Move(rot, 11, 10); },
       [&] {
         EXPECT_EQ(gRotY, 999.0f);
         Move(zoom, 20, 10);  // records the zoom's position only
       },
       [&] { Move(zoom, 20, 12); },
       [&] {
         EXPECT_EQ(gEscala, 4.0f);
         Move(rot, 14, 10);  // the rotation goes on from x 11
       },
       [&] {
         EXPECT_EQ(gRotY, 999.0f + 2999.0f);
         desk().MouseUp(Form1->Panel1, mbMiddle, TShiftState(), 14, 10);
         desk().EndBurst();
       },
       [&] { Move(rot, 30, 10); },
       [&] {
         EXPECT_EQ(gRotY, 999.0f + 2999.0f);  // recorded only
         Move(rot, 31, 10);
       },
       [&] { EXPECT_EQ(gRotY, 999.0f + 2999.0f + 999.0f); }});
}

}  // namespace
}  // namespace apptest
