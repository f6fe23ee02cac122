// Screenshot sharing's capture: when it is taken, and that a press is never turned away for good.
#include <gtest/gtest.h>

#include "game/share/ShareGame.h"
#include "support/EngineFixture.h"

namespace {

// Presses from inside a frame, as a button does, and looks at the captures by the late update.
struct Presser : eng::ComponentOf<Presser> {
  eng::Ref<game::ShareGame> share;
  int presses = 0;         // in the next frame
  bool hideAfter = false;  // leave the active hierarchy right after pressing
  int capturesByLateUpdate = 0;

  void update() override {
    for (; presses > 0; --presses) share->SharreSocialMedia();
    if (hideAfter) share->object().setActive(false);
  }
  void lateUpdate() override { capturesByLateUpdate = share->captures; }
};

struct ShareGameTest : test::EngineFixture {
  game::ShareGame* share = nullptr;
  Presser* presser = nullptr;

  void SetUp() override {
    share = &world().create("ShareGame").add<game::ShareGame>();
    presser = &world().create("Presser").add<Presser>();
    presser->share = *share;
    frame();
  }
};

TEST_F(ShareGameTest, APressCapturesTheFrameOnceItsDrawingIsDone) {
  struct Row {
    const char* name;
    int presses;
  };
  const Row rows[] = {{"one press", 1}, {"presses in one frame share its capture", 3}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const int before = share->captures;
    presser->presses = row.presses;
    engine.screenWidth = 540;
    engine.screenHeight = 960;
    frame();
    EXPECT_EQ(presser->capturesByLateUpdate, before) << "captured before the frame was finished";
    EXPECT_EQ(share->captures, before + 1);
    EXPECT_EQ(share->screenshot.frame, engine.frame());
    EXPECT_EQ(share->screenshot.width, 540);
    EXPECT_EQ(share->screenshot.height, 960);
  }
}

TEST_F(ShareGameTest, CaptureScreenshootCapturesAtOnce) {
  frames(3);
  share->CaptureScreenshoot();
  EXPECT_EQ(share->captures, 1);
  EXPECT_EQ(share->screenshot.frame, engine.frame());
}

TEST_F(ShareGameTest, APressCutShortByHidingLeavesTheNextPressWorking) {
  presser->presses = 1;
  presser->hideAfter = true;
  frame();
  EXPECT_EQ(share->captures, 0);
  presser->hideAfter = false;
  share->object().setActive(true);
  presser->presses = 1;
  frame();
  EXPECT_EQ(share->captures, 1);
}

}  // namespace
