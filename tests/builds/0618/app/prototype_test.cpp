// The prototype's window through the real message loop: a frame at every pass (the idle handler
// is never done), the spin, the magenta background, mesh lines, the camera aimed at a pick, the
// test cube's box at start-up, and what is kept across loads.
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <d3d8_software.h>

#include "CuboPrueba.h"
#include "MainOnView.h"
#include "prototype_globals.h"
#include "tr4_writer.h"
#include "viewer_fixture.h"

namespace {

using vcl::headless::Answer;
using vcl::headless::Prompt;

const uint32_t kMagenta = 0xFF00FF;

struct Centre {
  int16_t x, y, z;
};

// Flat squares of half-side `half` level units, one per centre, textured with page 0.
std::string WriteMeshLevel(const std::string& path, const std::vector<Centre>& centres, int16_t half = 100) {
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
      v.x = int16_t(v.x > 0 ? half : -half);
      v.y = int16_t(v.y > 0 ? half : -half);
    }
    m.cx = c.x;
    m.cy = c.y;
    m.cz = c.z;
    tr4w::AddMesh(lv.data, m);
  }
  EXPECT_TRUE(tr4w::WriteFile(path, tr4w::Build(lv).bytes));
  return path;
}

// The viewer's fixture, with this build's differences: the window runs in an empty directory
// (no "j.bmp"); the idle handler is never done, so the loop never waits, and steps run one per
// loop pass instead, each once what the previous one queued has been handled; the window is
// closed after the last.
class Prototype : public apptest::Viewer {
 protected:
  void SetUp() override {
    char templ[] = "/tmp/orvanel0618XXXXXX";
    ASSERT_NE(mkdtemp(templ), nullptr);
    dir = templ;
    char* cwd = getcwd(nullptr, 0);
    before = cwd;
    free(cwd);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Viewer::SetUp();
    desk().OnStarved = nullptr;
    desk().OnLoopPass = [this] {
      if (desk().Pending() != 0) return;
      if (!NextStep() && !closing) {
        closing = true;
        desk().CloseForm(Form1);
      }
    };
  }

  void FreeWhatTheWindowHeld() override { FreePrototypeGlobals(); }

  void TearDown() override {
    Viewer::TearDown();
    for (const char* f : {"/a.tr4", "/b.tr4", "/empty.tr4"}) std::remove((dir + f).c_str());
    EXPECT_EQ(chdir(before.c_str()), 0);
    rmdir(dir.c_str());
  }

  std::vector<std::string> Boxes() const { return Texts(Prompt::MessageBox); }
  int NotMagenta() const {
    int n = 0;
    for (int y = 0; y < Panel()->FrameHeight(); ++y)
      for (int x = 0; x < Panel()->FrameWidth(); ++x) n += Panel()->Pixel(x, y) != kMagenta;
    return n;
  }

  std::string dir, before;
  bool closing = false;
};

bool SameMatrix(const D3DXMATRIX& a, const D3DXMATRIX& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      if (a.m[r][c] != b.m[r][c]) return false;
  return true;
}

// Creation: the window of its own form file, the test cube's box without "j.bmp", magenta,
// the eye only, planes 0.1 and 2000. Then frames follow one another with no input, a paint
// draws one too, and File > Exit does nothing.
TEST_F(Prototype, StartUpAndFramesWithoutInput) {
  CreateWindow();
  ASSERT_EQ(desk().Prompts().size(), 1u);
  EXPECT_EQ(desk().Prompts()[0].text, "LA TEXTURA NO CARGA");
  EXPECT_EQ(desk().Prompts()[0].caption, "SDSD");
  EXPECT_NE(gBufferPrueba, nullptr) << "start-up goes on after the box";
  EXPECT_STREQ(Form1->Caption.c_str(), "Orvanel v.1.0");
  EXPECT_EQ(Form1->Left, 192);
  EXPECT_EQ(Form1->Top, 110);
  EXPECT_EQ(Form1->Panel1->Left, 296);
  EXPECT_EQ(Form1->Panel1->Top, 120);
  EXPECT_EQ(Form1->Panel1->Width, 337);
  EXPECT_EQ(Form1->Panel1->Height, 377);
  EXPECT_FALSE(Form1->Exit1->OnClick);
  EXPECT_FALSE(Form1->OnClose);
  EXPECT_EQ(gDevice->Ojo, D3DXVECTOR3(0.0f, 0.0f, -4.0f));
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 0.78539819f, 1.0f, 0.1f, 2000.0f);
  EXPECT_TRUE(SameMatrix(gDevice->Proyeccion, projection));
  int frames = 0;
  long passes = 0;
  Run({[&] {
         frames = Panel()->FrameCount();
         passes = desk().Passes();
       },
       [&] {},
       [&] {
         EXPECT_GT(desk().Passes(), passes);
         EXPECT_EQ(Panel()->FrameCount() - frames, desk().Passes() - passes)
             << "one frame per pass, with no input";
         EXPECT_EQ(Panel()->FrameWidth(), 337);
         EXPECT_EQ(NotMagenta(), 0);
         desk().ClickMenu(Form1->Exit1);
         desk().EndBurst();
       },
       [&] {
         EXPECT_TRUE(desk().Shown(Form1)) << "File > Exit does nothing";
         frames = Panel()->FrameCount();
         passes = desk().Passes();
         desk().Paint(Form1);
         desk().EndBurst();
       },
       [&] {
         EXPECT_EQ(Panel()->FrameCount() - frames, desk().Passes() - passes + 1) << "the paint draws one too";
       }});
}

