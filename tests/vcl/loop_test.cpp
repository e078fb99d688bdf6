// The application object and its message loop on the headless widget set.
#include <gtest/gtest.h>

#include <stdexcept>

#include <vcl/formfile.h>

#include "test_form.h"

using vcl::headless::Answer;
using vcl::headless::Prompt;
using vcl::headless::TheDesktop;
using Log = std::vector<std::string>;

namespace {

// Tests here follow one pattern: create the form, queue user actions on the desktop, then call
// Run, which plays them and returns when the application terminates or the script runs out. The
// log of the form's handlers then shows the order of events.
class LoopTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetForTest(); }
  void TearDown() override { vcl::headless::Reset(); }
  // Not part of SetUp, because OnCreate fires inside CreateForm and some tests must set their
  // hooks before that.
  void Create() { Application->CreateForm(__classid(TTestForm), &TestForm); }
  vcl::headless::Desktop& desk = TheDesktop();
  Log& log = TTestForm::log;
};

TEST_F(LoopTest, CreateFormStoresTheFormFirstThenBuildsItThenFiresOnCreate) {
  TTestForm::onCreate = [](TTestForm* f) {
    // The components exist and the form variable is already set when OnCreate runs.
    TTestForm::log.push_back(f->Panel1 && f->ListBox1 && TestForm == f ? "fields set" : "fields missing");
  };
  Create();
  ASSERT_NE(TestForm, nullptr);
  // The constructor recorded what TestForm held while it ran. Equality with the final pointer
  // means the variable was stored before the constructor body started.
  EXPECT_EQ(TTestForm::seenInConstructor, TestForm);
  EXPECT_EQ(log, (Log{"constructed", "create", "fields set"}));
  EXPECT_EQ(Application->MainForm, TestForm);

  TTestForm* second = nullptr;
  Application->CreateForm(__classid(TTestForm), &second);
  EXPECT_EQ(Application->MainForm, TestForm);  // the first form stays the main window
  EXPECT_EQ(TestForm->Owner, Application);
}

TEST_F(LoopTest, WithDoneTrueTheIdleEventRunsOnceAfterEachBurst) {
  Create();
  desk.MouseMove(TestForm->Panel1, TShiftState(), 1, 1);
  desk.MouseMove(TestForm->Panel1, TShiftState(), 2, 1);
  // Ends a group of input that the loop handles without a pause. The idle event is expected once
  // per group, not once per message.
  desk.EndBurst();
  for (int x = 3; x <= 5; ++x) desk.MouseMove(TestForm->Panel1, TShiftState(), x, 1);
  desk.EndBurst();
  desk.Paint(TestForm);
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  // The first idle precedes the window's own first paint. That paint then shares a burst with the
  // first two moves, so no idle falls between them. After the close there is no further idle.
  EXPECT_EQ(log, (Log{"constructed", "create", "idle", "paint", "move - 1 1", "move - 2 1", "idle",
                      "move - 3 1", "move - 4 1", "move - 5 1", "idle", "paint", "idle", "close"}));
  // False means the loop stopped because the window closed and not because the queued actions ran
  // out.
  EXPECT_FALSE(desk.ScriptEnded());
}

struct IdleCase {
  bool done;
  // With done true the loop waits and the script runs out long before pass 1000, so the close
  // never happens. With done false it is reached at pass 500.
  long passesBeforeClose;  // the test closes the window after this many loop passes
  int expectedIdles;
  bool scriptEnds;
};

class IdleModes : public LoopTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleModes, DoneDecidesWhetherTheLoopWaits) {
  const IdleCase& c = GetParam();
  TTestForm::idleDone = c.done;
  Create();
  // Called by the loop itself, so the window can be closed after a given number of passes without
  // any queued input.
  desk.OnLoopPass = [&] {
    if (desk.Passes() == c.passesBeforeClose) desk.CloseForm(TestForm);
  };
  Application->Run();
  int idles = int(std::count(log.begin(), log.end(), "idle"));
  EXPECT_EQ(idles, c.expectedIdles);
  EXPECT_EQ(desk.ScriptEnded(), c.scriptEnds);
  // Holds for both cases: running out of script terminates the application just as closing the
  // main window does.
  EXPECT_TRUE(Application->Terminated);
}

