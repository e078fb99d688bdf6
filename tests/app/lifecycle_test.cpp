// Start-up and teardown: the program-wide state at start, WinMain's guard, File > Exit and the
// close box, and closing in the middle of a load.
#include <unistd.h>

#include <stdexcept>

#include "tr4_writer.h"
#include "viewer_fixture.h"

namespace apptest {
namespace {

// Counts the form's close events and passes each on to the handler the form file bound.
struct CloseCounter : TObject {
  TCloseEvent bound;
  int calls = 0;
  void OnClose(TObject* sender, TCloseAction& action) {
    ++calls;
    bound(sender, action);
  }
  void Install() {
    bound = Form1->OnClose;
    Form1->OnClose = TCloseEvent(this, &CloseCounter::OnClose);
  }
};

TEST_F(Viewer, StartsWithTheFormFileAndTheInitialState) {
  CreateWindow();
  EXPECT_TRUE(Form1->FormFileRead());
  EXPECT_STREQ(Form1->Caption.c_str(), "DOVEDUVAV");
  EXPECT_EQ(Form1->Width * 1, 956);
  EXPECT_EQ(Form1->Height * 1, 640);
  EXPECT_STREQ(Form1->Edit1->Text.c_str(), "1.2");
  EXPECT_STREQ(Form1->GroupBox1->Caption.c_str(), "Source:");
  EXPECT_EQ(Form1->GroupBox1->Font->Style.get(), TFontStyles() << fsBold);
  EXPECT_EQ(Form1->ListBox2->Font->Height * 1, -13);  // from its group
  EXPECT_EQ(Form1->ListBox1->Font->Height * 1, -11);
  EXPECT_EQ(Form1->File1->Count * 1, 3);
  EXPECT_STREQ(Form1->Open1->Caption.c_str(), "Open Source");
  EXPECT_TRUE(Form1->N1->IsLine());
  EXPECT_STREQ(Form1->Exit1->Caption.c_str(), "Exit");
  EXPECT_EQ(Form1->Menu.get(), Form1->MainMenu1);
  EXPECT_EQ(DecimalSeparator, '.');
  EXPECT_EQ(ThousandSeparator, ',');
  ASSERT_NE(gMouse, nullptr);
  EXPECT_EQ(gMouse->SpinFactor, 1.2f);
  EXPECT_EQ(gMouse->Zoom, 6.0f);
  ASSERT_NE(gDevice, nullptr);
  EXPECT_NE(gDevice->Dispositivo, nullptr);
  EXPECT_TRUE(bool(Application->OnIdle));
  EXPECT_EQ(gMoveableActual, nullptr);
  EXPECT_EQ(gEscala, 6.0f);
  EXPECT_TRUE(Texts(Prompt::MessageBox).empty());
}

// The regional settings may name a comma: "1.2" must still read as 1.2.
TEST_F(Viewer, TheSpinFactorReadsWhateverTheDecimalSeparatorWas) {
  DecimalSeparator = ',';
  CreateWindow();
  EXPECT_EQ(gMouse->SpinFactor, 1.2f);
  EXPECT_TRUE(Texts(Prompt::ErrorBox).empty());
}

struct Ending {
  const char* name;
  bool viaMenu;
};

class Teardown : public Viewer, public ::testing::WithParamInterface<Ending> {};

TEST_P(Teardown, RunsOnceAndEndsTheProgram) {
  CreateWindow();
  CloseCounter counter;
  counter.Install();
  int frames = 0;
  Run({[&] { Open(SamplePath()); }, [&] { Pick(0); },
       [&] {
         frames = Panel()->FrameCount();
         if (GetParam().viaMenu) {
           desk().ClickMenu(Form1->Exit1);
         } else {
           desk().CloseForm(Form1);
         }
         // Whatever else was queued behind the close is never handled.
         desk().MouseMove(Form1->Panel1, TShiftState() << ssRight, 5, 5);
         desk().Paint(Form1);
       }});
  EXPECT_EQ(counter.calls, 1);
  EXPECT_FALSE(desk().ScriptEnded());  // the close ended the loop
  EXPECT_TRUE(Application->Terminated);
  EXPECT_EQ(gListaMesh, nullptr);
  EXPECT_EQ(gTexturas, nullptr);
  EXPECT_EQ(gDevice, nullptr);
  EXPECT_EQ(gMouse, nullptr);
  EXPECT_EQ(gMoveables, nullptr);
  EXPECT_EQ(gMoveableActual, nullptr);
  EXPECT_EQ(gBufferActual, nullptr);
  EXPECT_EQ(gNivel.MeshData, nullptr);
  EXPECT_EQ(Panel()->FrameCount(), frames);  // no frame after the teardown
}

INSTANTIATE_TEST_SUITE_P(Ways, Teardown,
                         ::testing::Values(Ending{"FileExit", true}, Ending{"CloseBox", false}),
                         [](const ::testing::TestParamInfo<Ending>& i) { return std::string(i.param.name); });

// Closing while the load's box is up tears down at once; the box closes with the window and
// the load stops there instead of building on what the teardown freed.
TEST_P(Teardown, DuringTheLoadBoxStopsTheLoad) {
  CreateWindow();
  CloseCounter counter;
  counter.Install();
  onPrompt = [&](const Prompt& p) {
    if (p.kind != Prompt::MessageBox) return;
    if (GetParam().viaMenu)
      desk().ClickMenu(Form1->Exit1);
    else
      desk().CloseForm(Form1);
    desk().PickListItem(Form1->ListBox1, 0);
  };
  Run({[&] { Open(SamplePath()); }});
  EXPECT_EQ(counter.calls, 1);
  EXPECT_TRUE(Application->Terminated);
  EXPECT_EQ(gListaMesh, nullptr);
  EXPECT_EQ(gTexturas, nullptr);
  EXPECT_EQ(gMoveables, nullptr);
  EXPECT_EQ(gDevice, nullptr);
  EXPECT_EQ(gMoveableActual, nullptr);
}

// The same while the box of a refused file or level is up, after a level was on show.
struct RefusedFile {
  const char* name;
  bool readable;  // a level without meshes; else a file that cannot be opened
  const char* box;
};

class ClosingDuringTheRefusalBox : public Viewer, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(ClosingDuringTheRefusalBox, StopsTheLoad) {
  std::string refused = "/nonexistent/orvanel/level.tr4";
  if (GetParam().readable) {
    tr4w::Level lv;
    lv.pages32 = tr4w::MakePages32(1);
    refused = testing::TempDir() + "orvanel-close-no-meshes-" + std::to_string(getpid()) + ".tr4";
    tr4w::WriteFile(refused, tr4w::Build(lv).bytes);
  }
  CreateWindow();
  CloseCounter counter;
  counter.Install();
  Run({[&] { Open(SamplePath()); },
       [&] {
         onPrompt = [&](const Prompt& p) {
           if (p.kind == Prompt::MessageBox) desk().CloseForm(Form1);
         };
         Open(refused);
       }});
  EXPECT_EQ(counter.calls, 1);
  EXPECT_EQ(Texts(Prompt::MessageBox).back(), GetParam().box);
  EXPECT_EQ(gListaMesh, nullptr);
  EXPECT_EQ(gTexturas, nullptr);
  EXPECT_EQ(gNivel.MeshData, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Files, ClosingDuringTheRefusalBox,
                         ::testing::Values(RefusedFile{"NoMeshes", true, "El nivel no tiene meshes"},
                                           RefusedFile{"Unreadable", false, "No se pudo abrir el nivel"}),
                         [](const ::testing::TestParamInfo<RefusedFile>& i) {
                           return std::string(i.param.name);
                         });

// WinMain runs the whole program; whatever escapes the loop is shown by the standard error
// box, as its text for one of the library's exceptions and empty for anything else.
struct Escape {
  const char* name;
  bool library;
  const char* shown;
};

class Guard : public Viewer, public ::testing::WithParamInterface<Escape> {};

TEST_P(Guard, ShowsWhatEscapesTheLoopAndReturnsZero) {
  // An error box whose answer throws: the exception leaves the loop's own handler.
  bool thrown = false;
  onPrompt = [&](const Prompt& p) {
    if (p.kind != Prompt::ErrorBox || thrown) return;
    thrown = true;
    if (GetParam().library) throw EConvertError("escaped");
    throw std::runtime_error("not the library's");
  };
  desk().OnStarved = [&] {
    if (next++ == 0) {
      desk().TypeText(Form1->Edit1, "x");
      desk().EndBurst();
    }
  };
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  ASSERT_TRUE(thrown);
  const std::vector<std::string> boxes = Texts(Prompt::ErrorBox);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "'x' is not a valid floating point value");
  EXPECT_EQ(boxes[1], GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Guard,
                         ::testing::Values(Escape{"LibraryException", true, "escaped"},
                                           Escape{"OtherException", false, ""}),
                         [](const ::testing::TestParamInfo<Escape>& i) { return std::string(i.param.name); });

TEST_F(Viewer, WinMainRunsTheViewerUntilTheWindowCloses) {
  desk().OnStarved = [&] {
    if (next++ == 0) {
      fileToOpen = SamplePath();
      desk().ClickMenu(Form1->Open1);
      desk().EndBurst();
      desk().PickListItem(Form1->ListBox1, 0);
      desk().EndBurst();
      desk().ClickMenu(Form1->Exit1);
    }
  };
  EXPECT_EQ(WinMain(nullptr, nullptr, nullptr, 0), 0);
  EXPECT_FALSE(desk().ScriptEnded());
  EXPECT_EQ(Texts(Prompt::MessageBox), std::vector<std::string>{"Se renderiza con 32 bits"});
  EXPECT_EQ(gDevice, nullptr);
  EXPECT_TRUE(Texts(Prompt::ErrorBox).empty());
}

}  // namespace
}  // namespace apptest
