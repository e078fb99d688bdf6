// Orvanel-0624's window through the real message loop: one line per mesh, the camera aimed at
// the picked mesh, the pick's own frame, unrounded view values, the planes, the drags.
#include <cmath>

#include "tr4_writer.h"
#include "viewer_fixture.h"

namespace apptest {
namespace {

struct Centre {
  int16_t x, y, z;
};

// A flat square mesh of half-side `half` level units facing the camera at depth `depth`, one per
// centre, textured with the whole of page 0.
std::string WriteMeshLevel(const std::string& name, const std::vector<Centre>& centres, int16_t half = 40,
                           int16_t depth = 0) {
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(1);
  lv.pages16 = tr4w::MakePages16(1);
  tr4w::ObjectTexture t;
  const uint8_t px[4][2] = {{0, 0}, {255, 0}, {255, 255}, {0, 255}};
  for (int i = 0; i < 4; ++i) {
    t.corners[i].xPixel = px[i][0];
    t.corners[i].yPixel = px[i][1];
    t.corners[i].xCoordinate = px[i][0] ? 0xFF : 0x01;
    t.corners[i].yCoordinate = px[i][1] ? 0xFF : 0x01;
  }
  lv.data.objectTextures = {t};
  for (const Centre& c : centres) {
    tr4w::Mesh m = tr4w::Mesh::Quad(0);
    for (tr4w::Vertex& v : m.vertices) {
      v.x = int16_t(v.x > 0 ? -half : half);  // mirrored: the front faces the camera
      v.y = int16_t(v.y > 0 ? half : -half);
      v.z = depth;
    }
    m.cx = c.x;
    m.cy = c.y;
    m.cz = c.z;
    tr4w::AddMesh(lv.data, m);
  }
  const std::string path = ::testing::TempDir() + "/orvanel-0624-" + name + ".tr4";
  EXPECT_TRUE(tr4w::WriteFile(path, tr4w::Build(lv).bytes));
  return path;
}

D3DXMATRIX LookAt(D3DXVECTOR3 eye, D3DXVECTOR3 target) {
  const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
  D3DXMATRIX m;
  D3DXMatrixLookAtLH(&m, &eye, &target, &up);
  return m;
}

bool SameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (std::fabs(a.m[r][c] - b.m[r][c]) > 1e-4f) return false;
  return true;
}

// Near and far planes read back from a left-handed perspective matrix.
float NearPlane() { return -gDevice->Proyeccion._43 / gDevice->Proyeccion._33; }
float FarPlane() { return gDevice->Proyeccion._33 * NearPlane() / (gDevice->Proyeccion._33 - 1.0f); }

TEST_F(Viewer, ListsOneObjetoLinePerMeshAndDrawsOnlyThePickedOne) {
  const std::string three = WriteMeshLevel("three", {{0, 0, 0}, {10, -20, 30}, {0, 0, 0}});
  const std::string two = WriteMeshLevel("two", {{0, 0, 0}, {0, 0, 0}});
  CreateWindow();
  EXPECT_STREQ(Form1->Edit1->Text.c_str(), "0.1");
  EXPECT_EQ(gMouse->SpinFactor, 0.1f);
  Run({[&] { Open(three); },
       [&] {
         EXPECT_EQ(ListLines(), (std::vector<std::string>{"Objeto:0", "Objeto:1", "Objeto:2"}));
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), "Meshes: 3");
         EXPECT_EQ(Texts(Prompt::MessageBox), std::vector<std::string>{"Se renderiza con 32 bits"});
         EXPECT_EQ(Form1->ListBox1->ItemIndex, -1);
         EXPECT_EQ(gBufferActual, nullptr);
         EXPECT_GT(Panel()->FrameCount(), 0);
         EXPECT_EQ(Covered(), 0);
         Pick(1);
       },
       [&] {
         trMesh* mesh = nullptr;
         ASSERT_EQ(gListaMesh->Obtener(1, &mesh), 1);
         EXPECT_EQ(gMeshActual, mesh);
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(1));
         EXPECT_GT(Covered(), 0);
         cancel = true;
         Open(two);
       },
       [&] {
         EXPECT_EQ(ListLines().size(), 3u) << "a cancelled dialog changes nothing";
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(1));
         EXPECT_GT(Covered(), 0);
         cancel = false;
         Open(two);
       },
       [&] {
         // The new level's meshes, nothing drawn until the next pick.
         EXPECT_EQ(ListLines(), (std::vector<std::string>{"Objeto:0", "Objeto:1"}));
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), "Meshes: 2");
         EXPECT_EQ(gBufferActual, nullptr);
         EXPECT_EQ(gMeshActual, nullptr) << "left pointing into the destroyed list";
         EXPECT_EQ(Covered(), 0);
         Close();
       }});
}

