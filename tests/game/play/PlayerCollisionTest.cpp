#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/boss/BossTarget.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"
#include "game/play/CustomerMood.h"
#include "game/play/CutTarget.h"
#include "game/play/JuiceColour.h"
#include "game/play/PlayerCollision.h"
#include "support/EngineFixture.h"

namespace {

using Type = eng::PointerEvent::Type;

// Stand-ins for the parts of other subsystems the knife talks to.
struct Customers : eng::ComponentOf<Customers>, game::CustomerMood {
  int angry = 0;
  void angryForSomeTime() override { ++angry; }
};
struct FruitHalves : eng::ComponentOf<FruitHalves>, game::CutTarget {
  int cuts = 0;
  void knifeCut() override { ++cuts; }
};
// The cut test puts this on the parent of the object tagged "Fruit" and FruitHalves on the tagged
// object itself, so one cut has to reach both levels.
struct FruitHolder : eng::ComponentOf<FruitHolder>, game::JuiceColour {
  eng::Color colour;
  eng::Color juiceColour() const override { return colour; }
};
struct FakeBoss : eng::ComponentOf<FakeBoss>, game::BossTarget {
  std::vector<double> damagedAt;  // physics time of each tick
  int escapes = 0;
  eng::ObjectRef ps;
  // Physics time, not frame time, is stored, so the gaps between ticks come out in whole physics
  // steps.
  void Damage() override { damagedAt.push_back(eng::Engine::get().time.fixedTime); }
  void Escape() override { ++escapes; }
  eng::ObjectRef hitSparks() const override { return ps; }
};

enum class Hit { Hurdle, Bomb, Bee, Heart, Bullet };
// A bullet has no collider in these tests: apply() calls the component for it and never asks for
// its tag.
const char* tagOf(Hit h) {
  switch (h) {
    case Hit::Hurdle:
      return "Hurdle";
    case Hit::Bomb:
      return "HurdleBomb";
    case Hit::Bee:
      return "Bee";
    case Hit::Heart:
      return "PowerupHeart";
    case Hit::Bullet:
      return "";
  }
  return "";
}

// A knife at the origin with every part the contact rules touch, a game controller found by its
// tag, a tutorial and customers.
struct KnifeTest : test::EngineFixture {
  game::GameManager* gm = nullptr;
  game::PlayerCollision* pc = nullptr;
  game::TutorialController* tc = nullptr;
  Customers* customers = nullptr;
  eng::Object* knife = nullptr;
  eng::Object* base = nullptr;
  eng::Object* image = nullptr;
  eng::Object* goDown = nullptr;
  eng::Object* splash = nullptr;
  eng::Animator* backdrop = nullptr;
  eng::ClipHandle cutClip;

  // GameManager keeps state in the class, tutorialMode among it, which outlives the fixture.
  // Clearing it both before and after keeps one test's setting from reaching the next.
  KnifeTest() { game::GameManager::resetClassState(); }
  ~KnifeTest() override { game::GameManager::resetClassState(); }

