/*
 * Plays boss fights in the real main scene and checks the timing of curtain, rage, bullets, death
 * and health bar. A test first calls bring(), which wakes one boss and starts the clock that
 * since() and until() read. It then steps frames to just before and just after a moment and
 * compares the two states. Blows come either from direct calls to Damage() or from the knife held
 * on the body, which goes through the game's own collision and damage ticks.
 */
#include "game/boss/Boss.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/effects/ShatterFragment.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Image.h"
#include "game/boss/Projectile.h"
#include "game/boss/displayBossHealth.h"
#include "game/core/GameManager.h"
#include "game/core/Spawning.h"
#include "game/play/PlayerCollision.h"
#include "support/GameFixture.h"

namespace {

// The real main scene with one of its bosses brought in by hand, as the spawn director would on a
// boss level, and the clock read from the moment it showed.
struct BossTest : test::GameFixture {
  // Null until bring() has run; restKnifeOnBody() and bossObject() dereference it.
  game::Boss* boss = nullptr;
  double shownAt = 0;

  // The preferences are written before the game starts, so the scene comes up with them already in
  // place.
  void SetUp() override {
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", 4);
    startGame();
  }

  // A health of zero or less keeps the scene's own value. A given health must be set before the
  // object is activated, or the start-up would take its maximum from the old one. An index past
  // the last boss throws.
  game::Boss& bring(int index = 0, int health = -1) {
    eng::Object& o = *gm().sp->Bosses.at(size_t(index));
    boss = o.get<game::Boss>();
    if (health > 0) boss->health = health;
    o.setActive(true);
    shownAt = engine.time.time;
    return *boss;
  }
  double since() const { return engine.time.time - shownAt; }
  // Seconds count from the boss's showing, not from this call, so until(5.1) after until(5.0) runs
  // only the last tenth. The tiny tolerance stops rounding in the summed frame times from costing
  // an extra frame.
  void until(double seconds) {
    while (since() + 1e-9 < seconds) frame();
  }
  // Counts bullets alive now, not shots fired.
  int bullets() {
    int n = 0;
    world().forEach([&](eng::Object& o) { n += o.get<game::Projectile>() != nullptr; });
    return n;
  }
  // The knife shown and armed, resting where the boss's body is.
  void restKnifeOnBody() {
    // This places the knife once and does not attach it, so a test that needs lasting contact
    // calls it again after each frame.
    eng::Object& knife = *gm().player;
    knife.setActive(true);
    knife.get<eng::CapsuleCollider2D>()->setEnabled(true);
    knife.transform.setPosition(boss->col->object().transform.position());
  }
  eng::Object* bossObject(const std::string& name) { return boss->object().find(name); }
};

// Rage needs health strictly below maxHealth / 2 in whole numbers. From 10 the half is 5, so 5 is
// still calm and 4 rages; from 9 it is 4, so 3 rages. From 3 or 2 it is 1, so only 0 is below it,
// and that is the killing blow.
TEST_F(BossTest, RageBeginsBelowHalfHealthInIntegerHalvesAndAtTinyHealthOnlyWithTheKillingBlow) {
  struct Row {
    const char* name;
    int health;
    int rageAt;  // the health at which the rage look comes on
  };
  int bossIndex = 0;
  for (const Row& row : std::vector<Row>{{"ten rages at four", 10, 4},
                                         {"nine rages at three (9 / 2 = 4)", 9, 3},
                                         {"three rages with the killing blow", 3, 0},
                                         {"two rages with the killing blow", 2, 0}}) {
    SCOPED_TRACE(row.name);
    game::Boss& b = bring(bossIndex++, row.health);  // a fresh boss each: its start-up reads the health
    until(5.1);
    // A marker no health reaches in this loop, which ends at the death, so only the first raging
    // blow is recorded.
    int rageAt = -99;
    while (!b.dead) {
      b.Damage();
      if (b.rage && rageAt == -99) rageAt = b.health;
      EXPECT_EQ(b.bossAnim->getBool("Hit"), true);
    }
    EXPECT_EQ(rageAt, row.rageAt);
    EXPECT_EQ(b.maxHealth, row.health);
    // At the killing blow the death's first step runs before the rage step, so a boss that rages
    // only then keeps its rage backdrop and silhouette through the death.
    const bool ragedAtDeath = row.rageAt == 0;
    EXPECT_EQ(b.bossBG2->activeSelf(), ragedAtDeath);
    EXPECT_EQ(b.silhouette->activeSelf(), ragedAtDeath);
    EXPECT_TRUE(b.victoryText->activeSelf());
    EXPECT_FALSE(b.object().get<eng::Animator>()->enabled()) << "the motion stops at the death";

    b.Damage();
    EXPECT_EQ(b.health, -1) << "a blow after the death still counts";
    // The finished boss is put away before the next row brings in another.
    b.object().setActive(false);
    frame();
  }
}

TEST_F(BossTest, TheCurtainKeepsTheBodyOutOfReachForFiveSecondsThenEveryTickHurts) {
  game::Boss& b = bring(0, 30);
  frame();
  restKnifeOnBody();
  struct Row {
    double at;
    bool curtain, body;
  };
  for (const Row& row : std::vector<Row>{{1.0, true, false}, {4.95, true, false}, {5.05, false, true}}) {
    SCOPED_TRACE(row.at);
    until(row.at);
    restKnifeOnBody();  // the body prowls; the blade follows it
    EXPECT_EQ(b.bossCurtain->activeSelf(), row.curtain);
    EXPECT_EQ(b.col->enabled(), row.body);
    if (!row.body) {
      EXPECT_EQ(b.health, 30);
    }
  }
  // The interval is read from the game, so retuning the damage rate does not break the test.
  const float rate = gm().pc->bossDamageRate;
  while (since() < 5.05 + 10 * rate) {
    frame();
    restKnifeOnBody();
  }
  // The margin of one allows for where the first tick falls against the start of the window and
  // the frame steps.
  EXPECT_NEAR(b.health, 30 - 10, 1) << "one point per damage tick while the blade rests on the body";
}

TEST_F(BossTest, TheFirstBulletLeavesElevenPointFourSecondsInAfterAnAimThatFreezesTheMotion) {
  game::Boss& b = bring(1);
  auto& motion = *b.object().get<eng::Animator>();
  until(9.95);
  EXPECT_EQ(motion.speed, b.BossSpeed);
  until(10.05);
  EXPECT_EQ(motion.speed, 0.f) << "the boss stands still to aim";
  until(11.35);
  EXPECT_EQ(bullets(), 0);
  until(11.45);
  EXPECT_EQ(bullets(), 1);
  EXPECT_EQ(motion.speed, b.BossSpeed);
  // Two are in flight only if the first bullet is still alive, so this also relies on spawnRate
  // being shorter than a bullet's life.
  until(11.45 + b.spawnRate);
  EXPECT_EQ(bullets(), 2) << "bullets live five seconds, so several can be in flight";
}

TEST_F(BossTest, TheDeathShattersTheBossAndCompletesTheLevelThreePointSixSecondsAfterTheKillingBlow) {
  game::Boss& b = bring(0, 1);
  until(5.1);
  // The later moments are offsets from this blow: the explosion falls between 2.05 and 2.15
  // seconds after it, and completion between 3.55 and 3.65.
  const double blow = since();
  b.Damage();
  ASSERT_TRUE(b.dead);
  // A reference that can be tested after its object is destroyed, taken while the character still
  // exists.
  eng::ObjectRef character = b.bossAnim->object();
  until(blow + 2.05);
  EXPECT_TRUE(character) << "the picture holds until the explosion";
  EXPECT_TRUE(world().findAllOfType<eng::ShatterFragment>().empty());
  until(blow + 2.15);
  EXPECT_FALSE(character) << "the shattered picture is gone";
  EXPECT_FALSE(world().findAllOfType<eng::ShatterFragment>().empty());
  EXPECT_TRUE(b.colliderExplode->activeSelf());
  until(blow + 3.55);
  EXPECT_FALSE(gm().lcc);
  EXPECT_FALSE(b.colliderExplode->activeSelf());
  until(blow + 3.65);
  EXPECT_TRUE(gm().lcc);
  EXPECT_FALSE(gm().player->get<eng::CapsuleCollider2D>()->enabled()) << "no blow lands after the death began";
  until(blow + 8);
  EXPECT_TRUE(world().findAllOfType<eng::ShatterFragment>().empty()) << "the pieces clean themselves up";
}

TEST_F(BossTest, ABulletLeapsOnlyBetweenTheBoundsThenFallsAndCannotHurtInItsFirstSecond) {
  game::Boss& b = bring(0);
  frame();
  const float right = world().findWithTag("BoundRight")->transform.position().x;
  struct Row {
    const char* name;
    float x;
    bool leaps;
  };
  for (const Row& row : std::vector<Row>{{"inside the bounds it leaps", 0.f, true},
                                         {"outside it falls from the muzzle at once", right + 0.5f, false}}) {
    SCOPED_TRACE(row.name);
    eng::Object& bullet = world().instantiate(*b.projectile, glm::vec3(row.x, 3.f, 0.f), glm::quat(1, 0, 0, 0));
    auto& p = *bullet.get<game::Projectile>();
    // Fixed here so that the expected fall speed below is known.
    p.downForce = 4.f;
    const double from = engine.time.time;
    frame();
    const glm::vec3 start = bullet.transform.position();
    while (engine.time.time - from < 0.3) frame();
    const glm::vec3 d = bullet.transform.position() - start;
    // The start position was read one frame after the clock, so that frame is taken off. Stopping
    // at 0.3 seconds leaves about 0.283 of measured flight: roughly 0.57 up for a leap, or 1.13
    // down for a fall.
    const float dt = float(engine.time.time - from) - float(1.0 / 60.0);
    if (row.leaps) {
      EXPECT_NEAR(d.y, 2.f * dt, 0.05f);
      // The leap may go to either side, so only the sideways distance is checked.
      EXPECT_NEAR(std::abs(d.x), 2.f * dt, 0.05f);
    } else {
      EXPECT_NEAR(d.y, -4.f * dt, 0.05f);
      EXPECT_FLOAT_EQ(d.x, 0.f);
    }
    world().destroy(bullet);
    frame();
  }

  // A bullet parked on the knife: harmless until its collider arms at one second.
  restKnifeOnBody();
  eng::Object& knife = *gm().player;
  const float health = gm().pc->playerHealth;
  eng::Object& bullet = world().instantiate(*b.projectile, knife.transform.position(), glm::quat(1, 0, 0, 0));
  eng::ObjectRef shot = bullet;
  const double from = engine.time.time;
  // Whatever the bullet's own flight, it passes right through the blade the whole time.
  auto through = [&](double seconds) {
    // The bullet vanishes on the frame it hurts, so it is tested before each move. Time runs from
    // its creation, so the second call carries on from the first.
    while (shot && engine.time.time - from < seconds) {
      shot->transform.setPosition(knife.transform.position());
      frame();
    }
  };
  through(0.95);
  EXPECT_EQ(gm().pc->playerHealth, health);
  EXPECT_TRUE(shot);
  through(1.1);
  // Contact lasts several frames past the arming, so a loss of exactly 20 shows that a single hit
  // was counted.
  EXPECT_EQ(gm().pc->playerHealth, health - 20);
  EXPECT_FALSE(shot) << "a bullet hurts once and goes";
}

TEST_F(BossTest, AMissedBulletRemovesItselfAfterFiveSeconds) {
  game::Boss& b = bring(0);
  frame();
  // Placed far to the side, away from the knife, so that only its age can remove it.
  eng::ObjectRef shot = world().instantiate(*b.projectile, glm::vec3(20.f, 0.f, 0.f), glm::quat(1, 0, 0, 0));
  const double from = engine.time.time;
  while (engine.time.time - from < 4.95) frame();
  EXPECT_TRUE(shot);
  while (engine.time.time - from < 5.05) frame();
  EXPECT_FALSE(shot);
}

TEST_F(BossTest, TheHealthBarStartsFullAndEmptiesOneStepPerDamage) {
  game::Boss& b = bring(2, 8);
  until(5.1);
  eng::Object& bar = *gm().sp->bossHealth;
  // The boss was brought in by hand, so the bar is switched on by hand as well.
  bar.setActive(true);
  frame();
  auto& fill = *bar.get<game::displayBossHealth>()->innerImage;
  EXPECT_FLOAT_EQ(fill.fillAmount(), 1.f);
  for (int left = 7; left >= 0; --left) {
    b.Damage();
    // The bar needs a frame to catch up with the blow before it is read. The first of the eight
    // blows leaves 7 / 8 = 0.875 and the last leaves 0.
    frame();
    EXPECT_FLOAT_EQ(fill.fillAmount(), float(left) / 8.f);
  }
}

}  // namespace