// A file that cannot be read, after a level was shown, is refused in a box before that level
// comes back with its lines, its box and nothing picked.
std::string WriteDamagedLevel() {
  const std::string path = ::testing::TempDir() + "/orvanel-0624-damaged.tr4";
  EXPECT_TRUE(tr4w::WriteFile(path, std::vector<uint8_t>(40, 0x5A)));
  return path;
}

class Refused : public Viewer, public ::testing::WithParamInterface<std::string> {};

TEST_P(Refused, IsSaidBeforeTheLevelOnShowComesBack) {
  const std::string two = WriteMeshLevel("refused-two", {{0, 0, 0}, {0, 0, 0}});
  CreateWindow();
  Run({[&] { Open(two); }, [&] { Pick(1); }, [&] { Open(GetParam()); },
       [&] {
         EXPECT_EQ(Texts(Prompt::MessageBox),
                   (std::vector<std::string>{"Se renderiza con 32 bits", "No se pudo abrir el nivel",
                                             "Se renderiza con 32 bits"}));
         EXPECT_EQ(ListLines(), (std::vector<std::string>{"Objeto:0", "Objeto:1"}));
         EXPECT_EQ(gBufferActual, nullptr);
         Close();
       }});
}

INSTANTIATE_TEST_SUITE_P(Files, Refused,
                         ::testing::Values("/nonexistent/orvanel/level.tr4", WriteDamagedLevel()));

// The eye stands 150 units from the centre (x, -y, z) along +z and looks at it; the sums are
// whole numbers, so no 16-bit wrap-around. Frames set no camera of their own.
TEST_F(Viewer, APickAimsTheCameraAtTheMeshCentre) {
  struct Case {
    Centre centre;
    D3DXVECTOR3 eye, target;
  };
  const Case cases[] = {{{10, -20, 30}, {10, 20, 180}, {10, 20, 30}},
                        {{-5, -32768, 32767}, {-5, 32768, 32917}, {-5, 32768, 32767}},
                        {{0, 7, -40}, {0, -7, 110}, {0, -7, -40}}};
  std::vector<Centre> centres;
  for (const Case& c : cases) centres.push_back(c.centre);
  const std::string level = WriteMeshLevel("centres", centres);
  CreateWindow();
  // Each step checks the previous pick and the frame after it, then picks the next line.
  std::vector<std::function<void()>> steps = {[&] { Open(level); }};
  for (size_t i = 0; i <= 3; ++i) {
    if (i > 0)
      steps.push_back([&, i] {
        const Case& c = cases[i - 1];
        EXPECT_EQ(gDevice->Ojo, c.eye) << "line " << i - 1;
        EXPECT_EQ(gDevice->Objetivo, c.target) << "line " << i - 1;
        EXPECT_TRUE(SameMatrix(gDevice->Vista, LookAt(c.eye, c.target))) << "line " << i - 1;
        if (i == 1) {
          EXPECT_GT(Covered(), 0) << "the mesh is in view";
        }
        Repaint();
      });
    steps.push_back([&, i] {
      if (i > 0) {
        EXPECT_EQ(gDevice->Ojo, cases[i - 1].eye) << "a frame moved the camera";
      }
      if (i < 3) Pick(int(i));
    });
  }
  Run(steps);
}

