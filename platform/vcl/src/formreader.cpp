// The text form notation: "object Name: TClass", properties "Name = value", nested objects,
// "end". Each class's properties are listed here, with how a value applies.
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <strings.h>
#include <vector>

#include <vcl/formfile.h>

namespace vcl {
namespace {

// Map order that ignores case, so that "Caption" and "caption" are the same key.
struct CaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    return strcasecmp(a.c_str(), b.c_str()) < 0;
  }
};
bool Same(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// ---- Tokens

struct Token {
  // The default End is what Next returns when the text has run out.
  enum Kind { End, Ident, Int, Float, String, Symbol } kind = End;
  std::string text;  // identifier, string contents, or the symbol
  long long i = 0;
  double f = 0;
  int line = 1;
};

// Splits the text into tokens on demand. Both constructor arguments are held by reference, so the
// strings must outlive the lexer.
class Lexer {
 public:
  Lexer(const std::string& file, const std::string& text) : file_(file), t_(text) {}

  // Reports as "file(line): what". Being noreturn, it can also end functions that must return a
  // value.
  [[noreturn]] void Fail(int line, const std::string& what) const {
    throw EReadError(AnsiString(file_ + "(" + std::to_string(line) + "): " + what));
  }

  Token Next() {
    SkipBlanks();
    Token tok;
    tok.line = line_;
    // The position does not move at the end of the text, so further calls go on returning End.
    if (p_ >= t_.size()) return tok;
    char c = t_[p_];
    // The casts here and below are needed because the ctype functions are undefined for negative
    // values, which a plain char above 127 can have.
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      std::size_t b = p_;
      while (p_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_')) ++p_;
      tok.kind = Token::Ident;
      tok.text = t_.substr(b, p_ - b);
      return tok;
    }
    // A minus sign belongs to the number token, so there is no separate '-' symbol.
    if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '$') return Number(tok);
    if (c == '\'' || c == '#') return Str(tok);
    ++p_;
    tok.kind = Token::Symbol;
    tok.text = std::string(1, c);
    // The accepted set includes '<' and '{' although no value may start with them: ReadValue then
    // says what is unsupported, instead of a bare "unexpected character".
    if (std::string("=:[](),+<>{}.").find(c) == std::string::npos)
      Fail(tok.line, "unexpected character '" + tok.text + "'");
    return tok;
  }

 private:
  // The one place where line_ advances. That suffices because no other token may contain a
  // newline; Str refuses one inside quotes.
  void SkipBlanks() {
    while (p_ < t_.size()) {
      char c = t_[p_];
      if (c == '\n')
        ++line_, ++p_;
      else if (c == ' ' || c == '\t' || c == '\r')
        ++p_;
      else
        break;
    }
  }
  // Reads an optional minus, then either '$' with hexadecimal digits or a decimal number. A point
  // or an exponent makes the decimal a Float: -12 is an Int, 96.0 a Float, and $FF the Int 255.
  Token Number(Token& tok) {
    std::size_t b = p_;
    bool negative = false;
    if (t_[p_] == '-') negative = true, ++p_;
    if (p_ < t_.size() && t_[p_] == '$') {
      ++p_;
      std::size_t d = p_;
      while (p_ < t_.size() && std::isxdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
      // Sixteen hexadecimal digits fill 64 bits, so with this limit stoull cannot go out of range.
      if (p_ == d || p_ - d > 16) Fail(tok.line, "bad hexadecimal number");
      tok.kind = Token::Int;
      tok.i = static_cast<long long>(std::stoull(t_.substr(d, p_ - d), nullptr, 16));
      if (negative) tok.i = -tok.i;
      return tok;
    }
    std::size_t d = p_;
    while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
    if (p_ == d) Fail(tok.line, "a number expected after '-'");
    bool isFloat = false;
    if (p_ < t_.size() && t_[p_] == '.') {
      isFloat = true;
      ++p_;
      while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
    }
    if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-')) ++p_;
      while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
    }
    // Starts at b, not d, so that the minus sign is converted along with the digits.
    std::string s = t_.substr(b, p_ - b);
    // The conversions throw standard exceptions when a value does not fit; they are turned into
    // the reader's own error, which names the file and line.
    try {
      if (isFloat) {
        tok.kind = Token::Float;
        tok.f = std::stod(s);
      } else {
        tok.kind = Token::Int;
        tok.i = std::stoll(s);
      }
    } catch (const std::exception&) {
      Fail(tok.line, "number out of range: " + s);
    }
    return tok;
  }
  // 'text' with '' for a quote, #nn for a character code, adjacent pieces joined.
  Token Str(Token& tok) {
    tok.kind = Token::String;
    // Pieces must touch to join: 'It''s'#13#10'ok' is one token holding It's, a line break and ok.
    // With a blank between them they are two tokens, and that is how a list tells its strings
    // apart.
    while (p_ < t_.size() && (t_[p_] == '\'' || t_[p_] == '#')) {
      if (t_[p_] == '#') {
        ++p_;
        std::size_t d = p_;
        while (p_ < t_.size() && std::isdigit(static_cast<unsigned char>(t_[p_]))) ++p_;
        // At most three digits, so stoi cannot overflow and the check against 255 below sees the
        // true number.
        if (p_ == d || p_ - d > 3) Fail(line_, "bad character code after '#'");
        int code = std::stoi(t_.substr(d, p_ - d));
        if (code > 255) Fail(line_, "character code above 255");
        tok.text += char(code);
        continue;
      }
      ++p_;
      for (;;) {
        if (p_ >= t_.size() || t_[p_] == '\n') Fail(line_, "string not closed on its line");
        if (t_[p_] == '\'') {
          // A doubled quote stands for one quote character and the string goes on; a single one
          // closes the piece.
          if (p_ + 1 < t_.size() && t_[p_ + 1] == '\'') {
            tok.text += '\'';
            p_ += 2;
            continue;
          }
          ++p_;
          break;
        }
        tok.text += t_[p_++];
      }
    }
    return tok;
  }

  const std::string& file_;
  const std::string& t_;
  std::size_t p_ = 0;
  int line_ = 1;
};

