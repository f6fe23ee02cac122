/*
 * Checks the two readouts of FPSDisplay, an overlay label laid out from the screen size and a text
 * label in the scene, along with the frame rate it requests. Tests feed frames of a chosen length
 * and read both texts afterwards. The displayed time is smoothed over frames, so a reading depends
 * on the frames that came before it.
 */
#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/fx/FPSDisplay.h"
#include "support/EngineFixture.h"

namespace {

using test::EngineFixture;

struct FPSDisplayTest : EngineFixture {
  eng::Label* fpsText = nullptr;

  void SetUp() override {
    world().beginBuild();
    eng::Object& o = world().create("FPS");
    fpsText = &world().create("FPSText", &o).add<eng::Label>();
    o.add<game::FPSDisplay>().FPSText = *fpsText;
    world().endBuild();
  }
  // Expecting exactly one label also checks that labels do not pile up from frame to frame.
  const eng::OverlayLabel& overlayLabel() {
    EXPECT_EQ(engine.overlay.labels().size(), 1u);
    return engine.overlay.labels().front();
  }
};

TEST(FPSDisplayStartTest, AsksForSixtyFramesPerSecondOnCreation) {
  eng::Engine engine;
  // Starts at a different rate so that the 60 must come from the component, which sets it without
  // a frame being run.
  engine.platform.targetFrameRate = 30;
  engine.world.create("FPS").add<game::FPSDisplay>();
  EXPECT_EQ(engine.platform.targetFrameRate, 60);
}

TEST_F(FPSDisplayTest, OverlayLabelIsTwoHundredthsOfTheScreenHighAcrossItsTopEdge) {
  struct Row {
    int width, height;
    int expected;
  };
  // The height is cut down to a whole number, not rounded: 1280 * 2 / 100 is 25.6 and gives 25.
  const Row rows[] = {{1080, 1920, 38}, {540, 960, 19}, {1440, 2960, 59}, {720, 1280, 25}};
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height));
    engine.screenWidth = row.width;
    engine.screenHeight = row.height;
    frame();
    const eng::OverlayLabel& l = overlayLabel();
    EXPECT_EQ(l.x, 0.f);
    EXPECT_EQ(l.y, 0.f);
    EXPECT_EQ(l.w, float(row.width));
    EXPECT_EQ(l.h, float(row.expected));
    EXPECT_EQ(l.fontSize, row.expected);
    EXPECT_TRUE(l.anchorUpperLeft);
    EXPECT_EQ(l.color, (eng::Color{0, 0, 0.5f, 1}));
  }
}

TEST_F(FPSDisplayTest, SettlesOnTheRealFrameRateWhateverTheTimeScale) {
  struct Row {
    const char* name;
    double dt;
    double timeScale;
    int frames;
    const char* overlay;
    const char* label;
  };
  // The rows share one component and must stay in this order: the last one starts from the
  // smoothed 33.3 ms left by the second.
  const Row rows[] = {
      {"steady 60 fps", 1.0 / 60, 1, 120, "16.7 ms (60 fps)", "60"},
      {"steady 30 fps while paused", 1.0 / 30, 0, 120, "33.3 ms (30 fps)", "30"},
      // Smoothed down from above, the frame time stays a hair over a sixtieth: the rounded overlay
      // reads 60, the whole part in the label 59.
      {"back down to 60 fps", 1.0 / 60, 1, 240, "16.7 ms (60 fps)", "59"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A scale of zero stops game time, so a correct reading here shows that real frame time is
    // measured.
    engine.time.setTimeScale(row.timeScale);
    frames(row.frames, row.dt);
    EXPECT_EQ(overlayLabel().text, row.overlay);
    EXPECT_EQ(fpsText->text, row.label);
  }
}

TEST_F(FPSDisplayTest, FramesOfNoLengthShowZeroRatherThanInfinity) {
  // A rate computed as one over the frame time would divide by zero here.
  frames(3, 0.0);
  EXPECT_EQ(overlayLabel().text, "0.0 ms (0 fps)");
  EXPECT_EQ(fpsText->text, "0");
}

}  // namespace
