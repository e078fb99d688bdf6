// Form files: the text of each form class's file, embedded at build time, and its reader.
#pragma once

#include <string>

#include "forms.h"

namespace vcl {

// Generated code (vcl_add_form) registers each embedded file at start-up. A later file for
// the same class replaces the earlier one.
void RegisterFormFile(const std::string& fileName, const std::string& text);
struct FormFileRegistration {
  FormFileRegistration(const char* fileName, const char* text) { RegisterFormFile(fileName, text); }
};

// Reads `text` into `form`: its own properties, then its components in file order, binding
// events to the methods of `table`. Throws EReadError "<file>(<line>): <what>".
void ReadForm(TForm* form, const PublishedTable& table, const std::string& fileName, const std::string& text);
// Checks a file without its form class (syntax, classes, properties, references); handler
// names are only checked to be names. Throws EReadError.
void CheckFormFile(const std::string& fileName, const std::string& text);

}  // namespace vcl
