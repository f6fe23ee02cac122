#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <glm/gtc/quaternion.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/Bot.h"
#include "engine/render/SpriteRenderer.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsManager.h"
#include "game/core/Spawning.h"
#include "game/play/PlayerCollision.h"
#include "support/GameFixture.h"

namespace {

using Type = eng::PointerEvent::Type;

// The real main scene with the bot at the controls. Every frame's input is the bot's alone, and
// each pointer event is checked against what a finger on this screen could do.
struct BotTest : test::GameFixture {
  std::ostringstream out;
  app::BotStep bot;
  bool running = true;
  std::set<uint64_t> fruitMissed;
  bool steeredFromAWidget = false;

  void returningPlayer() {
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("privacyPolicy", 1);
    prefs().setInt("tutMode", 0);
  }

  void startBot(int levels = 1) {
    startGame();
    bot = app::makeBot(engine, levels, out);
  }

  void botFrame() {
    eng::FrameInput in;
    if (running) running = bot(engine, in);
    const glm::vec2 screen(float(engine.screenWidth), float(engine.screenHeight));
    for (const eng::PointerEvent& e : in.pointer) {
      EXPECT_TRUE(e.position.x >= 0 && e.position.y >= 0 && e.position.x <= screen.x && e.position.y <= screen.y)
          << "a finger off the screen at " << e.position.x << ", " << e.position.y;
      // While the level plays, every press is the finger going down to steer.
      if (e.type == Type::Down && gm().isPlaying && !world().find("revivePanel") && engine.ui.pointerOverUI(e.position))
        steeredFromAWidget = true;
    }
    engine.tick(in);
    countMissedFruit();
  }

  // Plays until `done` or `seconds` more of real time; answers `done`.
  bool playUntil(const std::function<bool()>& done, double seconds) {
    const double end = engine.time.unscaledTime + seconds;
    while (!done() && running && engine.time.unscaledTime < end) botFrame();
    return done();
  }

  eng::Object* knife() { return world().findWithTag("Player"); }
  game::PlayerCollision& pc() { return *gm().pc; }

