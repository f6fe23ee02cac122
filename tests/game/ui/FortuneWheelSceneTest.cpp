/*
 * Plays the fortune wheel in the game's own scene, to check what only the real layout can show:
 * that the caption under the pointer names the prize given, that a won knife reaches the knife in
 * play, and that the close button leads to a closed panel. The fixture starts the game and opens
 * the panel. A test then picks the sector by reseeding the shared random generator just before the
 * click, and runs frames until the spin ends.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/ui/FortuneWheelManager.h"
#include "game/ui/Store.h"
#include "game/ui/UserInterfaceController.h"
#include "support/GameFixture.h"

namespace {

using test::GameFixture;

// Tries seeds from 1 upwards until the first draw gives the sector. This works only while the
// wheel's first draw after the click uses the same range. A sector the draw cannot give would loop
// without end, so pass 0 to 7.
uint64_t seedForSector(int sector) {
  for (uint64_t seed = 1;; ++seed) {
    eng::Random r(seed);
    if (r.range(0, 8) == sector) return seed;
  }
}

// The wheel panel as the main game's scene builds it, opened as the menu's control opens it.
struct FortuneWheelSceneTest : GameFixture {
  eng::Object* panel = nullptr;
  game::FortuneWheelManager* wheel = nullptr;

  void SetUp() override {
    startGame();
    panel = &obj("Canvas/wheel");
    wheel = panel->get<game::FortuneWheelManager>();
    ASSERT_NE(wheel, nullptr);
    panel->setActive(true);
    frame();
  }
  // The caption that stands upright at the top of the disc, under the pointer.
  std::string captionUnderPointer() {
    eng::Object& disc = obj("Canvas/wheel/Content/Circle");
    std::string best;
    float bestOff = 360.f;
    for (eng::Object* c : disc.children()) {
      // A caption is a child of the disc, so its angle on screen is the sum of both: a disc at
      // -135 puts a caption set at 135 upright. The remainder folds whole turns away, so 720 also
      // counts as upright.
      const float a = disc.transform.localAngleZ() + c->transform.localAngleZ();
      const float off = std::fabs(std::remainder(a, 360.f));
      if (off < bestOff) {
        bestOff = off;
        best = c->get<eng::Label>()->text;
      }
    }
    // Some caption is always the nearest, so this rejects a disc that stopped between two of them.
    EXPECT_LT(bestOff, 1.f);
    return best;
  }
};

TEST_F(FortuneWheelSceneTest, ThePictureUnderThePointerIsThePrizeAwarded) {
  // The prize texts start with a space of their own, so after "You " the full message has two
  // spaces, as the wheel writes it.
  const std::map<std::string, std::string> prizeOf = {
      {"KNIFE", " unlocked a knife!"}, {"250", " got 250 coins!"}, {"100", " got 100 coins!"},
      {"500", " got 500 coins!"},      {"3", " got 3 diamonds!"},  {"+1 SPIN", " got another turn!"},
  };
  eng::Label* prize = obj("Canvas/wheel/Content/winObj/winText").get<eng::Label>();
  for (int sector = 0; sector < 8; ++sector) {
    SCOPED_TRACE("sector " + std::to_string(45 * (sector + 1)));
    // The wheel takes up the stored turn count when the panel opens, hence the closing and
    // reopening after the write.
    prefs().setInt("turn", 1);
    panel->setActive(false);
    panel->setActive(true);
    frame();
    engine.random.reseed(seedForSector(sector));
    wheel->TurnButton->click();
    // At most 300 frames, five seconds at 60 a second, so a spin that never ends cannot hang the
    // test.
    for (int i = 0; i < 300 && wheel->spinning(); ++i) frame();
    const std::string caption = captionUnderPointer();
    ASSERT_TRUE(prizeOf.count(caption)) << caption;
    EXPECT_EQ(prize->text, "CONGRATULATIONS! You " + prizeOf.at(caption));
  }
}

TEST_F(FortuneWheelSceneTest, AKnifeFromTheWheelIsTheKnifeInPlay) {
  // With 32 to 39 owned, the lowest locked award knife is 40, which the checks below expect.
  for (int n = 32; n <= 39; ++n) prefs().setInt("knifeUnlock" + std::to_string(n), 1);
  engine.random.reseed(seedForSector(0));
  wheel->TurnButton->click();
  for (int i = 0; i < 300 && wheel->spinning(); ++i) frame();
  EXPECT_EQ(prefs().getInt("selectedKnife"), 40);
  const game::Store& store = *gm().st;
  EXPECT_EQ(gm().knifeImage->get<eng::SpriteRenderer>()->sprite, store.knife.at(40));
}

TEST_F(FortuneWheelSceneTest, ClosePanelShrinksThePanelAwayAndClosesIt) {
  eng::Object& close = obj("Canvas/wheel/Content/ClosePanel");
  close.get<eng::Button>()->click();
  // After a quarter of a second the content is already smaller but the panel is still open, so the
  // closing waits for the shrinking to finish.
  frames(15);
  EXPECT_TRUE(panel->activeInHierarchy());
  EXPECT_LT(obj("Canvas/wheel/Content").transform.localScale().x, 1.f);
  runUntil(engine.time.unscaledTime + 0.4);
  EXPECT_FALSE(panel->activeInHierarchy());
  // The store's way to the wheel leads to this panel.
  EXPECT_EQ(gm().st->wheelPanel.get(), panel);
  EXPECT_EQ(gm().ui->wheel.get(), panel);
}

}  // namespace