// Every frame adds the double 0.001 to the float angle, picked mesh or not; at 32768 the sum
// rounds back and the spin stops.
TEST_F(Prototype, EveryFrameAdvancesTheSpinInSinglePrecision) {
  struct Case {
    float from, to;
  };
  const Case cases[] = {{0.0f, 0.001f}, {1.0f, 1.001f}, {16384.0f, 16384.001953125f}, {32768.0f, 32768.0f}};
  CreateWindow();
  std::vector<std::function<void()>> steps;
  int frames = 0;
  const size_t n = sizeof(cases) / sizeof(cases[0]);
  for (size_t i = 0; i <= n; ++i)
    steps.push_back([&, i] {
      if (i > 0) {
        EXPECT_EQ(Panel()->FrameCount(), frames + 1);
        EXPECT_EQ(gRotY, cases[i - 1].to) << "from " << cases[i - 1].from;
      }
      if (i == n) return;
      frames = Panel()->FrameCount();
      gRotY = cases[i].from;
    });
  Run(steps);
}

// Mesh lines, no message box; a pick aims the eye 1000 units from the centre (x, -y, z) with
// no 16-bit wrap-around, and the frames draw that mesh turned by the running angle.
TEST_F(Prototype, PickAimsAtTheMeshAndTheFramesTurnIt) {
  struct Case {
    Centre centre;
    D3DXVECTOR3 eye, target;
  };
  const Case cases[] = {{{10, -20, 30}, {10, 20, 1030}, {10, 20, 30}},
                        {{0, -32768, 32767}, {0, 32768, 33767}, {0, 32768, 32767}}};
  const std::string level = WriteMeshLevel(dir + "/a.tr4", {cases[0].centre, cases[1].centre, {0, 0, 0}});
  CreateWindow();
  desk().ClearPrompts();
  std::vector<uint32_t> still;
  Run({[&] { Open(level); },
       [&] {
         EXPECT_EQ(ListLines(), (std::vector<std::string>{"Objeto:0", "Objeto:1", "Objeto:2"}));
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), "Meshes: 3");
         EXPECT_TRUE(Boxes().empty()) << "no texture-depth box";
         EXPECT_EQ(NotMagenta(), 0);
         Pick(1);
       },
       [&] {
         EXPECT_EQ(gDevice->Ojo, cases[1].eye);
         EXPECT_EQ(gDevice->Objetivo, cases[1].target);
         Pick(0);
       },
       [&] {
         EXPECT_EQ(gDevice->Ojo, cases[0].eye);
         EXPECT_EQ(gDevice->Objetivo, cases[0].target);
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(0));
         EXPECT_GT(NotMagenta(), 0);
         gRotY = 0.0f;
       },
       [&] {
         still = Frame();
         gRotY = 0.7f;
       },
       [&] {
         EXPECT_NE(Frame(), still) << "the frame did not turn the mesh by the angle";
         EXPECT_GT(gRotY, 0.7f) << "a pick resets nothing";
       }});
}

// A second level refills the caption and the lines, while the mesh picked before stays on view
// until a new line is picked; the first level's list and textures are kept for it. Cancelling
// changes nothing.
TEST_F(Prototype, ASecondLevelKeepsTheMeshOnView) {
  const std::string a = WriteMeshLevel(dir + "/a.tr4", {{0, 0, 0}});
  const std::string b = WriteMeshLevel(dir + "/b.tr4", {{0, 0, 0}, {0, 0, 0}}, 20);
  CreateWindow();
  dxBufferTextura* first = nullptr;
  Lista_Mesh* firstList = nullptr;
  int covered = 0;
  Run({[&] { Open(a); }, [&] { Pick(0); },
       [&] {
         first = gBufferActual;
         firstList = gListaMesh;
         covered = NotMagenta();
         EXPECT_GT(covered, 0);
         cancel = true;
         Open(b);
       },
       [&] {
         EXPECT_EQ(ListLines().size(), 1u);
         cancel = false;
         Open(b);
       },
       [&] {
         EXPECT_EQ(ListLines(), (std::vector<std::string>{"Objeto:0", "Objeto:1"}));
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), "Meshes: 2");
         EXPECT_EQ(gBufferActual, first);
         EXPECT_NE(gListaMesh, firstList);
         EXPECT_EQ(gListOnView, firstList);
         EXPECT_NEAR(NotMagenta(), covered, covered / 10) << "the first level's mesh stays on view";
         Pick(0);
       },
       [&] {
         EXPECT_EQ(gBufferActual, gListaMesh->Buffer(0));
         EXPECT_LT(NotMagenta(), covered / 2) << "the smaller mesh of the new level";
       }});
}

