// Runs the viewer's real window on the headless widget set: the test queues what the user does,
// step by step, and the real message loop handles it. Each step runs once the loop has
// nothing left to do, looks at what the previous steps did and queues the next input; the
// loop ends after the last step. Compiled against each build's Main.h: what the build's window
// lacks (ORVANEL_MOUSE_CONTROL, ORVANEL_TEARDOWN) the fixture leaves out.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vcl/headless.h>

#include "Main.h"

namespace apptest {

using vcl::headless::Answer;
using vcl::headless::Prompt;

inline std::string SamplePath() { return std::string(ORVANEL_SOURCE_DIR) + "/samples/sample.tr4"; }

// 0x00RRGGBB colours within a few steps per channel (16-bit desktops lose the low bits).
inline bool Near(uint32_t a, uint32_t b, int tolerance = 12) {
  for (int s = 0; s <= 16; s += 8) {
    const int d = int((a >> s) & 0xFF) - int((b >> s) & 0xFF);
    if (d > tolerance || d < -tolerance) return false;
  }
  return true;
}

class Viewer : public ::testing::Test {
 protected:
  void SetUp() override {
    vcl::headless::Reset();
    // The view values are static storage that no code initialises: put back what a fresh
    // process has.
    gRotY = 0.0f;
#if ORVANEL_MOUSE_CONTROL
    gRotX = gPanX = gPanY = 0.0f;
    gEscala = 6.0f;
#endif
    win32::SetDesktopDisplay(&display);
    desk().SetResponder([this](const Prompt& p) {
      Answer a;
      if (p.kind == Prompt::OpenDialog) {
        a.ok = !cancel;
        a.fileName = fileToOpen;
      }
      if (onPrompt) onPrompt(p);
      return a;
    });
    desk().OnStarved = [this] { NextStep(); };
  }

  void TearDown() override {
    // Tests that stop before closing the window still free what it held.
    FreeWhatTheWindowHeld();
    vcl::headless::Reset();
    if (gDxMain.D3D != nullptr) {
      gDxMain.D3D->Release();
      gDxMain.D3D = nullptr;
    }
    win32::SetDesktopDisplay(nullptr);
  }

  // The program's teardown; a build without one frees its globals as the end of the process would.
  virtual void FreeWhatTheWindowHeld() {
#if ORVANEL_TEARDOWN
    LiberarRecursos();
#endif
  }

  // Runs the next step; false when none is left.
  bool NextStep() {
    if (next >= steps.size()) return false;
    steps[next++]();
    return true;
  }

 public:
  static vcl::headless::Desktop& desk() { return vcl::headless::TheDesktop(); }

  void CreateWindow() { Application->CreateForm(__classid(TForm1), &Form1); }

  // Queues the steps and runs the message loop until the last one has run.
  void Run(std::vector<std::function<void()>> s) {
    steps = std::move(s);
    next = 0;
    Application->Run();
    EXPECT_EQ(next, steps.size()) << "the loop ended before every step ran";
  }

  void Open(const std::string& file) {
    fileToOpen = file;
    desk().ClickMenu(Form1->Open1);
    desk().EndBurst();
  }
  void Pick(int line) {
    desk().PickListItem(Form1->ListBox1, line);
    desk().EndBurst();
  }
  void Move(TShiftState shift, int x, int y) {
    desk().MouseMove(Form1->Panel1, shift, x, y);
    desk().EndBurst();
  }
  void Close() { desk().CloseForm(Form1); }
#if ORVANEL_MOUSE_CONTROL
  void Type(const char* text) {
    desk().TypeText(Form1->Edit1, text);
    desk().EndBurst();
  }
#endif
  void Repaint() {
    desk().Paint(Form1);
    desk().EndBurst();
  }

  std::vector<std::string> ListLines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < Form1->ListBox1->Items->Count; ++i)
      lines.push_back(Form1->ListBox1->Items->Get(i).c_str());
    return lines;
  }
  std::vector<std::string> Texts(Prompt::Kind kind) const {
    std::vector<std::string> t;
    for (const Prompt& p : desk().Prompts())
      if (p.kind == kind) t.push_back(p.text);
    return t;
  }

  win32::MemorySurface* Panel() const { return vcl::headless::Desktop::SurfaceOf(Form1->Panel1); }
  uint32_t PanelPixel(int x, int y) const { return Panel()->Pixel(x, y); }
  // Pixels of the last frame that are not the white background.
  int Covered() const {
    int n = 0;
    for (int y = 0; y < Panel()->FrameHeight(); ++y)
      for (int x = 0; x < Panel()->FrameWidth(); ++x) n += Panel()->Pixel(x, y) != 0xFFFFFF;
    return n;
  }
  std::vector<uint32_t> Frame() const {
    std::vector<uint32_t> f;
    for (int y = 0; y < Panel()->FrameHeight(); ++y)
      for (int x = 0; x < Panel()->FrameWidth(); ++x) f.push_back(Panel()->Pixel(x, y));
    return f;
  }
  // For a failing pixel test: the last frame as a picture.
  void Dump(const char* path) const {
    if (FILE* f = std::fopen(path, "wb")) {
      std::fprintf(f, "P6 %d %d 255\n", Panel()->FrameWidth(), Panel()->FrameHeight());
      for (uint32_t p : Frame()) {
        std::fputc(int(p >> 16), f);
        std::fputc(int(p >> 8 & 0xFF), f);
        std::fputc(int(p & 0xFF), f);
      }
      std::fclose(f);
    }
  }

  // The desktop the device sees; a test changes its mode to lose the device.
  win32::Display display{1280, 1024, D3DFMT_X8R8G8B8};
  std::string fileToOpen;
  bool cancel = false;
  std::function<void(const Prompt&)> onPrompt;
  std::vector<std::function<void()>> steps;
  size_t next = 0;
};

}  // namespace apptest