// ---- Values

struct Value {
  // Tells which of the fields below holds the value; the others keep their defaults.
  enum Kind { Int, Float, String, Ident, Set, List } kind = Int;
  long long i = 0;
  double f = 0;
  std::string s;                   // String, Ident
  std::vector<std::string> names;  // Set
  std::vector<Value> items;        // List
  int line = 0;
};

// Wording for Expect's messages. Int and Float read the same, since the distinction means little
// to someone editing a form file.
const char* KindName(Value::Kind k) {
  switch (k) {
    case Value::Int:
      return "a number";
    case Value::Float:
      return "a number";
    case Value::String:
      return "a string";
    case Value::Ident:
      return "a name";
    case Value::Set:
      return "a set";
    case Value::List:
      return "a list";
  }
  return "a value";
}

struct Context;
using Apply = std::function<void(TComponent*, const Value&, Context&)>;

// One class as the form file sees it. Lookups climb the base links, so a property listed for
// TControl works for a TEdit too. create is nullptr for classes that the reader does not make by
// name.
struct ClassInfo {
  const char* name;
  const ClassInfo* base;
  TComponent* (*create)(TComponent* owner);
  std::map<std::string, Apply, CaseLess> props;
  // The class itself is searched before its bases, so an entry in a derived class would hide one
  // of the same name further up. The result points into the map and stays valid as long as the map
  // is not changed.
  const Apply* Find(const std::string& prop) const {
    for (const ClassInfo* c = this; c; c = c->base) {
      auto it = c->props.find(prop);
      if (it != c->props.end()) return &it->second;
    }
    return nullptr;
  }
  // True for the class itself as well as its bases. Place relies on this before it casts.
  bool Is(const char* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
      if (std::strcmp(c->name, other) == 0) return true;
    return false;
  }
};

// A property that names another component, which may be declared further down in the file.
// Reader::Read resolves these once the whole tree exists.
struct Fixup {
  int line;
  std::string target;
  std::function<bool(TComponent*)> resolve;  // false: the component is of the wrong class
  std::string expected;
};

// What an Apply function gets besides the component and the value: the checked conversions, the
// error reporting, and the place to leave fixups.
struct Context {
  const Lexer& lex;
  TForm* form;
  const PublishedTable* table;  // nullptr: checking only
  std::vector<Fixup> fixups;
  std::string prop;  // the property being applied, for messages