INSTANTIATE_TEST_SUITE_P(Loop, IdleModes,
                         ::testing::Values(
                             // Waiting with nothing to come: the first burst (the paint of the
                             // window) and the idle after it, then the script has ended.
                             IdleCase{true, 1000, 2, true},
                             // Going on at once: one idle per pass, no input needed.
                             IdleCase{false, 500, 500, false}));

TEST_F(LoopTest, ClosingTheMainWindowEndsTheLoopUnlessOnCloseKeepsIt) {
  Create();
  desk.ClickMenu(TestForm->Exit1);
  Application->Run();
  EXPECT_EQ(log.back(), "close");
  EXPECT_FALSE(desk.ScriptEnded());

  // Start over with a new application and form. closeAction has to be set after this call, which
  // puts it back to caHide.
  ResetForTest();
  TTestForm::closeAction = caNone;
  Create();
  desk.CloseForm(TestForm);
  desk.EndBurst();
  // Queued behind the close, so "pick 1" in the log proves that the window survived it and still
  // takes input.
  desk.PickListItem(TestForm->ListBox1, 1);
  Application->Run();
  EXPECT_EQ(log, (Log{"constructed", "create", "idle", "paint", "close", "idle", "pick 1", "idle"}));
  EXPECT_TRUE(desk.ScriptEnded());  // the window stayed: only the end of the script stopped it
}

TEST_F(LoopTest, AnExceptionFromAHandlerIsShownOnceAndTheLoopGoesOn) {
  Create();
  TTestForm::onOpen = [](TTestForm* f) { StrToFloat(f->Edit1->Text); };
  // Has to come before the menu click, since the handler reads Edit1 when it runs.
  desk.TypeText(TestForm->Edit1, "abc");
  desk.ClickMenu(TestForm->Open1);
  desk.EndBurst();
  desk.PickListItem(TestForm->ListBox1, 2);
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  ASSERT_EQ(desk.Prompts().size(), 1u);
  EXPECT_EQ(desk.Prompts()[0].kind, Prompt::ErrorBox);
  EXPECT_EQ(desk.Prompts()[0].text, "'abc' is not a valid floating point value");
  EXPECT_EQ(desk.Prompts()[0].caption, Application->Title.c_str());
  // The pick was queued behind the failing click, so finding it shows that the loop carried on
  // after the box.
  EXPECT_NE(std::find(log.begin(), log.end(), "pick 2"), log.end());
  EXPECT_EQ(log.back(), "close");
}

TEST_F(LoopTest, ExceptionsOfEveryKindReachTheErrorBoxFromIdleAndPaint) {
  struct Case {
    std::function<void()> raise;
    std::string shown;
  };
  // The box shows the message of a library or standard exception. A thrown int carries none, so
  // its box is expected with an empty text.
  const Case cases[] = {{[] { throw EConvertError("bad number"); }, "bad number"},
                        {[] { throw std::runtime_error("runtime"); }, "runtime"},
                        {[] { throw 42; }, ""}};
  for (const Case& c : cases) {
    // Each case needs an empty prompt list and log. It must come before the hooks are set, because
    // it clears them.
    ResetForTest();
    Create();
    int idles = 0;
    TTestForm::onIdle = [&](TTestForm*) {
      // Raises on the first idle only. A later idle that raised too would add a third box and
      // break the count below.
      if (++idles == 1) c.raise();
    };
    TTestForm::onPaint = [&](TTestForm*) { c.raise(); };
    desk.EndBurst();
    desk.CloseForm(TestForm);
    Application->Run();
    // The first idle and the window's first paint each raise: two boxes, and the loop went on
    // to the close.
    ASSERT_EQ(desk.Prompts().size(), 2u) << c.shown;
    EXPECT_EQ(desk.Prompts()[0].text, c.shown);
    EXPECT_EQ(desk.Prompts()[1].text, c.shown);
    EXPECT_EQ(log.back(), "close");
  }
}