// What a load does when there is no new list to build: a file that cannot be opened before any
// load, or a level without mesh data, says so and changes nothing; a file that cannot be opened
// after a load says so too, then builds that level again. A pick of no line selects nothing.
TEST_F(Prototype, LoadsWithoutANewListAndPicksOfNoLine) {
  const std::string a = WriteMeshLevel(dir + "/a.tr4", {{0, 0, 0}, {0, 0, 0}});
  const std::string empty = WriteMeshLevel(dir + "/empty.tr4", {});
  CreateWindow();
  desk().ClearPrompts();
  dxBufferTextura* onView = nullptr;
  Lista_Mesh* shown = nullptr;
  Run({[&] {
         Form1->ListBox1->ItemIndex = -1;
         Form1->ListBox1Click(Form1->ListBox1);
         EXPECT_EQ(gBufferActual, nullptr);
         Open(dir + "/missing.tr4");
       },
       [&] {
         EXPECT_EQ(Boxes(), std::vector<std::string>{"No se pudo abrir el nivel"});
         EXPECT_EQ(gListaMesh, nullptr);
         EXPECT_TRUE(ListLines().empty());
         Open(a);
       },
       [&] { Pick(1); },
       [&] {
         onView = gBufferActual;
         ASSERT_NE(onView, nullptr);
         Form1->ListBox1->ItemIndex = -1;
         Form1->ListBox1Click(Form1->ListBox1);
         EXPECT_EQ(gBufferActual, onView);
         shown = gListaMesh;
         Open(empty);
       },
       [&] {
         EXPECT_EQ(Boxes().back(), "El nivel no tiene meshes");
         EXPECT_EQ(gListaMesh, shown) << "the list on show stays";
         EXPECT_EQ(gBufferActual, onView);
         EXPECT_GT(NotMagenta(), 0) << "the mesh on view is still drawn";
         Open(dir + "/missing.tr4");
       },
       [&] {
         // The level in the record (the one without meshes) cannot be built either.
         EXPECT_EQ(Boxes().back(), "No se pudo abrir el nivel");
         EXPECT_EQ(gListaMesh, shown);
         EXPECT_EQ(ListLines().size(), 2u);
         Open(a);
       },
       [&] {
         EXPECT_EQ(ListLines().size(), 2u);
         shown = gListaMesh;
         Open(dir + "/missing.tr4");
       },
       [&] {
         EXPECT_EQ(Boxes(),
                   (std::vector<std::string>{"No se pudo abrir el nivel", "El nivel no tiene meshes",
                                             "No se pudo abrir el nivel", "No se pudo abrir el nivel"}))
             << "a file that cannot be opened after a load is refused, then that level is built again";
         EXPECT_EQ(ListLines(), (std::vector<std::string>{"Objeto:0", "Objeto:1"}));
         EXPECT_NE(gListaMesh, shown);
         EXPECT_NE(gListaMesh->Buffer(0), nullptr);
         EXPECT_EQ(gBufferActual, onView);
       }});
}