  void SetUp() override {
    // A returning player: the tutorial is over.
    engine.settings.setFloat("versionControl", 1.2f);
    engine.settings.setInt("tutMode", 0);
    // No gems and no video: a death fails the level at once instead of stopping the game for a
    // revive offer, so the knife's own timers run on.
    engine.settings.setInt("diamonds", 0);
    eng::World& w = world();
    eng::Object& gmObj = w.create("GameManager");
    gmObj.setTag("GameManager");
    gm = &gmObj.add<game::GameManager>();
    tc = &w.create("tutorial").add<game::TutorialController>();
    customers = &w.create("customers").add<Customers>();

    // The effects test reads "shake" back through getBool, so the controller declares that
    // parameter.
    auto backdropController = std::make_shared<eng::AnimatorController>();
    backdropController->parameters.emplace_back("shake", eng::AnimParamType::Bool);
    backdropController->states.emplace_back("Still");
    backdrop = &w.create("backdrop").add<eng::Animator>();
    backdrop->controller = backdropController;

    knife = &w.create("player");
    knife->setTag("Player");
    auto& capsule = knife->add<eng::CapsuleCollider2D>();
    capsule.setSize({0.5f, 3.4f});
    // Tests place the knife by setting its position, so its body must not be one that gravity
    // moves.
    knife->add<eng::Rigidbody2D>().setBodyType(eng::RigidbodyType2D::Kinematic);
    knife->add<eng::AudioSource>().playOnAwake = false;
    pc = &knife->add<game::PlayerCollision>();
    base = &w.create("playerBase", knife);
    base->add<eng::AudioSource>().clip = engine.audio.registerClip("spin", 1.0);
    image = &w.create("knifeImage", base);
    goDown = &w.create("goDownObj", knife);
    // This offset shows up in the game over test: a knife that dies at (1, -2) leaves the effect
    // at (1, -1.5).
    goDown->transform.setLocalPosition({0.f, 0.5f, 0.f});
    goDown->setActive(false);
    eng::Object& boom = w.create("Boom", knife);
    boom.setActive(false);
    eng::Object& spray = w.create("fruitCutPS", knife);
    auto& sprayPs = spray.add<eng::ParticleSystem>();
    // Off at the start and looping, so isPlaying() becomes true only through a cut, and turns
    // false only when something stops the spray rather than because it ran out.
    sprayPs.playOnAwake = false;
    sprayPs.looping = true;
    splash = &w.createTemplate("splashBG");
    // The alpha of 0.25 differs from the juice colours' alpha of 1, so the cut test can tell that
    // tinting replaces red, green and blue but keeps the template's alpha.
    splash->add<eng::ParticleSystem>().startColor = {1, 1, 1, 0.25f};

    // Half a second is long enough for the second fruit of the cut test, a few frames later, to
    // find this sound still playing.
    cutClip = engine.audio.registerClip("cut", 0.5);
    pc->playerBase = *base;
    pc->knifeImage = *image;
    pc->goDownObj = *goDown;
    pc->Boom = boom;
    pc->fruitCutPS = sprayPs;
    pc->splashBG = *splash;
    pc->CutSound = {cutClip};
    pc->adPowerUpTaken = engine.audio.registerClip("powerup", 0.3);
    pc->tc = *tc;
    pc->cm = eng::Ref<eng::Component>(customers);
    pc->healthbar = w.create("healthbar").add<eng::Image>();
    pc->BGAnimator = *backdrop;
    pc->bossDamageRate = 0.25f;
    frame();
    // Play is switched on by hand after the first frame; the spin test switches it off again for
    // its menu rows.
    gm->isPlaying = true;
  }

  // A hazard as the spawn director puts one out: root > art > tagged collider.
  eng::Object& hazardOnKnife(const char* tag) { return hazardAt(tag, glm::vec2(knife->transform.position())); }
  // Returns the root, not the tagged collider two levels below, so destroying the result removes
  // the whole hazard. Code that finds a hazard by its tag has to climb with root() first.
  eng::Object& hazardAt(const char* tag, glm::vec2 at) {
    eng::Object& root = world().create(std::string(tag) + "Root");
    root.transform.setLocalPosition(glm::vec3(at, 0.f));
    eng::Object& art = world().create("Art", &root);
    eng::Object& hitbox = world().create("Hitbox", &art);
    hitbox.setTag(tag);
    auto& box = hitbox.add<eng::BoxCollider2D>();
    box.setSize({0.8f, 0.8f});
    box.setIsTrigger(true);
    // The bee's animator sits on the root, which is also the object the component keeps as
    // beeHurdle and later hides.
    if (std::string(tag) == "Bee") {
      auto c = std::make_shared<eng::AnimatorController>();
      c->parameters.emplace_back("die", eng::AnimParamType::Bool);
      c->states.emplace_back("Fly");
      root.add<eng::Animator>().controller = c;
    }
    return root;
  }

  // Three frames are 0.05 s, enough for at least two physics steps of 0.02 s, so the contact has
  // been handled when this returns. Hazards that survive their hit, as bees do, are left in the
  // scene for the caller to remove.
  void apply(Hit h) {
    if (h == Hit::Bullet) {
      pc->playerHitBossBullet();
    } else {
      hazardOnKnife(tagOf(h));
    }
    frames(3);
  }

  // Counts log lines since the start of the test or the last log.clear(), so a second death in the
  // same test reads 2.
  int levelFailures() const { return int(engine.log.count("LevelFailed")); }
  int secondTuts() const { return int(engine.log.count("secondTut")); }
  bool capsuleOn() const { return knife->get<eng::CapsuleCollider2D>()->enabled(); }

