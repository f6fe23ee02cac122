#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/core/Spawning.h"
#include "game/core/goDown.h"
#include "game/play/CutTarget.h"
#include "game/play/FruitParent.h"
#include "game/play/JuiceColour.h"
#include "game/play/MyCollect.h"
#include "scenes/PlayField.h"
#include "scenes/WordList.h"
#include "support/GameFixture.h"

namespace {

// Where the halves fly: the jug's target sits in front of the camera's far plane, as in the game.
constexpr glm::vec3 kTarget{-3.9f, -6.9f, 10.f};
// Lies left of the target's -3.9, so the bound doesn't stand between the halves and their goal.
constexpr float kBoundX = -5.2f;

// A controller with a word bar, the jug's target, the halves' left bound and a scrolling container.
struct FruitCutTest : test::GameFixture {
  game::GameManager* gm = nullptr;
  eng::Object* flow = nullptr;

  void SetUp() override {
    // The preferences are in place before the controller is created.
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("tutMode", 0);
    prefs().setInt("Level", 1);
    eng::Object& g = world().create("GameManager");
    g.setTag("GameManager");
    gm = &g.add<game::GameManager>();
    eng::Object& bar = world().create("wordText");
    for (int i = 0; i < 10; ++i) {
      eng::Object& slot = world().create("Slot" + std::to_string(i), &bar);
      slot.add<eng::RectTransform>();
      // The slots are filled in order, so wordText[i] belongs to the letter at index i of the
      // word.
      gm->wordText[size_t(i)] = slot.add<eng::Label>();
    }
    eng::Object& target = world().create("Target");
    target.setTag("Target");
    target.transform.setLocalPosition(kTarget);
    eng::Object& bound = world().create("FruitBound");
    bound.setTag("FruitBound");
    bound.transform.setLocalPosition({kBoundX, 0.f, 0.f});
    flow = &world().create("flow");
    frame();
  }

