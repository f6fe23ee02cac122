/*
 * Plays the knife store inside the whole game scene, so that the bindings between its buttons,
 * pages and store operations are tested and not just the store itself. SetUp writes a returning
 * player's settings, starts the game and opens the panel. Tests then tap objects by name through
 * the real hit test and read the outcome from the settings, the sprites and the objects' active
 * state.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ScrollSnapRect.h"
#include "game/ui/Store.h"
#include "game/ui/UserInterfaceController.h"
#include "support/GameFixture.h"

namespace {

using Pointer = eng::PointerEvent::Type;

constexpr const char* kPanel = "Canvas/knifeStorePanel";

// The store panel as the main game's scene builds it, for a returning player on the main menu,
// tapped as a player taps: only what shows and is on top there takes the press.
struct StorePanelTest : test::GameFixture {
  // The settings go in before startGame(), so the game comes up with them. Knives 0 and 40 are
  // owned, 40 is in use, and the purse holds 2000 coins.
  void SetUp() override {
    prefs().setInt("knifeUnlock40", 1);
    prefs().setInt("selectedKnife", 40);
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("privacyPolicy", 1);
    prefs().setInt("tutMode", 0);
    prefs().setInt("coins", 2000);
    prefs().setInt("knifeUnlock0", 1);
    startGame();
    runUntil(2.0);  // the loading overlay is gone
    gm().ui->KnifeStoreOpen();
    frames(30);  // opened
  }

  // True only if the topmost button at the object's centre is the object itself, so one that is
  // covered or scrolled out of view fails. Inactive objects are turned away before their screen
  // centre is dereferenced.
  bool tappable(const std::string& name) {
    eng::Object& o = obj(name);
    if (!o.activeInHierarchy()) return false;
    const auto hit = engine.ui.hitTest(*engine.ui.screenCentre(o));
    return hit.button && &hit.button->object() == &o;
  }
  // The assertion ends this function only: after a failed tap the calling test goes on, and its
  // later checks may fail as well.
  void tap(const std::string& name) {
    ASSERT_TRUE(tappable(name)) << name << " is not showing or is covered";
    const glm::vec2 at = *engine.ui.screenCentre(obj(name));
    for (Pointer type : {Pointer::Down, Pointer::Up}) {
      eng::FrameInput in;
      in.pointer.push_back({type, at});
      engine.tick(in);
    }
    frames(60);  // any glide has landed
  }
  std::string bladeSprite() { return gm().knifeImage->get<eng::SpriteRenderer>()->sprite; }
};

TEST_F(StorePanelTest, FirstOpeningFramesTheKnifeInUseOnItsOwnPage) {
  auto centre = [&](const char* name) { return *obj(name).get<eng::RectTransform>()->canvasRect(); };
  EXPECT_EQ(centre("highlighter").centre(), centre("knifeObj40").centre());
  EXPECT_EQ(obj("knifeStorePanel").get<game::Store>()->mainImage->sprite, "knife_40");
  EXPECT_FALSE(obj("knifeLock40").activeSelf());
  // The neighbour is not owned, so its lock shows that the locks were not simply all taken away.
  EXPECT_TRUE(obj("knifeLock41").activeSelf());
}

TEST_F(StorePanelTest, BuyingALockedKnifeOfTheSecondPageEquipsItInPlay) {
  EXPECT_FALSE(tappable("knifeObj17")) << "page 2 lies outside the view";
  tap("nextButton");
  tap("knifeObj17");
  EXPECT_EQ(obj("knifeStorePanel").get<game::Store>()->mainImage->sprite, "knife_17");
  // Knife 17 belongs to the second group, so the first group's cheaper button must not be on
  // offer.
  EXPECT_FALSE(tappable("button1"));
  tap("button2");
  // 2000 less the group's price of 1500.
  EXPECT_EQ(prefs().getInt("coins"), 500);
  EXPECT_EQ(prefs().getInt("knifeUnlock17"), 1);
  EXPECT_EQ(prefs().getInt("selectedKnife"), 17);
  EXPECT_FALSE(obj("knifeLock17").activeSelf());
  EXPECT_FALSE(obj("button2").activeSelf());
  EXPECT_EQ(bladeSprite(), "knife_17");
}

TEST_F(StorePanelTest, GroupButtonsCallTheirPaymentAndTheSpinButtonOpensTheWheel) {
  // Which unlock each group's button calls is the scene's choice.
  struct Row {
    int knife;
    const char* button;
    int coins, diamonds;
    bool owned;
  } rows[] = {
      {5, "button1", 1500, 5, true},
      {30, "button2", 0, 5, true},
      {60 - 1, "button4", 0, 0, true},
  };
  prefs().setInt("diamonds", 5);
  // The rows share one purse, so their order matters: 2000 coins less 500 leave 1500, less 1500
  // leave 0, and the last row spends the 5 diamonds.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button);
    // Picks directly, so the row does not depend on which page the view is on.
    obj("knifeStorePanel").get<game::Store>()->SetKnife(row.knife);
    frame();
    tap(row.button);
    EXPECT_EQ(prefs().getInt("coins"), row.coins);
    EXPECT_EQ(prefs().getInt("diamonds"), row.diamonds);
    EXPECT_EQ(prefs().getInt("knifeUnlock" + std::to_string(row.knife)), 1);
  }
  obj("knifeStorePanel").get<game::Store>()->SetKnife(41);
  frame();
  tap("button3");
  EXPECT_TRUE(obj("Canvas/wheel").activeSelf());
  EXPECT_FALSE(obj(kPanel).activeSelf());
  // Opening the wheel does not give the knife away.
  EXPECT_EQ(prefs().getInt("knifeUnlock41"), 0);
}

TEST_F(StorePanelTest, CloseControlShrinksThePanelAwayThenClosesIt) {
  ASSERT_TRUE(tappable(std::string(kPanel) + "/Content/ClosePanel"));
  // The press is sent by hand because tap() would run a further 60 frames, past the whole closing
  // animation.
  const glm::vec2 at = *engine.ui.screenCentre(obj(std::string(kPanel) + "/Content/ClosePanel"));
  for (Pointer type : {Pointer::Down, Pointer::Up}) {
    eng::FrameInput in;
    in.pointer.push_back({type, at});
    engine.tick(in);
  }
  const double closedAt = engine.time.unscaledTime;
  // A quarter of a second in, the content is part way through shrinking while the panel is still
  // active; by 0.55 s the panel must be off.
  frames(15);
  const float scale = obj(std::string(kPanel) + "/Content").transform.localScale().x;
  EXPECT_LT(scale, 1.f);
  EXPECT_GT(scale, 0.f);
  EXPECT_TRUE(obj(kPanel).activeSelf());
  runUntil(closedAt + 0.55);
  EXPECT_FALSE(obj(kPanel).activeSelf());
}

TEST_F(StorePanelTest, SwipeAcrossTheGridTurnsThePageWithoutPickingAKnife) {
  const glm::vec2 from = *engine.ui.screenCentre(obj("knifeObj5"));
  eng::FrameInput down;
  down.pointer.push_back({Pointer::Down, from});
  engine.tick(down);
  for (int i = 1; i <= 6; ++i) {
    eng::FrameInput move;
    // Six steps of 50 make a quick swipe of 300 that begins on a knife's cell.
    move.pointer.push_back({Pointer::Move, from - glm::vec2(50.f * float(i), 0)});
    engine.tick(move);
  }
  eng::FrameInput up;
  up.pointer.push_back({Pointer::Up, from - glm::vec2(300, 0)});
  engine.tick(up);
  frames(60);
  EXPECT_EQ(obj("knifePages").get<game::ScrollSnapRect>()->currentPage(), 1);
  // The default of -1 tells a key that was never written from a pick of knife 0.
  EXPECT_EQ(prefs().getInt("currentKnife", -1), -1) << "the swipe started on a cell but picked nothing";
  EXPECT_TRUE(tappable("knifeObj17"));
}

}  // namespace
