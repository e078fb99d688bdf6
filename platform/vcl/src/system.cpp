/*
 * Maps AnsiString's 1-based positions onto the 0-based ones of std::string.
 */
#include <ostream>

#include <vcl.h>

// A count past the end is cut short: SubString(5, 10) of "abcdef" starts at offset 4 and gives
// "ef".
AnsiString AnsiString::SubString(int index, int count) const {
  if (index < 1) index = 1;
  if (count <= 0 || index > Length()) return AnsiString();
  return AnsiString(s_.substr(std::size_t(index - 1), std::size_t(count)));
}

// Returns 0 when absent; an empty sub is found at 1.
int AnsiString::Pos(const AnsiString& sub) const {
  std::size_t at = s_.find(sub.s_);
  return at == std::string::npos ? 0 : int(at) + 1;
}

AnsiString AnsiString::Trim() const {
  std::size_t b = 0, e = s_.size();
  while (b < e && static_cast<unsigned char>(s_[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s_[e - 1]) <= ' ') --e;
  return AnsiString(s_.substr(b, e - b));
}

std::ostream& operator<<(std::ostream& os, const AnsiString& s) { return os << s.str(); }
