// Reading form files: components, properties, defaults, bindings, and the errors.
#include <gtest/gtest.h>

#include <vcl/formfile.h>

#include "test_form.h"

namespace {

class FormFileTest : public ::testing::Test {
 protected:
  // Gives each test an empty log, a null TestForm and a freshly registered TestForm.dfm, so exact
  // log comparisons see only what the test itself did.
  void SetUp() override { ResetForTest(); }
  void TearDown() override { vcl::headless::Reset(); }
};

TEST_F(FormFileTest, EveryComponentGetsItsPropertiesAndItsParent) {
  Application->CreateForm(__classid(TTestForm), &TestForm);
  TTestForm* f = TestForm;
  EXPECT_EQ(f->Name, "TestForm");
  EXPECT_EQ(f->Caption, "Test Window");
  EXPECT_EQ((std::vector<int>{f->Left, f->Top, f->Width, f->Height}), (std::vector<int>{193, 108, 500, 400}));
  // In the file, Menu = MainMenu1 stands before the MainMenu1 object, so this holds only if
  // references by name are resolved after the later components have been read.
  EXPECT_EQ(f->Menu, f->MainMenu1);
  EXPECT_EQ(f->Panel1->Parent, f);
  EXPECT_EQ(f->Panel1->Caption, "Panel1");
  EXPECT_EQ((std::vector<int>{f->Panel1->Left, f->Panel1->Top, f->Panel1->Width, f->Panel1->Height}),
            (std::vector<int>{200, 48, 161, 121}));
  EXPECT_EQ(f->ListBox1->Parent, f->GroupBox1);
  EXPECT_EQ(f->GroupBox1->ControlCount, 2);
  EXPECT_EQ(f->GroupBox1->Controls[0], f->ListBox1);
  EXPECT_EQ(f->Edit1->Text, "1.2");
  EXPECT_EQ(f->Label1->Caption, "Spin Factor");
  EXPECT_EQ(f->ProgressBar1->Max, 100);
  EXPECT_EQ(f->ProgressBar1->Position, 0);
  EXPECT_EQ(f->ListBox1->ItemHeight, 13);
  // ASSERT rather than EXPECT, because the next line indexes the third string.
  ASSERT_EQ(f->ListBox1->Items->Count, 3);
  // The file writes 'it''s': a doubled quote inside a string stands for one quote.
  EXPECT_EQ(f->ListBox1->Items->Strings[2], "it's");
  EXPECT_EQ(f->ListBox1->ItemIndex, -1);
  EXPECT_EQ(f->ListBox2->Items->Count, 0);
  // Components the form owns, in file order.
  EXPECT_EQ(f->ComponentCount, 13);
  // The 13 count nested components too: Label1, Panel1, ProgressBar1, GroupBox1, its two list
  // boxes, Edit1, MainMenu1, its four menu items and OpenDialog1. Nesting decides the parent,
  // while the owner stays the form.
  EXPECT_EQ(f->Components[0], f->Label1);
  // The lookup ignores case: the file spells the name OpenDialog1.
  EXPECT_EQ(f->FindComponent("opendialog1"), f->OpenDialog1);
}

TEST_F(FormFileTest, FontsComeFromTheFileOrFromTheParent) {
  Application->CreateForm(__classid(TTestForm), &TestForm);
  TTestForm* f = TestForm;
  EXPECT_EQ(f->Font->Name, "MS Sans Serif");
  EXPECT_EQ(f->Font->Height, -11);
  EXPECT_TRUE(f->GroupBox1->Font->Style.get().Contains(fsBold));
  EXPECT_EQ(f->GroupBox1->Font->Height, -13);
  EXPECT_FALSE(f->GroupBox1->ParentFont);
  // ListBox1 sets its own font; ListBox2 takes the group's and follows it.
  EXPECT_FALSE(f->ListBox1->Font->Style.get().Contains(fsBold));
  EXPECT_EQ(f->ListBox1->Font->Height, -11);
  // The file says ParentFont = False for ListBox1 and nothing for ListBox2, which therefore stays
  // tied to the group's font.
  EXPECT_TRUE(f->ListBox2->ParentFont);
  EXPECT_TRUE(f->ListBox2->Font->Style.get().Contains(fsBold));
  EXPECT_EQ(f->ListBox2->Font->Height, -13);
  // The link must outlast loading: a later change to the group's font has to reach ListBox2 and
  // leave ListBox1 alone.
  f->GroupBox1->Font->Height = -16;
  EXPECT_EQ(f->ListBox2->Font->Height, -16);
  EXPECT_EQ(f->ListBox1->Font->Height, -11);
  // Height -11 at 96 pixels per inch is 11 * 72 / 96 = 8.25 points, reported as 8.
  EXPECT_EQ(f->Font->GetSize(), 8);
}

TEST_F(FormFileTest, PropertiesTheFileDoesNotSetKeepTheirDefaults) {
  Application->CreateForm(__classid(TTestForm), &TestForm);
  TTestForm* f = TestForm;
  // The form's own colour is clBtnFace, so the list box keeps its class default instead of taking
  // the parent's colour.
  EXPECT_EQ(f->ListBox2->Color, clWindow);
  EXPECT_TRUE(f->Panel1->Visible);
  EXPECT_TRUE(f->Panel1->Enabled);
  EXPECT_EQ(f->Panel1->BevelOuter, bvRaised);
  EXPECT_EQ(f->Edit1->Font->Name, "MS Sans Serif");  // from the form
  EXPECT_EQ(f->OpenDialog1->Title, "");
  EXPECT_EQ(f->OpenDialog1->Filter, "");
  EXPECT_EQ(f->ProgressBar1->Min, 0);
  EXPECT_FALSE(bool(f->ListBox2->OnClick));
}

TEST_F(FormFileTest, MenusAndEventsAreBoundByName) {
  Application->CreateForm(__classid(TTestForm), &TestForm);
  TTestForm* f = TestForm;
  ASSERT_EQ(f->MainMenu1->Items->Count, 1);
  EXPECT_EQ(f->MainMenu1->Items->Items[0], f->File1);
  ASSERT_EQ(f->File1->Count, 3);
  EXPECT_EQ(f->File1->Items[1], f->N1);
  EXPECT_TRUE(f->N1->IsLine());
  EXPECT_FALSE(bool(f->N1->OnClick));
  // Events compare equal only when both the object and the method match, so this also proves that
  // the handler was bound to this form instance.
  EXPECT_EQ(f->Open1->OnClick, TNotifyEvent(f, &TTestForm::Open1Click));
  EXPECT_EQ(f->OnClose, TCloseEvent(f, &TTestForm::FormClose));
  EXPECT_EQ(f->Panel1->OnMouseUp, TMouseEvent(f, &TTestForm::Panel1MouseUp));
  f->Open1->Click();
  // Set before Click because ListBox1Click logs the current index. The assignment itself fires no
  // OnClick: the log below holds a single pick entry.
  f->ListBox1->ItemIndex = 1;
  f->ListBox1->Click();
  EXPECT_EQ(TTestForm::log, (std::vector<std::string>{"constructed", "create", "open", "pick 1"}));
}

// A form class with one field and one handler, for the error cases.
class TSmallForm : public TForm {
  __published : TPanel* Panel1;
  void __fastcall FormPaint(TObject*) {}

