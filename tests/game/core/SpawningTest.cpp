/*
 * Drives the spawn director frame by frame in a small hand-built world and checks what it puts
 * out, when, and how a level ends. A test calls build() or buildEnd(), activates the director if
 * that has not been done, then steps frames and reads the children of the flow container, the
 * active flags and the saved preferences. Timings hang on the moment of activation or on the turn
 * that notices completion, so the order of these steps matters. The descent speed, the boss flag
 * and the word are static, which is why the fixture sets them itself instead of relying on a new
 * world. The last test swaps the hand-made field for the one the game's scene builder makes.
 */
#include "game/core/Spawning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "game/core/GameManager.h"
#include "game/core/goDown.h"
#include "scenes/PlayField.h"
#include "scenes/WordList.h"
#include "support/GameFixture.h"

namespace {

// A controller that has read the level, a director with plain templates named after their
// characters, one hurdle, three spawn points and a container. The descent is left out: each test
// sets the speed the director reads.
struct SpawnDirectorTest : test::GameFixture {
  // These raw pointers belong to the latest build(). Tests that loop over rows destroy all root
  // objects between rows, so the pointers dangle until the next build() sets them again.
  game::GameManager* gm = nullptr;
  game::Spawning* sp = nullptr;
  eng::Object* director = nullptr;
  eng::Object* flow = nullptr;
  eng::Object* points = nullptr;

  // Statics outlive a fixture. Without the reset here and the one in the destructor, a test that
  // sets the speed to 40 would pass it on to the next test in the same process.
  SpawnDirectorTest() {
    game::Spawning::bossHere = false;
    game::goDown::SgmSpeed = game::goDown::kStartSpeed;
  }
  ~SpawnDirectorTest() override { game::goDown::SgmSpeed = game::goDown::kStartSpeed; }

  // The order of the characters in `templates` fixes the index of each template in spawnObj, and
  // the letter list holds those indices. With "PKALE", P is 0 and E is 4.
  void build(int level, const std::string& word, const std::string& templates = "ABCDEFG123") {
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", level);
    eng::Object& g = world().create("GameManager");
    g.setTag("GameManager");
    gm = &g.add<game::GameManager>();
    flow = &world().create("flow");
    director = &world().create("spawnManager");
    // The director stays inactive while its references are filled in. Activation is left to
    // turns(), buildEnd() or the test, because the timed checks count from there.
    director->setActive(false);
    sp = &director->add<game::Spawning>();
    sp->gm = *gm;
    sp->flow = *flow;
    // append() rather than +: at -O2 GCC 12 warns falsely (-Wrestrict) on a short literal joined to a string.
    for (char c : templates) sp->spawnObj.emplace_back(world().createTemplate(std::string(1, c).append("_fruit")));
    sp->spawnObjHurdles.emplace_back(world().createTemplate("Hurdle"));
    points = &world().create("points");
    // The points stand at x 0, 2 and 4, all at height 11, and serve both lists, so a spawned
    // object starts at y 11 whichever list or point is picked.
    for (int i = 0; i < 3; ++i) {
      eng::Object& p = world().create(std::string("p").append(std::to_string(i)), points);
      p.transform.setLocalPosition({float(i) * 2.f, 11.f, 0.f});
      sp->spawnPoints.emplace_back(p);
      sp->spawnPoints2.emplace_back(p);
    }
    frame();
    // Set after the frame in which the controller starts up, so nothing done in that frame can
    // replace the word under test.
    game::GameManager::word = word;
  }

