// File > Open Source and the pick of a moveable, through the real message loop.
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "sample_level.h"
#include "viewer_fixture.h"

namespace apptest {
namespace {

const std::vector<std::string> kSampleLines = {"Moveable:0", "Moveable:1", "Moveable:2"};
const char* const kSampleCaption = "Meshes: 23";

// Where the sample figure shows its parts, seen from the start: shirt front (the back is a
// darker teal), the mouth (the face is upright), the gap between the legs, the sky above.
struct Probe {
  int x, y;
  uint32_t colour;
};
const Probe kFigure[] = {{160, 125, samples::TileCentreColour(samples::Tile::Shirt)},
                         {160, 60, 0xB42832},
                         {145, 240, 0x283C82},
                         {160, 240, 0xFFFFFF},
                         {160, 10, 0xFFFFFF}};

void ExpectFigure(const Viewer& v, int tolerance) {
  for (const Probe& p : kFigure)
    EXPECT_TRUE(Near(v.PanelPixel(p.x, p.y), p.colour, tolerance))
        << "at " << p.x << "," << p.y << ": " << std::hex << v.PanelPixel(p.x, p.y) << " not " << p.colour;
}

struct Depth {
  D3DFORMAT format;
  const char* box;
  int tolerance;
};

class OpenOnDesktop : public Viewer, public ::testing::WithParamInterface<Depth> {};

TEST_P(OpenOnDesktop, ListsTheMoveablesShowsTheBoxBeforeAnyTextureThenDrawsThePick) {
  display.ChangeMode(1280, 1024, GetParam().format);
  bool texturesAtBox = true;
  onPrompt = [&](const Prompt& p) {
    if (p.kind == Prompt::MessageBox)
      texturesAtBox = gTexturas == nullptr || gTexturas->Set32 || gTexturas->Set16;
  };
  CreateWindow();
  int framesBeforePick = 0;
  Run({[&] { Open(SamplePath()); },
       [&] {
         EXPECT_EQ(ListLines(), kSampleLines);
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), kSampleCaption);
         ASSERT_EQ(desk().Prompts().size(), 2u);
         const Prompt& dialog = desk().Prompts()[0];
         EXPECT_EQ(dialog.kind, Prompt::OpenDialog);
         EXPECT_EQ(dialog.caption, "Abrir Archivo de Tomb Raider 4");
         EXPECT_EQ(dialog.text, "Tomb Raider 4|*.tr4");
         const Prompt& box = desk().Prompts()[1];
         EXPECT_EQ(box.kind, Prompt::MessageBox);
         EXPECT_EQ(box.text, GetParam().box);
         EXPECT_EQ(box.caption, "");
         EXPECT_EQ(box.type, MB_OK);
         EXPECT_FALSE(texturesAtBox);
         // Loaded, nothing selected: the frames clear and draw nothing.
         EXPECT_EQ(gMoveableActual, nullptr);
         EXPECT_EQ(Form1->ListBox1->ItemIndex, -1);
         EXPECT_EQ(Covered(), 0);
         // Only the first list and its group's caption are worked.
         EXPECT_EQ(
             Form1->ListBox2->Items->Count + Form1->ListBox3->Items->Count + Form1->ListBox4->Items->Count,
             0);
         EXPECT_STREQ(Form1->GroupBox2->Caption.c_str(), "Target:");
         EXPECT_EQ(Form1->ProgressBar1->Position + Form1->ProgressBar2->Position, 0);
         framesBeforePick = Panel()->FrameCount();
         Pick(0);
       },
       [&] {
         EXPECT_EQ(gMoveableActual, gMoveables[0]);
         EXPECT_GT(Panel()->FrameCount(), framesBeforePick);
         ExpectFigure(*this, GetParam().tolerance);
         if (HasFailure()) Dump("/tmp/orvanel-open-test.ppm");
       }});
}

INSTANTIATE_TEST_SUITE_P(Depths, OpenOnDesktop,
                         ::testing::Values(Depth{D3DFMT_X8R8G8B8, "Se renderiza con 32 bits", 2},
                                           Depth{D3DFMT_R5G6B5, "Se renderiza con 16 bits", 12},
                                           Depth{D3DFMT_X1R5G5B5, "Se renderiza con 16 bits", 12}),
                         [](const ::testing::TestParamInfo<Depth>& i) {
                           return std::to_string(int(i.param.format));
                         });

