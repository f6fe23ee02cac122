/*
 * Checks the knife shop through what it leaves behind: ownership, the chosen knife and the jugs in
 * the settings store, and the covers, buttons and pictures on its panel. A test fills the store,
 * opens the shop, picks a knife and then buys, since the pick sets the number and price that the
 * purchase uses.
 */
#include <gtest/gtest.h>

#include <string>

#include "RunPanelsFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/second_game/ui/MyLevelsLocker.h"

namespace {

struct KnifeShop : test::RunPanelsFixture {
  game::MyLevelsLocker& shop() { return *obj("RunCanvas/panel_store").get<game::MyLevelsLocker>(); }
  bool locked(int knife) {
    return obj("RunCanvas/panel_store/Content/knife" + std::to_string(knife) + "/LockedKnife" + std::to_string(knife))
        .activeSelf();
  }
  // The shop comes to life the first time it opens.
  void open() {
    build();
    cc->storeBtn_click();
    frame();
  }
  // True when both buttons can be pressed, so a false result says that at least one is off, not
  // necessarily both.
  bool buyable() { return shop().buyButton->interactable && shop().buyButton2->interactable; }
};

TEST_F(KnifeShop, OnCreationKnifeZeroIsOwnedAndChosenAndTheRestAreLocked) {
  open();
  EXPECT_EQ(prefs().getInt("Unlockedlevelis0"), 1);
  EXPECT_EQ(prefs().getInt("currentKnife"), 0);
  EXPECT_FALSE(locked(0));
  for (int k = 1; k < 8; ++k) EXPECT_TRUE(locked(k)) << k;
  EXPECT_EQ(shop().ShowOffImage->sprite, "knife_0");
}

TEST_F(KnifeShop, BuyingTakesTwentyJugsAndNoMore) {
  struct Row {
    int32_t jugs;
    bool bought;
    int32_t left;
  };
  for (const Row& row : {Row{20, true, 0}, Row{19, false, 19}, Row{45, true, 25}}) {
    SCOPED_TRACE(row.jugs);
    // Each row needs a new shop and an empty store and log; otherwise the knife bought with the
    // first row's 20 jugs would still be owned in the second, which expects a refusal.
    TearDown();
    engine.settings.deleteAll();
    engine.log.clear();
    prefs().setInt("jugFilled", row.jugs);
    open();
    shop().KinfeClicked(3);
    EXPECT_EQ(shop().buyButtonprice->text, "20");
    EXPECT_TRUE(buyable());
    EXPECT_TRUE(shop().ShowOfflock->activeSelf());
    shop().BuyKnife();
    EXPECT_EQ(prefs().getInt("jugFilled"), row.left);
    EXPECT_EQ(game::MyLevelsLocker::owned(3), row.bought);
    EXPECT_EQ(prefs().getInt("currentKnife"), row.bought ? 3 : 0);
    EXPECT_EQ(locked(3), !row.bought);
    EXPECT_EQ(buyable(), !row.bought);
    EXPECT_EQ(engine.log.contains("Not Enough Cash"), !row.bought);
  }
}

// Until a pick is made the number and the price are both 0, so the purchase costs nothing and the
// chosen knife changes from 5 to 0.
TEST_F(KnifeShop, ABuyBeforeAnyPickTakesKnifeZeroForNothing) {
  prefs().setInt("jugFilled", 7);
  prefs().setInt("currentKnife", 5);
  open();
  shop().BuyKnife();
  EXPECT_EQ(prefs().getInt("jugFilled"), 7);
  EXPECT_EQ(prefs().getInt("currentKnife"), 0);
}

TEST_F(KnifeShop, PickingAnOwnedKnifeChoosesItAndALockedOneDoesNot) {
  prefs().setInt("Unlockedlevelis2", 1);
  open();
  shop().KinfeClicked(2);
  EXPECT_EQ(prefs().getInt("currentKnife"), 2);
  EXPECT_FALSE(buyable());
  EXPECT_FALSE(shop().ShowOfflock->activeSelf());
  EXPECT_EQ(shop().SelectableKnives[2]->get<eng::Image>()->sprite, shop().pressed);

  // Picking a locked knife moves the display and turns the buttons on, but the stored choice stays
  // at 2, even though knife 2 no longer looks pressed.
  shop().KinfeClicked(6);
  EXPECT_EQ(prefs().getInt("currentKnife"), 2);
  EXPECT_TRUE(buyable());
  EXPECT_EQ(shop().SelectableKnives[2]->get<eng::Image>()->sprite, shop().notpressed);
  EXPECT_EQ(shop().ShowOffImage->sprite, "knife_6");
}

TEST_F(KnifeShop, AKnifeNumberTheShopLacksIsIgnored) {
  open();
  shop().KinfeClicked(42);
  shop().KinfeClicked(-1);
  EXPECT_EQ(shop().knifenumber, 0);
  EXPECT_EQ(shop().KnifeCost, 0);
}

}  // namespace
