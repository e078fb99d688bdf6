// Number conversion and the process-wide separators; strings, sets and method pointers.
#include <gtest/gtest.h>

#include <vcl.h>

namespace {

// The separators are process-wide variables, so a test that changes them would alter the parsing
// in every later one unless they are restored here.
class SysUtilsTest : public ::testing::Test {
 protected:
  void TearDown() override { vcl::ResetNumberFormat(); }
};

struct FloatCase {
  const char* text;
  char decimal;
  bool ok;
  // Not looked at when ok is false; those cases pass 0.
  long double value;
};

class StrToFloatCases : public SysUtilsTest, public ::testing::WithParamInterface<FloatCase> {};

TEST_P(StrToFloatCases, ReadsWithTheDecimalSeparatorInForce) {
  const FloatCase& c = GetParam();
  DecimalSeparator = c.decimal;
  // Keeps the two separators different, as a real regional setting would: a decimal comma goes
  // with a thousands point.
  ThousandSeparator = c.decimal == '.' ? ',' : '.';
  if (c.ok) {
    // Compared exactly, so the parsed long double has to equal the compiler's own reading of the
    // literal.
    EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
  } else {
    try {
      StrToFloat(c.text);
      FAIL() << c.text;
    } catch (const EConvertError& e) {
      // The message quotes the input as given: three blanks show up as three blanks between the
      // quotes.
      EXPECT_EQ(std::string(e.Message.c_str()),
                std::string("'") + c.text + "' is not a valid floating point value");
    }
  }
}

// Blanks around a number are dropped and a digit may be missing on one side of the separator, as
// in ".5" and "5.". Hexadecimal and "inf", which the C library's strtold accepts, must be refused,
// and so must a value too large for the type, such as 1e99999.
INSTANTIATE_TEST_SUITE_P(
    Separators, StrToFloatCases,
    ::testing::Values(FloatCase{"1.2", '.', true, 1.2L}, FloatCase{"1,2", ',', true, 1.2L},
                      FloatCase{"1,2", '.', false, 0}, FloatCase{"1.2", ',', false, 0},
                      FloatCase{" 2.5 ", '.', true, 2.5L}, FloatCase{"-3.5e2", '.', true, -350.0L},
                      FloatCase{"+7", '.', true, 7.0L}, FloatCase{".5", '.', true, 0.5L},
                      FloatCase{"5.", '.', true, 5.0L}, FloatCase{"1E-3", ',', true, 0.001L},
                      FloatCase{"0,1", ',', true, 0.1L}, FloatCase{"", '.', false, 0},
                      FloatCase{"   ", '.', false, 0}, FloatCase{"abc", '.', false, 0},
                      FloatCase{"1.2.3", '.', false, 0}, FloatCase{"1e", '.', false, 0},
                      FloatCase{"1,000.5", '.', false, 0},  // thousands separators are not read
                      FloatCase{"0x10", '.', false, 0}, FloatCase{"inf", '.', false, 0},
                      FloatCase{"1e99999", '.', false, 0}, FloatCase{"-", '.', false, 0}));

TEST_F(SysUtilsTest, TheFormResourcesNumberParsesOnceTheSeparatorIsSet) {
  DecimalSeparator = ',';  // a user's regional setting
  EXPECT_THROW(StrToFloat("1.2"), EConvertError);
  DecimalSeparator = '.';
  ThousandSeparator = ',';
  // Narrowed to float first, because 1.2L and 1.2f are different values.
  EXPECT_EQ(float(StrToFloat("1.2")), 1.2f);
}

TEST_F(SysUtilsTest, IntegerConversions) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(-17), "-17");
  // The largest 32-bit unsigned value; passing through a signed int would print -1.
  EXPECT_EQ(IntToStr(4294967295u), "4294967295");
  EXPECT_EQ(IntToStr(std::uint16_t(65535)), "65535");
  EXPECT_EQ(StrToInt(" 42 "), 42);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would not give an int. Without the minus sign the same digits are one above the maximum and
  // appear among the bad inputs.
  EXPECT_EQ(StrToInt("-2147483648"), -2147483647 - 1);
  for (const char* bad : {"", "4x", "2147483648", "1.0"}) {
    try {
      StrToInt(bad);
      FAIL() << bad;
    } catch (const EConvertError& e) {
      EXPECT_EQ(std::string(e.Message.c_str()), std::string("'") + bad + "' is not a valid integer value");
    }
  }
}

