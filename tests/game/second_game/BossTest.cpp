// The run's boss: its health and throwing period by level, the hover, the seeds, the defeat, and
// the end marker that calls it in.
#include <gtest/gtest.h>

#include "engine/ui/Slider.h"
#include "game/second_game/Boss.h"
#include "game/second_game/RunFixture.h"
#include "game/second_game/SASPlayer.h"

namespace {

using test::RunFixture;

TEST(RunBossLevels, HealthGrowsAndThePeriodShortensWithTheLevel) {
  struct Case {
    int level;
    float health, period;
  };
  // From level 60 the formula gives 0 or less; the boss keeps level 30's period there.
  const Case cases[] = {{0, 800, 3},      {10, 1800, 2.5f},   {30, 3800, 1.5f},
                        {59, 6700, 0.05f}, {60, 6800, 1.5f}, {1000, 100800, 1.5f}};
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(game::boss0::levelHealth(c.level), c.health) << c.level;
    EXPECT_NEAR(game::boss0::levelFireRate(c.level), c.period, 1e-4f) << c.level;
  }
}

// A boss above its hover height on the level container, a seed template, and the knife's mover.
struct RunBossFight : RunFixture {
  game::boss0* boss = nullptr;
  game::SASPlayer* mover = nullptr;
  eng::Object* container = nullptr;
  eng::Slider* slider = nullptr;

  void buildAt(int level, float sceneRate = 3.f) {
    prefs().setInt("Level", level);
    container = &plain("Container");
    gm->newParent = container;
    mover = &plain("Knife").add<game::SASPlayer>();
    eng::Object& b = plain("Boss");
    b.transform.setLocalPosition({0, 5, 0});
    boss = &b.add<game::boss0>();
    boss->fireRate = sceneRate;
    eng::Object& seed = world().createTemplate("Seed");
    seed.add<game::sead>();
    boss->blut = seed;
    boss->blutPos1 = world().create("Hand1", &b);
    boss->blutPos2 = world().create("Hand2", &b);
    eng::Object& holder = plain("HealthHolder", false);
    slider = &holder.add<eng::Slider>();
    boss->helathSlider = holder;
    boss->healthSlider = *slider;
    build();
  }
  size_t seeds() { return world().findAllOfType<game::sead>().size(); }
  void descendBelowHover() {
    container->transform.setPosition({0, -1, 0});
    frame();
  }
};

TEST_F(RunBossFight, SetsUpFromTheStoredLevelAndKeepsALowScenePeriod) {
  buildAt(10, 2.f);
  EXPECT_FLOAT_EQ(boss->Health, 1800);
  EXPECT_FLOAT_EQ(slider->maxValue, 1800);
  EXPECT_FLOAT_EQ(slider->value(), 1800);
  EXPECT_TRUE(boss->helathSlider->activeSelf());
  EXPECT_FLOAT_EQ(boss->fireRate, 2.f);
  EXPECT_EQ(boss->object().parent(), container);
  EXPECT_FLOAT_EQ(mover->moveArea.height, 2.9f);
}

TEST_F(RunBossFight, HoversBelowItsHeightAndThrowsAtTheLevelsPace) {
  buildAt(10);  // level 10's row: the first seed after 3.1 s, falling at 3.3
  EXPECT_FLOAT_EQ(boss->fireRate, 2.5f);
  runUntil(5);
  EXPECT_EQ(seeds(), 0u);  // above its hover height: riding down, not throwing
  descendBelowHover();
  EXPECT_EQ(boss->object().parent(), nullptr);
  const double hoverAt = engine.time.time;
  runUntil(hoverAt + 3.0);
  EXPECT_EQ(seeds(), 0u);
  runUntil(hoverAt + 3.2);
  EXPECT_EQ(seeds(), 1u);
  runUntil(hoverAt + 3.2 + 2.5 * 2);
  EXPECT_EQ(seeds(), 3u);
  ASSERT_FALSE(world().findAllOfType<game::sead>().empty());
  EXPECT_FLOAT_EQ(world().findAllOfType<game::sead>().front()->downspeed, -3.3f);
}

TEST_F(RunBossFight, TheEndlessLevelsBossStillThrows) {
  buildAt(1000);  // the formula's period would be -47; the first seed comes after 3 s
  EXPECT_FLOAT_EQ(boss->fireRate, 1.5f);
  descendBelowHover();
  runUntil(engine.time.time + 3.05 + 1.5 * 3);
  EXPECT_EQ(seeds(), 4u);
}

TEST_F(RunBossFight, StopsThrowingAtFiveAndEachHitAfterDefeatDefeatsAgain) {
  buildAt(0);  // the first seed after 5 s, then one every 3
  descendBelowHover();
  boss->Health = 6;
  runUntil(engine.time.time + 5.1);
  const size_t thrown = seeds();
  EXPECT_GE(thrown, 1u);
  boss->Demage();
  EXPECT_FLOAT_EQ(boss->Health, 5);
  runUntil(engine.time.time + 9);
  EXPECT_EQ(seeds(), thrown);
  for (int i = 0; i < 5; ++i) boss->Demage();
  EXPECT_FALSE(boss->helathSlider->activeSelf());
  boss->helathSlider->setActive(true);
  boss->Demage();  // after defeat: the defeat steps again
  EXPECT_FLOAT_EQ(boss->Health, -1);
  EXPECT_FALSE(boss->helathSlider->activeSelf());
}

TEST_F(RunBossFight, ASeedHopsUpAndRightThenFallsSpinning) {
  buildAt(0);  // level 0's seeds fall at 2.3
  eng::Object& seed = world().instantiate(*boss->blut, {0, 0, 0}, {1, 0, 0, 0});
  runUntil(engine.time.time + 0.4 - 1e-3);
  EXPECT_NEAR(seed.transform.position().x, 0.8f, 0.05f);
  EXPECT_NEAR(seed.transform.position().y, 1.2f, 0.06f);
  runUntil(engine.time.time + 0.05);  // past the hop
  const glm::vec3 top = seed.transform.position();
  runUntil(engine.time.time + 1.0);
  EXPECT_NEAR(seed.transform.position().x, top.x, 0.04f);
  EXPECT_NEAR(seed.transform.position().y, top.y - 2.3f, 0.05f);
  EXPECT_NE(seed.transform.angleZ(), 0.f);
}

TEST_F(RunFixture, TheEndMarkerCallsTheBossOnceWhileTheContainerCarriesIt) {
  eng::Object& container = plain("Container");
  gm->newParent = container;
  eng::Object& canvas = plain("RunCanvas");
  auto& cc = canvas.add<game::canves_click>();
  eng::Object& show = plain("BossShow", false);
  cc.bossShowpanel = show;
  eng::Object& marker = plain("Marker");
  marker.transform.setLocalPosition({0, -5, 0});
  marker.add<game::WinningImage>().canvesclick = cc;
  build();
  EXPECT_EQ(marker.parent(), &container);
  frames(3);
  EXPECT_FALSE(show.activeSelf());
  container.transform.setPosition({0, -0.2f, 0});
  frames(2);
  EXPECT_TRUE(show.activeSelf());
  show.setActive(false);
  frames(30);
  EXPECT_FALSE(show.activeSelf()) << "the marker must fire once";
}

}  // namespace
