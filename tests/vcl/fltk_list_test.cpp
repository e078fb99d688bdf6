// A list box's lines and selection as FLTK's browser shows them, after edits of every kind. The
// browser follows the list one change at a time, so a change it misreads shows up here as a
// wrong, missing or doubled line, or a wrong line selected. Needs a display (on_display.sh).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <FL/Fl_Browser.H>
#include <X11/Xlib.h>

#include <vcl.h>

#include "fltk.h"

namespace {

// The first call tries the connection and the static keeps the answer, so later tests don't open
// the display again.
bool HaveDisplay() {
  static const bool have = [] {
    Display* d = XOpenDisplay(nullptr);
    if (d) XCloseDisplay(d);
    return d != nullptr;
  }();
  return have;
}

std::vector<std::string> ItemsOf(const TStrings& items) {
  std::vector<std::string> out;
  for (int i = 0; i < items.GetCount(); ++i) out.push_back(items.Get(i).str());
  return out;
}

void Fill(TListBox* list, int count) {
  for (int i = 0; i < count; ++i) list->AddItem("line " + IntToStr(i), nullptr);
}

class FltkListTest : public ::testing::Test {
 public:
  void SetUp() override {
    // The skip leaves SetUp at once with form still null, and TearDown's delete of a null pointer
    // does nothing.
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    form = new TForm(Application, 0);
    list = new TListBox(form);
    list->Parent = form;
  }
  void TearDown() override { delete form; }
  void Realize() { vcl::CurrentWidgetSet().Realize(form); }
  // Used only after Realize, once the list has a peer. The result is null if the peer's widget is
  // not an Fl_Browser.
  Fl_Browser* Browser() const {
    return dynamic_cast<Fl_Browser*>(static_cast<vcl::fltk::Peer*>(list->Peer())->Widget());
  }
  // The browser shows the list's lines, and selects line ItemIndex + 1 (none for -1).
  void ExpectShown(const std::string& what) const {
    Fl_Browser* b = Browser();
    std::vector<std::string> shown;
    // Browser lines count from 1 and list items from 0, so browser line i is item i - 1.
    for (int i = 1; i <= b->size(); ++i) shown.push_back(b->text(i));
    EXPECT_EQ(shown, ItemsOf(*list->Items)) << what;
    // This compares the browser with the list only. Which ItemIndex an edit should leave behind is
    // not checked here.
    EXPECT_EQ(b->value(), list->ItemIndex + 1) << what;
  }
  // The user picks a line, as a click does.
  void Pick(int line) const {
    // Selecting from code does not run FLTK's callback, so it is called by hand to tell the list
    // about the pick. Lines count from 1.
    Browser()->select(line);
    Browser()->do_callback();
  }
  TForm* form = nullptr;
  TListBox* list = nullptr;
};

TEST_F(FltkListTest, EveryKindOfEditShowsTheListsLinesAndSelection) {
  struct Case {
    const char* name;
    std::function<void(FltkListTest&)> before;  // before the widgets exist
    std::function<void(FltkListTest&)> after;
  };
  auto five = [](FltkListTest& t) { Fill(t.list, 5); };
  auto none = [](FltkListTest&) {};
  const Case cases[] = {
      {"3,000 lines added, one selected early", none,
       [](FltkListTest& t) {
         Fill(t.list, 20);
         t.list->ItemIndex = 7;
         Fill(t.list, 2980);
       }},
      {"edits before the widgets exist",
       [](FltkListTest& t) {
         Fill(t.list, 5);
         t.list->ItemIndex = 3;
         t.list->Items->Delete(0);
       },
       none},
      {"insert above the selection", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 2;
         t.list->Items->Insert(0, "top");
       }},
      {"insert below the selection", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 2;
         t.list->Items->Insert(4, "low");
       }},
      {"delete the selected line", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 2;
         t.list->Items->Delete(2);
       }},
      {"delete above the selection", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 3;
         t.list->Items->Delete(0);
       }},
      {"delete the selected last line", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 4;
         t.list->Items->Delete(4);
       }},
      {"replace the selected line", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 1;
         t.list->Items->Put(1, "new");
       }},
      {"clear, then add", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 1;
         t.list->Clear();
         Fill(t.list, 2);
       }},
      {"assign another list", five,
       [](FltkListTest& t) {
         TStrings other;
         other.Add("x");
         other.Add("y");
         t.list->ItemIndex = 1;
         t.list->Items->Assign(other);
       }},
      {"a property of the list between adds", five,
       [](FltkListTest& t) {
         t.list->ItemHeight = 20;
         t.list->AddItem("after", nullptr);
       }},
      {"insert above a line the user picked", five,
       [](FltkListTest& t) {
         t.Pick(4);
         t.list->Items->Insert(0, "top");
       }},
      {"the selection cleared", five,
       [](FltkListTest& t) {
         t.list->ItemIndex = 2;
         t.list->ItemIndex = -1;
         t.list->AddItem("after", nullptr);
       }},
  };
  for (const Case& c : cases) {
    // The fixture has already built a form before the body runs, so it is deleted first; each case
    // then starts from a new, empty list.
    TearDown();
    SetUp();
    c.before(*this);
    Realize();
    c.after(*this);
    ExpectShown(c.name);
  }
}

TEST_F(FltkListTest, PickingALineSetsItemIndex) {
  Fill(list, 5);
  Realize();
  Pick(3);
  EXPECT_EQ(list->ItemIndex, 2);
  list->Items->Delete(0);
  ExpectShown("after a delete above the picked line");
}

// Adds, inserts, deletes, replacements, selections and clears in an order no one would write
// by hand, checked after every step.
TEST_F(FltkListTest, ALongMixOfEditsKeepsTheBrowserInStep) {
  Realize();
  // The fixed seed repeats the same edits on every run, so a step number in a failure can be
  // reached again.
  unsigned seed = 12345;
  // Gives 0 to n - 1, and n must not be 0. The low 16 bits are dropped because they repeat soonest
  // in this kind of generator. The first call yields 54236, and 54236 % 2 = 0, so step 0 adds a
  // line.
  auto next = [&](int n) {
    seed = seed * 1103515245u + 12345u;
    return int((seed >> 16) % unsigned(n));
  };
  // Stops at the first mismatch, since later steps would mostly repeat it.
  for (int step = 0; step < 2000 && !HasFailure(); ++step) {
    TStrings& items = *list->Items;
    int count = items.GetCount();
    std::string text = "step " + std::to_string(step);
    // An empty list can only draw 0 or 1, both adds. The other cases may call next(count), which
    // would divide by zero.
    switch (next(count == 0 ? 2 : 9)) {
      case 0:
      case 1:
        list->AddItem(text.c_str(), nullptr);
        break;
      case 2:
        // count + 1 choices let the new line also go after the last one.
        items.Insert(next(count + 1), text.c_str());
        break;
      case 3:
        items.Delete(next(count));
        break;
      case 4:
        items.Put(next(count), text.c_str());
        break;
      case 5:
      case 6:
        // Covers -1 to count - 1: with 4 items, next(5) gives 0 to 4, hence -1 to 3.
        list->ItemIndex = next(count + 1) - 1;
        break;
      case 7:
        // The second draw makes clears rare, about one in 180 steps, so the list has time to grow.
        if (next(20) == 0) list->Clear();
        break;
      case 8:
        list->ItemHeight = 14 + next(4);
        break;
    }
    ExpectShown("step " + std::to_string(step));
  }
}

}  // namespace
