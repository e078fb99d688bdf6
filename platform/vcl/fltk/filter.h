// The open dialog's filter in FLTK's notation; no FLTK needed to include this.
#pragma once

#include <string>

namespace vcl {
namespace fltk {

// "Tomb Raider 4|*.tr4" as FLTK's chooser writes filters: "Tomb Raider 4 (*.tr4)"; several
// entries are joined by tabs, several patterns ("*.a;*.b") become "{*.a,*.b}".
std::string ToFlFilter(const std::string& filter);

}  // namespace fltk
}  // namespace vcl