  [[noreturn]] void Fail(const Value& v, const std::string& what) const {
    lex.Fail(v.line, prop + ": " + what);
  }
  // An Int passes where a Float is wanted, but not the other way round.
  void Expect(const Value& v, Value::Kind kind) const {
    if (v.kind != kind && !(kind == Value::Float && v.kind == Value::Int))
      Fail(v, std::string(KindName(kind)) + " expected, not " + KindName(v.kind));
  }
  int Int(const Value& v) const {
    Expect(v, Value::Int);
    // Accepts the signed and the unsigned 32-bit range together, because colours use the top bit:
    // $80000005 is 2147483653 here and becomes the int -2147483643 with the same bits.
    if (v.i < -2147483648LL || v.i > 4294967295LL) Fail(v, "number out of range");
    return int(std::uint32_t(v.i));
  }
  std::string Str(const Value& v) const {
    Expect(v, Value::String);
    return v.s;
  }
  bool Bool(const Value& v) const {
    // Only the two names count; 0 and 1 are refused as numbers.
    Expect(v, Value::Ident);
    if (Same(v.s, "True")) return true;
    if (Same(v.s, "False")) return false;
    Fail(v, "True or False expected, not " + v.s);
  }
  template <class E>
  E Enum(const Value& v, std::initializer_list<std::pair<const char*, E>> names) const {
    // The value's name is compared without case against the list given by the caller; a name
    // outside it is an error, not a default.
    Expect(v, Value::Ident);
    for (auto& n : names)
      if (Same(v.s, n.first)) return n.second;
    Fail(v, "unknown value " + v.s);
  }
  template <class Sig>
  void Bind(const Value& v, Closure<Sig>* slot, const char* eventType) const {
    Expect(v, Value::Ident);
    // When only checking there is no form class to search, so it is enough that the value is a
    // name.
    if (!table) return;
    const PublishedEntry* m = table->Find(v.s.c_str(), true);
    if (!m) Fail(v, std::string(table->ClassName()) + " has no published method " + v.s);
    // The signature is compared before bind gets the slot, so that a handler is not tied to an
    // event with other parameters.
    if (*m->signature != typeid(Sig)) Fail(v, v.s + " does not have the form of a " + eventType + " handler");
    m->bind(form, slot);
  }
};

// An unchecked cast. It holds because a property is looked up through the ClassInfo of the
// component's own class, and Place tests with Is first.
template <class C>
C* As(TComponent* c) {
  return static_cast<C*>(c);
}

const std::pair<const char*, TColor> kColors[] = {{"clScrollBar", clScrollBar},
                                                  {"clBackground", clBackground},
                                                  {"clMenu", clMenu},
                                                  {"clWindow", clWindow},
                                                  {"clWindowFrame", clWindowFrame},
                                                  {"clMenuText", clMenuText},
                                                  {"clWindowText", clWindowText},
                                                  {"clCaptionText", clCaptionText},
                                                  {"clHighlight", clHighlight},
                                                  {"clHighlightText", clHighlightText},
                                                  {"clBtnFace", clBtnFace},
                                                  {"clBtnShadow", clBtnShadow},
                                                  {"clGrayText", clGrayText},
                                                  {"clBtnText", clBtnText},
                                                  {"clBtnHighlight", clBtnHighlight},
                                                  {"clBlack", clBlack},
                                                  {"clMaroon", clMaroon},
                                                  {"clGreen", clGreen},
                                                  {"clOlive", clOlive},
                                                  {"clNavy", clNavy},
                                                  {"clPurple", clPurple},
                                                  {"clTeal", clTeal},
                                                  {"clGray", clGray},
                                                  {"clSilver", clSilver},
                                                  {"clRed", clRed},
                                                  {"clLime", clLime},
                                                  {"clYellow", clYellow},
                                                  {"clBlue", clBlue},
                                                  {"clFuchsia", clFuchsia},
                                                  {"clAqua", clAqua},
                                                  {"clWhite", clWhite}};

// Takes a colour by name or as a number; numbers go through Int, so system colours with the top
// bit set are accepted too.
TColor ColorValue(const Value& v, const Context& x) {
  if (v.kind == Value::Int) return TColor(x.Int(v));
  x.Expect(v, Value::Ident);
  for (auto& c : kColors)
    if (Same(v.s, c.first)) return c.second;
  x.Fail(v, "unknown colour " + v.s);
}

// ---- Property tables

#define VCL_PROP(Class, Name, body)                       \
  {                                                       \
    Name, [](TComponent* c, const Value& v, Context& x) { \
      Class* o = As<Class>(c);                            \
      (void)o;                                            \
      (void)x;                                            \
      body;                                               \
    }                                                     \
  }
// Name serves both as the property's text and as the member whose address goes to Bind. Bind takes
// the expected signature from that member's type; EventType appears only in messages.
#define VCL_EVENT(Class, Name, EventType)                                                                 \
  {                                                                                                       \
#Name, [](TComponent * c, const Value& v, Context& x) { x.Bind(v, &As<Class>(c)->Name, #EventType); } \
  }