TEST_F(Viewer, EachMoveableDrawsItselfAndAPickResetsTheView) {
  CreateWindow();
  std::vector<uint32_t> figure, crate;
  Run({[&] { Open(SamplePath()); }, [&] { Pick(0); },
       [&] {
         figure = Frame();
         Pick(1);
       },
       [&] {
         crate = Frame();
         EXPECT_EQ(gMoveableActual, gMoveables[1]);
         EXPECT_NE(crate, figure);
         EXPECT_TRUE(Near(PanelPixel(160, 192), samples::TileCentreColour(samples::Tile::Crate), 24));
         gRotY = 3.0f;
         gRotX = 1.0f;
         gPanX = 40.0f;
         gPanY = -20.0f;
         gEscala = 2.0f;
         Pick(0);
       },
       [&] {
         EXPECT_EQ(gRotY, 0.0f);
         EXPECT_EQ(gRotX, 0.0f);
         EXPECT_EQ(gPanX, 0.0f);
         EXPECT_EQ(gPanY, 0.0f);
         EXPECT_EQ(gEscala, 6.0f);
         EXPECT_EQ(gMouse->Zoom, 6.0f);
         EXPECT_EQ(Frame(), figure);
       }});
}

TEST_F(Viewer, CancelChangesNothing) {
  CreateWindow();
  trMoveableD3D* selected = nullptr;
  Run({[&] { Open(SamplePath()); }, [&] { Pick(2); },
       [&] {
         selected = gMoveableActual;
         gRotY = 2.0f;
         gEscala = 4.0f;
         desk().ClearPrompts();
         cancel = true;
         Open(SamplePath());
       },
       [&] {
         EXPECT_EQ(gMoveableActual, selected);
         EXPECT_EQ(gRotY, 2.0f);
         EXPECT_EQ(gEscala, 4.0f);
         EXPECT_EQ(ListLines(), kSampleLines);
         EXPECT_EQ(Form1->ListBox1->ItemIndex, 2);
         EXPECT_EQ(Texts(Prompt::MessageBox).size(), 0u);
         EXPECT_GT(Covered(), 0);
       }});
}

// A second load (the same file, another one, or one that cannot be read) frees the first
// level's objects first, clears the selection and leaves the view values alone; a file that
// cannot be read is refused in a box, then brings the level on show back. Leaks show under the
// sanitizers.
struct Reload {
  const char* name;
  std::string file;
  bool refused;
};

std::string WriteDamagedSample() {
  std::ifstream in(SamplePath(), std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(bytes.size() / 2);
  const std::string path = testing::TempDir() + "orvanel-damaged-" + std::to_string(getpid()) + ".tr4";
  tr4w::WriteFile(path, bytes);
  return path;
}

class SecondLoad : public Viewer, public ::testing::WithParamInterface<Reload> {};

TEST_P(SecondLoad, FreesTheFirstAndClearsTheSelection) {
  CreateWindow();
  Run({[&] { Open(SamplePath()); }, [&] { Pick(0); },
       [&] {
         gRotY = 5.0f;
         Open(GetParam().file);
       },
       [&] {
         EXPECT_EQ(gMoveableActual, nullptr);
         EXPECT_EQ(Form1->ListBox1->ItemIndex, -1);
         EXPECT_EQ(gRotY, 5.0f);
         EXPECT_EQ(ListLines(), kSampleLines);
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), kSampleCaption);
         std::vector<std::string> boxes = {"Se renderiza con 32 bits", "Se renderiza con 32 bits"};
         if (GetParam().refused) boxes.insert(boxes.begin() + 1, "No se pudo abrir el nivel");
         EXPECT_EQ(Texts(Prompt::MessageBox), boxes);
         EXPECT_EQ(Covered(), 0);
         Pick(0);
       },
       [&] { ExpectFigure(*this, 2); }});
}

INSTANTIATE_TEST_SUITE_P(Files, SecondLoad,
                         ::testing::Values(Reload{"SameFile", SamplePath(), false},
                                           Reload{"Missing", "/nonexistent/orvanel/level.tr4", true},
                                           Reload{"Damaged", WriteDamagedSample(), true}),
                         [](const ::testing::TestParamInfo<Reload>& i) { return std::string(i.param.name); });

std::string WriteLevelWithoutMeshes() {
  tr4w::Level lv;
  lv.pages32 = tr4w::MakePages32(1);
  lv.pages16 = tr4w::MakePages16(1);
  lv.data.moveables.resize(2);
  const std::string path = testing::TempDir() + "orvanel-no-meshes-" + std::to_string(getpid()) + ".tr4";
  tr4w::WriteFile(path, tr4w::Build(lv).bytes);
  return path;
}