 public:
  explicit __fastcall TSmallForm(TComponent* Owner) : TForm(Owner) {}
  // The reader can bind only the names listed here. The error cases depend on that: FormDraw is
  // not listed, Panel1 is a TPanel, and FormPaint has the signature of a plain notify event.
  VCL_PUBLISHED(TSmallForm, VCL_FIELDS(Panel1) VCL_METHODS(FormPaint))
};

struct ErrorCase {
  const char* body;      // the lines inside "object SmallForm: TSmallForm ... end"
  const char* expected;  // the start of the message after "Small.dfm(<line>): "
  int line;
};

class FormFileErrors : public FormFileTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(FormFileErrors, AreAStartUpErrorWithFileAndLine) {
  const ErrorCase& c = GetParam();
  std::string text = std::string("object SmallForm: TSmallForm\n") + c.body + "end\n";
  vcl::RegisterFormFile("Small.dfm", text);
  // A non-null dummy that is never dereferenced. Starting from nullptr, the check after the
  // failure could not tell whether CreateForm had cleared the variable.
  TSmallForm* form = reinterpret_cast<TSmallForm*>(1);
  try {
    Application->CreateForm(__classid(TSmallForm), &form);
    FAIL() << "no error for: " << c.body;
  } catch (const EReadError& e) {
    std::string expected = "Small.dfm(" + std::to_string(c.line) + "): " + c.expected;
    // Only the start is compared, so an expected text may leave out the tail of a message.
    EXPECT_EQ(std::string(e.Message.c_str()).substr(0, expected.size()), expected) << e.Message;
  }
  EXPECT_EQ(form, nullptr);  // the form variable does not keep a half-built form
  EXPECT_EQ(Application->MainForm, nullptr);
  // The failed form must not stay behind as a component owned by the application either.
  EXPECT_EQ(Application->ComponentCount, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, FormFileErrors,
    ::testing::Values(
        ErrorCase{"  object Button1: TButton\n  end\n", "unknown class TButton", 2},
        ErrorCase{"  object Panel1: TPanel\n    Spin = 3\n  end\n", "TPanel has no property Spin", 3},
        ErrorCase{"  Caption = 'x'\n  Wibble = 1\n", "TForm has no property Wibble", 3},
        ErrorCase{"  OnPaint = FormDraw\n", "OnPaint: TSmallForm has no published method FormDraw", 2},
        ErrorCase{"  OnClose = FormPaint\n",
                  "OnClose: FormPaint does not have the form of a TCloseEvent handler", 2},
        ErrorCase{"  Left = 'ten'\n", "Left: a number expected, not a string", 2},
        ErrorCase{"  Visible = Yes\n", "Visible: True or False expected, not Yes", 2},
        ErrorCase{"  Color = clPlaid\n", "Color: unknown colour clPlaid", 2},
        ErrorCase{"  Menu = MainMenu9\n", "no component named MainMenu9", 2},
        ErrorCase{"  Menu = Panel1\n  object Panel1: TPanel\n  end\n", "Panel1 is not a TMainMenu", 2},
        ErrorCase{"  object Panel1: TListBox\n  end\n", "TSmallForm::Panel1 cannot hold a TListBox", 2},
        ErrorCase{"  object A: TPanel\n  end\n  object A: TPanel\n  end\n",
                  "a component named A already exists", 4},
        ErrorCase{"  object M: TMainMenu\n    object P: TPanel\n    end\n  end\n",
                  "TPanel cannot be placed in a TMainMenu", 3},
        ErrorCase{"  object P: TPanel\n    object I: TMenuItem\n    end\n  end\n",
                  "a TMenuItem belongs in a menu, not in a TPanel", 3},
        ErrorCase{"  Caption = 'open\n", "string not closed on its line", 2},
        ErrorCase{"  Caption 'x'\n", "'=' expected after Caption", 2},
        ErrorCase{"  Picture.Data = {0A0B}\n", "binary property data is not supported", 2},
        ErrorCase{"  object P: TPanel\n", "'end' expected for SmallForm", 4}));

TEST_F(FormFileTest, AFileForAnotherClassOrNoFileAtAllIsAnError) {
  // The file name has nothing in common with the class; the form finds its text by the class named
  // in the object header.
  vcl::RegisterFormFile("Other.dfm", "object SmallForm: TSmallForm\nend\n");
  TForm* form = nullptr;
  TSmallForm small(nullptr);  // reads Other.dfm: an empty form is fine
  EXPECT_EQ(small.Name, "SmallForm");
  try {
    // ReadForm is called directly with the class's published table, which hands it a text whose
    // header names another class. Going through CreateForm would look the text up by class
    // instead.
    vcl::ReadForm(&small, TSmallForm::VclPublishedTable(), "Wrong.dfm", "object X: TOther\nend\n");
    FAIL();
  } catch (const EReadError& e) {
    EXPECT_EQ(std::string(e.Message.c_str()),
              "Wrong.dfm(1): the form file is for TOther, the form is a TSmallForm");
  }

  // Has a published block but no registered text, so the failure comes from the lookup and not
  // from the class.
  struct TNoFile : TForm {
    explicit TNoFile(TComponent* o) : TForm(o) {}
    void __fastcall Nothing(TObject*) {}
    VCL_PUBLISHED(TNoFile, VCL_METHODS(Nothing))
  };
  try {
    Application->CreateForm(__classid(TNoFile), &form);
    FAIL();
  } catch (const EResNotFound& e) {
    EXPECT_EQ(std::string(e.Message.c_str()), "Resource TNoFile not found: no form file is embedded for it");
  }
  // A class without a published block cannot read its file: CreateForm says so.
  struct TBare : TForm {
    explicit TBare(TComponent* o) : TForm(o) {}
  };
  EXPECT_THROW(Application->CreateForm(__classid(TBare), &form), EResNotFound);
  EXPECT_EQ(form, nullptr);
}

TEST_F(FormFileTest, StringsJoinCodesAndQuotes) {
  // The pieces join without gaps: 'a''b' gives a'b, #65 is the character A, then 'c', and the plus
  // sign carries the string on to 'd' on the next line.
  vcl::RegisterFormFile("Str.dfm",
                        "object SmallForm: TSmallForm\n  Caption = 'a''b'#65'c' +\n    'd'\nend\n");
  TSmallForm form(nullptr);
  EXPECT_EQ(form.Caption, "a'bAcd");
}

TEST_F(FormFileTest, CreateNewReadsNoFile) {
  // The second argument selects the constructor that skips the form file. TestForm.dfm is
  // registered at this point, so the zero count below shows it was not read.
  TTestForm form(nullptr, 0);
  EXPECT_FALSE(form.FormFileRead());
  EXPECT_EQ(form.ComponentCount, 0);
}

// The form embedded at build time by vcl_add_form (Embedded.dfm).
class TEmbeddedForm : public TForm {
  __published : TEdit* Edit1;