void ApplyFont(TFont* font, const std::string& part, const Value& v, Context& x) {
  // Size is stored as a negative Height at 96 pixels per inch, where 36 is half of 72 for
  // rounding: Size 8 gives -(768 + 36) / 72 = -11, which TFont::GetSize turns back into 8.
  if (Same(part, "Name"))
    font->Name = x.Str(v);
  else if (Same(part, "Height"))
    font->Height = x.Int(v);
  else if (Same(part, "Size"))
    font->Height = -(x.Int(v) * 96 + 36) / 72;
  else if (Same(part, "Color"))
    font->Color = ColorValue(v, x);
  else if (Same(part, "Charset")) {
    // A charset may be any number, but only the two names below are known.
    if (v.kind == Value::Int)
      font->Charset = TFontCharset(x.Int(v));
    else
      font->Charset =
          x.Enum<TFontCharset>(v, {{"ANSI_CHARSET", ANSI_CHARSET}, {"DEFAULT_CHARSET", DEFAULT_CHARSET}});
  } else if (Same(part, "Style")) {
    x.Expect(v, Value::Set);
    TFontStyles styles;
    // Each name is wrapped as an Ident value so that Enum can check it; it borrows the set's line
    // for the message.
    for (const std::string& n : v.names) {
      Value one;
      one.kind = Value::Ident;
      one.s = n;
      one.line = v.line;
      styles << x.Enum<TFontStyle>(one, {{"fsBold", fsBold},
                                         {"fsItalic", fsItalic},
                                         {"fsUnderline", fsUnderline},
                                         {"fsStrikeOut", fsStrikeOut}});
    }
    // The finished set replaces the old styles in one assignment, so an empty [] clears them.
    font->Style = styles;
  }
}

// Gives the constructors of different classes one function type, as ClassInfo::create needs.
template <class C>
TComponent* Make(TComponent* owner) {
  return new C(owner);
}

// The class tree and the property tables. The entries point at one another inside this object, so
// it must not be copied or moved; Classes hands out a reference to the single instance.
struct Registry {
  ClassInfo component{"TComponent", nullptr, nullptr, {}};
  ClassInfo nonVisual{"TNonVisual", &component, nullptr, {}};
  ClassInfo control{"TControl", &component, nullptr, {}};
  ClassInfo winControl{"TWinControl", &control, nullptr, {}};
  ClassInfo form{"TForm", &winControl, nullptr, {}};
  ClassInfo label{"TLabel", &control, &Make<TLabel>, {}};
  ClassInfo panel{"TPanel", &winControl, &Make<TPanel>, {}};
  ClassInfo groupBox{"TGroupBox", &winControl, &Make<TGroupBox>, {}};
  ClassInfo edit{"TEdit", &winControl, &Make<TEdit>, {}};
  ClassInfo listBox{"TListBox", &winControl, &Make<TListBox>, {}};
  ClassInfo progressBar{"TProgressBar", &winControl, &Make<TProgressBar>, {}};
  ClassInfo mainMenu{"TMainMenu", &nonVisual, &Make<TMainMenu>, {}};
  ClassInfo menuItem{"TMenuItem", &component, &Make<TMenuItem>, {}};
  ClassInfo openDialog{"TOpenDialog", &nonVisual, &Make<TOpenDialog>, {}};
  // The classes an "object" line may name inside a form. TForm is absent, so a nested form is
  // reported as an unknown class, and so are the bases that have no create function.
  std::vector<const ClassInfo*> creatable{&label,       &panel,    &groupBox, &edit,      &listBox,
                                          &progressBar, &mainMenu, &menuItem, &openDialog};

