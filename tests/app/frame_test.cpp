// The frame: view values as the drawing takes them, the spin factor field, device recovery,
// the projection's aspect, and a window without a device.
#include <cmath>

#include "viewer_fixture.h"

namespace apptest {
namespace {

// Opens the sample and picks the figure; `then` runs once the picked figure has been drawn.
std::vector<std::function<void()>> WithFigure(Viewer& v, std::vector<std::function<void()>> then) {
  std::vector<std::function<void()>> s = {[&v] {
                                            v.fileToOpen = SamplePath();
                                            Viewer::desk().ClickMenu(Form1->Open1);
                                            Viewer::desk().EndBurst();
                                          },
                                          [] {
                                            Viewer::desk().PickListItem(Form1->ListBox1, 0);
                                            Viewer::desk().EndBurst();
                                          }};
  s.insert(s.end(), then.begin(), then.end());
  return s;
}

TEST_F(Viewer, WithoutASelectionAFrameClearsToWhiteAndSetsNoCamera) {
  CreateWindow();
  Run({[&] { Repaint(); },
       [&] {
         EXPECT_GT(Panel()->FrameCount(), 0);
         EXPECT_EQ(Panel()->FrameWidth(), 321);
         EXPECT_EQ(Panel()->FrameHeight(), 385);
         EXPECT_EQ(Covered(), 0);
         EXPECT_EQ(gDevice->Ojo.z, -1.0f);  // the device's own start: never set
       }});
}

// The drawing gets whole numbers, truncated toward zero: 6.9 draws as 6, 0.5 as 0, a pan of
// 19.9 as 19 and -19.9 as -19.
TEST_F(Viewer, ViewValuesAreTruncatedTowardZero) {
  struct Case {
    float* value;
    float exact, fraction;
  };
  const Case cases[] = {{&gEscala, 6.0f, 6.9f},
                        {&gPanX, 19.0f, 19.9f},
                        {&gPanX, -19.0f, -19.9f},
                        {&gPanY, 7.0f, 7.5f},
                        {&gRotY, 2.0f, 2.99f},
                        {&gRotX, -1.0f, -1.5f},
                        // Past the int range (a long drag turns by about 1200 per pixel) and NaN:
                        // the lowest int, as the processor's conversion gives, never undefined.
                        {&gRotY, -2147483648.0f, 3.0e9f},
                        {&gRotX, -2147483648.0f, std::nanf("")}};
  CreateWindow();
  std::vector<std::function<void()>> steps;
  std::vector<uint32_t> exact;
  for (const Case& c : cases) {
    steps.push_back([&, c] {
      *c.value = c.exact;
      Repaint();
    });
    steps.push_back([&, c] {
      exact = Frame();
      *c.value = c.fraction;
      Repaint();
    });
    steps.push_back([&, c] {
      EXPECT_EQ(Frame(), exact) << c.fraction << " drew otherwise than " << c.exact;
      gRotY = gRotX = gPanX = gPanY = 0.0f;
      gEscala = 6.0f;
      Repaint();
    });
  }
  steps.push_back([&] {
    const int full = Covered();
    gEscala = 0.5f;
    Repaint();
    EXPECT_GT(full, 0);
  });
  steps.push_back([&] { EXPECT_EQ(Covered(), 0); });
  Run(WithFigure(*this, steps));
}

// The field is parsed at every frame. A text that is not a number gives up the frame (nothing
// cleared, drawn or presented) and keeps the last valid factor; its box is shown once per
// text, so the user can go on typing.
TEST_F(Viewer, SpinFactorFieldAndItsConversionError) {
  CreateWindow();
  int presented = 0;
  Run(WithFigure(*this, {[&] { Type("2.5"); },
                         [&] {
                           EXPECT_EQ(gMouse->SpinFactor, 2.5f);
                           presented = Panel()->FrameCount();
                           Type("2,5x");
                         },
                         [&] { Repaint(); },
                         [&] {
                           Move(TShiftState() << ssRight, 10, 10);
                           Move(TShiftState() << ssRight, 11, 10);
                         },
                         [&] {
                           EXPECT_EQ(Texts(Prompt::ErrorBox),
                                     std::vector<std::string>{"'2,5x' is not a valid floating point value"});
                           EXPECT_EQ(Panel()->FrameCount(), presented);
                           EXPECT_EQ(gMouse->SpinFactor, 2.5f);
                           // The drag still steps, with the last valid factor.
                           EXPECT_EQ(gRotY, float(999 * 2.5));
                           Type("");
                         },
                         [&] { Repaint(); },
                         [&] {
                           EXPECT_EQ(Texts(Prompt::ErrorBox).size(), 2u);
                           EXPECT_EQ(Texts(Prompt::ErrorBox).back(),
                                     "'' is not a valid floating point value");
                           EXPECT_EQ(Panel()->FrameCount(), presented);
                           Type("3");
                         },
                         [&] {
                           EXPECT_EQ(gMouse->SpinFactor, 3.0f);
                           EXPECT_GT(Panel()->FrameCount(), presented);
                           Type("");  // invalid again after a valid one: a new box
                         },
                         [&] { EXPECT_EQ(Texts(Prompt::ErrorBox).size(), 3u); }}));
}

// The desktop's mode changes under the device: the present fails, the device is reset with
// fresh parameters and its state set again, and the next frames draw the same moveable with
// the same textures and buffers.
TEST_F(Viewer, ALostDeviceIsRecoveredAndDrawsTheSameMoveable) {
  CreateWindow();
  std::vector<uint32_t> before;
  int frames = 0;
  Run(WithFigure(*this, {[&] {
                           before = Frame();
                           frames = Panel()->FrameCount();
                           EXPECT_GT(Covered(), 0);
                           display.ChangeMode(1280, 1024, D3DFMT_X8R8G8B8);
                           Repaint();
                         },
                         [&] {
                           EXPECT_GT(Panel()->FrameCount(), frames) << "no frame after the recovery";
                           EXPECT_EQ(Frame(), before);
                           display.ChangeMode(1280, 1024, D3DFMT_R5G6B5);
                           Repaint();
                         },
                         [&] {
                           EXPECT_EQ(Panel()->FrameFormat(), unsigned(D3DFMT_R5G6B5));
                           const std::vector<uint32_t> after = Frame();
                           ASSERT_EQ(after.size(), before.size());
                           for (size_t i = 0; i < after.size(); ++i)
                             if (!Near(after[i], before[i], 12)) {
                               ADD_FAILURE() << "pixel " << i % 321 << "," << i / 321;
                               break;
                             }
                         }}));
}

float Aspect() { return gDevice->Proyeccion._22 / gDevice->Proyeccion._11; }

// The aspect is the whole-number quotient of the window's outer size, taken again at every
// recovery; narrower than tall it would be 0, and 1 is used instead.
TEST_F(Viewer, AspectIsTheWholeQuotientOfTheOuterSize) {
  CreateWindow();
  EXPECT_FLOAT_EQ(Aspect(), 1.0f);  // 956 x 640
  struct Case {
    int width, height;
    float aspect;
  };
  const Case cases[] = {
      {1279, 640, 1.0f}, {1280, 640, 2.0f}, {1920, 640, 3.0f}, {600, 640, 1.0f}, {300, 1000, 1.0f}};
  // Each step checks the previous size and sets the next one.
  std::vector<std::function<void()>> steps;
  const size_t n = sizeof(cases) / sizeof(cases[0]);
  for (size_t i = 0; i <= n; ++i)
    steps.push_back([&, i] {
      if (i > 0) {
        const Case& c = cases[i - 1];
        EXPECT_FLOAT_EQ(Aspect(), c.aspect) << c.width << " x " << c.height;
        EXPECT_TRUE(std::isfinite(gDevice->Proyeccion._11));
        EXPECT_EQ(Form1->Panel1->Width, 321);  // controls keep their places
        EXPECT_EQ(Form1->Panel1->Height, 385);
      }
      if (i < n) desk().Resize(Form1, cases[i].width, cases[i].height);
      display.ChangeMode(1280, 1024, D3DFMT_X8R8G8B8);
      Repaint();
    });
  steps.push_back([&] { EXPECT_GT(Covered(), 0); });
  Run(WithFigure(*this, steps));
  EXPECT_FLOAT_EQ(AspectoVentana(956, 0), 1.0f);
}

// An 8-bit desktop, on which Direct3D makes no windowed device: the user is told once, the
// window stays up, levels still open and list, and nothing is drawn.
TEST_F(Viewer, WithoutADeviceTheWindowSaysSoAndStaysUsable) {
  display.ChangeMode(1280, 1024, D3DFMT_P8);
  CreateWindow();
  EXPECT_EQ(Texts(Prompt::MessageBox),
            std::vector<std::string>{"No se pudo crear el dispositivo Direct3D: no se dibujará nada"});
  Run(WithFigure(*this, {[&] {
                           EXPECT_EQ(ListLines().size(), 3u);
                           EXPECT_EQ(gMoveableActual, gMoveables[0]);
                           Move(TShiftState() << ssRight, 10, 10);
                           Move(TShiftState() << ssRight, 12, 10);
                         },
                         [&] {
                           EXPECT_EQ(gRotY, float(1999 * double(1.2f)));
                           EXPECT_EQ(Panel()->FrameCount(), 0);
                           Close();
                         }}));
  EXPECT_EQ(gDevice, nullptr);
}

}  // namespace
}  // namespace apptest