 public:
  explicit __fastcall TEmbeddedForm(TComponent* Owner) : TForm(Owner) {}
  VCL_PUBLISHED(TEmbeddedForm, VCL_FIELDS(Edit1))
};

// Nothing is registered here: the text comes from the build and must still be found after the
// reset in SetUp.
TEST_F(FormFileTest, AFormFileEmbeddedAtBuildTimeIsRead) {
  TEmbeddedForm* form = nullptr;
  Application->CreateForm(__classid(TEmbeddedForm), &form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->Caption, "Embedded");
  ASSERT_NE(form->Edit1, nullptr);
  EXPECT_EQ(form->Edit1->Text, "0.1");
}

TEST_F(FormFileTest, CheckingWithoutTheClassFindsClassAndPropertyErrorsButNotHandlers) {
  EXPECT_NO_THROW(vcl::CheckFormFile("T.dfm", kTestFormText));
  // Neither TWhatever nor AnyName exists anywhere. Without the form class there is no table of
  // methods to check a handler name against, so both pass.
  EXPECT_NO_THROW(vcl::CheckFormFile("T.dfm", "object F: TWhatever\n  OnCreate = AnyName\nend\n"));
  // Component classes belong to the library rather than to the form, so an unknown one is found
  // even without the form class.
  EXPECT_THROW(vcl::CheckFormFile("T.dfm", "object F: TF\n  object B: TButton\n  end\nend\n"), EReadError);
}

}  // namespace