// The pick draws one frame at once, with the pan, rotation and scale the last drags left;
// the values reset after it, for the frames that follow.
TEST_F(Viewer, ThePickFrameUsesTheOldViewValuesOnceThenTheReset) {
  const std::string level = WriteMeshLevel("pick", {{0, 0, 0}});
  CreateWindow();
  std::vector<uint32_t> reset, old;
  int frames = 0;
  auto Leave = [] {
    gPanX = 4.0f;
    gPanY = -3.0f;
    gRotY = 0.4f;
    gRotX = -0.2f;
    gEscala = 4.5f;
  };
  Run({[&] { Open(level); }, [&] { Pick(0); },
       [&] {
         reset = Frame();
         Leave();
         Repaint();
       },
       [&] {
         old = Frame();
         ASSERT_NE(old, reset);
         Leave();
         frames = Panel()->FrameCount();
         Form1->ListBox1->ItemIndex = 0;
         Form1->ListBox1Click(Form1->ListBox1);
         EXPECT_EQ(Panel()->FrameCount(), frames + 1) << "one frame inside the handler";
         EXPECT_EQ(Frame(), old) << "the pick's frame did not use the old view values";
         EXPECT_EQ(gPanX, 0.0f);
         EXPECT_EQ(gPanY, 0.0f);
         EXPECT_EQ(gRotY, 0.0f);
         EXPECT_EQ(gRotX, 0.0f);
         EXPECT_EQ(gEscala, 6.0f);
         EXPECT_EQ(gMouse->Zoom, 6.0f);
         Repaint();
       },
       [&] { EXPECT_EQ(Frame(), reset); }});
}

// The values reach the drawing as they are: a 0.1 radian turn or a scale of 6.5 shows.
TEST_F(Viewer, ViewValuesReachTheDrawingUnrounded) {
  struct Case {
    float* value;
    float set;
  };
  const Case cases[] = {{&gRotY, 0.1f}, {&gRotX, 0.1f}, {&gEscala, 6.5f}, {&gPanX, 0.5f}, {&gPanY, -0.5f}};
  const std::string level = WriteMeshLevel("unrounded", {{0, 0, 0}});
  CreateWindow();
  std::vector<uint32_t> base;
  std::vector<std::function<void()>> steps = {[&] { Open(level); }, [&] { Pick(0); }};
  const size_t n = sizeof(cases) / sizeof(cases[0]);
  for (size_t i = 0; i <= n; ++i)
    steps.push_back([&, i] {
      if (i == 0)
        base = Frame();
      else
        EXPECT_NE(Frame(), base) << cases[i - 1].set << " drew as the whole number below it";
      gRotY = gRotX = gPanX = gPanY = 0.0f;
      gEscala = 6.0f;
      if (i == n) return;
      *cases[i].value = cases[i].set;
      Repaint();
    });
  Run(steps);
}

// The world of a frame: each vertex scaled, turned about X, then about Y, moved to the mesh
// centre (x, -y, z) and then by the pan, with the view values as they are.
TEST_F(Viewer, TheFrameScalesTurnsAboutXThenYThenMoves) {
  const std::string level = WriteMeshLevel("world", {{10, -20, 30}});
  CreateWindow();
  Run({[&] { Open(level); }, [&] { Pick(0); },
       [&] {
         gPanX = 4.0f;
         gPanY = -3.0f;
         gRotY = 0.4f;
         gRotX = -0.2f;
         gEscala = 4.5f;
         Repaint();
       },
       [&] {
         D3DXMATRIX escala, rotX, rotY, centro, pan, esperado;
         D3DXMatrixScaling(&escala, 4.5f, 4.5f, 4.5f);
         D3DXMatrixRotationX(&rotX, -0.2f);
         D3DXMatrixRotationY(&rotY, 0.4f);
         D3DXMatrixTranslation(&centro, 10.0f, 20.0f, 30.0f);
         D3DXMatrixTranslation(&pan, 4.0f, -3.0f, 0.0f);
         D3DXMatrixMultiply(&esperado, &escala, &rotX);
         D3DXMatrixMultiply(&esperado, &esperado, &rotY);
         D3DXMatrixMultiply(&esperado, &esperado, &centro);
         D3DXMatrixMultiply(&esperado, &esperado, &pan);
         D3DXMATRIX mundo;
         ASSERT_EQ(gDevice->ObtenerDispositivo()->GetTransform(D3DTS_WORLD, &mundo), D3D_OK);
         EXPECT_TRUE(SameMatrix(mundo, esperado));
       }});
}