// Nothing on show and nothing to show: a clear box, and the window as it was.
TEST_F(Viewer, NothingLoadableBeforeAnyLevelLeavesTheWindowAsItWas) {
  const std::string noMeshes = WriteLevelWithoutMeshes();
  CreateWindow();
  Run({[&] { Open("/nonexistent/orvanel/level.tr4"); },
       [&] {
         EXPECT_EQ(Texts(Prompt::MessageBox), std::vector<std::string>{"No se pudo abrir el nivel"});
         Open(WriteDamagedSample());
       },
       [&] {
         EXPECT_EQ(Texts(Prompt::MessageBox).back(), "No se pudo abrir el nivel");
         Open(noMeshes);
       },
       [&] {
         EXPECT_EQ(Texts(Prompt::MessageBox).back(), "El nivel no tiene meshes");
         EXPECT_EQ(Texts(Prompt::MessageBox).size(), 3u);
         EXPECT_EQ(gListaMesh, nullptr);
         EXPECT_EQ(gMoveables, nullptr);
         EXPECT_EQ(gTexturas, nullptr);
         EXPECT_EQ(gNivel.NumMoveables, 0u);
         EXPECT_TRUE(ListLines().empty());
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), "Source:");
         Pick(0);  // the list is empty: nothing to pick
       },
       [&] { EXPECT_EQ(gMoveableActual, nullptr); }});
}

TEST_F(Viewer, ALevelWithoutMeshesAfterALoadBringsTheLevelOnShowBack) {
  const std::string noMeshes = WriteLevelWithoutMeshes();
  CreateWindow();
  Run({[&] { Open(SamplePath()); },
       [&] {
         desk().ClearPrompts();
         // What comes while that box is up finds the old level freed and the new one refused.
         onPrompt = [&](const Prompt& p) {
           if (p.text != "El nivel no tiene meshes") return;
           desk().ClickMenu(Form1->Open1);
           desk().PickListItem(Form1->ListBox1, 0);
         };
         Open(noMeshes);
       },
       [&] {
         EXPECT_EQ(Texts(Prompt::OpenDialog).size(), 1u);
         EXPECT_EQ(gMoveableActual, nullptr);
         EXPECT_EQ(Texts(Prompt::MessageBox),
                   (std::vector<std::string>{"El nivel no tiene meshes", "Se renderiza con 32 bits"}));
         EXPECT_EQ(ListLines(), kSampleLines);
         EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), kSampleCaption);
         Pick(0);
       },
       [&] { ExpectFigure(*this, 2); }});
}

// A click on the list that names no built moveable selects nothing and resets nothing.
TEST_F(Viewer, AClickWithNoLineOrNoLevelSelectsNothing) {
  auto click = [&] {
    desk().Post([] { vcl::Deliver([] { Form1->ListBox1->Click(); }); });
    desk().EndBurst();
  };
  CreateWindow();
  Run({[&] {
         gRotY = 1.0f;
         click();  // no level
       },
       [&] {
         EXPECT_EQ(gMoveableActual, nullptr);
         EXPECT_EQ(gRotY, 1.0f);
         Open(SamplePath());
       },
       [&] { Pick(1); },
       [&] {
         gRotY = 2.0f;
         Form1->ListBox1->ItemIndex = -1;
         click();
       },
       [&] {
         EXPECT_EQ(gMoveableActual, gMoveables[1]);
         EXPECT_EQ(gRotY, 2.0f);
       }});
}

// While the box of a load is up the list already shows the new lines but the moveables do not
// exist yet (on a reload the old ones are gone): picks and a second File > Open Source do
// nothing; the frames that paint meanwhile draw nothing.
TEST_F(Viewer, PicksPaintsAndOpensDuringTheLoadBoxDoNothing) {
  int boxes = 0;
  onPrompt = [&](const Prompt& p) {
    if (p.kind != Prompt::MessageBox) return;
    ++boxes;
    desk().PickListItem(Form1->ListBox1, 1);
    desk().Paint(Form1);
    desk().ClickMenu(Form1->Open1);
    desk().PickListItem(Form1->ListBox1, 0);
  };
  CreateWindow();
  Run({[&] { Open(SamplePath()); },
       [&] {
         onPrompt = nullptr;
         Pick(2);
       },
       [&] {
         onPrompt = [&](const Prompt& p) {
           if (p.kind != Prompt::MessageBox) return;
           ++boxes;
           EXPECT_EQ(gMoveables, nullptr);
           desk().PickListItem(Form1->ListBox1, 0);
           desk().Paint(Form1);
           desk().ClickMenu(Form1->Open1);
         };
         Open(SamplePath());
       },
       [&] {
         EXPECT_EQ(boxes, 2);
         EXPECT_EQ(Texts(Prompt::OpenDialog).size(), 2u);  // the opens inside the boxes never ran
         EXPECT_EQ(gMoveableActual, nullptr);
         EXPECT_EQ(Form1->ListBox1->ItemIndex, -1);
         EXPECT_EQ(Covered(), 0);
         Pick(0);
       },
       [&] { ExpectFigure(*this, 2); }});
}

}  // namespace
}  // namespace apptest
