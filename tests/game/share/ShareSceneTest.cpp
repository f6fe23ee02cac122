// The main menu's share and rate controls in the real scene, pressed the way a script (and a
// player) presses them: by name, where they are drawn, only if nothing covers them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "scenes/Links.h"
#include "support/GameFixture.h"

namespace {

struct ShareSceneTest : test::GameFixture {
  std::optional<app::ScriptPlayer> player;

  void SetUp() override { startGame(); }

  void play(const char* script) { player.emplace(app::parseScript(script, "share.txt")); }
  // Runs frames, feeding the script, until `seconds` of unscaled time since the start.
  void runScriptUntil(double seconds) {
    while (engine.time.unscaledTime + 1e-9 < seconds) {
      eng::FrameInput in;
      player->feed(engine.time.unscaledTime + in.dt, in);
      engine.tick(in);
    }
  }
  eng::Rect canvasRect(std::string_view path) { return obj(path).get<eng::RectTransform>()->canvasRect().value(); }
};

TEST_F(ShareSceneTest, ThePlayerSharesTheGameAndRatesIt) {
  play("2 click acceptPolicy\n3 click OnAndroidTextSharingClick\n3.5 click RateUs\n");
  ASSERT_NO_THROW(runScriptUntil(3.2));
  const eng::ShareIntent expected{"text/plain", scenes::links::kShareSubject, scenes::links::kShareBody, "Share Via"};
  ASSERT_EQ(engine.platform.sharedIntents().size(), 1u);
  EXPECT_EQ(engine.platform.sharedIntents()[0], expected);
  EXPECT_TRUE(active("copiedNotice"));

  ASSERT_NO_THROW(runScriptUntil(4));
  EXPECT_EQ(engine.platform.openedURLs(), std::vector<std::string>{scenes::links::kStorePage});
  EXPECT_TRUE(active("copiedNotice")) << "the rate control's press went to the notice";
  runScriptUntil(6);
  EXPECT_FALSE(active("copiedNotice"));
  EXPECT_EQ(engine.platform.sharedIntents().size(), 1u);
}

TEST_F(ShareSceneTest, TheControlsKeepToTheBottomCornersClearOfEveryOtherControl) {
  play("2 click acceptPolicy\n");
  ASSERT_NO_THROW(runScriptUntil(3));
  const eng::Rect canvas{{0, 0}, {1080, 1920}};
  for (const char* control : {"OnAndroidTextSharingClick", "RateUs"}) {
    SCOPED_TRACE(control);
    const eng::Rect r = canvasRect(control);
    EXPECT_EQ(r.intersect(canvas).size, r.size) << "partly off the canvas";
    // Well below the play button (y 760) and the title (y 1500).
    EXPECT_LT(r.max().y, 400.f);
    EXPECT_TRUE(r.max().x < 300.f || r.min.x > 780.f) << "not in a corner";
    for (eng::Button* other : world().findAllOfType<eng::Button>()) {
      if (&other->object() == &obj(control)) continue;
      const glm::vec2 overlap = r.intersect(canvasRect(other->object().path())).size;
      EXPECT_EQ(overlap.x * overlap.y, 0.f) << other->object().path();
    }
  }
}

TEST_F(ShareSceneTest, EveryLinkTheGameSendsAPlayerToIsOneTheLinkFacilityOpens) {
  // The rating link stays in the store application's own scheme, so the phone opens the store.
  EXPECT_EQ(scenes::links::kStorePage.rfind("market://details?id=", 0), 0u);
  for (const std::string& link : {scenes::links::kStorePage, scenes::links::kMailToUs, scenes::links::kShareBody}) {
    SCOPED_TRACE(link);
    EXPECT_TRUE(engine.platform.openURL(link));
  }
}

}  // namespace