  // Runs until `n` turns have spawned something and names each: H a hurdle, L a letter fruit (the
  // cursor into the letter list moved), P a plain fruit. Letter fruit are also listed by name.
  std::string turns(size_t n, std::vector<std::string>* letters = nullptr) {
    director->setActive(true);
    std::string out;
    // Children already in the container are skipped, so a second call would report new spawns
    // only.
    size_t seen = flow->children().size();
    int cursor = sp->ranu;
    // The guard bounds the wait: a director that stops spawning yields a string shorter than `n`,
    // which fails the caller's comparison instead of hanging the run.
    for (int guard = 0; out.size() < n && guard < 200000; ++guard) {
      frame();
      // The name is tested before the cursor, so a hurdle is never taken for a letter. The cursor
      // is then read again after each child, so one move marks one letter fruit.
      for (; seen < flow->children().size(); ++seen) {
        const std::string& name = flow->children()[seen]->name();
        if (name == "Hurdle") {
          out += 'H';
        } else if (sp->ranu != cursor) {
          out += 'L';
          if (letters) letters->push_back(name);
        } else {
          out += 'P';
        }
        cursor = sp->ranu;
      }
    }
    return out;
  }
};

TEST_F(SpawnDirectorTest, TurnsRunTwoPlainThenALetterWithAHurdleAfterEveryGapOfPlainFruit) {
  struct Row {
    int level;
    std::string expected;
  };
  // A hurdle uses up a turn but does not break the run of two plain fruit before a letter. At
  // level 2 the fifth plain fruit is the first of its pair, so the hurdle falls between the two: P
  // H P L. At level 10 the second plain fruit brings the hurdle, and the letter follows it.
  const std::vector<Row> rows = {
      {2, "PPLPPLPHPL"},  // a hurdle after every 5 plain fruit
      {10, "PPHLPPHL"},   // after every 2
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("level " + std::to_string(row.level));
    game::goDown::SgmSpeed = 40.f;  // a turn every 0.1 s
    build(row.level, "AB");
    std::vector<std::string> letters;
    EXPECT_EQ(turns(row.expected.size(), &letters), row.expected);
    // The letters alternate in the order of the list and wrap round: level 2 gives A, B, A in its
    // ten turns.
    for (size_t i = 0; i < letters.size(); ++i) EXPECT_EQ(letters[i], i % 2 ? "B_fruit" : "A_fruit");
    // The roots are copied into a vector first, so destroying them cannot disturb the list being
    // walked. The world has to be emptied because the next build() creates objects with the same
    // names and tags.
    for (eng::Object* r : std::vector<eng::Object*>(world().roots())) world().destroy(*r);
    frame();
  }
}

TEST_F(SpawnDirectorTest, TheFirstLevelBringsItsFirstHurdleOnlyAfterAHundredPlainFruit) {
  game::goDown::SgmSpeed = 40.f;
  build(1, "AB");
  const std::string got = turns(151);
  const size_t hurdle = got.find('H');
  ASSERT_NE(hurdle, std::string::npos);
  // 49 rounds of PPL make 147 turns with 98 plain fruit. Two more plain fruit bring the count to
  // 100 on turn 149, so the hurdle takes turn 150, which is index 149, and the delayed letter
  // comes right after it.
  EXPECT_EQ(hurdle, 149u);  // the 150th turn
  EXPECT_EQ(std::count(got.begin(), got.begin() + long(hurdle), 'P'), 100);
  EXPECT_EQ(got.substr(hurdle - 3), "LPPHL");
}

TEST_F(SpawnDirectorTest, ALetterThatOccursTwiceInTheWordIsListedTwiceAndComesTwiceAsOften) {
  game::goDown::SgmSpeed = 40.f;
  build(1, "APPLE", "PKALE");
  std::vector<std::string> letters;
  // Each round of PPL holds one letter, and level 1 has no hurdle this early, so 15 turns give
  // exactly five letters.
  turns(15, &letters);  // five letter turns
  // The list follows the order of the templates, not of the word: P is index 0 and occurs twice, K
  // is index 1 and is left out, then come A, L and E.
  EXPECT_EQ(sp->numbers, (std::vector<int>{0, 0, 2, 3, 4}));
  EXPECT_EQ(letters, (std::vector<std::string>{"P_fruit", "P_fruit", "A_fruit", "L_fruit", "E_fruit"}));
}

TEST_F(SpawnDirectorTest, TheFruitPeriodIsFourOverTheDescentSpeed) {
  struct Row {
    float speed;
    double period;
  };
  for (const Row& row : std::vector<Row>{{2.f, 2.0}, {5.f, 0.8}, {1.5f, 4.0 / 1.5}}) {
    SCOPED_TRACE(row.speed);
    game::goDown::SgmSpeed = row.speed;
    build(3, "AB");
    director->setActive(true);
    // Taken right after activation, before any frame runs, so that the 2.1 s to the first turn is
    // measured in full.
    const double enabled = engine.time.time;
    std::vector<double> at;
    size_t seen = 0;
    while (at.size() < 4) {
      frame();
      for (; seen < flow->children().size(); ++seen) at.push_back(engine.time.time - enabled);
    }
    // The first turn comes 2 s after the letter list is built, itself 0.1 s after activation.
    EXPECT_NEAR(at[0], 2.1, 1.0 / 60);
    // At 60 frames a second the three periods are 120, 48 and 160 whole frames. A tolerance of
    // half a frame therefore rejects a turn that is even one frame early or late.
    for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], row.period, 0.5 / 60);
    EXPECT_FLOAT_EQ(sp->SpawntimeNew, 4.f / row.speed);
    for (eng::Object* r : std::vector<eng::Object*>(world().roots())) world().destroy(*r);
    frame();
  }
}