  // Fills the tables. An entry converts the value through the Context and then assigns it, so a
  // value of the wrong kind is reported before the component is touched.
  Registry() {
    component.props = {VCL_PROP(TComponent, "Tag", o->Tag = x.Int(v))};
    // A non-visual component's place on the designer's form; nothing at run time.
    nonVisual.props = {VCL_PROP(TComponent, "Left", x.Int(v)), VCL_PROP(TComponent, "Top", x.Int(v))};
    // Entries apply in the order of the file, not of this table. That matters for fonts: a change
    // to a Font part ends ParentFont in TControl::PropertyChanged, while ParentFont itself copies
    // the parent's font. The dotted names are looked up whole, as ReadProperty joins them.
    control.props = {
        VCL_PROP(TControl, "Left", o->Left = x.Int(v)),
        VCL_PROP(TControl, "Top", o->Top = x.Int(v)),
        VCL_PROP(TControl, "Width", o->Width = x.Int(v)),
        VCL_PROP(TControl, "Height", o->Height = x.Int(v)),
        VCL_PROP(TControl, "Visible", o->Visible = x.Bool(v)),
        VCL_PROP(TControl, "Enabled", o->Enabled = x.Bool(v)),
        VCL_PROP(TControl, "Color", o->Color = ColorValue(v, x)),
        VCL_PROP(TControl, "ParentFont", o->ParentFont = x.Bool(v)),
        VCL_PROP(TControl, "Font.Name", ApplyFont(o->Font, "Name", v, x)),
        VCL_PROP(TControl, "Font.Height", ApplyFont(o->Font, "Height", v, x)),
        VCL_PROP(TControl, "Font.Size", ApplyFont(o->Font, "Size", v, x)),
        VCL_PROP(TControl, "Font.Color", ApplyFont(o->Font, "Color", v, x)),
        VCL_PROP(TControl, "Font.Charset", ApplyFont(o->Font, "Charset", v, x)),
        VCL_PROP(TControl, "Font.Style", ApplyFont(o->Font, "Style", v, x)),
        VCL_EVENT(TControl, OnClick, TNotifyEvent),
        VCL_EVENT(TControl, OnMouseDown, TMouseEvent),
        VCL_EVENT(TControl, OnMouseUp, TMouseEvent),
        VCL_EVENT(TControl, OnMouseMove, TMouseMoveEvent),
    };
    // TabStop is checked to be True or False, and then dropped.
    winControl.props = {VCL_PROP(TWinControl, "TabOrder", o->TabOrder = x.Int(v)),
                        VCL_PROP(TWinControl, "TabStop", x.Bool(v))};
    form.props = {
        VCL_PROP(TForm, "Caption", o->Caption = x.Str(v)),
        VCL_PROP(TForm, "OldCreateOrder", o->OldCreateOrder = x.Bool(v)),
        VCL_PROP(TForm, "PixelsPerInch", o->PixelsPerInch = x.Int(v)),
        VCL_PROP(TForm, "TextHeight", o->TextHeight = x.Int(v)),
        {"Menu",
         [](TComponent* c, const Value& v, Context& x) {
           x.Expect(v, Value::Ident);
           TForm* f = As<TForm>(c);
           // The menu is usually declared after this line as a nested object, so only its name is
           // kept for now. The form pointer is captured because the fixup runs after this call has
           // returned.
           x.fixups.push_back({v.line, v.s,
                               [f](TComponent* target) {
                                 // A component of another class gives nullptr here, and the false
                                 // result makes Read report the class that was expected.
                                 auto* menu = dynamic_cast<TMainMenu*>(target);
                                 if (menu) f->Menu = menu;
                                 return menu != nullptr;
                               },
                               "TMainMenu"});
         }},
        VCL_EVENT(TForm, OnCreate, TNotifyEvent),
        VCL_EVENT(TForm, OnDestroy, TNotifyEvent),
        VCL_EVENT(TForm, OnPaint, TNotifyEvent),
        VCL_EVENT(TForm, OnShow, TNotifyEvent),
        VCL_EVENT(TForm, OnClose, TCloseEvent),
    };
    label.props = {VCL_PROP(TLabel, "Caption", o->Caption = x.Str(v)),
                   VCL_PROP(TLabel, "AutoSize", o->AutoSize = x.Bool(v))};
    panel.props = {
        VCL_PROP(TPanel, "Caption", o->Caption = x.Str(v)),
        VCL_PROP(TPanel, "BevelOuter",
                 o->BevelOuter = x.Enum<TBevelCut>(v, {{"bvNone", bvNone},
                                                       {"bvLowered", bvLowered},
                                                       {"bvRaised", bvRaised},
                                                       {"bvSpace", bvSpace}})),
        VCL_PROP(TPanel, "BevelInner",
                 o->BevelInner = x.Enum<TBevelCut>(v, {{"bvNone", bvNone},
                                                       {"bvLowered", bvLowered},
                                                       {"bvRaised", bvRaised},
                                                       {"bvSpace", bvSpace}})),
    };
    groupBox.props = {VCL_PROP(TGroupBox, "Caption", o->Caption = x.Str(v))};
    edit.props = {VCL_PROP(TEdit, "Text", o->Text = x.Str(v))};
    listBox.props = {
        VCL_PROP(TListBox, "ItemHeight", o->ItemHeight = x.Int(v)),
        {"Items.Strings",
         [](TComponent* c, const Value& v, Context& x) {
           // The list is the whole new content, hence the Clear. An item that is not a string
           // fails with the item's own line, not that of the property.
           x.Expect(v, Value::List);
           TListBox* o = As<TListBox>(c);
           o->Items->Clear();
           for (const Value& item : v.items) o->Items->Add(AnsiString(x.Str(item)));
         }},
    };
    progressBar.props = {VCL_PROP(TProgressBar, "Min", o->Min = x.Int(v)),
                         VCL_PROP(TProgressBar, "Max", o->Max = x.Int(v)),
                         VCL_PROP(TProgressBar, "Position", o->Position = x.Int(v)),
                         VCL_PROP(TProgressBar, "Step", o->Step = x.Int(v))};
    // Enabled, Visible and OnClick are listed again because a menu item descends from TComponent
    // here and inherits nothing from the TControl table.
    menuItem.props = {
        VCL_PROP(TMenuItem, "Caption", o->Caption = x.Str(v)),
        VCL_PROP(TMenuItem, "Enabled", o->Enabled = x.Bool(v)),
        VCL_PROP(TMenuItem, "Visible", o->Visible = x.Bool(v)),
        VCL_PROP(TMenuItem, "Checked", o->Checked = x.Bool(v)),
        VCL_EVENT(TMenuItem, OnClick, TNotifyEvent),
    };
    // Left and Top are not here but in the nonVisual table, which this class has as its base.
    openDialog.props = {
        VCL_PROP(TOpenDialog, "Title", o->Title = x.Str(v)),
        VCL_PROP(TOpenDialog, "Filter", o->Filter = x.Str(v)),
        VCL_PROP(TOpenDialog, "FileName", o->FileName = x.Str(v)),
        VCL_PROP(TOpenDialog, "InitialDir", o->InitialDir = x.Str(v)),
        VCL_PROP(TOpenDialog, "DefaultExt", o->DefaultExt = x.Str(v)),
        VCL_PROP(TOpenDialog, "FilterIndex", o->FilterIndex = x.Int(v)),
    };
  }

