#include "game/core/goDown.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "support/GameFixture.h"

namespace {

// A controller that has read the level, and a scrolling container with the descent on it.
struct DescentTest : test::GameFixture {
  game::GameManager* gm = nullptr;
  game::goDown* gd = nullptr;
  eng::Object* container = nullptr;
  double created = 0;

  void build(int level, bool playing) {
    for (eng::Object* root : std::vector<eng::Object*>(world().roots())) world().destroy(*root);
    world().flushDestroyed();
    engine.log.clear();
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", level);
    eng::Object& g = world().create("GameManager");
    g.setTag("GameManager");
    gm = &g.add<game::GameManager>();
    container = &world().create("gd");
    gd = &container->add<game::goDown>();
    gd->gm = *gm;
    gd->stop = false;
    frame();
    created = engine.time.time;
    gm->isPlaying = playing;
  }
  bool logged(const std::string& line) const {
    const auto& lines = engine.log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  void runFor(double seconds) {
    const double until = created + seconds;
    while (engine.time.time + 1e-9 < until) frame();
  }
};

TEST_F(DescentTest, EachLevelStartsAtItsSpeedAndClimbsInTenthsToItsTop) {
  // Sums of 0.1f fall just short of whole tenths, so a top speed that is a whole tenth above the
  // start takes one step more than the arithmetic says (level 4: eleven steps, ending at 2.6).
  struct Row {
    int level;
    const char* logged;
    float start;
    int steps;
    float final;
  };
  const std::vector<Row> rows = {
      {1, "1.5", 1.5f, 0, 1.5f},   {2, "1.5", 1.5f, 3, 1.8f},   {3, "1.5", 1.5f, 5, 2.0f},
      {4, "1.5", 1.5f, 11, 2.6f},  {5, "1.5", 1.5f, 16, 3.1f},  {6, "1.75", 1.75f, 18, 3.55f},
      {7, "2", 2.f, 21, 4.1f},     {8, "2.25", 2.25f, 23, 4.55f}, {9, "2.5", 2.5f, 26, 5.1f},
      {10, "2.5", 2.5f, 26, 5.1f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    build(row.level, true);
    runFor(0.2);
    EXPECT_FLOAT_EQ(gd->gmSpeed, row.start);
    EXPECT_TRUE(logged(std::string("Stating speed ======== ") + row.logged));
    EXPECT_EQ(engine.log.count("Stating speed ======== "), 1u);

    // Every change is a step of a tenth, and there are exactly as many as the table says, even
    // with three more chances to climb past the top.
    int steps = 0;
    float last = gd->gmSpeed;
    while (engine.time.time + 1e-9 < created + 2 + 3.0 * (row.steps + 3)) {
      frame();
      if (gd->gmSpeed != last) {
        ++steps;
        EXPECT_NEAR(gd->gmSpeed - last, 0.1f, 1e-6f);
        last = gd->gmSpeed;
      }
    }
    EXPECT_EQ(steps, row.steps);
    EXPECT_NEAR(gd->gmSpeed, row.final, 1e-5f);
    EXPECT_EQ(game::goDown::SgmSpeed, gd->gmSpeed);
  }
}

TEST_F(DescentTest, StepsComeTwoSecondsInThenEveryThreeAndOnlyWhilePlaying) {
  // Level 10 starts at 2.5. Play is not running at the first step; it runs from 4 s on.
  struct Row {
    double at;
    float speed;
  };
  build(10, false);
  const std::vector<Row> rows = {{1.95, 2.5f}, {2.05, 2.5f}, {4.9, 2.5f}, {5.05, 2.6f}, {7.95, 2.6f}, {8.05, 2.7f}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    if (row.at > 4) gm->isPlaying = true;
    runFor(row.at);
    EXPECT_FLOAT_EQ(gd->gmSpeed, row.speed);
  }
}

TEST_F(DescentTest, TheContainerMovesWithScaledTimeUnlessStoppedAndTheSpeedIsAlwaysPublished) {
  // Level 10, playing: 1.5 until the level is read at 0.1 s, 2.5 until 2 s, 2.6 until 5 s, then 2.7.
  struct Row {
    const char* name;
    bool stop;
    double timeScale;
    float travelled;  // in 6 s of real time
    float speed;      // then
  };
  const std::vector<Row> rows = {
      {"moving", false, 1, 1.5f * 0.1f + 2.5f * 1.9f + 2.6f * 3 + 2.7f * 1, 2.7f},
      {"slow motion halves the time that passes", false, 0.5, 1.5f * 0.1f + 2.5f * 1.9f + 2.6f * 1, 2.6f},
      {"stopped: still, but the speed climbs and is published", true, 1, 0.f, 2.7f},
      {"paused: nothing moves, not even the level's first read", false, 0, 0.f, 1.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    build(10, true);
    gd->stop = row.stop;
    engine.time.setTimeScale(row.timeScale);
    const float y0 = container->transform.position().y;
    const double until = engine.time.unscaledTime + 6;
    while (engine.time.unscaledTime + 1e-9 < until) frame();
    EXPECT_NEAR(y0 - container->transform.position().y, row.travelled, 0.1f);
    EXPECT_FLOAT_EQ(gd->gmSpeed, row.speed);
    EXPECT_EQ(game::goDown::SgmSpeed, gd->gmSpeed);
  }
}

}  // namespace