TEST_F(SpawnDirectorTest, SpawnedFruitAreHalvedAndScrollWithTheContainerFromTheirSpawnPoint) {
  build(3, "AB");
  director->setActive(true);
  while (flow->children().empty()) frame();
  eng::Object& fruit = *flow->children()[0];
  const glm::vec3 at = fruit.transform.position();
  EXPECT_NEAR(at.y, 11.f, 1e-5f);
  EXPECT_EQ(fruit.transform.lossyScale(), glm::vec3(0.5f, 0.5f, 0.f));
  // The container is moved by hand, as no descent runs here. The fruit can drop by the same 3
  // units only if it is a child of the container.
  flow->transform.translate({0.f, -3.f, 0.f});
  EXPECT_NEAR(fruit.transform.position().y, at.y - 3.f, 1e-5f);
}

// An odd level ends plainly and announces the boss to come; an even one clears the field and
// brings the boss in. Times are from the turn that finds the jug's goal reached.
struct LevelEndTest : SpawnDirectorTest {
  eng::Object *ready = nullptr, *willBe = nullptr, *tutorial = nullptr, *health = nullptr, *characters = nullptr;
  eng::Object *player = nullptr, *jug = nullptr;
  std::vector<eng::Object*> bosses;
  double completedAt = 0;

  // Builds a level, lets it spawn, then reports the goal as reached and waits for the director to
  // notice. The speed of 40 gives a turn every 0.1 s, so that wait is short.
  void buildEnd(int level) {
    game::goDown::SgmSpeed = 40.f;
    build(level, "AB");
    auto hidden = [&](const char* name) {
      eng::Object& o = world().create(name);
      o.setActive(false);
      return &o;
    };
    ready = hidden("getReadyText");
    willBe = hidden("BossWillBe");
    tutorial = hidden("bossTutorial");
    health = hidden("bossHealth");
    characters = &world().create("Characters");
    player = &world().create("player");
    // Placed away from the origin on purpose: the boss sequence sends the player to (0, 0, 0), and
    // the move would not show if it started there.
    player->transform.setLocalPosition({1.f, -4.5f, 0.f});
    player->add<eng::CapsuleCollider2D>().setIsTrigger(true);
    jug = &world().create("jug");
    for (int i = 0; i < 3; ++i) {
      // Bosses are appended, so a test that calls buildEnd() more than once must clear the vector
      // first or it would keep pointers to destroyed objects.
      bosses.push_back(hidden(("boss" + std::to_string(i)).c_str()));
      bosses.back()->add<eng::Animator>();
      sp->Bosses.emplace_back(bosses.back());
    }
    sp->getReadyText = *ready;
    sp->BossWillBe = *willBe;
    sp->bossTutorial = *tutorial;
    sp->bossHealth = *health;
    sp->Characters = *characters;
    sp->Player = *player;
    sp->jug = *jug;
    director->setActive(true);
    // The first turn comes 2.1 s after activation, so after 3 s fruit are already on the field
    // when the level completes.
    runUntil(engine.time.unscaledTime + 3);
    gm->gameCompleted = true;
    while (!sp->onceCompleted) frame();
    completedAt = engine.time.time;
  }
  // Only steps forward, so rows must be listed in rising order of time. The 1e-9 absorbs rounding
  // in the summed frame times, which could otherwise cost an extra frame.
  void at(double seconds) {
    while (engine.time.time + 1e-9 < completedAt + seconds) frame();
  }
  bool capsuleOn() const { return player->get<eng::CapsuleCollider2D>()->enabled(); }
};

TEST_F(LevelEndTest, AnOddLevelCompletesPlainlyAndAnnouncesTheBoss) {
  buildEnd(3);
  const size_t spawned = flow->children().size();
  struct Row {
    double at;
    bool notice, customers;
  };
  // The rows bracket each change by 0.05 s: the notice appears at 0.1 s, the customers leave at 2
  // s and the notice goes at 7 s.
  for (const Row& row : std::vector<Row>{{0.05, false, true}, {0.15, true, true}, {1.95, true, true},
                                         {2.05, true, false}, {6.95, true, false}, {7.05, false, false}}) {
    SCOPED_TRACE(row.at);
    at(row.at);
    EXPECT_EQ(willBe->activeSelf(), row.notice);
    EXPECT_EQ(characters->activeSelf(), row.customers);
  }
  EXPECT_EQ(flow->children().size(), spawned) << "nothing spawns once the level is complete";
  EXPECT_FALSE(ready->activeSelf());
  EXPECT_TRUE(flow->activeSelf());
  EXPECT_FALSE(game::Spawning::bossHere);
}

