/*
 * Hosts the viewer's window on the headless desktop: StartViewer creates it, and StopViewer frees
 * the globals that the next FormCreate would otherwise overwrite.
 */
#include "viewer_rig.h"

#include <vcl/headless.h>

#include "Main.h"
#include "level_file.h"
#include "sample_level.h"

#ifdef ORVANEL_BENCH_0618
#include "prototype_globals.h"
#endif

namespace bench_app {

void StartViewer(const std::string* file) {
  vcl::headless::Reset();
  // The lambda keeps the pointer, so the string must outlive the prompts.
  vcl::headless::TheDesktop().SetResponder([file](const vcl::headless::Prompt& p) {
    vcl::headless::Answer a;
    if (p.kind == vcl::headless::Prompt::OpenDialog) a.fileName = *file;
    return a;
  });
  Application->CreateForm(__classid(TForm1), &Form1);
}

void StopViewer() {
#ifdef ORVANEL_BENCH_0618
  FreePrototypeGlobals();
#else
  LiberarRecursos();
#endif
  vcl::headless::Reset();
  // LiberarRecursos deletes the device but does not release this interface.
  if (gDxMain.D3D != nullptr) {
    gDxMain.D3D->Release();
    gDxMain.D3D = nullptr;
  }
}

const std::string& SamplePath() {
  static const std::string path = bench_support::WriteLevel("sample.tr4", samples::MakeSampleLevel());
  return path;
}

}  // namespace bench_app