  // Class names must match in case, unlike property names and enumeration values.
  const ClassInfo* Find(const std::string& name) const {
    for (const ClassInfo* c : creatable)
      if (name == c->name) return c;
    return nullptr;
  }
};

const Registry& Classes() {
  // Built on first use and kept until the program ends, so the ClassInfo and Apply pointers taken
  // from it stay good.
  static const Registry r;
  return r;
}

// ---- The reader

class Reader {
 public:
  // x_ refers to this object's lex_. The first token is loaded at once, because the parsing
  // methods expect tok_ to be the next token not yet used.
  Reader(const std::string& file, const std::string& text, TForm* form, const PublishedTable* table)
      : lex_(file, text), x_{lex_, form, table, {}, {}} {
    Advance();
  }

  // Reads the object tree in one pass and then settles the references between components. A file
  // with anything after the form's closing "end" is refused.
  void Read() {
    ReadObject(nullptr, nullptr);
    if (tok_.kind != Token::End) lex_.Fail(tok_.line, "text after the form's last 'end'");
    for (const Fixup& f : x_.fixups) {
      // Searching the form is enough even for deeply nested components, as ReadObject makes the
      // form the owner of each one it creates.
      TComponent* target = x_.form->FindComponent(AnsiString(f.target));
      if (!target) lex_.Fail(f.line, "no component named " + f.target);
      if (!f.resolve(target)) lex_.Fail(f.line, f.target + " is not a " + f.expected);
    }
  }

 private:
  void Advance() { tok_ = lex_.Next(); }
  bool IsSymbol(const char* s) const { return tok_.kind == Token::Symbol && tok_.text == s; }
  void ExpectSymbol(const char* s, const char* what) {
    if (!IsSymbol(s)) lex_.Fail(tok_.line, std::string("'") + s + "' expected " + what);
    Advance();
  }
  std::string ExpectIdent(const char* what) {
    if (tok_.kind != Token::Ident) lex_.Fail(tok_.line, std::string("a name expected ") + what);
    // Copied before Advance overwrites the token.
    std::string s = tok_.text;
    Advance();
    return s;
  }

  // parent: the component of the enclosing object (nullptr for the form itself).
  void ReadObject(TComponent* parent, const ClassInfo* parentInfo) {
    // Reads one object with its properties and nested objects, calling itself for the latter. The
    // line is kept because errors about the header are found after the lexer has moved on.
    int line = tok_.line;
    if (tok_.kind == Token::Ident && (Same(tok_.text, "inherited") || Same(tok_.text, "inline")))
      lex_.Fail(line, "'" + tok_.text + "' objects are not supported");
    if (tok_.kind != Token::Ident || !Same(tok_.text, "object")) lex_.Fail(line, "'object' expected");
    Advance();
    std::string name = ExpectIdent("after 'object'");
    std::string className;
    if (IsSymbol(":")) {
      Advance();
      className = ExpectIdent("(the class) after ':'");
    } else {
      // "object TLabel" without a colon means an unnamed component: the single word is the class,
      // and the name stays empty.
      className = name;
      name.clear();
    }

    TComponent* self;
    const ClassInfo* info;
    if (!parent) {
      info = &Classes().form;
      self = x_.form;
      // Only tested when loading a real form; CheckFormFile has no table and accepts any class
      // name here.
      if (x_.table && className != x_.table->ClassName())
        lex_.Fail(line, "the form file is for " + className + ", the form is a " + x_.table->ClassName());
      self->Name = AnsiString(name);
    } else {
      info = Classes().Find(className);
      if (!info) lex_.Fail(line, "unknown class " + className);
      // Names must be unique in the whole form, not just within one parent, since fixups and
      // published fields find components by name alone.
      if (!name.empty() && x_.form->FindComponent(AnsiString(name)))
        lex_.Fail(line, "a component named " + name + " already exists");
      // The owner is the form, whatever the nesting; the enclosing object becomes the visual
      // parent in Place. If a later line fails, the component therefore still goes with the form.
      self = info->create(x_.form);
      self->Name = AnsiString(name);
      // Comes before the properties are read: taking a parent copies the parent's font, which
      // would otherwise overwrite the Font settings of the file.
      Place(self, info, parent, parentInfo, line);
      if (x_.table && !name.empty()) {
        // A component without a matching published field is fine and is reached through the form's
        // list. A field that exists but is of another class is an error.
        const PublishedEntry* field = x_.table->Find(name.c_str(), false);
        if (field && !field->assign(x_.form, self))
          lex_.Fail(line, std::string(x_.table->ClassName()) + "::" + name + " cannot hold a " + className);
      }
    }

    for (;;) {
      // Without this test a file cut off in the middle would be reported as a missing property
      // name.
      if (tok_.kind == Token::End)
        lex_.Fail(tok_.line, "'end' expected for " + (name.empty() ? className : name));
      if (tok_.kind == Token::Ident && Same(tok_.text, "end")) {
        Advance();
        return;
      }
      // "inherited" and "inline" are sent along too, so that ReadObject can refuse them with its
      // own message.
      if (tok_.kind == Token::Ident &&
          (Same(tok_.text, "object") || Same(tok_.text, "inherited") || Same(tok_.text, "inline"))) {
        ReadObject(self, info);
        continue;
      }
      ReadProperty(self, info);
    }
  }