TEST_F(LevelEndTest, AnEvenLevelClearsTheFieldAndBringsTheFirstBossWithItsTutorial) {
  buildEnd(4);
  struct Row {
    double at;
    bool customers, ready, field, boss, knifeHome, bossHealth, tutorial, bossAnimating;
  };
  // The customers leave at 2 s, the field with its spawn points and jug at 6 s, and at 7 s the
  // boss replaces the get-ready text. At 13 s the player is home, the health bar and tutorial show
  // and the boss's animator is held; at 15 s the tutorial closes and the animator runs again.
  const std::vector<Row> rows = {
      {0.05, true, true, true, false, false, false, false, true},
      {1.95, true, true, true, false, false, false, false, true},
      {2.05, false, true, true, false, false, false, false, true},
      {5.95, false, true, true, false, false, false, false, true},
      {6.05, false, true, false, false, false, false, false, true},
      {6.95, false, true, false, false, false, false, false, true},
      {7.05, false, false, false, true, false, false, false, true},
      {12.95, false, false, false, true, false, false, false, true},
      {13.05, false, false, false, true, true, true, true, false},
      {14.95, false, false, false, true, true, true, true, false},
      {15.05, false, false, false, true, true, true, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.at);
    at(row.at);
    EXPECT_EQ(characters->activeSelf(), row.customers);
    EXPECT_EQ(ready->activeSelf(), row.ready);
    EXPECT_EQ(flow->activeSelf(), row.field);
    EXPECT_EQ(points->activeSelf(), row.field);
    EXPECT_EQ(jug->activeSelf(), row.field);
    // The player's collider is off from 6 s to 13 s, between the field going and the player's
    // return to the origin.
    EXPECT_EQ(capsuleOn(), row.field || row.knifeHome);
    // Level 4 has boss 1 of its own, yet boss 0 comes, because no "firstBoss" is stored yet.
    // Meeting it stores the key, which the check after the loop confirms.
    EXPECT_EQ(bosses[0]->activeSelf(), row.boss);
    EXPECT_EQ(game::Spawning::bossHere, row.boss);
    EXPECT_EQ(player->transform.position() == glm::vec3(0.f), row.knifeHome);
    EXPECT_EQ(health->activeSelf(), row.bossHealth);
    EXPECT_EQ(tutorial->activeSelf(), row.tutorial);
    EXPECT_EQ(bosses[0]->get<eng::Animator>()->enabled(), row.bossAnimating);
  }
  EXPECT_FALSE(willBe->activeSelf());
  EXPECT_FALSE(characters->activeSelf());
  EXPECT_EQ(prefs().getInt("firstBoss"), 1);
  EXPECT_FALSE(bosses[1]->activeSelf());
}