  // One frame that carries pointer events, with FrameInput's default frame time; the spin test
  // counts it as the first of the six frames that make 0.1 s.
  void frameWith(std::vector<eng::PointerEvent> events) {
    eng::FrameInput in;
    in.pointer = std::move(events);
    engine.tick(in);
  }
};

// A hurdle, bomb or bullet takes 20 and a heart sets 100. The hit that finds 20 leaves 0 and fails
// the level without angering the customers, so four hurdles from 80 give three angry calls, and
// five after a heart give four.
TEST_F(KnifeTest, HealthFollowsEachHitAndTheHitThatFindsTwentyEndsTheLevel) {
  struct Row {
    const char* name;
    std::vector<Hit> hits;
    std::vector<float> health;  // after each hit
    int angry;
    bool fails;  // on the last hit
  };
  const std::vector<Row> rows = {
      {"the fourth hurdle from 80 ends it",
       {Hit::Hurdle, Hit::Hurdle, Hit::Hurdle, Hit::Hurdle},
       {60, 40, 20, 0},
       3,
       true},
      {"after a heart the fifth hurdle ends it",
       {Hit::Heart, Hit::Hurdle, Hit::Hurdle, Hit::Hurdle, Hit::Hurdle, Hit::Hurdle},
       {100, 80, 60, 40, 20, 0},
       4,
       true},
      {"a heart at 40 sets 100, not 60", {Hit::Hurdle, Hit::Hurdle, Hit::Heart}, {60, 40, 100}, 2, false},
      {"bees cost nothing", {Hit::Bee, Hit::Bee}, {80, 80}, 0, false},
      {"bombs hurt as hurdles do", {Hit::Bomb, Hit::Bomb, Hit::Bomb, Hit::Bomb}, {60, 40, 20, 0}, 3, true},
      {"bullets hurt but never anger the customers",
       {Hit::Bullet, Hit::Bullet, Hit::Bullet, Hit::Bullet},
       {60, 40, 20, 0},
       0,
       true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    pc->playerHealth = 80;
    // A row that ended the level left the capsule disabled, and without it no later hazard would
    // reach the knife.
    knife->get<eng::CapsuleCollider2D>()->setEnabled(true);
    customers->angry = 0;
    engine.log.clear();
    for (size_t i = 0; i < row.hits.size(); ++i) {
      SCOPED_TRACE("hit " + std::to_string(i + 1));
      apply(row.hits[i]);
      EXPECT_FLOAT_EQ(pc->playerHealth, row.health[i]);
      EXPECT_FLOAT_EQ(pc->healthbar->fillAmount(), row.health[i] / 100.f);
      // Expecting 0 before the last hit catches a level that fails too early, and expecting
      // exactly 1 on it catches one that fails twice.
      const bool last = i + 1 == row.hits.size();
      EXPECT_EQ(levelFailures(), last && row.fails ? 1 : 0);
    }
    EXPECT_EQ(customers->angry, row.angry);
    // Bees outlive their hit and would still lie on the knife when the next row begins.
    for (eng::Object* bee : world().findAllWithTag("Bee")) world().destroy(*bee->root());
    frame();
  }
}

// The health line is made again only when the health moves; a move after a long steady spell must
// still show in the line of that same frame.
TEST_F(KnifeTest, EachFrameLogsTheHealthOfThatFrame) {
  const auto lastLine = [&] { return engine.log.lines().empty() ? std::string() : engine.log.lines().back(); };
  struct Row {
    float health;
    const char* logged;
  };
  // The values 0 and -0 compare equal as floats, so a plain equality check for a changed health
  // would miss that step and keep logging "0", while the row asks for "-0". The second 80 checks
  // the return to a value logged earlier.
  const Row rows[] = {{80.f, "80"}, {55.5f, "55.5"}, {80.f, "80"}, {0.f, "0"}, {-0.f, "-0"}, {0.1f, "0.1"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.logged);
    pc->playerHealth = row.health;
    // The first of the three frames checks that a change shows at once, the other two that the
    // last line stays right while the health is steady.
    for (int quiet = 0; quiet < 3; ++quiet) {
      frame();
      EXPECT_EQ(lastLine(), row.logged);
    }
  }
}

// All four hits, the bullet included, log one "secondTut" each and skip the health loss, the anger
// and the failure. The fixture's destructor turns the tutorial mode off again.
TEST_F(KnifeTest, TutorialHitsCostNothingAndEachPutsOutAnotherHurdle) {
  game::GameManager::tutorialMode = true;
  for (Hit h : {Hit::Hurdle, Hit::Bomb, Hit::Bullet, Hit::Hurdle}) apply(h);
  EXPECT_FLOAT_EQ(pc->playerHealth, 80);
  EXPECT_EQ(secondTuts(), 4);
  EXPECT_EQ(customers->angry, 0);
  EXPECT_EQ(levelFailures(), 0);
  EXPECT_TRUE(world().findAllWithTag("Hurdle").empty()) << "a tutorial hurdle still goes at the hit";
}

TEST_F(KnifeTest, HazardsAndHeartsActOnceAndGoAtTheHitWhileABeeStaysUntilTheKnifeHidesIt) {
  struct Row {
    const char* name;
    Hit hit;
    bool rootGoesAtOnce;
  };
  // The hurdle and the bomb bring the health from 80 to 40 and the heart then sets 100, so no row
  // ends the level and turns off the collider the next row needs.
  for (const Row& row : std::vector<Row>{{"hurdle", Hit::Hurdle, true},
                                         {"bomb", Hit::Bomb, true},
                                         {"heart", Hit::Heart, true},
                                         {"bee", Hit::Bee, false}}) {
    SCOPED_TRACE(row.name);
    // Held as a reference that can be asked whether its object still exists, since most rows
    // destroy the root during the frames below.
    eng::ObjectRef root = hazardOnKnife(tagOf(row.hit));
    frames(3);
    EXPECT_EQ(!root.isValid(), row.rootGoesAtOnce);
    if (root) world().destroy(*root);
    frame();
  }
}

// Effects that a hit switches on and a delayed call switches off again.
TEST_F(KnifeTest, HitEffectsLastTheirTimeAndEndOnTheirOwn) {
  struct Row {
    const char* name;
    Hit hit;
    // Reads whether the effect is showing right now; it is asked after the hit, shortly before the
    // end and shortly after it.
    std::function<bool()> on;
    double seconds;
  };
  const std::vector<Row> rows = {
      {"a bomb shows its blast", Hit::Bomb, [&] { return pc->Boom->activeSelf(); }, 2.0},
      {"a hurdle shakes the backdrop", Hit::Hurdle, [&] { return backdrop->getBool("shake"); }, 0.1},
      {"a bullet shakes the backdrop", Hit::Bullet, [&] { return backdrop->getBool("shake"); }, 0.1},
      {"a bee dies and is hidden", Hit::Bee,
       [&] {
         return pc->beeHurdle && pc->beeHurdle->activeSelf() && pc->beeHurdle->get<eng::Animator>()->getBool("die");
       },
       2.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // With 100 a single hit never ends the level, which would disable the knife for the rows that
    // follow.
    pc->playerHealth = 100;
    const int vibrations = engine.platform.vibrations();
    if (row.hit == Hit::Bullet) {
      pc->playerHitBossBullet();
      frame();
    } else {
      hazardOnKnife(tagOf(row.hit));
      frames(2);  // the contact comes in the first physics step
    }
    const double hitAt = engine.time.time;
    EXPECT_EQ(engine.platform.vibrations(), vibrations + 1);
    EXPECT_TRUE(row.on());
    // Looks about 0.05 s to either side of the expected end: a 2 s effect must still be on near
    // 1.95 s and off near 2.05 s, a 0.1 s shake on near 0.05 s and off near 0.15 s.
    runUntil(engine.time.unscaledTime + row.seconds - 0.05);
    EXPECT_TRUE(row.on()) << "at " << engine.time.time - hitAt;
    runUntil(engine.time.unscaledTime + 0.1);
    EXPECT_FALSE(row.on()) << "at " << engine.time.time - hitAt;
    for (eng::Object* bee : world().findAllWithTag("Bee")) world().destroy(*bee->root());
    frame();
  }
}

TEST_F(KnifeTest, ABeeMetAgainBeforeItIsHiddenRepeatsItsEffectsAndStillCostsNothing) {
  eng::Object& bee = hazardOnKnife("Bee");
  frames(3);
  // Five units away is well clear of the capsule, so the first contact ends and moving the bee
  // back starts a new one.
  bee.transform.setLocalPosition({5.f, 0.f, 0.f});
  frames(3);
  bee.transform.setLocalPosition({0.f, 0.f, 0.f});
  frames(3);
  EXPECT_EQ(engine.platform.vibrations(), 2);
  EXPECT_FLOAT_EQ(pc->playerHealth, 80);
  EXPECT_TRUE(bee.activeSelf());
  // 2.1 s counts from after the second meeting, so the 2 s delay has passed whichever of the two
  // meetings it is measured from.
  runUntil(engine.time.unscaledTime + 2.1);
  EXPECT_FALSE(bee.activeSelf());
}

TEST_F(KnifeTest, GameOverHidesTheKnifeEndsItsContactsAndLeavesTheFallingKnifeWhereItDied) {
  knife->transform.setLocalPosition({1.f, -2.f, 0.f});
  pc->playerHealth = 20;
  apply(Hit::Hurdle);
  EXPECT_FALSE(image->activeSelf());
  EXPECT_FALSE(capsuleOn());
  EXPECT_EQ(levelFailures(), 1);
  ASSERT_TRUE(goDown->activeSelf());
  // The effect is detached from the knife, so it stays at the place of death when the knife moves
  // on.
  EXPECT_EQ(goDown->parent(), nullptr);
  EXPECT_EQ(goDown->transform.position(), glm::vec3(1.f, -1.5f, 0.f));

  // Nothing reaches a dead knife.
  eng::ObjectRef late = hazardOnKnife("Hurdle");
  frames(3);
  // A hurdle that hits is destroyed at once, so one that still exists was never met.
  EXPECT_TRUE(late.isValid());
  EXPECT_EQ(levelFailures(), 1);
  world().destroy(*late);

  const double diedAt = engine.time.time;
  // At most six frames, 0.1 s, have run since the death, so 3.9 s more ends just short of 4 s and
  // the next 0.2 s goes past it.
  runUntil(engine.time.unscaledTime + 3.9);
  EXPECT_TRUE(goDown->activeSelf());
  runUntil(engine.time.unscaledTime + 0.2);
  EXPECT_FALSE(goDown->activeSelf()) << "hidden 4 s after the death, checked at " << engine.time.time - diedAt;

  // A revive, then a second death elsewhere: the effect shows at the knife again.
  pc->playerHealth = 100;
  knife->get<eng::CapsuleCollider2D>()->setEnabled(true);
  // The test restores the health and the collider itself and relies on Review() only to show the
  // image.
  pc->Review();
  EXPECT_TRUE(image->activeSelf());
  knife->transform.setLocalPosition({-1.f, 0.f, 0.f});
  pc->playerHealth = 20;
  apply(Hit::Bomb);
  EXPECT_EQ(levelFailures(), 2);
  EXPECT_TRUE(goDown->activeSelf());
  // The knife's (-1, 0) plus the offset of 0.5. An effect left detached where the first death put
  // it would still be at (1, -1.5).
  EXPECT_EQ(goDown->transform.position(), glm::vec3(-1.f, 0.5f, 0.f));
}

TEST_F(KnifeTest, ReviewAndTheKnifeReturnBothShowTheKnifeAgain) {
  image->setActive(false);
  pc->Review();
  EXPECT_TRUE(image->activeSelf());
  image->setActive(false);
  pc->knif_active();
  EXPECT_TRUE(image->activeSelf());
}

// Each splash is copied from the template before the template takes the new juice colour, so a
// splash shows the colour of the cut before it: the first is the template's white, the second, on
// a lime, is apple red.
TEST_F(KnifeTest, ACutSplitsTheFruitTintsTheJuiceAndPlaysASoundOnlyWhenNoneIsPlaying) {
  const eng::Color apple{0.9f, 0.1f, 0.1f, 1.f}, lime{0.3f, 0.9f, 0.2f, 1.f};
  const auto fruit = [&](eng::Color juice, glm::vec2 at) -> eng::Object& {
    eng::Object& holder = world().create("holder");
    holder.transform.setLocalPosition(glm::vec3(at, 0.f));
    holder.add<FruitHolder>().colour = juice;
    eng::Object& f = world().create("fruit", &holder);
    f.setTag("Fruit");
    f.add<FruitHalves>();
    auto& box = f.add<eng::BoxCollider2D>();
    box.setSize({0.6f, 0.6f});
    box.setIsTrigger(true);
    return f;
  };
  const auto cutVoices = [&] {
    int n = 0;
    for (const eng::Voice& v : engine.audio.voices())
      if (v.clip == cutClip && !v.stopped) ++n;
    return n;
  };
  auto* spray = pc->fruitCutPS.get();
  auto* splashColour = &splash->get<eng::ParticleSystem>()->startColor;

  // The boxes are 0.6 high, so at 0.5 and -0.5 they span 0.2 to 0.8 and -0.8 to -0.2. They do not
  // overlap, yet both lie on the capsule, which is 3.4 tall.
  eng::Object& first = fruit(apple, {0.f, 0.5f});
  frames(2);
  EXPECT_EQ(first.get<FruitHalves>()->cuts, 1);
  EXPECT_TRUE(spray->isPlaying());
  EXPECT_EQ(spray->startColor, apple);
  ASSERT_EQ(first.children().size(), 1u);
  EXPECT_EQ(first.children()[0]->get<eng::ParticleSystem>()->startColor, (eng::Color{1, 1, 1, 0.25f}))
      << "the first splash shows the template's own colour";
  EXPECT_EQ(*splashColour, (eng::Color{apple.r, apple.g, apple.b, 0.25f}));
  EXPECT_EQ(cutVoices(), 1);

  // A second fruit while the first sound plays: everything but the sound.
  eng::Object& second = fruit(lime, {0.f, -0.5f});
  frames(2);
  EXPECT_EQ(second.get<FruitHalves>()->cuts, 1);
  EXPECT_EQ(spray->startColor, lime);
  ASSERT_EQ(second.children().size(), 1u);
  EXPECT_EQ(second.children()[0]->get<eng::ParticleSystem>()->startColor,
            (eng::Color{apple.r, apple.g, apple.b, 0.25f}));
  EXPECT_LT(glm::distance(second.children()[0]->transform.position(), second.transform.position()), 1e-5f);
  EXPECT_EQ(cutVoices(), 1);
  EXPECT_FLOAT_EQ(pc->playerHealth, 80);

  // Leaving a fruit stops the spray.
  first.parent()->transform.setLocalPosition({5.f, 0.f, 0.f});
  // Both fruits have to leave, since the second was also still touching the knife.
  second.parent()->transform.setLocalPosition({5.f, 0.f, 0.f});
  frames(2);
  EXPECT_FALSE(spray->isPlaying());
}

TEST_F(KnifeTest, TheBladeSpinsFasterAndTheKnifeSquashesOnlyUnderAFingerInPlay) {
  struct Row {
    const char* name;
    bool playing;
    bool finger;
    float degreesPerSecond;
    float pitch;
    bool squashes;
  };
  // Only the first row, playing with a finger down, gets the fast spin and the squash. The menu
  // rows come after rows that set a pitch, so a 0 there shows that it is set again and not just
  // left alone.
  const Row rows[] = {
      {"playing, finger down", true, true, -1000, 0.6f, true},
      {"playing, nothing pressed", true, false, -440, 0.3f, false},
      {"on the menu, finger down", false, true, -440, 0, false},
      {"on the menu, nothing pressed", false, false, -440, 0, false},
  };
  auto* spin = base->get<eng::AudioSource>();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    gm->isPlaying = row.playing;
    base->transform.setLocalAngleZ(0);
    knife->transform.setLocalScale(glm::vec3(1.f));
    if (row.finger)
      frameWith({{Type::Down, {540, 300}, 1, false}});
    else
      frame();
    frames(5);  // six frames in all: 0.1 s
    // In 0.1 s the fast spin turns -100 degrees and the slow one -44.
    EXPECT_NEAR(base->transform.localAngleZ(), row.degreesPerSecond * 0.1f, 0.05f);
    EXPECT_FLOAT_EQ(spin->pitch, row.pitch);
    // Only a Down event was sent, so the finger still counts as held through these frames, which
    // bring the total to half a second.
    frames(24);
    const float held = knife->transform.localScale().x;
    if (row.squashes) {
      EXPECT_NEAR(held, 0.9f, 0.011f);
      EXPECT_FLOAT_EQ(knife->transform.localScale().y, held);
    } else {
      EXPECT_FLOAT_EQ(held, 1.f);
    }
    EXPECT_FLOAT_EQ(knife->transform.localScale().z, 1.f);
    if (row.finger) frameWith({{Type::Up, {540, 300}, 1, false}});
    frames(20);
    EXPECT_NEAR(knife->transform.localScale().x, 1.f, 0.011f) << "back to full size once released";
  }
}

// A boss body (solid, tagged "Boss") below the boss, which stands a little to the right.
struct BossContactTest : KnifeTest {
  FakeBoss* boss = nullptr;
  eng::ParticleSystem* sparks = nullptr;
  // The frame time equals the physics step, so each frame runs one step.
  static constexpr double kStep = 0.02;

  void SetUp() override {
    KnifeTest::SetUp();
    eng::Object& bossObj = world().create("boss");
    bossObj.transform.setLocalPosition({5.f, 0.f, 0.f});
    boss = &bossObj.add<FakeBoss>();
    eng::Object& ps = world().create("ps", &bossObj);
    sparks = &ps.add<eng::ParticleSystem>();
    sparks->playOnAwake = false;
    sparks->looping = true;
    boss->ps = ps;
    // The tag and the collider are on this child while FakeBoss is on its parent, so a contact has
    // to find the boss from the body it touched.
    eng::Object& body = world().create("body", &bossObj);
    body.setTag("Boss");
    body.add<eng::BoxCollider2D>().setSize({2.f, 2.f});
  }
  // One physics step a frame, so every tick can be told apart.
  void step(int n = 1) { frames(n, kStep); }
  // The body is 2 wide around x = 5 and so begins at x = 4, where this puts the knife's centre. At
  // x = 0 the knife, 0.5 wide, is far clear of it.
  void touch() { knife->transform.setLocalPosition({4.f, 0.f, 0.f}); }
  void leave() { knife->transform.setLocalPosition({0.f, 0.f, 0.f}); }
};

TEST_F(BossContactTest, RestingOnTheBossDealsOneDamageAtOnceThenOnePerDamageRate) {
  touch();
  step();
  ASSERT_EQ(boss->damagedAt.size(), 1u) << "the first step of a contact deals damage";
  EXPECT_TRUE(sparks->isPlaying());
  const double first = boss->damagedAt[0];
  EXPECT_NEAR(first, engine.time.fixedTime, 1e-9);
  // The interval of 0.25 s is 12.5 steps, so damage falls on every 13th step, 0.26 s apart. After
  // the first tick, 60 steps hold the 13th, 26th, 39th and 52nd: four more, five in all.
  step(60);  // 1.2 s more
  ASSERT_EQ(boss->damagedAt.size(), 5u);
  for (size_t i = 1; i < boss->damagedAt.size(); ++i) {
    SCOPED_TRACE(i);
    const double gap = boss->damagedAt[i] - boss->damagedAt[i - 1];
    EXPECT_GE(gap, 0.25);
    EXPECT_LE(gap, 0.25 + kStep + 1e-9) << "the first step after the interval";
  }
  leave();
  step();
  EXPECT_EQ(boss->escapes, 1);
  EXPECT_FALSE(sparks->isPlaying());
  EXPECT_FLOAT_EQ(pc->playerHealth, 80) << "the boss's body never hurts the knife";
}

TEST_F(BossContactTest, TouchingAgainDealsDamageAtOnceOnlyWhenTheIntervalHasPassed) {
  struct Row {
    const char* name;
    int stepsAway;
    bool damageAtOnce;
  };
  // The second touch is tested one step after it begins, so the times since the last damage are 6
  // steps, 0.12 s, and 21 steps, 0.42 s. Only the second is past 0.25 s, and leaving the boss does
  // not reset the wait.
  for (const Row& row : std::vector<Row>{{"back after 0.1 s", 5, false}, {"back after 0.4 s", 20, true}}) {
    SCOPED_TRACE(row.name);
    leave();
    // 30 steps away are 0.6 s, so the wait left by the previous row is over and the first touch
    // below deals its damage at once.
    step(30);
    touch();
    step();
    const size_t before = boss->damagedAt.size();
    leave();
    step(row.stepsAway);
    touch();
    step();
    EXPECT_EQ(boss->damagedAt.size() - before, row.damageAtOnce ? 1u : 0u);
  }
}

}  // namespace
