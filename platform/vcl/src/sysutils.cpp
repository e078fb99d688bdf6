/*
 * Converts between text and numbers, using a decimal separator read from the user's locale at
 * start-up and again by ResetNumberFormat. The parsers drop blanks at both ends, check each
 * character themselves and throw EConvertError if anything is left over.
 */
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <langinfo.h>
#include <locale.h>

#include <vcl.h>

namespace {

struct NumberFormat {
  char decimal = '.';
  char thousands = ',';
};

// The user's numeric locale, as the library takes its separators from the regional settings.
NumberFormat LocaleFormat() {
  NumberFormat f;
  locale_t loc = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (loc) {
    const char* radix = nl_langinfo_l(RADIXCHAR, loc);
    const char* sep = nl_langinfo_l(THOUSEP, loc);
    // Only one-byte separators fit in a char; a longer or empty one leaves the default or falls
    // back to whichever of '.' and ',' the decimal does not use.
    if (radix && radix[0] && !radix[1]) f.decimal = radix[0];
    if (sep && sep[0] && !sep[1])
      f.thousands = sep[0];
    else
      f.thousands = f.decimal == ',' ? '.' : ',';
    freelocale(loc);
  }
  if (f.thousands == f.decimal) f.thousands = f.decimal == ',' ? '.' : ',';
  return f;
}

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

char DecimalSeparator = LocaleFormat().decimal;
char ThousandSeparator = LocaleFormat().thousands;

namespace vcl {
void ResetNumberFormat() {
  NumberFormat f = LocaleFormat();
  DecimalSeparator = f.decimal;
  ThousandSeparator = f.thousands;
}
}  // namespace vcl

// With ',' as DecimalSeparator, " -1,5e3 " is rewritten as "-1.5e3" and gives -1500. Thousands
// separators are not accepted: the scan stops at one and p never reaches n.
Extended StrToFloat(const AnsiString& s) {
  const std::string& t = s.str();
  std::size_t i = 0, n = t.size();
  while (i < n && IsBlank(t[i])) ++i;
  while (n > i && IsBlank(t[n - 1])) --n;
  // [sign] digits [sep digits] [e [sign] digits], at least one mantissa digit; rewritten with
  // '.' so the C library reads it whatever the process locale.
  std::string c;
  std::size_t p = i;
  if (p < n && (t[p] == '+' || t[p] == '-')) c += t[p++];
  int digits = 0;
  while (p < n && IsDigit(t[p])) c += t[p++], ++digits;
  if (p < n && t[p] == DecimalSeparator) {
    c += '.';
    ++p;
    while (p < n && IsDigit(t[p])) c += t[p++], ++digits;
  }
  bool ok = digits > 0;
  if (ok && p < n && (t[p] == 'e' || t[p] == 'E')) {
    c += 'e';
    ++p;
    if (p < n && (t[p] == '+' || t[p] == '-')) c += t[p++];
    int expDigits = 0;
    while (p < n && IsDigit(t[p])) c += t[p++], ++expDigits;
    ok = expDigits > 0;
  }
  Extended value = 0;
  if (ok && p == n) {
    errno = 0;
    char* end = nullptr;
    value = strtold_l(c.c_str(), &end, CLocale());
    // Overflow to infinity is an error, while a value too small to represent is accepted as the
    // library rounds it.
    ok = end && *end == '\0' && !(errno == ERANGE && std::isinf(value));
  } else {
    ok = false;
  }
  if (!ok) throw EConvertError("'" + s + "' is not a valid floating point value");
  return value;
}

int StrToInt(const AnsiString& s) {
  const std::string& t = s.str();
  std::size_t i = 0, n = t.size();
  while (i < n && IsBlank(t[i])) ++i;
  while (n > i && IsBlank(t[n - 1])) --n;
  std::size_t p = i;
  bool negative = false;
  if (p < n && (t[p] == '+' || t[p] == '-')) negative = t[p++] == '-';
  long long v = 0;
  // Rejects empty text and a lone sign.
  bool ok = p < n;
  for (; ok && p < n; ++p) {
    if (!IsDigit(t[p]))
      ok = false;
    else if ((v = v * 10 + (t[p] - '0')) > 2147483648LL)
      ok = false;
  }
  if (ok) v = negative ? -v : v;
  if (!ok || v > 2147483647LL || v < -2147483648LL)
    throw EConvertError("'" + s + "' is not a valid integer value");
  return int(v);
}

AnsiString FloatToStr(Extended value) {
  char buf[64];
  // Looks for the fewest digits that read back as the same value: when snprintf writes a dot, 0.25
  // fails as "0.2" and stops at "0.25". If none matches, the 18-digit text stands.
  for (int precision = 1; precision <= 18; ++precision) {
    snprintf(buf, sizeof buf, "%.*Lg", precision, value);
    if (strtold_l(buf, nullptr, CLocale()) == value) break;
  }
  std::string out(buf);
  // snprintf follows the process locale; the library's own separator replaces whatever it used.
  for (char& ch : out)
    if (ch == '.' || ch == ',') ch = DecimalSeparator;
  return AnsiString(out);
}