TEST_F(SysUtilsTest, FloatToStrUsesTheDecimalSeparator) {
  DecimalSeparator = ',';
  EXPECT_EQ(FloatToStr(1.5L), "1,5");
  // Both directions use the comma, and the text must hold enough digits to give back the same
  // value.
  EXPECT_EQ(StrToFloat(FloatToStr(0.1L)), 0.1L);
  DecimalSeparator = '.';
  EXPECT_EQ(FloatToStr(2.0L), "2");
}

TEST_F(SysUtilsTest, ExceptionsCarryTheirMessage) {
  try {
    // Thrown as the derived type and caught as the base, so the message has to be reachable
    // through Exception.
    throw EConvertError("bad");
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message, "bad");
    EXPECT_STREQ(e.what(), "bad");
  }
}

TEST(AnsiStringTest, BehavesAsTheLibrarysString) {
  AnsiString s = "Meshes: " + IntToStr(12);
  EXPECT_EQ(s, "Meshes: 12");
  EXPECT_EQ(s.Length(), 10);
  EXPECT_EQ(s[1], 'M');  // 1-based
  // Positions count from 1: "Meshes:" fills 1 to 7, the blank is 8, and "12" starts at 9.
  EXPECT_EQ(s.SubString(9, 2), "12");
  EXPECT_EQ(s.Pos("12"), 9);
  EXPECT_EQ(AnsiString("  x ").Trim(), "x");
  EXPECT_TRUE(AnsiString().IsEmpty());
  // A null pointer is accepted and gives an empty string.
  EXPECT_STREQ(AnsiString(nullptr).c_str(), "");
}

TEST(SetTest, ContainsAddsAndRemoves) {
  TShiftState s;
  EXPECT_TRUE(s.Empty());
  s << ssRight << ssCtrl;
  EXPECT_TRUE(s.Contains(ssRight));
  EXPECT_TRUE(s.Contains(ssCtrl));
  EXPECT_FALSE(s.Contains(ssShift));
  s >> ssCtrl;
  EXPECT_FALSE(s.Contains(ssCtrl));
  EXPECT_EQ(s, TShiftState() << ssRight);
  // The plus sign forms the union of two sets, and equality ignores the order in which members
  // were added.
  EXPECT_EQ((TShiftState() << ssAlt) + s, TShiftState() << ssRight << ssAlt);
}

struct Target {
  int calls = 0;
  int last = 0;
  void Take(TObject*, bool& done) {
    ++calls;
    done = false;
  }
  // Same signature as Take, so two events on one object can differ in the method alone.
  void Other(TObject*, bool&) { last = 1; }
};

TEST(ClosureTest, BindsAnObjectAndAMethodAndComparesBoth) {
  Target a, b;
  TIdleEvent e;
  EXPECT_FALSE(bool(e));
  e = TIdleEvent(&a, &Target::Take);
  bool done = true;
  // done is passed by reference, so the handler's false has to come back through the event.
  e(nullptr, done);
  EXPECT_EQ(a.calls, 1);
  EXPECT_FALSE(done);
  EXPECT_EQ(e, TIdleEvent(&a, &Target::Take));
  EXPECT_NE(e, TIdleEvent(&b, &Target::Take));
  EXPECT_NE(e, TIdleEvent(&a, &Target::Other));
  e = nullptr;
  EXPECT_FALSE(bool(e));
  e(nullptr, done);  // an empty event does nothing
}

TEST(StringsTest, IndexErrorsAndTheListBoxSelection) {
  TStrings s;
  s.Add("a");
  s.AddObject("b", nullptr);
  EXPECT_EQ(s.Count, 2);
  // The search ignores case: "B" finds "b" at index 1.
  EXPECT_EQ(s.IndexOf("B"), 1);
  try {
    // With two strings the last valid index is 1, so the count itself is already out of bounds.
    s.Get(2);
    FAIL();
  } catch (const EStringListError& e) {
    EXPECT_EQ(e.Message, "List index out of bounds (2)");
  }
  TListBox list(nullptr);
  list.AddItem("Moveable:0", nullptr);
  list.AddItem("Moveable:1", nullptr);
  list.ItemIndex = 1;
  EXPECT_EQ(list.ItemIndex, 1);
  // An index past the end clears the selection; it is neither clamped to the last item nor
  // ignored.
  list.ItemIndex = 5;
  EXPECT_EQ(list.ItemIndex, -1);
  // Selects an item again, so the -1 after Clear is caused by Clear and not left over from the
  // line above.
  list.ItemIndex = 0;
  list.Clear();
  EXPECT_EQ(list.ItemIndex, -1);
  EXPECT_EQ(list.Items->Count, 0);
}

}  // namespace