// Far plane 1000 at creation and 3000 once the device has been recovered: a square 1350 units
// away is clipped before and shows after. The recovery aims the camera at the picked mesh again,
// and at nothing once a new load has dropped it.
TEST_F(Viewer, RecoverySetsTheFarPlaneTo3000AndAimsAtThePickedMesh) {
  // 0.1 x 2000 level units behind the centre, scaled by 6: 1200 beyond the target.
  const std::string level = WriteMeshLevel("far", {{10, -20, 30}}, 800, -2000);
  const std::string other = WriteMeshLevel("other", {{0, 0, 0}});
  CreateWindow();
  EXPECT_FLOAT_EQ(NearPlane(), 0.1f);
  EXPECT_NEAR(FarPlane(), 1000.0f, 10.0f);  // read back through float rounding
  const D3DXVECTOR3 eye(10, 20, 180);
  Run({[&] { Open(level); }, [&] { Pick(0); },
       [&] {
         EXPECT_EQ(Covered(), 0) << "beyond the far plane of 1000";
         gDevice->Ojo = D3DXVECTOR3(1, 2, 3);
         display.ChangeMode(1280, 1024, D3DFMT_X8R8G8B8);
         Repaint();
       },
       [&] {
         EXPECT_FLOAT_EQ(NearPlane(), 0.1f);
         EXPECT_NEAR(FarPlane(), 3000.0f, 30.0f);
         EXPECT_EQ(gDevice->Ojo, eye);
         EXPECT_TRUE(SameMatrix(gDevice->Vista, LookAt(eye, D3DXVECTOR3(10, 20, 30))));
         Repaint();
       },
       [&] {
         EXPECT_GT(Covered(), 0) << "within the far plane of 3000";
         Open(other);
       },
       [&] {
         ASSERT_EQ(gMeshActual, nullptr);
         display.ChangeMode(1280, 1024, D3DFMT_X8R8G8B8);
         Repaint();
       },
       [&] {
         EXPECT_EQ(gDevice->Ojo, eye) << "no mesh: the recovery aims nowhere new";
         EXPECT_EQ(Covered(), 0);
       }});
}