TEST_F(LoopTest, OnlyOneErrorBoxIsUpAtATimeAndTheWindowStaysUsable) {
  Create();
  int paints = 0;
  TTestForm::onPaint = [&](TTestForm* f) {
    ++paints;
    StrToFloat(f->Edit1->Text);  // fails at every paint until the text is mended
  };
  desk.SetResponder([&](const Prompt& p) {
    // The prompt being answered is already in the list, so a size of 1 means the first box. The
    // check keeps any further box from queuing these actions again.
    if (p.kind == Prompt::ErrorBox && desk.Prompts().size() == 1) {
      desk.Paint(TestForm);                      // raises again: not a second box
      desk.TypeText(TestForm->Edit1, "2.5");     // the user mends the field meanwhile
      desk.PickListItem(TestForm->ListBox1, 0);  // and the list still works
      desk.Paint(TestForm);                      // parses now
    }
    return Answer();
  });
  desk.TypeText(TestForm->Edit1, "x");
  desk.EndBurst();
  desk.Paint(TestForm);
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  // The window's own first paint, the scripted one and the two queued by the responder. Two of the
  // four fail, yet only one box appears.
  EXPECT_EQ(paints, 4);
  ASSERT_EQ(desk.Prompts().size(), 1u);
  EXPECT_EQ(desk.Prompts()[0].text, "'x' is not a valid floating point value");
  EXPECT_NE(std::find(log.begin(), log.end(), "pick 0"), log.end());
}

TEST_F(LoopTest, MessageBoxRunsTheMainWindowsEventsWhileItIsUp) {
  Create();
  TTestForm::onOpen = [](TTestForm*) {
    MessageBoxA(NULL, "Se renderiza con 32 bits", "", MB_OK);
    TTestForm::log.push_back("box closed");
  };
  desk.SetResponder([&](const Prompt& p) {
    // Without the size check the second box would click Open1 again, and each box would open
    // another without end.
    if (p.kind == Prompt::MessageBox && desk.Prompts().size() == 1) {
      desk.Paint(TestForm);
      desk.PickListItem(TestForm->ListBox1, 1);
      desk.ClickMenu(TestForm->Open1);  // a second box inside the first one's loop
    }
    return Answer();
  });
  desk.ClickMenu(TestForm->Open1);
  desk.PickListItem(TestForm->ListBox1, 0);  // queued earlier, for after the box
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  // What the responder queues runs inside the box's own loop, ahead of "pick 0", which was queued
  // earlier. The inner box returns first, so both "box closed" entries come together once the
  // nested handlers unwind. No idle is logged while a box is up.
  EXPECT_EQ(log, (Log{"constructed", "create", "idle", "paint", "open", "paint", "pick 1", "open",
                      "box closed", "box closed", "pick 0", "idle", "close"}));
  ASSERT_GE(desk.Prompts().size(), 2u);
  EXPECT_EQ(desk.Prompts()[0].kind, Prompt::MessageBox);
  EXPECT_EQ(desk.Prompts()[0].text, "Se renderiza con 32 bits");
  EXPECT_EQ(desk.Prompts()[0].caption, "");
  EXPECT_EQ(desk.Prompts()[0].type, MB_OK);
  EXPECT_EQ(log.back(), "close");
}

TEST_F(LoopTest, ClosingTheMainWindowUnderAMessageBoxClosesTheBox) {
  Create();
  TTestForm::onOpen = [](TTestForm*) {
    MessageBoxA(NULL, "text", "", MB_OK);
    TTestForm::log.push_back("box returned");
  };
  desk.SetResponder([&](const Prompt&) {
    desk.CloseForm(TestForm);
    desk.PickListItem(TestForm->ListBox1, 0);  // never runs: the application has ended
    return Answer();
  });
  desk.ClickMenu(TestForm->Open1);
  Application->Run();
  // The handler still runs to its end: MessageBoxA returns once the window has closed, and only
  // then does the loop stop. "pick 0" is absent although it was queued.
  EXPECT_EQ(log, (Log{"constructed", "create", "idle", "paint", "open", "close", "box returned"}));
  EXPECT_TRUE(Application->Terminated);
}

