/*
 * Tests the store's rules on a hand-built panel of 60 knives: what a pick shows, what a purchase
 * costs and changes, and what opening the panel refreshes. build() writes the starting settings,
 * creates and wires the objects, then runs one frame so the store starts; rebuild() does this
 * again for each row of a table. The tests call the store's methods directly, without pointer
 * input. They read the results from the settings, which hold purses, ownership and the selected
 * knife, and from the sprites and active flags of the wired objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Store.h"
#include "support/EngineFixture.h"

namespace {

// A store of 60 knives as the scene data gives it, in a bare canvas: a cell, a lock (knives 1 on)
// and a sprite per knife, the four group buttons in the bottom panel, the preview, the frame, the
// confetti, and the two renderers that show the equipped knife in play.
struct StoreTest : test::EngineFixture {
  game::Store* store = nullptr;
  eng::Object* panel = nullptr;
  eng::Object* wheel = nullptr;
  eng::Object* bottom = nullptr;
  eng::Object* buttons[4] = {};
  eng::Object* blade = nullptr;
  eng::Object* falling = nullptr;

  void SetUp() override { build(); }

  // A row of a table starts from a fresh install with a fresh panel.
  void rebuild() {
    // The settings are emptied apart from the scene, and before build(), which writes its own
    // starting values into them. Otherwise one row's purchases would count as owned in the next.
    TearDown();
    engine.settings.deleteAll();
    build();
  }

  void build() {
    // Too little for any price, so a test that buys has to set its own purse.
    engine.settings.setInt("coins", 100);
    engine.settings.setInt("knifeUnlock0", 1);
    eng::World& w = world();
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::Canvas>();
    eng::rectOf(canvas).stretch();

    panel = &w.create("knifeStorePanel", &canvas);
    eng::rectOf(*panel).stretch();
    // The fields are filled in after add(), so everything the store needs has to be wired before
    // the frame() at the end.
    store = &panel->add<game::Store>();
    store->knifeStore = *panel;
    wheel = &w.create("wheel", &canvas);
    wheel->setActive(false);
    store->wheelPanel = *wheel;

    for (int i = 0; i < game::Store::kKnives; ++i) {
      store->knife.push_back("knife_" + std::to_string(i));
      eng::Object& cell = w.create("knifeObj" + std::to_string(i), panel);
      // Eight cells to a row, going down: knife 48 is in column 0 of row 6, at x = 100 and y =
      // 1500 - 900 = 600. No two cells share a centre, so the frame's position identifies one
      // knife.
      eng::rectOf(cell).setRect(100.f + 120.f * float(i % 8), 1500.f - 150.f * float(i / 8), 110, 140);
      store->knifeObj.push_back(cell);
      // Knife 0 has no lock, so the lock of knife i is at index i - 1 and there are 59 of them.
      if (i > 0) store->knifeLock.push_back(w.create("knifeLock" + std::to_string(i), &cell));
    }
    eng::Object& frameObj = w.create("highlighter", panel);
    // Starts away from every cell, so finding it on one later means that the store moved it.
    eng::rectOf(frameObj).setRect(0, 0, 120, 150);
    store->highlighter = frameObj;

    eng::Object& preview = w.create("topAnim", panel);
    auto controller = std::make_shared<eng::AnimatorController>();
    controller->states.push_back(eng::AnimState("Idle", 0));
    controller->states.push_back(eng::AnimState("Knife Main", 0.3));
    auto& anim = preview.add<eng::Animator>();
    anim.controller = controller;
    store->topAnim = anim;
    eng::Object& mainImage = w.create("mainImage", &preview);
    eng::rectOf(mainImage);
    store->mainImage = mainImage.add<eng::Image>();

    bottom = &w.create("bottomPanel", panel);
    store->bottomPanel = *bottom;
    // In group order, so that buttons[g] and the store's field for group g + 1 are the same
    // object.
    eng::ObjectRef* fields[] = {&store->button1, &store->button2, &store->button3, &store->button4};
    for (int g = 0; g < 4; ++g) {
      buttons[g] = &w.create("button" + std::to_string(g + 1), bottom);
      buttons[g]->setActive(false);
      *fields[g] = *buttons[g];
    }
    // Starts closed, so a test can tell whether a pick opened it.
    bottom->setActive(false);
    eng::Object& confetti = w.create("confeti", panel);
    confetti.setActive(false);
    store->confeti = confetti;

    blade = &w.create("knifeImage");
    blade->add<eng::SpriteRenderer>().sprite = "knife_0";
    falling = &w.create("goDownObj");
    falling->add<eng::SpriteRenderer>().sprite = "knife_0";
    store->selectedKnife = *blade;
    store->selectedKnifeGoDown = *falling;
    frame();
  }

  int pref(const std::string& key) { return engine.settings.getInt(key); }
  // Only the value 1 counts as owned; a missing key or a stored 0 does not.
  bool owned(int knife) { return pref("knifeUnlock" + std::to_string(knife)) == 1; }
  // Valid for knives 1 to 59 only. Knife 0 would wrap round to a huge index, and knife 60 would be
  // one past the end.
  bool lockShown(int knife) { return store->knifeLock[size_t(knife - 1)]->activeSelf(); }
  std::string inPlay() const { return blade->get<eng::SpriteRenderer>()->sprite; }
  std::string falls() const { return falling->get<eng::SpriteRenderer>()->sprite; }
  // Lists the numbers, from 1, of all buttons that are up, so a leftover button shows as a second
  // digit.
  std::string shownButtons() const {
    std::string s;
    for (int g = 0; g < 4; ++g)
      if (buttons[g]->activeSelf()) s += std::to_string(g + 1);
    return s;
  }
  // Measured in canvas space, so objects can be compared whatever their parents are.
  glm::vec2 centreOf(const eng::ObjectRef& o) const { return o->get<eng::RectTransform>()->canvasRect()->centre(); }
};

TEST_F(StoreTest, PurchaseNeedsThePriceAndALockedPickAndEquipsWhatItBuys) {
  // Inputs: purses, what was picked (-1: nothing yet), the unlock pressed. Expected: the purses
  // after, whether the picked knife is then owned and in play.
  struct Row {
    const char* name;
    int coins, diamonds;
    int pick;
    const char* unlock;  // the operation an unlock button is bound to
    int coinsAfter, diamondsAfter;
    bool bought;
  } rows[] = {
      {"exactly 500 coins buy a group-1 knife, leaving 0", 500, 0, 5, "UnlockCoin500", 0, 0, true},
      {"499 coins buy nothing", 499, 0, 5, "UnlockCoin500", 499, 0, false},
      {"1500 of 2000 coins buy a group-2 knife", 2000, 0, 20, "UnlockCoin1500", 500, 0, true},
      {"1499 coins are not 1500", 1499, 0, 20, "UnlockCoin1500", 1499, 0, false},
      {"5 gems buy a group-4 knife", 0, 5, 50, "UnlockGem", 0, 0, true},
      {"4 gems buy nothing", 0, 4, 50, "UnlockGem", 0, 4, false},
      {"before any pick the unlock acts on knife 0, owned: nothing", 900, 9, -1, "UnlockCoin500", 900, 9, false},
      {"knife 60 has no sprite and no lock: nothing is sold", 900, 9, 60, "UnlockCoin500", 900, 9, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rebuild();
    engine.settings.setInt("coins", row.coins);
    engine.settings.setInt("diamonds", row.diamonds);
    if (row.pick >= 0) store->SetKnife(row.pick);
    // Read before the unlock is called. Without a pick it is still 0, which makes the unlock act
    // on the knife that is owned from the start.
    const int knife = store->tempKnife;
    // Looked up by name, the way a scene's button refers to it, so this also checks that the
    // operation is registered.
    eng::findOperation(store->operations(), row.unlock)->call(*store);
    EXPECT_EQ(pref("coins"), row.coinsAfter);
    EXPECT_EQ(pref("diamonds"), row.diamondsAfter);
    if (row.bought) {
      const std::string sprite = "knife_" + std::to_string(knife);
      EXPECT_TRUE(owned(knife));
      EXPECT_FALSE(lockShown(knife));
      EXPECT_EQ(pref("selectedKnife"), knife);
      EXPECT_EQ(inPlay(), sprite);
      EXPECT_EQ(falls(), sprite);
      EXPECT_EQ(shownButtons(), "");
      EXPECT_TRUE(store->confeti->activeSelf());
    } else {
      // Knives 0 and 60 have no lock to look at.
      if (knife > 0 && knife < game::Store::kKnives) {
        EXPECT_TRUE(lockShown(knife));
      }
      // Knife 0 is owned from the start, so it says nothing about a refused purchase.
      if (knife != 0) {
        EXPECT_FALSE(owned(knife));
      }
      // build() does not write this key, so 0 together with the unchanged sprite means that
      // nothing was equipped.
      EXPECT_EQ(pref("selectedKnife"), 0);
      EXPECT_EQ(inPlay(), "knife_0");
      EXPECT_FALSE(store->confeti->activeSelf());
    }
  }
}

TEST_F(StoreTest, SecondPurchaseOfAnOwnedKnifeChargesNothing) {
  // Enough for two purchases, so the second one is refused because the knife is owned and not for
  // lack of coins: 1000 - 500 leaves 500.
  engine.settings.setInt("coins", 1000);
  store->SetKnife(7);
  store->UnlockCoin500();
  store->UnlockCoin500();
  EXPECT_EQ(pref("coins"), 500);
}

TEST_F(StoreTest, ConfettiShowsForTwoSecondsOfGameTime) {
  engine.settings.setInt("coins", 500);
  store->SetKnife(3);
  store->UnlockCoin500();
  // Checks just before and just after the two seconds: 1.98 s on the confetti is still up, and
  // 0.05 s more takes it past the end. runUntil() takes a point on the clock, not a duration.
  runUntil(engine.time.unscaledTime + 1.98);
  EXPECT_TRUE(store->confeti->activeSelf());
  runUntil(engine.time.unscaledTime + 0.05);
  EXPECT_FALSE(store->confeti->activeSelf());
}

TEST_F(StoreTest, PickPreviewsMovesTheFrameAndShowsWhatTheKnifeCanBeBoughtWith) {
  // Inputs: knives already owned, the picks in order, and whether each is a full pick (SetKnife)
  // or a preview (SetKnife2). Expected: the buttons up after the last pick, the knife in play,
  // whether the bottom panel opened.
  struct Pick {
    int knife;
    bool full;
  };
  struct Row {
    const char* name;
    std::vector<int> owned;
    std::vector<Pick> picks;
    std::string buttons;
    int inPlay;
    bool bottomPanel;
  } rows[] = {
      {"an owned knife picked is equipped and hides every button", {9}, {{20, true}, {9, true}}, "", 9, true},
      {"an owned knife previewed hides every button but stays unequipped", {9}, {{20, true}, {9, false}}, "", 0, true},
      {"a preview alone leaves the bottom panel closed", {}, {{20, false}}, "2", 0, false},
      {"a locked knife of each group shows its own group's button", {}, {{3, true}}, "1", 0, true},
      {"group 2", {}, {{16, true}}, "2", 0, true},
      {"group 3", {}, {{47, true}}, "3", 0, true},
      {"group 4", {}, {{59, true}}, "4", 0, true},
      // Every unlock buys the picked knife whichever button was pressed, so a group-1 button left
      // up under a group-2 knife would sell that knife for 500: the new pick takes the old
      // group's button down.
      {"a group-1 pick then a group-2 pick leave only button 2", {}, {{5, true}, {20, true}}, "2", 0, true},
      {"a group-2 pick then a group-1 pick leave only button 1", {}, {{20, true}, {5, true}}, "1", 0, true},
      {"knife 60 shows no button", {}, {{5, true}, {60, true}}, "", 0, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rebuild();
    // Written straight to the settings before the picks, so the store has to read ownership when a
    // knife is picked and cannot rely on what it saw at the start.
    for (int k : row.owned) engine.settings.setInt("knifeUnlock" + std::to_string(k), 1);
    for (const Pick& p : row.picks) {
      if (p.full)
        store->SetKnife(p.knife);
      else
        store->SetKnife2(p.knife);
      frame();
    }
    const int last = row.picks.back().knife;
    EXPECT_EQ(shownButtons(), row.buttons);
    // The saved selection and the sprite in play must agree. A preview changes neither, even for
    // an owned knife.
    EXPECT_EQ(pref("selectedKnife"), row.inPlay);
    EXPECT_EQ(inPlay(), "knife_" + std::to_string(row.inPlay));
    EXPECT_EQ(bottom->activeSelf(), row.bottomPanel);
    // A preview is recorded just like a full pick, so an unlock pressed after it acts on the
    // previewed knife.
    EXPECT_EQ(pref("currentKnife"), last);
    EXPECT_EQ(store->tempKnife, last);
    EXPECT_TRUE(store->topAnim->isInState("Knife Main"));
    // Knife 60 has no sprite or cell to compare with.
    if (last < game::Store::kKnives) {
      EXPECT_EQ(store->mainImage->sprite, "knife_" + std::to_string(last));
      EXPECT_EQ(centreOf(store->highlighter), centreOf(store->knifeObj[size_t(last)]));
    }
  }
}

TEST_F(StoreTest, KnifeSixtyUpdatesThePickButLeavesThePreviewOnTheLastRealKnife) {
  store->SetKnife(12);
  // Taken before the second pick, to show that the frame stays where knife 12 put it.
  const glm::vec2 framed = centreOf(store->highlighter);
  store->SetKnife(60);
  EXPECT_EQ(pref("currentKnife"), 60);
  EXPECT_EQ(store->mainImage->sprite, "knife_12");
  EXPECT_EQ(centreOf(store->highlighter), framed);
  EXPECT_EQ(shownButtons(), "");
}

TEST_F(StoreTest, OpeningSweepsTheLocksOfWhatIsOwnedAndPutsTheEquippedKnifeInPlay) {
  // Owned meanwhile elsewhere (the wheel awards knives), and one key past the last knife.
  for (int k : {1, 33, 48, 59, 60}) engine.settings.setInt("knifeUnlock" + std::to_string(k), 1);
  // A key that exists but holds 0 must leave the lock in place.
  engine.settings.setInt("knifeUnlock34", 0);
  engine.settings.setInt("selectedKnife", 48);
  // The settings changed after the panel first opened, so it is closed and opened again to make
  // the store read them.
  panel->setActive(false);
  panel->setActive(true);
  for (int k = 1; k < game::Store::kKnives; ++k) {
    SCOPED_TRACE(k);
    // The key for knife 60 must be ignored: its lock would be at index 59, and the last one is at
    // 58.
    EXPECT_EQ(lockShown(k), !(k == 1 || k == 33 || k == 48 || k == 59));
  }
  EXPECT_EQ(inPlay(), "knife_48");
  EXPECT_EQ(falls(), "knife_48");
  // The panel opens on the knife in use without counting as a pick.
  EXPECT_EQ(store->mainImage->sprite, "knife_48");
  EXPECT_EQ(centreOf(store->highlighter), centreOf(store->knifeObj[48]));
  // tempKnife stays 0 and no current knife is saved, so an unlock pressed now would act on knife 0
  // and not on the framed knife 48.
  EXPECT_EQ(store->tempKnife, 0);
  EXPECT_FALSE(engine.settings.hasKey("currentKnife"));
}

TEST_F(StoreTest, SpinUnlockSwitchesTheViewToTheWheel) {
  // Knife 40 is in the third group, whose button leads to the wheel instead of taking a payment.
  store->SetKnife(40);
  EXPECT_EQ(shownButtons(), "3");
  store->UnlockSpin();
  EXPECT_TRUE(wheel->activeSelf());
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(owned(40));
}

TEST_F(StoreTest, KnifeSetIgnoresASelectionWithNoKnife) {
  // One below the range, the first number past it, and one far beyond. The sprite in play has to
  // stay as it was.
  for (int selected : {-1, 60, 1000}) {
    SCOPED_TRACE(selected);
    engine.settings.setInt("selectedKnife", selected);
    store->knifeSet();
    EXPECT_EQ(inPlay(), "knife_0");
  }
}

}  // namespace