// A failed present (the desktop changed mode under the device) is followed by nothing: no
// reset, no box, and the frames after it clear, draw and present as before, on the magenta
// background with the view as it was.
TEST_F(Prototype, AFailedPresentIsFollowedByNothing) {
  const std::string a = WriteMeshLevel(dir + "/a.tr4", {{0, 0, 0}});
  CreateWindow();
  desk().ClearPrompts();
  const int half = 337 / 2;  // the panel's middle, where the mesh is
  int frames = 0;
  float angle = 0.0f;
  d3d8sw::Counters before;
  D3DXVECTOR3 eye, target;
  D3DXMATRIX projection;
  std::vector<int> clear;
  Run({[&] { Open(a); }, [&] { Pick(0); },
       [&] {
         frames = Panel()->FrameCount();
         eye = gDevice->Ojo;
         target = gDevice->Objetivo;
         projection = gDevice->Proyeccion;
         clear = {gDevice->Rojo, gDevice->Verde, gDevice->Azul};
         display.ChangeMode(1280, 1024, D3DFMT_R5G6B5);
       },
       [&] {
         ASSERT_TRUE(d3d8sw::GetCounters(gDevice->ObtenerDispositivo(), &before));
         angle = gRotY;
       },
       [&] {},
       [&] {
         IDirect3DDevice8* device = gDevice->ObtenerDispositivo();
         EXPECT_EQ(device->TestCooperativeLevel(), D3DERR_DEVICENOTRESET) << "nothing reset the device";
         EXPECT_EQ(Panel()->FrameCount(), frames) << "no present got through";
         EXPECT_TRUE(Boxes().empty());
         EXPECT_GT(gRotY, angle);
         d3d8sw::Counters after;
         ASSERT_TRUE(d3d8sw::GetCounters(device, &after));
         EXPECT_GE(after.draws - before.draws, 2u) << "the frames still draw the mesh";
         EXPECT_EQ(d3d8sw::BackBufferPixel(device, 0, 0), kMagenta) << "and clear first";
         EXPECT_NE(d3d8sw::BackBufferPixel(device, half, 377 / 2), kMagenta);
         EXPECT_EQ(gDevice->Ojo, eye);
         EXPECT_EQ(gDevice->Objetivo, target);
         EXPECT_TRUE(SameMatrix(gDevice->Proyeccion, projection));
         EXPECT_EQ(std::vector<int>({gDevice->Rojo, gDevice->Verde, gDevice->Azul}), clear);
       }});
}

// Reopening frees what neither the current level nor the mesh on view uses: before any pick one
// list and one texture set live; once a mesh is on view, two of each at most (the current
// level's and the view's), however many opens follow, and the mesh on view is still drawn.
TEST_F(Prototype, ReopensKeepTheCurrentLevelAndTheMeshOnViewOnly) {
  const std::string a = WriteMeshLevel(dir + "/a.tr4", {{0, 0, 0}, {0, 0, 0}});
  const std::string b = WriteMeshLevel(dir + "/b.tr4", {{0, 0, 0}}, 20);
  const int lists = Lista_Mesh::Live(), sets = trTextura::Live();
  CreateWindow();
  auto live = [&] { return std::make_pair(Lista_Mesh::Live() - lists, trTextura::Live() - sets); };
  std::vector<std::function<void()>> steps;
  for (int i = 0; i < 3; ++i)
    steps.push_back([&, i] {
      if (i > 0) {
        EXPECT_EQ(live(), std::make_pair(1, 1)) << "open " << i << ", nothing on view";
      }
      Open(i % 2 ? b : a);
    });
  steps.push_back([&] { Pick(0); });
  dxBufferTextura* onView = nullptr;
  for (int i = 0; i < 20; ++i) {
    steps.push_back([&, i] {
      EXPECT_EQ(live(), i == 0 ? std::make_pair(1, 1) : std::make_pair(2, 2))
          << "open " << i << " after the pick";
      onView = gBufferActual;
      Open(i % 2 ? b : a);
    });
    steps.push_back([&, i] {
      EXPECT_EQ(gBufferActual, onView) << "open " << i;
      EXPECT_GT(NotMagenta(), 0) << "open " << i << ": the mesh on view is still drawn";
      if (i % 4 == 3) Pick(0);  // the view moves to the current level
    });
  }
  steps.push_back([&] { EXPECT_EQ(live(), std::make_pair(2, 2)); });
  Run(steps);
}

}  // namespace

namespace {

// An 8-bit desktop, on which Direct3D makes no windowed device: the user is told, the cube's
// box follows, and the window stays usable with nothing drawn.
TEST_F(Prototype, WithoutADeviceTheWindowSaysSoAndStaysUsable) {
  display.ChangeMode(1280, 1024, D3DFMT_P8);
  const std::string a = WriteMeshLevel(dir + "/a.tr4", {{0, 0, 0}});
  CreateWindow();
  EXPECT_EQ(Boxes(),
            (std::vector<std::string>{"No se pudo crear el dispositivo Direct3D: no se dibujará nada",
                                      "LA TEXTURA NO CARGA"}));
  float angle = 0.0f;
  Run({[&] { Open(a); }, [&] { Pick(0); },
       [&] {
         EXPECT_EQ(ListLines(), std::vector<std::string>{"Objeto:0"});
         EXPECT_NE(gMeshActual, nullptr);
         EXPECT_EQ(Panel()->FrameCount(), 0);
         angle = gRotY;
       },
       [&] { EXPECT_GT(gRotY, angle) << "the frames still run"; }});
}

}  // namespace