TEST_F(LoopTest, OpenDialogShowsTitleAndFilterAndReturnsTheChosenFile) {
  Create();
  bool chosen = false;
  TTestForm::onOpen = [&](TTestForm* f) {
    // Title and Filter must be set before Execute, because the prompt carries the values the
    // dialog had when it opened.
    f->OpenDialog1->Title = "Abrir Archivo de Tomb Raider 4";
    f->OpenDialog1->Filter = "Tomb Raider 4|*.tr4";
    chosen = f->OpenDialog1->Execute();
  };
  desk.SetResponder([&](const Prompt& p) {
    // The dialog is modal: the list ignores the click, the window still paints.
    desk.PickListItem(TestForm->ListBox1, 0);
    desk.Paint(TestForm);
    Answer a;
    a.fileName = "/levels/city.tr4";
    // A prompt of another kind would be answered with a cancel, which leaves chosen false and
    // fails the test.
    a.ok = p.kind == Prompt::OpenDialog;
    return a;
  });
  desk.ClickMenu(TestForm->Open1);
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  // "pick 0" is missing here, while under a message box the same click on the list gets through.
  EXPECT_EQ(log, (Log{"constructed", "create", "idle", "paint", "open", "paint", "idle", "close"}));
  EXPECT_TRUE(chosen);
  EXPECT_EQ(TestForm->OpenDialog1->FileName, "/levels/city.tr4");
  ASSERT_EQ(desk.Prompts().size(), 1u);
  EXPECT_EQ(desk.Prompts()[0].caption, "Abrir Archivo de Tomb Raider 4");
  EXPECT_EQ(desk.Prompts()[0].text, "Tomb Raider 4|*.tr4");

  // Without a responder the user cancels; FileName keeps its value.
  desk.SetResponder(nullptr);
  // Called outside Run: a cancelled dialog needs no running loop.
  EXPECT_FALSE(TestForm->OpenDialog1->Execute());
  EXPECT_EQ(TestForm->OpenDialog1->FileName, "/levels/city.tr4");
}

TEST_F(LoopTest, AnExceptionFromOnCreateIsShownAndCreationGoesOn) {
  TTestForm::onCreate = [](TTestForm*) { throw EConvertError("in create"); };
  Create();
  // Unlike an error in the form file, which clears the variable, an exception in OnCreate leaves a
  // complete form that also becomes the main window.
  ASSERT_NE(TestForm, nullptr);
  EXPECT_EQ(Application->MainForm, TestForm);
  ASSERT_EQ(desk.Prompts().size(), 1u);
  EXPECT_EQ(desk.Prompts()[0].text, "in create");
}

TEST_F(LoopTest, MouseEventsCarryTheShiftStateAndClientCoordinates) {
  Create();
  desk.MouseMove(TestForm->Panel1, TShiftState() << ssRight << ssCtrl, 10, 20);
  // The point lies outside the panel of 161 by 121. Such coordinates must arrive unchanged,
  // neither clamped nor dropped.
  desk.MouseMove(TestForm->Panel1, TShiftState() << ssRight << ssShift << ssAlt, -3, 140);
  desk.MouseUp(TestForm->Panel1, mbRight, TShiftState() << ssCtrl, 11, 21);
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  // Skips the four entries "constructed", "create", "idle" and "paint". The letters come in the
  // fixed order of ShiftLetters, so right plus control reads CR whatever the order of insertion.
  EXPECT_EQ(Log(log.begin() + 4, log.begin() + 7),
            (Log{"move CR 10 20", "move SAR -3 140", "up right C 11 21"}));
}

