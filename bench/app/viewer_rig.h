// The viewer's main window on the headless widget set, for the benchmarks that drive its
// handlers. Compiled with each program's own app library (bench_app, bench_reopen_*).
#pragma once

#include <string>

namespace bench_app {

// A fresh main window whose open dialog answers `*file` (read at each prompt, so a caller can
// point it at another level between opens) and whose boxes are answered at once.
void StartViewer(const std::string* file);

// Frees what the window and the program's globals hold, as the end of the process would.
void StopViewer();

// The sample level, written once into the benchmark's directory.
const std::string& SamplePath();

}  // namespace bench_app