// Picks that name no mesh select nothing: no line, before any load, or while the load's
// message box is up (the buffers are not built yet). A pick whose frame fails on the spin
// text aims at the new mesh and keeps the view values.
TEST_F(Viewer, PicksThatNameNoMeshAndAFailedPickFrame) {
  const std::string level = WriteMeshLevel("nomesh", {{0, 0, 0}, {10, -20, 30}});
  CreateWindow();
  int boxes = 0;
  onPrompt = [&](const Prompt& p) {
    if (p.kind == Prompt::MessageBox && boxes++ == 0) {
      desk().PickListItem(Form1->ListBox1, 1);
      desk().EndBurst();
    }
  };
  Run({[&] {
         Form1->ListBox1->ItemIndex = -1;
         Form1->ListBox1Click(Form1->ListBox1);
         EXPECT_EQ(gMeshActual, nullptr);
         Open(level);
       },
       [&] {
         EXPECT_EQ(gMeshActual, nullptr) << "picked while the box was up";
         EXPECT_EQ(gBufferActual, nullptr);
         EXPECT_EQ(Form1->ListBox1->ItemIndex, -1);
         Pick(0);
       },
       [&] {
         const trMesh* picked = gMeshActual;
         ASSERT_NE(picked, nullptr);
         gRotY = 0.5f;
         Form1->ListBox1->ItemIndex = -1;
         Form1->ListBox1Click(Form1->ListBox1);
         EXPECT_EQ(gMeshActual, picked);
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(0));
         EXPECT_EQ(gRotY, 0.5f);
         Type("x");
       },
       [&] { Pick(1); },
       [&] {
         EXPECT_EQ(Texts(Prompt::ErrorBox),
                   std::vector<std::string>{"'x' is not a valid floating point value"});
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(1));
         EXPECT_EQ(gDevice->Ojo, D3DXVECTOR3(10, 20, 180));
         EXPECT_EQ(gRotY, 0.5f) << "the view values stay when the frame fails";
         Pick(0);  // the same text again: no second box, and still no reset
       },
       [&] {
         EXPECT_EQ(Texts(Prompt::ErrorBox).size(), 1u);
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(0));
         EXPECT_EQ(gRotY, 0.5f);
       }});
}

// Drags turn by pixels times the spin factor (0.1 from the field) and pan ten times the drag
// state's pans.
TEST_F(Viewer, DragsStepByPixelsAndPanTenfold) {
  const std::string level = WriteMeshLevel("drag", {{0, 0, 0}});
  CreateWindow();
  const TShiftState right = TShiftState() << ssRight;
  const TShiftState pan = TShiftState() << ssRight << ssShift;
  Run({[&] { Open(level); }, [&] { Pick(0); },
       [&] {
         Move(right, 50, 50);
         Move(right, 51, 49);
       },
       [&] {
         EXPECT_EQ(gRotY, -0.1f);  // right lowers it
         EXPECT_EQ(gRotX, 0.1f);   // up raises it
         desk().MouseUp(Form1->Panel1, mbRight, TShiftState(), 51, 49);
         desk().EndBurst();
         Move(pan, 50, 50);
         Move(pan, 51, 50);
       },
       [&] {
         EXPECT_EQ(gPanX, -1.0f);
         EXPECT_EQ(gPanY, 0.0f);
         Type("1");
       },
       [&] { Pick(0); },  // a fresh drag state
       [&] {
         EXPECT_EQ(gMouse->SpinFactor, 1.0f);
         Move(pan, 50, 50);
         Move(pan, 53, 52);
       },
       [&] {
         EXPECT_EQ(gPanX, -30.0f);
         EXPECT_EQ(gPanY, -20.0f);
       }});
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// An 8-bit desktop, on which Direct3D makes no windowed device: the user is told once, the
// window stays up, levels still open and list, picks and drags still work, nothing is drawn.
TEST_F(Viewer, WithoutADeviceTheWindowSaysSoAndStaysUsable) {
  display.ChangeMode(1280, 1024, D3DFMT_P8);
  const std::string level = WriteMeshLevel("nodevice", {{10, -20, 30}});
  CreateWindow();
  EXPECT_EQ(Texts(Prompt::MessageBox),
            std::vector<std::string>{"No se pudo crear el dispositivo Direct3D: no se dibujará nada"});
  Run({[&] { Open(level); }, [&] { Pick(0); },
       [&] {
         EXPECT_EQ(ListLines(), std::vector<std::string>{"Objeto:0"});
         EXPECT_NE(gMeshActual, nullptr);
         Move(TShiftState() << ssRight, 10, 10);
         Move(TShiftState() << ssRight, 12, 10);
       },
       [&] {
         EXPECT_FLOAT_EQ(gRotY, -0.2f);
         EXPECT_EQ(Panel()->FrameCount(), 0);
         Close();
       }});
  EXPECT_EQ(gDevice, nullptr);
}

}  // namespace
}  // namespace apptest
