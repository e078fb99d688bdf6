// SysUtils: the library's exceptions and its conversions between numbers and text.
#pragma once

#include <exception>

#include "system.h"

// The root of the library's exceptions; what the standard error box shows is Message.
class Exception : public TObject, public std::exception {
 public:
  explicit Exception(const AnsiString& message) : Message(message) {}
  Exception(const Exception& o) : TObject(), std::exception(o), Message(o.Message) {}
  const char* what() const noexcept override { return Message.c_str(); }
  AnsiString Message;
};

class EConvertError : public Exception {
 public:
  using Exception::Exception;
};

// The process-wide number format: every conversion to and from text uses these. At start-up
// they come from the user's locale (LC_NUMERIC), "." and "," when it names none.
extern char DecimalSeparator;
extern char ThousandSeparator;

// Leading and trailing blanks are allowed; the decimal separator is DecimalSeparator, an
// exponent may follow (1.5E3). Anything else raises EConvertError
// "'<text>' is not a valid floating point value".
Extended StrToFloat(const AnsiString& s);
// A decimal integer; otherwise EConvertError "'<text>' is not a valid integer value".
int StrToInt(const AnsiString& s);
// Any integer type, signed or unsigned, in decimal (an int property too).
inline AnsiString IntToStr(int value) { return AnsiString(std::to_string(value)); }
inline AnsiString IntToStr(unsigned value) { return AnsiString(std::to_string(value)); }
inline AnsiString IntToStr(long value) { return AnsiString(std::to_string(value)); }
inline AnsiString IntToStr(unsigned long value) { return AnsiString(std::to_string(value)); }
inline AnsiString IntToStr(long long value) { return AnsiString(std::to_string(value)); }
inline AnsiString IntToStr(unsigned long long value) { return AnsiString(std::to_string(value)); }
// Shortest text that reads back as the same value, with DecimalSeparator.
AnsiString FloatToStr(Extended value);

namespace vcl {
// Puts the separators back to the locale's (tests that change them call this).
void ResetNumberFormat();
}  // namespace vcl