  // Makes a holder for the given character as a child of the scrolling container. The position is
  // in world space, so a container that has already scrolled doesn't shift it.
  eng::Object& spawn(char c, glm::vec3 at) {
    eng::Object& holder = world().instantiate(scenes::fruitTemplate(world(), c), at, glm::quat(1, 0, 0, 0), flow);
    holder.transform.setLocalScale({0.5f, 0.5f, 0.f});
    return holder;
  }
  static eng::Object& fruitOf(eng::Object& holder) { return *holder.find("Fruit"); }
  // What the knife does to a fruit it touches.
  static void cut(eng::Object& holder) { fruitOf(holder).get<game::CutTarget>()->knifeCut(); }
  void runFor(double seconds) {
    // Runs whole frames up to the given time. The loop's small margin keeps rounding in the summed
    // clock from adding one frame too many.
    const double until = engine.time.time + seconds;
    while (engine.time.time + 1e-9 < until) frame();
  }
};

// Where a half was when it was hidden.
struct HiddenAt : eng::ComponentOf<HiddenAt> {
  // Must be set before the half is hidden, and the vector has to outlive the component, which
  // writes through this pointer.
  std::vector<glm::vec3>* out = nullptr;
  void onDisable() override { out->push_back(transform().position()); }
};

TEST_F(FruitCutTest, ACutFruitSplitsThenItsHalvesFlyToTheTargetAndTheLeftOneEndsIt) {
  eng::Object& holder = spawn('K', {3.f, 3.f, 0.f});
  frame();
  eng::Object& fruit = fruitOf(holder);
  // Unlike the plain reference, this one can be tested after the fruit is destroyed, which is how
  // the end of the flight is noticed.
  eng::ObjectRef fruitRef = fruit;
  eng::Object& left = *fruit.find("HalfL");
  eng::Object& right = *fruit.find("HalfR");
  const auto& kind = *holder.get<game::FruitParent>();
  EXPECT_FALSE(left.activeSelf());
  EXPECT_TRUE(fruit.get<eng::SpriteRenderer>()->enabledForDrawing());
  EXPECT_EQ(fruit.get<eng::TextMesh>()->text, "K");

  cut(holder);
  frame();
  // The whole picture and its letter give way to the two halves of the same kind.
  EXPECT_TRUE(left.activeSelf() && right.activeSelf());
  EXPECT_FALSE(fruit.get<eng::SpriteRenderer>()->enabled());
  EXPECT_FALSE(fruit.get<eng::TextMesh>()->enabled());
  EXPECT_EQ(left.get<eng::SpriteRenderer>()->sprite, kind.passImage + "_half_l");
  EXPECT_EQ(right.get<eng::SpriteRenderer>()->sprite, kind.passImage + "_half_r");
  EXPECT_TRUE(left.get<eng::BoxCollider2D>()->enabled() && right.get<eng::BoxCollider2D>()->enabled());

  // The split: the halves play the kind's cut animation and spring apart.
  const float restL = left.transform.localPosition().x, restR = right.transform.localPosition().x;
  runFor(0.1);
  EXPECT_TRUE(left.get<eng::Animator>()->isInState(kind.passString));
  EXPECT_LT(left.transform.localPosition().x, restL);
  EXPECT_GT(right.transform.localPosition().x, restR);

  // The flight: straight at the target at 10 units a second, never left of the bound.
  while (!fruit.get<game::MyCollect>()->cut) frame();
  const double flightStart = engine.time.time;
  // Measured in x and y alone, because the target sits at z = 10 while the halves fly in their own
  // plane.
  const float distance = glm::distance(glm::vec2(left.transform.position()), glm::vec2(kTarget));
  std::vector<glm::vec3> hidden;
  // Added at the start of the flight, so the list holds no earlier hiding and its first entry is
  // the arrival.
  left.add<HiddenAt>().out = &hidden;
  while (fruitRef && engine.time.time < flightStart + 5) {
    EXPECT_GE(left.transform.position().x, kBoundX);
    EXPECT_GE(right.transform.position().x, kBoundX);
    frame();
  }
  EXPECT_FALSE(fruitRef) << "the left half's arrival ends the fruit object";
  // At 10 units a second the flight lasts distance / 10 seconds; two and a half frames are allowed
  // for whole steps.
  EXPECT_NEAR(engine.time.time - flightStart, distance / 10.f, 2.5 / 60);
  ASSERT_FALSE(hidden.empty());
  EXPECT_LT(glm::distance(glm::vec2(hidden[0]), glm::vec2(kTarget)), 1e-5f) << "hidden on arrival at the target";
  EXPECT_EQ(hidden[0].z, 0.f);
  frame();
  EXPECT_TRUE(holder.parent() == nullptr) << "the holder stays where the fruit was cut";
}

// The container scrolls down all level long, so a fruit cut late sits far from the origin in it:
// its halves must still arrive, however much reading a place back through the parents rounds.
TEST_F(FruitCutTest, HalvesArriveHoweverFarTheScrollingContainerHasCarriedTheFruit) {
  // A fruit at world height 3 in a container scrolled by 3000 has a local height near 3003, where
  // neighbouring floats are about 0.00024 apart. A position written and read back can therefore
  // miss the target slightly, and an arrival test asking for exact equality might never succeed.
  for (const float scrolled : {0.f, 30.f, 300.f, 3000.f}) {
    SCOPED_TRACE(scrolled);
    flow->transform.setLocalPosition({0.f, -scrolled, 0.f});
    eng::Object& holder = spawn('K', {2.f, 3.f, 0.f});  // in the world, on screen
    frame();
    eng::ObjectRef fruit = fruitOf(holder);
    cut(holder);
    const double cutAt = engine.time.time;
    while (fruit && engine.time.time < cutAt + 5) {
      // The container keeps moving during the flight, so the halves have to hold their course in
      // the world while their parent slides away.
      flow->transform.translate({0.f, -0.05f, 0.f});
      frame();
    }
    EXPECT_FALSE(fruit) << "the halves never arrived at the target";
    world().destroy(holder);
    frame();
  }
}

TEST_F(FruitCutTest, ACutFruitIsReportedOnceAndADigitPopsUpItsCoinsAndPaysThemASecondLater) {
  struct Row {
    char character;
    std::string collected;  // of the word KICK
    std::string popUp;
    int coins;
  };
  for (const Row& row : std::vector<Row>{{'K', "K", "", 0}, {'5', "", "+5", 5}}) {
    SCOPED_TRACE(row.character);
    // The word and the collected letters are static, so each row sets them again and shows all the
    // slots; otherwise the first row's K would carry over to the second.
    game::GameManager::word = "KICK";
    game::GameManager::Wordcompleted.clear();
    for (auto& slot : gm->wordText) slot->object().setActive(true);
    eng::Object& holder = spawn(row.character, {1.f, 2.f, 0.f});
    eng::ObjectRef holderRef = holder;
    eng::Object& popUp = *holder.children()[0];
    frame();
    cut(holder);
    runFor(0.3);
    cut(holder);  // the knife touches it again while the halves fly: nothing new starts
    // Read before the report, so the payment can be checked as a difference from whatever was
    // there.
    const int before = prefs().getInt("coins");
    while (holder.parent() != nullptr) frame();
    // The holder's leaving the container marks the moment of the report, and the one-second delay
    // is measured from here.
    const double reported = engine.time.time;

    EXPECT_EQ(game::GameManager::Wordcompleted, row.collected);
    EXPECT_EQ(popUp.children()[0]->get<eng::TextMesh>()->text, row.popUp);
    EXPECT_EQ(popUp.activeSelf(), !row.popUp.empty());
    EXPECT_EQ(game::GameManager::tempNo, 0);
    // The checks at 0.95 s and 1.05 s bracket the one-second delay: up to the first the holder is
    // alive and nothing is paid, by the second it is gone and the coins are in.
    runFor(0.95);
    EXPECT_TRUE(holderRef);
    EXPECT_EQ(prefs().getInt("coins"), before);
    EXPECT_EQ(game::GameManager::Wordcompleted, row.collected) << "reported once";
    while (engine.time.time + 1e-9 < reported + 1.05) frame();
    EXPECT_FALSE(holderRef) << "the holder goes a second after the report";
    EXPECT_EQ(prefs().getInt("coins"), before + row.coins);
    // Index 3 is the last letter of KICK. A cut K fills one place, so this slot must still be
    // shown.
    EXPECT_TRUE(gm->wordText[3]->object().activeSelf()) << "the second K of KICK still needs a cut";
  }
}

TEST_F(FruitCutTest, AnUncutFruitGoesAfterTenSecondsUnreported) {
  game::GameManager::word = "KICK";
  eng::ObjectRef holder = spawn('K', {1.f, 2.f, 0.f});
  // 9.95 s and then 10.05 s bracket the ten-second lifetime.
  runFor(9.95);
  EXPECT_TRUE(holder);
  runFor(0.1);
  EXPECT_FALSE(holder);
  EXPECT_EQ(game::GameManager::Wordcompleted, "");
}

TEST_F(FruitCutTest, EveryKindDrawsItsPictureOnTheFruitAndItsHalvesAndHasACutAnimation) {
  std::set<int> seen;
  // The kind is drawn at random for each holder, so fruit are spawned until every index has turned
  // up; the limit of 400 ends the loop if one never does.
  for (int i = 0; i < 400 && seen.size() < game::FruitParent::kKinds; ++i) {
    eng::Object& holder = spawn('A', {0.f, 0.f, 0.f});
    frame();
    const auto& kind = *holder.get<game::FruitParent>();
    eng::Object& fruit = fruitOf(holder);
    seen.insert(kind.index);
    SCOPED_TRACE(kind.passString);
    EXPECT_FALSE(kind.passImage.empty());
    EXPECT_EQ(fruit.get<eng::SpriteRenderer>()->sprite, kind.passImage);
    EXPECT_EQ(fruit.find("HalfR")->get<eng::SpriteRenderer>()->sprite, kind.passImage + "_half_r");
    EXPECT_TRUE(fruit.find("HalfL")->get<eng::Animator>()->hasState(kind.passString));
    EXPECT_TRUE(fruit.find("HalfR")->get<eng::Animator>()->hasState(kind.passString));
    // The knife reads the juice from the nearest holder above the fruit it touched.
    EXPECT_EQ(fruit.getInParent<game::JuiceColour>()->juiceColour(), kind.passColour);
    // Ends the life of kind and fruit, which refer into this holder, so it comes after the last
    // check on them.
    world().destroy(holder);
  }
  EXPECT_EQ(seen.size(), size_t(game::FruitParent::kKinds));
}

// Stands in for the knife: what it does to a fruit whose trigger it meets.
struct KnifeStandIn : eng::ComponentOf<KnifeStandIn> {
  int cuts = 0;
  void onTriggerEnter(eng::Collider2D& other) override {
    // The blade can meet other colliders too; just those tagged as fruit are counted and cut.
    if (!other.object().compareTag("Fruit")) return;
    ++cuts;
    other.object().get<game::CutTarget>()->knifeCut();
  }
};

TEST_F(FruitCutTest, TheDirectorsFruitScrollOntoTheKnifeAndTheirLettersReachTheWordPuzzle) {
  prefs().setInt("Level", 9);
  gm->allWords.assign(scenes::kWords.begin(), scenes::kWords.end());
  eng::Object& knife = world().create("player");
  knife.setTag("Player");
  knife.transform.setLocalPosition({0.f, -4.5f, 0.f});
  auto& blade = knife.add<eng::BoxCollider2D>();
  // Wide enough that a fruit meets the blade whichever lane it falls in, so the test doesn't hang
  // on the random choice.
  blade.setSize({12.f, 1.f});  // every lane
  blade.setIsTrigger(true);
  auto& standIn = knife.add<KnifeStandIn>();
  gm->player = knife;
  gm->gd = world().create("gd").add<game::goDown>();
  eng::Object& director = world().create("spawnManager");
  // Kept inactive while the scene is wired up, and switched on last, once the word, the speed and
  // the playing flag are set.
  director.setActive(false);
  gm->sp = director.add<game::Spawning>();
  scenes::buildPlayField(world(), *gm, scenes::HazardTemplates{});
  frame();
  game::GameManager::word = "APPLE";
  gm->moveSpeed = 5.f;
  gm->isPlaying = true;
  gm->gd->stop = false;
  director.setActive(true);

  runFor(25);
  EXPECT_GT(standIn.cuts, 5);
  EXPECT_FALSE(game::GameManager::Wordcompleted.empty());
  // Fruit with other letters are cut as well, so each collected one is checked to belong to the
  // word.
  for (char c : game::GameManager::Wordcompleted) EXPECT_NE(std::string("APPLE").find(c), std::string::npos) << c;
}

}  // namespace