  void Place(TComponent* self, const ClassInfo* info, TComponent* parent, const ClassInfo* parentInfo,
             int line) {
    // Puts a control into its parent or a menu item into its menu. Other components, such as a
    // TOpenDialog, match neither branch and just stay owned by the form. The tests on parentInfo
    // are what makes the casts of parent correct.
    if (info->Is("TControl")) {
      if (!parentInfo->Is("TWinControl"))
        lex_.Fail(line, std::string(info->name) + " cannot be placed in a " + parentInfo->name);
      As<TControl>(self)->Parent = As<TWinControl>(parent);
    } else if (info->Is("TMenuItem")) {
      // A main menu is not an item itself, so its entries go under its root item; a submenu's
      // entries go under the item directly.
      if (parentInfo->Is("TMainMenu"))
        As<TMenu>(parent)->Items->Add(As<TMenuItem>(self));
      else if (parentInfo->Is("TMenuItem"))
        As<TMenuItem>(parent)->Add(As<TMenuItem>(self));
      else
        lex_.Fail(line, std::string("a TMenuItem belongs in a menu, not in a ") + parentInfo->name);
    }
  }

  void ReadProperty(TComponent* self, const ClassInfo* info) {
    int line = tok_.line;
    std::string prop = ExpectIdent("(a property or 'end')");
    // Joins the parts into the table's key: the tokens Font . Name become "Font.Name".
    while (IsSymbol(".")) {
      Advance();
      prop += "." + ExpectIdent("after '.'");
    }
    ExpectSymbol("=", ("after " + prop).c_str());
    // Parsed before the property is looked up, so a malformed value is reported ahead of an
    // unknown property.
    Value v = ReadValue();
    const Apply* apply = info->Find(prop);
    if (!apply)
      lex_.Fail(line,
                std::string(info == &Classes().form ? "TForm" : info->name) + " has no property " + prop);
    // Set before the call because Context::Fail puts it at the front of its messages.
    x_.prop = prop;
    (*apply)(self, v, x_);
  }