  // A whole fruit that has dropped well below the knife has been let through.
  void countMissedFruit() {
    eng::Object* k = knife();
    if (!k) return;
    for (eng::Object* f : world().findAllWithTag("Fruit")) {
      const auto* sr = f->get<eng::SpriteRenderer>();
      if (!sr || !sr->enabledForDrawing()) continue;
      if (f->transform.position().y < k->transform.position().y - 3.f)
        fruitMissed.insert(uint64_t(f->id().index) << 32 | f->id().generation);
    }
  }
};

TEST_F(BotTest, FromAFreshInstallItAcceptsThePolicyAndPlaysThroughTheTutorial) {
  startBot();
  ASSERT_TRUE(active("Canvas/privacyPolicy"));
  ASSERT_TRUE(game::GameManager::tutorialMode);

  // The tutorial only moves on when its fruit are cut, its hurdle is let past and its bee killed.
  EXPECT_TRUE(playUntil([&] { return !game::GameManager::tutorialMode; }, 120)) << "the tutorial never handed over";
  EXPECT_FALSE(active("Canvas/privacyPolicy"));
  EXPECT_TRUE(playUntil([&] { return active("spawnManager"); }, 10)) << "normal play did not begin";
  EXPECT_FALSE(steeredFromAWidget);
  EXPECT_EQ(out.str(), "") << "no level has ended yet";
}

TEST_F(BotTest, CutsTheFruitOfAQuietLevel) {
  returningPlayer();
  startBot();
  ASSERT_TRUE(playUntil([&] { return gm().isPlaying; }, 10));
  const int before = gm().score;
  playUntil([] { return false; }, 60);
  EXPECT_EQ(fruitMissed.size(), 0u);
  EXPECT_GT(gm().score, before) << "no juice reached the jug";
  EXPECT_FALSE(steeredFromAWidget);
}

TEST_F(BotTest, KeepsTheKnifeClearOfHazardsDroppedOntoIt) {
  returningPlayer();
  startBot();
  ASSERT_TRUE(playUntil([&] { return gm().isPlaying; }, 10));
  game::Spawning& sp = *gm().sp;

  const char* const rows[] = {"Hurdle0", "Hurdle1", "Hurdle2", "HurdleBomb"};
  for (const char* name : rows) {
    SCOPED_TRACE(name);
    const eng::Object* tmpl = nullptr;
    for (const eng::ObjectRef& h : sp.spawnObjHurdles)
      if (h && h->name() == name) tmpl = h.get();
    ASSERT_NE(tmpl, nullptr);
    const float health = pc().playerHealth;
    // Straight down the knife's line, from high on the screen.
    const glm::vec3 above{knife()->transform.position().x, 8.f, 0.f};
    eng::ObjectRef hazard = world().instantiate(*tmpl, above, glm::quat(1.f, 0.f, 0.f, 0.f), sp.flow.get());
    playUntil([&] { return !hazard || hazard->transform.position().y < knife()->transform.position().y - 4.f; }, 15);
    EXPECT_GE(pc().playerHealth, health) << "the knife was hit";
  }
  EXPECT_FALSE(steeredFromAWidget);
}

TEST_F(BotTest, TakesTheReviveOnOffer) {
  returningPlayer();
  struct Row {
    const char* name;
    int gems;
    bool video;
    int gemsAfter;
  };
  const Row rows[] = {
      {"a gem when it has one", 5, false, 4},
      {"the video when it has no gem", 0, true, 0},
  };
  // Short videos, and none at all until a row asks for one.
  game::AdsConfigOverride shortVideos("primaryNetwork.videoSeconds = 3\nsecondaryNetwork.videoSeconds = 3");
  std::optional<game::AdsConfigOverride> noVideo;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    prefs().setInt("diamonds", row.gems);
    if (!row.video) noVideo.emplace("primaryNetwork.rewarded.fill = no\nsecondaryNetwork.initFailure = InternalError");
    else noVideo.reset();
    // A fresh level each time, which also takes the networks' new behaviour: a level offers only
    // one revive.
    if (&row == rows) startBot();
    else reload();
    game::AdsManager& ads = game::AdsManager::Instance();
    if (row.video) ads.startRoutine(ads.RequestRewardBasedVideo(0));
    ASSERT_TRUE(playUntil([&] { return gm().isPlaying; }, 10));
    playUntil([] { return false; }, 1);  // the knife finds its controller on its first frame
    ASSERT_EQ(ads.RewardIsAvailable(), row.video);

    pc().GameOver();
    ASSERT_TRUE(playUntil([&] { return active("Canvas/revivePanel"); }, 10)) << "no revive offer";
    if (row.video) {
      EXPECT_TRUE(playUntil([&] { return world().find("FullScreenAd") != nullptr; }, 10)) << "no video came up";
      EXPECT_TRUE(playUntil([&] { return world().find("FullScreenAd") == nullptr; }, 10))
          << "the bot did not close the video";
      EXPECT_TRUE(world().findAny("AdsCanvas/FullScreenAd")) << "the ad screen is there";
    }
    EXPECT_TRUE(playUntil([&] { return !gm().gameFailed && knife(); }, 10)) << "the bot did not revive";
    EXPECT_EQ(prefs().getInt("diamonds"), row.gemsAfter);
  }
  EXPECT_EQ(out.str(), "") << "a revived level goes on";
}

TEST_F(BotTest, ReportsEachFailedAttemptAndRetriesUntilItHasPlayedItsLevels) {
  returningPlayer();
  prefs().setInt("diamonds", 0);  // and no video: a death is final
  game::AdsConfigOverride noVideo("primaryNetwork.rewarded.fill = no\nsecondaryNetwork.initFailure = InternalError");
  startBot(2);
  for (int attempt = 1; attempt <= 2; ++attempt) {
    SCOPED_TRACE(attempt);
    // The retry starts play by itself after the reload.
    ASSERT_TRUE(playUntil([&] { return gm().isPlaying && knife(); }, 20));
    playUntil([] { return false; }, 1);
    pc().GameOver();
    ASSERT_TRUE(playUntil([&] { return active("Canvas/levelFailedPanel"); }, 10));
    // The retry reloads the scene, which is built over a few frames.
    playUntil([&] { return !world().find("Canvas/levelFailedPanel") || !running; }, 10);
    playUntil([&] { return !engine.scenes.loading(); }, 1);
  }
  EXPECT_FALSE(running) << "two levels played, the bot is done";
  std::istringstream lines(out.str());
  std::string line;
  int n = 0;
  while (std::getline(lines, line)) {
    ++n;
    EXPECT_EQ(line.rfind("level 1 failed coins 100 jugs 0 seconds ", 0), 0u) << line;
  }
  EXPECT_EQ(n, 2) << out.str();
}

}  // namespace
