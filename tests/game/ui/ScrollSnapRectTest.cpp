/*
 * Drives a paged scroll view with taps and drags and checks where it comes to rest, which page
 * icon is lit, which unlock button is up and what was logged. There is no SetUp: a test calls
 * build(), or rebuild() for each row of a table, which creates the scene, wires ScrollSnapRect to
 * it and runs one frame. Pointer events then go in one to a frame, and settle() runs on until a
 * page turn has finished. Resting positions are compared exactly, because the component puts the
 * content right on the page at the end of a glide.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/ui/ScrollSnapRect.h"
#include "support/EngineFixture.h"

namespace {

using Type = eng::PointerEvent::Type;

constexpr float kView = 1080;  // the view's width; on a 1080 x 1920 screen pixels are canvas units

// The defaults agree with each other: five children make four pages, and four icons match them. A
// test that changes children has to change icons too, or the page icons stay unlit.
struct Options {
  int children = 5;
  int startingPage = 0;
  bool horizontal = true, vertical = false;
  int icons = 4;
  // Index of the icon that gets no Image. -1 equals no index of the loop in build(), so by default
  // every icon has one.
  int iconWithoutImage = -1;
};

// A scroll view across the canvas with its content of pages (and one more child that is not a
// page), the unlock buttons in a bottom panel, the arrows, and the page icons.
struct ScrollSnapRectTest : test::EngineFixture {
  game::ScrollSnapRect* snap = nullptr;
  eng::ScrollRect* scroll = nullptr;
  eng::Object* content = nullptr;
  eng::Object* bottom = nullptr;
  eng::Object* next = nullptr;
  eng::Object* prev = nullptr;
  std::vector<eng::Object*> buttons, icons;

  // Gives the two icon sprites different sizes, so a test can read from an icon's size which
  // sprite was applied. It is set here and not in build(), so it has to outlast the TearDown()
  // inside rebuild().
  ScrollSnapRectTest() {
    engine.ui.spriteSize = [](std::string_view s) -> std::optional<glm::vec2> {
      if (s == "on") return glm::vec2(44, 44);
      if (s == "off") return glm::vec2(28, 28);
      return std::nullopt;
    };
  }

  void build(const Options& o = {}) {
    eng::World& w = world();
    eng::Object& canvas = w.create("Canvas");
    canvas.add<eng::Canvas>();
    eng::rectOf(canvas).stretch();

    eng::Object& view = w.create("view", &canvas);
    eng::rectOf(view).setAnchored({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kView, 800});
    view.add<eng::Image>().color = {1, 1, 1, 0};
    content = &w.create("Content", &view);
    eng::rectOf(*content).setAnchored({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kView, 800});
    for (int i = 0; i < o.children; ++i) {
      eng::Object& page = w.create("Page" + std::to_string(i), content);
      // (12, 34) is a place where no page belongs: a child still there after the first frame was
      // not laid out, which is right for the last child only.
      eng::rectOf(page).setAnchored({0.5f, 0.5f}, {0.5f, 0.5f}, {12, 34}, {kView, 800});
    }
    scroll = &view.add<eng::ScrollRect>();
    scroll->content = *content->get<eng::RectTransform>();
    scroll->horizontal = o.horizontal;
    scroll->vertical = o.vertical;
    scroll->inertia = false;
    snap = &view.add<game::ScrollSnapRect>();
    // This and the fields below are filled in after add() has returned. The component acts on them
    // in the frame() that ends build(), so any further wiring belongs above that call.
    snap->startingPage = o.startingPage;

    bottom = &w.create("bottomPanel", &canvas);
    snap->bottomPanel = *bottom;
    buttons.clear();
    for (int p = 0; p < 4; ++p) {
      eng::Object& b = w.create("button" + std::to_string(p + 1), bottom);
      b.setActive(p == 0);
      snap->unlockButtons.push_back(b);
      buttons.push_back(&b);
    }
    next = &arrow(canvas, "nextButton", 900);
    prev = &arrow(canvas, "prevButton", 180);
    snap->nextButton = *next;
    snap->prevButton = *prev;

    eng::Object& iconRow = w.create("pageSelectionIcons", &canvas);
    icons.clear();
    for (int i = 0; i < o.icons; ++i) {
      eng::Object& icon = w.create("Icon" + std::to_string(i), &iconRow);
      // 28 x 28 is also the size of the "off" sprite, so an icon that is never touched already has
      // the unselected look.
      eng::rectOf(icon).setRect(400.f + 80.f * float(i), 300, 28, 28);
      if (i != o.iconWithoutImage) icon.add<eng::Image>().sprite = "off";
      icons.push_back(&icon);
    }
    snap->pageSelectionIcons = iconRow;
    snap->selectedPage = "on";
    snap->unselectedPage = "off";
    frame();
  }
  eng::Object& arrow(eng::Object& canvas, const char* name, float x) {
    eng::Object& a = world().create(name, &canvas);
    eng::rectOf(a).setRect(x, 200, 120, 96);
    a.add<eng::Image>();
    a.add<eng::Button>();
    return a;
  }
  // Clearing the log keeps logged() from finding a message that an earlier row left. TearDown()
  // runs here even before the first build and once more when the test ends, so it must stand
  // repeated calls.
  void rebuild(const Options& o = {}) {
    TearDown();
    engine.log.clear();
    build(o);
  }

  glm::vec2 at() const { return content->get<eng::RectTransform>()->anchoredPosition; }
  // Content position that centres page p of four.
  static float pageX(int p) { return 1620.f - kView * float(p); }
  // One event makes one whole frame, so the component updates between a press and its release.
  void send(Type t, glm::vec2 to) {
    eng::FrameInput in;
    in.pointer.push_back({t, to, 0, false});
    engine.tick(in);
  }
  // Goes through the screen position, so the press reaches whatever the hit test finds there. The
  // object must have a screen centre, as the result is dereferenced unchecked.
  void tap(eng::Object& o) {
    const glm::vec2 c = *engine.ui.screenCentre(o);
    send(Type::Down, c);
    send(Type::Up, c);
  }
  // A finger across the view, `leftwards` pixels in `frames` frames of 1/60 s, then let go.
  void drag(float leftwards, int frames) {
    const glm::vec2 from{540, 960};
    send(Type::Down, from);
    // The last move already covers the full distance, so the release adds none. A drag of 300 in 6
    // frames moves 50 a frame; a negative distance goes to the right.
    for (int i = 1; i <= frames; ++i) send(Type::Move, from - glm::vec2(leftwards * float(i) / float(frames), 0));
    send(Type::Up, from - glm::vec2(leftwards, 0));
  }
  // Two seconds at 60 frames a second. A glide leaves 5/6 of its gap each frame, so one page of
  // 1080 is within the final half unit after about 43 frames and two pages after about 46.
  void settle() { frames(120); }
  // Lists the index, from 0, of every button that is up. Comparing the whole string also catches a
  // second button left up, which would read as "01", say.
  std::string shownButtons() const {
    std::string s;
    for (size_t p = 0; p < buttons.size(); ++p)
      if (buttons[p]->activeSelf()) s += std::to_string(p);
    return s;
  }
  // Matches a whole line, anywhere in the log since it was last cleared.
  bool logged(const std::string& line) const {
    const auto& lines = engine.log.lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  // The icon must have an Image; the row that leaves one out has to avoid asking for it.
  std::string iconSprite(int i) const { return icons[size_t(i)]->get<eng::Image>()->sprite; }
};

TEST_F(ScrollSnapRectTest, ContentChildrenLessOneArePagesOneViewApart) {
  // Inputs: children of the content, the starting page. Expected: pages, the page shown.
  struct Row {
    const char* name;
    int children, startingPage;
    int pages, page;
  } rows[] = {
      {"five children make four pages", 5, 0, 4, 0},
      {"a starting page past the last shows the last", 5, 7, 4, 3},
      {"a negative starting page shows the first", 5, -2, 4, 0},
      {"two children make one page", 2, 0, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Options o;
    o.children = row.children;
    o.startingPage = row.startingPage;
    // Keeps the icons equal to the pages in every row, so that the lit icon can be checked below.
    o.icons = row.children - 1;
    rebuild(o);
    EXPECT_EQ(snap->pageCount(), row.pages);
    EXPECT_EQ(snap->currentPage(), row.page);
    const float total = kView * float(row.pages);
    EXPECT_EQ(content->get<eng::RectTransform>()->sizeDelta.x, total);
    const auto& pages = content->children();
    for (int i = 0; i < row.pages; ++i) {
      SCOPED_TRACE(i);
      // Pages are spread evenly about the content's centre: four of them sit at -1620, -540, 540
      // and 1620, a single one at 0.
      EXPECT_EQ(pages[size_t(i)]->get<eng::RectTransform>()->anchoredPosition,
                glm::vec2(kView / 2 - total / 2 + kView * float(i), 0));
    }
    EXPECT_EQ(pages.back()->get<eng::RectTransform>()->anchoredPosition, glm::vec2(12, 34)) << "not a page";
    // The content moves opposite to the page it shows: page 3 lies at +1620, so the content goes
    // to -1620 to bring it to the middle of the view.
    EXPECT_EQ(at(), glm::vec2(-(kView / 2 - total / 2 + kView * float(row.page)), 0));
    EXPECT_EQ(iconSprite(row.page), "on");
  }
}

TEST_F(ScrollSnapRectTest, VerticalViewStacksPagesDownwards) {
  Options o;
  o.horizontal = false;
  o.vertical = true;
  build(o);
  const auto& pages = content->children();
  // With 800 to a page the total is 3200, and the pages sit at y = 1200, 400, -400 and -1200, the
  // first on top.
  const float s = 800, total = 4 * s;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(pages[size_t(i)]->get<eng::RectTransform>()->anchoredPosition,
              glm::vec2(0, total / 2 - s / 2 - s * float(i)));
  EXPECT_FALSE(logged("Confusing setting of horizontal/vertical direction. Default set to horizontal."));
}

TEST_F(ScrollSnapRectTest, BothDirectionsWarnAndPageHorizontally) {
  Options o;
  o.vertical = true;
  build(o);
  EXPECT_TRUE(logged("Confusing setting of horizontal/vertical direction. Default set to horizontal."));
  // The second of four pages, at 540 - 2160 + 1080 = -540. A vertical layout would have left x at
  // 0.
  EXPECT_EQ(content->children()[1]->get<eng::RectTransform>()->anchoredPosition, glm::vec2(-540, 0));
}

TEST_F(ScrollSnapRectTest, ControlsAndFlicksSwitchTheUnlockButtonButASlowDragDoesNot) {
  // Every row starts on page 0 with its unlock button up, as a pick left it. Expected: the page
  // the view comes to rest on, which unlock button is up, whether the bottom panel still shows.
  struct Row {
    const char* name;
    void (*act)(ScrollSnapRectTest&);
    // For the slow drags this is the nearest page: 700 of 1080 is past half, so page 1; 400 is
    // not, so page 0. The 1300 swipe also ends nearest to page 1.
    int page;
    std::string button;
    // False after a control or a flick, even when the first page cannot go further back. Coming to
    // rest on the nearest page leaves both the panel and the button alone.
    bool bottomPanel;
  } rows[] = {
      {"the next control", [](ScrollSnapRectTest& t) { t.tap(*t.next); }, 1, "1", false},
      {"the next control twice", [](ScrollSnapRectTest& t) { t.tap(*t.next), t.tap(*t.next); }, 2, "2", false},
      {"the previous control on the first page", [](ScrollSnapRectTest& t) { t.tap(*t.prev); }, 0, "0", false},
      {"a fast swipe to the left (300 in 0.1 s)", [](ScrollSnapRectTest& t) { t.drag(300, 6); }, 1, "1", false},
      // The view keeps its content in range, so there is no swipe to measure.
      {"a fast swipe to the right on the first page goes nowhere", [](ScrollSnapRectTest& t) { t.drag(-300, 6); }, 0,
       "0", true},
      {"a slow drag past half a page (700 in 0.6 s)", [](ScrollSnapRectTest& t) { t.drag(700, 36); }, 1, "0", true},
      {"a slow drag short of half a page", [](ScrollSnapRectTest& t) { t.drag(400, 36); }, 0, "0", true},
      {"a fast flick shorter than 100", [](ScrollSnapRectTest& t) { t.drag(80, 4); }, 0, "0", true},
      {"a fast swipe longer than a page settles on the nearest", [](ScrollSnapRectTest& t) { t.drag(1300, 10); }, 1,
       "0", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    rebuild();
    row.act(*this);
    settle();
    EXPECT_EQ(snap->currentPage(), row.page);
    EXPECT_EQ(at(), glm::vec2(pageX(row.page), 0)) << "exactly on the page";
    EXPECT_EQ(scroll->velocity, glm::vec2(0.f));
    EXPECT_EQ(shownButtons(), row.button);
    EXPECT_EQ(bottom->activeSelf(), row.bottomPanel);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(iconSprite(i), i == row.page ? "on" : "off") << i;
  }
}

TEST_F(ScrollSnapRectTest, GlideClosesItsRateTimesTheFrameTimeOfTheGapEachFrameAndLandsExactly) {
  build();
  tap(*next);  // the press frame, then the release frame turns the page
  // 540 - 1620 = -1080: the content moves left to show the next page.
  const float gap = pageX(1) - pageX(0);
  // The release frame's own update already moved it a sixth (10 x 1/60) of the way.
  EXPECT_NEAR(at().x, pageX(0) + gap / 6.f, 1e-2f);
  frame();
  // Two frames leave 5/6 x 5/6 = 25/36 of the gap, so the content has gone from 1620 through 1440
  // to 1290. The tolerance is for float rounding.
  EXPECT_NEAR(at().x, pageX(0) + gap * (1.f - 25.f / 36.f), 1e-2f);
  // Within half a unit of the page it is put on it.
  while (std::abs(at().x - pageX(1)) >= 0.5f) frame();
  // The loop ends on the first frame that is under half a unit away, so exact equality here shows
  // that the same frame also closed the rest.
  EXPECT_EQ(at().x, pageX(1));
}

TEST_F(ScrollSnapRectTest, IconsNeedOneChildWithAnImagePerPage) {
  struct Row {
    const char* name;
    int icons, withoutImage;
    // Null means that the row does not check the log.
    const char* logLine;
    bool shown;
  } rows[] = {
      {"one per page", 4, -1, nullptr, true},
      {"one short", 3, -1, "Different count of pages and selection icons - will not show page selection", false},
      {"one without an image", 4, 2, "Page selection icon at position 2 is missing Image component", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Options o;
    o.icons = row.icons;
    o.iconWithoutImage = row.withoutImage;
    rebuild(o);
    if (row.logLine) {
      EXPECT_TRUE(logged(row.logLine));
    }
    EXPECT_EQ(iconSprite(0), row.shown ? "on" : "off");
    // A lit icon takes the size of its new sprite; with the icons turned off it keeps the 28 that
    // build() gave it.
    EXPECT_EQ(icons[0]->get<eng::RectTransform>()->sizeDelta, row.shown ? glm::vec2(44) : glm::vec2(28));
    // Two steps lead from page 0 to page 2, the very page whose icon has no Image in the last row,
    // so that row also shows that such an icon is passed over.
    tap(*next);
    tap(*next);
    settle();
    if (row.shown) {
      EXPECT_EQ(iconSprite(0), "off");
      EXPECT_EQ(icons[0]->get<eng::RectTransform>()->sizeDelta, glm::vec2(28));
    }
    // iconSprite() would dereference the missing Image in that row.
    if (row.withoutImage != 2) {
      EXPECT_EQ(iconSprite(2), row.shown ? "on" : "off");
    }
  }
}

}  // namespace