TEST_F(LoopTest, ThePanelHandleIsASurfaceOfThePanelsSize) {
  Create();
  HWND h = TestForm->Panel1->Handle;
  ASSERT_NE(h, nullptr);
  int w = 0, hgt = 0;
  h->GetClientSize(w, hgt);
  EXPECT_EQ(w, 161);
  EXPECT_EQ(hgt, 121);
  const std::uint8_t frame[4 * 2] = {0x10, 0x20, 0x30, 0, 0xFF, 0xFF, 0xFF, 0};  // B, G, R, X
  // One row of two pixels at four bytes each makes the 8. The first pixel's bytes 10 20 30 are
  // blue, green and red, so Pixel returns 0x302010 with red in the high byte.
  h->PresentFrame(frame, 8, 2, 1, 22);
  EXPECT_EQ(vcl::headless::Desktop::SurfaceOf(TestForm->Panel1)->Pixel(0, 0), 0x302010u);
  // The form reports its outer size; its client area is smaller by the frame and menu bar.
  EXPECT_EQ(TestForm->Width, 500);
  EXPECT_EQ(TestForm->ClientWidth, 492);
  // 400 - 27 - 19 = 354, and the width loses 8 of its 500.
  EXPECT_EQ(TestForm->ClientHeight, 400 - 27 - 19);
}

TEST_F(LoopTest, AResizedWindowReportsItsNewOuterSizeAndKeepsItsControlsInPlace) {
  Create();
  desk.Resize(TestForm, 1280, 640);
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  // Integer division: 1280 / 640 is 2, while the size from the form file, 500 / 400, would give 1.
  EXPECT_EQ(TestForm->Width / TestForm->Height, 2);
  EXPECT_EQ(TestForm->Panel1->Left, 200);
  EXPECT_EQ(TestForm->Panel1->Width, 161);
  int w = 0, h = 0;
  TestForm->Panel1->Handle->GetClientSize(w, h);
  EXPECT_EQ(w, 161);
  EXPECT_EQ(h, 121);
}

TEST_F(LoopTest, ClosingAnotherFormHidesOrFreesItAndTheLoopGoesOn) {
  Create();
  TTestForm* second = nullptr;
  Application->CreateForm(__classid(TTestForm), &second);  // its OnCreate takes over OnIdle
  second->Show();
  EXPECT_TRUE(desk.Shown(second));
  // Static and shared by both forms. It is read when a close is handled inside Run, not when the
  // close is queued here.
  TTestForm::closeAction = caFree;
  desk.CloseForm(second);
  desk.EndBurst();
  // Runs inside the loop, after the second form's close. Setting caHide directly at this point
  // would take effect before Run, and the second form would be hidden instead of freed. A count of
  // 1 means that only TestForm is still owned.
  desk.Post([&] {
    TTestForm::log.push_back(Application->ComponentCount == 1 ? "freed" : "still there");
    TTestForm::closeAction = caHide;
  });
  desk.EndBurst();
  desk.CloseForm(TestForm);
  Application->Run();
  EXPECT_NE(std::find(log.begin(), log.end(), "freed"), log.end());
  EXPECT_FALSE(desk.ScriptEnded());
  EXPECT_FALSE(bool(Application->OnIdle));  // it went with the form, not left dangling
}

class TDestroyForm : public TForm {
  __published : void __fastcall FormDestroy(TObject*) { TTestForm::log.push_back("destroy " + name); }

 public:
  explicit __fastcall TDestroyForm(TComponent* Owner) : TForm(Owner) {}
  std::string name = "whole";  // gone once ~TDestroyForm has run
  VCL_PUBLISHED(TDestroyForm, VCL_METHODS(FormDestroy))
};

// The handler reads a member of the derived class, so it has to run before that class's destructor
// does. Otherwise "whole" would already be gone.
TEST_F(LoopTest, OnDestroyRunsWhileTheFormIsStillWhole) {
  vcl::RegisterFormFile("Destroy.dfm", "object DestroyForm: TDestroyForm\n  OnDestroy = FormDestroy\nend\n");
  TDestroyForm* form = nullptr;
  Application->CreateForm(__classid(TDestroyForm), &form);
  // Destroys the form inside the test so that the log can still be checked. ResetForTest would
  // clear the log as well.
  vcl::headless::Reset();  // the application destroys its forms
  EXPECT_EQ(log, (Log{"destroy whole"}));
}

}  // namespace
