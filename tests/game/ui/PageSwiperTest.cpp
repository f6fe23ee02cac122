#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PageSwiper.h"
#include "game/ui/Store.h"
#include "support/EngineFixture.h"

namespace {

using Type = eng::PointerEvent::Type;

constexpr float kPage = 1080;   // the canvas's width, on a 1080 x 1920 screen: pixels are canvas units
constexpr float kRestX = 2160;  // the grid of four pages, page 1 in view
const eng::Color kGold{0.85f, 0.65f, 0.3f, 1.f};
const eng::Color kWhite{1.f, 1.f, 1.f, 1.f};

// A grid panel four pages wide that the player drags, its page dots and unlock buttons, and a
// store that previews the first knife of a page.
struct PageSwiperTest : test::EngineFixture {
  game::PageSwiper* swiper = nullptr;
  game::Store* store = nullptr;
  eng::Object* grid = nullptr;
  std::vector<eng::Object*> dots, buttons;

  void build(int startPage) {
    eng::World& w = world();
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::Canvas>();
    eng::rectOf(canvas).stretch();
    store = &w.create("store").add<game::Store>();
    for (int i = 0; i < game::Store::kKnives; ++i) store->knife.push_back("knife_" + std::to_string(i));
    engine.settings.setInt("knifeUnlock0", 1);

    grid = &w.create("grid", &canvas);
    eng::rectOf(*grid).setRect(kRestX - kPage * float(startPage - 1), 960, 4 * kPage, 800);
    grid->add<eng::Image>().color = {1, 1, 1, 0};
    swiper = &grid->add<game::PageSwiper>();
    swiper->totalPages = 4;
    swiper->currentPage = startPage;
    swiper->store = *store;
    dots.clear();
    buttons.clear();
    for (int p = 1; p <= 4; ++p) {
      eng::Object& dot = w.create("Dot" + std::to_string(p), &canvas);
      dot.add<eng::Image>().raycastTarget = false;
      swiper->dots.push_back(dot);
      dots.push_back(&dot);
      eng::Object& b = w.create("button" + std::to_string(p), &canvas);
      b.setActive(p == startPage);
      swiper->unlockButton.push_back(b);
      buttons.push_back(&b);
    }
    frame();
  }
  void rebuild(int startPage) {
    TearDown();
    engine.settings.deleteAll();
    engine.log.clear();
    build(startPage);
  }

  float x() const { return grid->get<eng::RectTransform>()->anchoredPosition.x; }
  void send(Type t, glm::vec2 at) {
    eng::FrameInput in;
    in.pointer.push_back({t, at, 0, false});
    engine.tick(in);
  }
  // A finger drags `leftwards` pixels across the screen in `steps` frames and lets go.
  void drag(float leftwards, int steps = 6) {
    const glm::vec2 from{540, 960};
    send(Type::Down, from);
    for (int i = 1; i <= steps; ++i) send(Type::Move, from - glm::vec2(leftwards * float(i) / float(steps), 0));
    send(Type::Up, from - glm::vec2(leftwards, 0));
  }
  bool logged(const std::string& line) const {
    const auto& lines = engine.log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
};

TEST_F(PageSwiperTest, DragTurnsAPageOnceItCoversAFifthOfTheScreen) {
  // Inputs: the page in view, how far the finger goes left (negative: right). Expected: the page
  // after, and whether the turn to the next page was logged with the screen's width.
  struct Row {
    const char* name;
    int startPage;
    float leftwards;
    int page;
  } rows[] = {
      {"a quarter of the screen to the left: the next page", 1, 270, 2},
      {"just past a fifth turns", 1, 217, 2},
      {"just short of a fifth settles back", 1, 215, 1},
      {"to the right on the first page: no page before it", 1, -400, 1},
      {"to the left on the last page: no page after it", 4, 400, 4},
      {"to the right from page 3: page 2", 3, -300, 2},
      {"a short drag to the right settles back", 3, -100, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rebuild(row.startPage);
    const float rest = x();
    drag(row.leftwards);
    EXPECT_EQ(swiper->currentPage, row.page);
    EXPECT_EQ(logged("1080"), row.page > row.startPage);
    // It glides for `easing` seconds from where the finger let go onto the page's place.
    const float target = rest - kPage * float(row.page - row.startPage);
    EXPECT_NEAR(swiper->panelLocation.x, target, 1e-3f);
    frames(int(0.5 * 60) + 2);
    EXPECT_NEAR(x(), target, 1e-3f);
    for (int p = 1; p <= 4; ++p) {
      SCOPED_TRACE(p);
      const eng::Color c = dots[size_t(p - 1)]->get<eng::Image>()->color;
      EXPECT_EQ(c.r, (p == row.page ? kGold : kWhite).r);
      EXPECT_EQ(c.g, (p == row.page ? kGold : kWhite).g);
      EXPECT_EQ(buttons[size_t(p - 1)]->activeSelf(), p == row.page);
    }
    // The store previews the page's first knife.
    EXPECT_EQ(store->tempKnife, (row.page - 1) * 16);
    EXPECT_EQ(engine.settings.getInt("currentKnife", -1), (row.page - 1) * 16);
  }
}

TEST_F(PageSwiperTest, PanelFollowsTheFingerAndEasesOntoThePage) {
  build(1);
  const glm::vec2 from{540, 960};
  send(Type::Down, from);
  send(Type::Move, from - glm::vec2(100, 0));
  EXPECT_NEAR(x(), kRestX - 100, 1e-3f);
  send(Type::Move, from - glm::vec2(400, 0));
  EXPECT_NEAR(x(), kRestX - 400, 1e-3f);
  send(Type::Up, from - glm::vec2(400, 0));
  // Smooth step from the release point (400 in) to the next page (1080 in): slow, fast, slow.
  std::vector<float> travelled;
  for (int i = 0; i < 30; ++i) {
    frame();
    travelled.push_back(kRestX - x());
  }
  EXPECT_GT(travelled[0], 400.f);
  EXPECT_LT(travelled[0] - 400.f, travelled[15] - travelled[14]) << "it starts slowly";
  EXPECT_LT(travelled[29] - travelled[28], travelled[15] - travelled[14]) << "and ends slowly";
  EXPECT_NEAR(travelled[14], 400.f + (1080.f - 400.f) * 0.5f, 40.f) << "half way at half the time";
  frames(3);
  EXPECT_NEAR(x(), kRestX - kPage, 1e-3f);
  const float settled = x();
  frames(10);
  EXPECT_EQ(x(), settled);
}

TEST_F(PageSwiperTest, ClosingMidGlideLeavesTheGridOnItsPage) {
  build(1);
  drag(400);
  frames(5);
  grid->setActive(false);
  frame();
  grid->setActive(true);
  frames(40);
  EXPECT_NEAR(x(), kRestX - kPage, 1e-3f);
}

TEST_F(PageSwiperTest, StartLightsTheDotOfTheStartingPage) {
  build(2);
  EXPECT_EQ(dots[1]->get<eng::Image>()->color.g, kGold.g);
  EXPECT_EQ(dots[0]->get<eng::Image>()->color.g, kWhite.g);
  EXPECT_NEAR(swiper->panelLocation.x, kRestX - kPage, 1e-3f);
}

}  // namespace