TEST_F(LevelEndTest, LaterBossLevelsBringTheirOwnBossOrAnyWhenTheirsIsMissing) {
  struct Row {
    const char* name;
    int level;
    int expected;  // -1: any of them
  };
  // With three bosses, the boss of an even level is level / 2 - 1: level 6 gives 2, while level 8
  // gives 3, which is past the end of the list. For -1 the test only asks that exactly one boss
  // shows.
  const std::vector<Row> rows = {
      {"level 2 has boss 0", 2, 0},
      {"level 4 has boss 1", 4, 1},
      {"level 6 has boss 2", 6, 2},
      {"level 8 has none of its own here", 8, -1},
      {"from level 21 on any boss comes", 22, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Stored before the build so that the first-boss case, which brings boss 0 and the tutorial,
    // does not apply.
    prefs().setInt("firstBoss", 1);
    bosses.clear();
    buildEnd(row.level);
    at(7.05);
    int shown = 0, which = -1;
    for (int i = 0; i < 3; ++i)
      if (bosses[size_t(i)]->activeSelf()) ++shown, which = i;
    EXPECT_EQ(shown, 1);
    if (row.expected >= 0) {
      EXPECT_EQ(which, row.expected);
    }
    EXPECT_FALSE(tutorial->activeSelf());
    at(13.05);
    EXPECT_FALSE(tutorial->activeSelf()) << "only the first boss of an install has a tutorial";
    for (eng::Object* r : std::vector<eng::Object*>(world().roots())) world().destroy(*r);
    frame();
  }
}

TEST_F(LevelEndTest, ABossLevelWithNoBossToFightCompletesAsAPlainLevelWithOneLogLine) {
  // The run without the key has to come first, since build() does not remove "firstBoss" and the
  // second pass leaves it set.
  for (bool firstBoss : {false, true}) {
    SCOPED_TRACE(firstBoss ? "a returning player" : "the first boss of an install");
    if (firstBoss) prefs().setInt("firstBoss", 1);
    bosses.clear();
    buildEnd(4);
    // Destroyed after completion was noticed but before 7 s, when a boss would appear. At that
    // moment the level is won instead.
    for (eng::Object* b : bosses) world().destroy(*b);
    at(6.95);
    EXPECT_FALSE(gm->lcc);
    at(7.05);
    EXPECT_TRUE(gm->lcc) << "the level is won without a boss";
    at(13.05);
    EXPECT_FALSE(health->activeSelf()) << "no boss health bar over the completion";
    EXPECT_FALSE(tutorial->activeSelf());
    int lines = 0;
    for (const std::string& l : engine.log.lines()) lines += l.find("no boss for level 4") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(prefs().hasKey("firstBoss"), firstBoss) << "no boss was met, so the first boss is still to come";
    for (eng::Object* r : std::vector<eng::Object*>(world().roots())) world().destroy(*r);
    frame();
    // Cleared so that the second pass counts its own log line and not the one from the first.
    engine.log.clear();
  }
}

TEST_F(SpawnDirectorTest, TheBeeComesOnItsPeriodUnlessTheLevelIsPausedOrOver) {
  build(3, "AB");  // a bee every 45 s
  eng::Object& bee = world().create("BeeHurdle");
  bee.setActive(false);
  sp->BeeHurdle = bee;
  director->setActive(true);
  const double enabled = engine.time.time;
  auto until = [&](double t) {
    while (engine.time.time + 1e-9 < enabled + t) frame();
  };
  // The bee's clock starts with the 0.1 s set-up after activation, so its times are 45.1, 90.1 and
  // 135.1 s, each checked 0.05 s afterwards.
  until(45.05);
  EXPECT_FALSE(bee.activeSelf());
  until(45.15);
  EXPECT_TRUE(bee.activeSelf());
  bee.setActive(false);
  // A time that falls in a pause is skipped, not postponed: nothing comes at 90.1 s, and after the
  // pause the bee keeps to its old rhythm at 135.1 s.
  gm->gamePaused = true;
  until(90.15);
  EXPECT_FALSE(bee.activeSelf());
  gm->gamePaused = false;
  until(135.15);
  EXPECT_TRUE(bee.activeSelf());
}

TEST_F(SpawnDirectorTest, ThePlayFieldHasAFruitForEveryLetterOfTheWordListAndEveryWordFitsTheBar) {
  eng::Object& g = world().create("GameManager");
  game::GameManager& controller = g.add<game::GameManager>();
  controller.gd = world().create("gd").add<game::goDown>();
  controller.sp = world().create("spawnManager").add<game::Spawning>();
  scenes::HazardTemplates hazards;
  hazards.hurdles = {&world().createTemplate("Hurdle0"), &world().createTemplate("HurdleBomb")};
  hazards.heart = &world().createTemplate("PowerupHeart");
  hazards.bee = &world().create("BeeHurdle");
  const scenes::PlayField field = scenes::buildPlayField(world(), controller, hazards);
  ASSERT_NE(field.flow, nullptr);
  EXPECT_EQ(field.flow->parent(), &controller.gd->object());
  EXPECT_EQ(controller.sp->spawnObjHurdles.size(), 2u);
  EXPECT_EQ(controller.sp->PowerUps.size(), 1u);
  EXPECT_EQ(controller.sp->BeeHurdle.get(), hazards.bee);

  std::string characters;
  // The first character of a template's name is the letter it stands for, so a template named
  // otherwise would leave its letter without a fruit.
  for (const eng::ObjectRef& t : controller.sp->spawnObj) characters += t->name()[0];
  for (char digit : std::string("123456789")) EXPECT_NE(characters.find(digit), std::string::npos) << digit;
  for (std::string_view word : scenes::kWords) {
    SCOPED_TRACE(std::string(word));
    // A word longer than the number of text slots could not be shown in full, so this limits what
    // may be added to the word list.
    EXPECT_LE(word.size(), controller.wordText.size());
    for (char c : word) EXPECT_NE(characters.find(c), std::string::npos) << c;
  }
}

}  // namespace