  // Turns the tokens of one value into a Value and leaves tok_ on the first token after it.
  // Whether the kind suits the property is decided later, by the Apply function.
  Value ReadValue() {
    Value v;
    v.line = tok_.line;
    switch (tok_.kind) {
      case Token::Int:
        v.kind = Value::Int;
        v.i = tok_.i;
        Advance();
        return v;
      case Token::Float:
        v.kind = Value::Float;
        v.f = tok_.f;
        Advance();
        return v;
      case Token::String:
        v.kind = Value::String;
        v.s = tok_.text;
        Advance();
        // A continued string may span lines: 'ab' + 'cd' gives abcd.
        while (IsSymbol("+")) {  // 'long' + 'string' across lines
          Advance();
          if (tok_.kind != Token::String) lex_.Fail(tok_.line, "a string expected after '+'");
          v.s += tok_.text;
          Advance();
        }
        return v;
      case Token::Ident:
        v.kind = Value::Ident;
        v.s = tok_.text;
        Advance();
        // A qualified name is kept as one string with its dots.
        while (IsSymbol(".")) {
          Advance();
          v.s += "." + ExpectIdent("after '.'");
        }
        return v;
      case Token::Symbol:
        if (tok_.text == "[") {
          v.kind = Value::Set;
          Advance();
          // An empty [] skips the loop and gives a set without names. The names are not checked
          // here, since their meaning depends on the property.
          while (!IsSymbol("]")) {
            v.names.push_back(ExpectIdent("in a set"));
            if (IsSymbol(","))
              Advance();
            else if (!IsSymbol("]"))
              lex_.Fail(tok_.line, "',' or ']' expected in a set");
          }
          Advance();
          return v;
        }
        if (tok_.text == "(") {
          v.kind = Value::List;
          Advance();
          while (!IsSymbol(")")) {
            // Reports the line where the list began, which helps more than the end of the file.
            if (tok_.kind == Token::End) lex_.Fail(v.line, "list not closed with ')'");
            // Items follow one another without commas, and may themselves be lists.
            v.items.push_back(ReadValue());
          }
          Advance();
          return v;
        }
        if (tok_.text == "{") lex_.Fail(tok_.line, "binary property data is not supported");
        if (tok_.text == "<") lex_.Fail(tok_.line, "collection properties are not supported");
        // Any other symbol ends up at the general message below, as does the end of the text.
        break;
      case Token::End:
        break;
    }
    lex_.Fail(tok_.line, "a value expected");
  }

  Lexer lex_;
  // Holds a reference to lex_, so a copied Reader would still report through the original's lexer.
  Context x_;
  Token tok_;
};

struct FormFile {
  std::string fileName;
  std::string text;
};

std::map<std::string, FormFile, CaseLess>& FormFiles() {
  // A function-local static is created on first use. Registration objects run during static
  // initialization, in no fixed order across source files, so a plain global might not exist yet.
  static std::map<std::string, FormFile, CaseLess> files;
  return files;
}

// The class named by the header line "object Name: TClass".
std::string HeaderClass(const std::string& text) {
  std::size_t colon = text.find(':');
  std::size_t eol = text.find('\n');
  // The colon has to be on the first line; one further down belongs to something else. The result
  // is then empty.
  if (colon == std::string::npos || (eol != std::string::npos && colon > eol)) return std::string();
  std::size_t b = colon + 1;
  while (b < text.size() && (text[b] == ' ' || text[b] == '\t')) ++b;
  // The name ends at the first character that cannot be part of it, so a carriage return before
  // the newline is left out: "object Main: TMain" gives TMain.
  std::size_t e = b;
  while (e < text.size() && (std::isalnum(static_cast<unsigned char>(text[e])) || text[e] == '_')) ++e;
  return text.substr(b, e - b);
}

}  // namespace

void RegisterFormFile(const std::string& fileName, const std::string& text) {
  // Stored under the class from the text, not under the file name. Registering the same class
  // again replaces the earlier entry.
  FormFiles()[HeaderClass(text)] = FormFile{fileName, text};
}

// Errors leave as EReadError with nothing rolled back: the form keeps the components and
// properties read up to that point.
void ReadForm(TForm* form, const PublishedTable& table, const std::string& fileName,
              const std::string& text) {
  Reader(fileName, text, form, &table).Read();
}

// Runs the same reader on a throwaway form without a table. Syntax, classes, properties and
// references are thus tested fully, while the existence of event handlers and the form's class
// name wait until ReadForm.
void CheckFormFile(const std::string& fileName, const std::string& text) {
  TForm form(nullptr, 0);
  Reader(fileName, text, &form, nullptr).Read();
}

// Searches fields or methods, as the flag says, without regard to case. Entries with no name are
// passed over, and the result points into the table.
const PublishedEntry* PublishedTable::Find(const char* name, bool method) const {
  for (const PublishedEntry& e : *this)
    if (e.name && e.isMethod == method && strcasecmp(e.name, name) == 0) return &e;
  return nullptr;
}

FormLoader::FormLoader(TForm* form, const PublishedTable& table) {
  // A form marked this way takes nothing from a form file, so a missing one is no error for it.
  if (form->createdNew_) return;
  // Published fields are cleared before reading, so those with no component in the form file hold
  // nullptr instead of garbage.
  for (const PublishedEntry& e : table)
    if (e.name && !e.isMethod) e.assign(form, nullptr);
  // Found by class name, which is the key RegisterFormFile took from the header line.
  auto it = FormFiles().find(table.ClassName());
  if (it == FormFiles().end())
    throw EResNotFound(AnsiString("Resource ") + table.ClassName() +
                       " not found: no form file is embedded for it");
  ReadForm(form, table, it->second.fileName, it->second.text);
  // Reached only when reading succeeded; an exception from ReadForm leaves the flag as it was.
  form->formFileRead_ = true;
}

}  // namespace vcl
