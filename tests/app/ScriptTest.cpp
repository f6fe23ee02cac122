/*
 * Tests timed scripts from text to finished click: parsing and its error messages, the change from
 * viewport points to pixels, the frame on which a step takes effect, and the refusal of clicks a
 * person could not make. playScript carries most of the playing tests: for each frame it lets the
 * player fill the input, writes that input down as text, then ticks the engine. The time passed to
 * the player is the engine's time plus the coming frame's length, so feeding has to come before
 * the tick. The click tests share a small menu built by the fixture, whose counter shows whether
 * the button really fired.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "app/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace {

using app::Command;

TEST(Script, ErrorsNameTheFileAndLine) {
  struct Row {
    const char* name;
    const char* text;
    const char* expected;
  };
  const Row rows[] = {
      {"unknown command after comments and blanks", "# warm up\n\n0.5 tap 0.5 0.5\n1 jump\n",
       "script s.txt:4: unknown command 'jump'"},
      {"time not a number", "soon tap 0.5 0.5", "script s.txt:1: 'soon' is not a time"},
      {"negative time", "-1 quit", "script s.txt:1: '-1' is not a time"},
      {"time alone", "0 up\n2.5   # nothing to do\n", "script s.txt:2: a command must follow the time 2.5"},
      {"tap without Y", "1 tap 0.5", "script s.txt:1: tap needs X and Y"},
      {"move with a word", "1 down 0 0\n1 move left 0.5", "script s.txt:2: move: X 'left' is not a number"},
      {"outside the viewport", "1 tap 0.5 1.25", "script s.txt:1: tap: Y 1.25 is outside 0..1"},
      {"up with a point", "1 up 0.5 0.5", "script s.txt:1: up takes nothing after it"},
      {"quit with words", "1 quit now", "script s.txt:1: quit takes nothing after it"},
      {"unknown key", "1 key enter", "script s.txt:1: key: unknown key 'enter'"},
      {"hold without a key", "1 hold", "script s.txt:1: hold needs one key name"},
      {"click without a path", "1 click   # what?", "script s.txt:1: click needs the path or name"},
      {"commands are lower case", "1 TAP 0.5 0.5", "script s.txt:1: unknown command 'TAP'"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      app::parseScript(row.text, "s.txt");
      ADD_FAILURE() << "parsed";
    } catch (const app::ScriptError& e) {
      const std::string what = e.what();
      // Only the start of the message is compared, so it may go on to explain more.
      EXPECT_EQ(what.rfind(row.expected, 0), 0u) << what;
      // The message has to stay on one line, even when the script has several.
      EXPECT_EQ(what.find('\n'), std::string::npos) << what;
    }
  }
}

TEST(Script, StepsKeepTheirLineAndArguments) {
  // The text mixes Windows and Unix line endings, tabs and spaces, a trailing comment and a last
  // line without a newline; none of these may leak into a step or shift its line number.
  const app::Script s = app::parseScript(
      "# a run\r\n"
      "0 tap 0 1\r\n"
      "\t0.25\tdown 0.2 0.5   # start a drag\n"
      "0.5 move 1 0.5\n"
      "0.75 up\n"
      "1 key escape\n"
      "1 hold space\n"
      "2 release space\n"
      "3 click Canvas/Shop Panel/Buy Now\n"
      "9 quit",
      "s.txt");
  // Stops on a wrong count, because the loop and the fixed indices below rely on nine steps.
  ASSERT_EQ(s.steps.size(), 9u);
  EXPECT_TRUE(s.hasQuit());
  const Command commands[] = {Command::Tap, Command::Down, Command::Move, Command::Up, Command::Key,
                              Command::Hold, Command::Release, Command::Click, Command::Quit};
  const int lines[] = {2, 3, 4, 5, 6, 7, 8, 9, 10};
  for (size_t i = 0; i < s.steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(s.steps[i].command, commands[i]);
    EXPECT_EQ(s.steps[i].line, lines[i]);
  }
  EXPECT_EQ(s.steps[0].point, glm::vec2(0, 1));
  // 0.25 has an exact binary form, so comparing with == is fair here.
  EXPECT_EQ(s.steps[1].at, 0.25);
  EXPECT_EQ(s.steps[1].point, glm::vec2(0.2f, 0.5f));
  EXPECT_EQ(s.steps[4].key, eng::Key::Escape);
  EXPECT_EQ(s.steps[5].key, eng::Key::Space);
  EXPECT_EQ(s.steps[7].path, "Canvas/Shop Panel/Buy Now") << "names may hold spaces";
}

TEST(Script, ViewportPointsBecomeScreenPixelsFromTheBottomLeft) {
  struct Row {
    const char* name;
    glm::vec2 viewport;
    int width, height;
    glm::vec2 pixels;
  };
  // Y grows upwards: 0.25 of a height of 1920 is 480 pixels above the bottom edge. The fractions
  // are exact in binary, which lets the results be compared without a tolerance.
  const Row rows[] = {
      {"bottom left", {0, 0}, 1080, 1920, {0, 0}},
      {"top right", {1, 1}, 1080, 1920, {1080, 1920}},
      {"low on a tall screen", {0.5f, 0.25f}, 1080, 1920, {540, 480}},
      {"wide screen", {0.25f, 0.5f}, 800, 600, {200, 300}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(app::viewportToPixels(row.viewport, row.width, row.height), row.pixels);
  }
}

// Feeds a script frame by frame the way the runner does and writes down what each frame got.
std::vector<std::string> playScript(eng::Engine& engine, const char* text, int frameCount) {
  app::ScriptPlayer player(app::parseScript(text, "s.txt"));
  std::vector<std::string> got;
  // The quit is looked at before a frame starts, so the frame that meets it is still written down
  // and ticked, and the next one is not begun.
  for (int f = 1; f <= frameCount && !player.quitRequested(); ++f) {
    eng::FrameInput in;
    // Adding dt gives the time at the end of this frame. At 60 frames a second the first frame is
    // fed 1/60 s, so a step at 0 is already due.
    player.feed(engine.time.unscaledTime + in.dt, in);
    for (const auto& p : in.pointer) {
      // Indexed by the event type, so the words must stay in the order of that enum.
      static const char* kinds[] = {"down", "move", "up"};
      std::ostringstream line;
      line << f << " " << kinds[int(p.type)] << " " << p.position.x << "," << p.position.y;
      got.push_back(line.str());
    }
    // Keys are listed after the pointer events of the same frame, whatever their order in the
    // script.
    for (const auto& k : in.keys) got.push_back(std::to_string(f) + (k.down ? " press " : " let go ") + std::to_string(int(k.key)));
    engine.tick(in);
  }
  return got;
}

TEST(ScriptPlayer, StepsRunOnTheFirstFrameAtOrAfterTheirTime) {
  struct Row {
    const char* name;
    const char* script;
    std::vector<std::string> expected;
  };
  const int space = int(eng::Key::Space);
  // With frames of 1/60 s, frame 3 ends at 0.05 s and frame 4 at about 0.067 s, so 0.0501 has to
  // wait for frame 4. A tap or key press lets go one frame later, and a tap does so at its own
  // point even if a move came in between. A press in the frame of a quit gets no release, as no
  // further frame is played.
  const Row rows[] = {
      {"a tap at 0 presses on frame 1 and lets go on frame 2", "0 tap 0.5 0.25", {"1 down 500,500", "2 up 500,500"}},
      {"exactly on frame 3 (0.05 s)", "0.05 tap 0 0", {"3 down 0,0", "4 up 0,0"}},
      {"just after frame 3 waits for frame 4", "0.0501 tap 1 1", {"4 down 1000,2000", "5 up 1000,2000"}},
      {"a drag releases where it was moved to", "0 down 0.1 0.1\n0.02 move 0.3 0.1\n0.04 up",
       {"1 down 100,200", "2 move 300,200", "3 up 300,200"}},
      {"steps of one frame keep file order", "0.01 tap 0.2 0.2\n0 move 0.1 0.1",
       {"1 down 200,400", "1 move 100,200", "2 up 200,400"}},
      {"a key goes down and comes back up", "0 key space", {"1 press " + std::to_string(space), "2 let go " + std::to_string(space)}},
      {"a held key stays down until released", "0 hold space\n0.1 release space",
       {"1 press " + std::to_string(space), "6 let go " + std::to_string(space)}},
      {"a late line holds back none after it", "0.05 tap 0 0\n0 key space\n0.02 down 1 1",
       {"1 press " + std::to_string(space), "2 down 1000,2000", "2 let go " + std::to_string(space), "3 down 0,0",
        "4 up 0,0"}},
      {"nothing after quit runs", "0 quit\n0 tap 0.5 0.5", {}},
      {"what comes before a quit in its frame runs", "0.01 key space\n0 quit\n0 tap 0.5 0.5",
       {"1 press " + std::to_string(space)}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    eng::Engine engine;  // each row from time 0
    engine.settings.openInMemory();
    // On this screen the point 0.5 0.25 becomes 500,500, which shows that X and Y are scaled by
    // different sides.
    engine.screenWidth = 1000;
    engine.screenHeight = 2000;
    // Eight frames reach past the latest event expected, the release on frame 6, so surplus events
    // would show too.
    EXPECT_EQ(playScript(engine, row.script, 8), row.expected);
  }
}

// A menu as a person sees it: a canvas with a button, a button hidden under a panel, and plain
// objects around it.
struct ScriptClick : test::EngineFixture {
  // Members are initialised in the order they stand, so the canvas must come before the widgets
  // that take it as their parent.
  eng::Object& canvas = world().create("Canvas");
  eng::Object& play = widget("Play", canvas, {540, 300, 400, 120});
  eng::Button& playButton = play.add<eng::Button>();
  eng::Object& shop = widget("Shop", canvas, {540, 900, 400, 120});
  // Centred on the same point as Shop but larger: it spans 700 to 1100 in height where Shop spans
  // 840 to 960. Play, at 240 to 360, stays free.
  eng::Object& cover = widget("Cover", canvas, {540, 900, 1080, 400});  // later sibling: drawn on top
  int clicks = 0;

  ScriptClick() {
    canvas.add<eng::Canvas>();
    shop.add<eng::Button>();
    playButton.onClick.addListener([this] { ++clicks; });
    // The caption is stretched over the whole of Play, so its centre is the button's centre and a
    // press there belongs to the button.
    eng::Object& caption = world().create("Caption", &play);
    eng::rectOf(caption).stretch();
    caption.add<eng::Label>().text = "Play";
    auto& menu = world().create("Menu");
    world().create("Plain", &menu);
    // Deep stays active itself and is switched off only through its parent, while Hidden is
    // switched off directly.
    auto& hidden = world().create("Hidden", &menu);
    world().create("Deep", &hidden);
    hidden.setActive(false);
    // One Twin sits under Menu and one at the top, so the bare name fits both and Menu/Twin fits
    // one.
    world().create("Twin", &menu);
    world().create("Twin");
  }
  // Here x and y are the centre of the rectangle, z its width and w its height. The image alone is
  // enough to take a press, which is how Cover hides Shop.
  eng::Object& widget(const char* name, eng::Object& parent, glm::vec4 rect) {
    eng::Object& o = world().create(name, &parent);
    eng::rectOf(o).setRect(rect.x, rect.y, rect.z, rect.w);
    o.add<eng::Image>();
    return o;
  }
};

TEST_F(ScriptClick, RefusesWhatAPersonCouldNotClick) {
  struct Row {
    const char* name;
    const char* script;
    const char* expected;
  };
  const Row rows[] = {
      {"nothing by that name", "0\tclick Missing", "script s.txt:1: cannot click Missing: not found"},
      {"nothing at that path", "0 click Menu/Missing", "script s.txt:1: cannot click Menu/Missing: not found"},
      {"a name two objects share", "0 click Twin", "script s.txt:1: cannot click Twin: ambiguous"},
      {"under an inactive parent", "0 click Deep", "script s.txt:1: cannot click Deep: inactive"},
      {"inactive itself, by path", "0 click Menu/Hidden", "script s.txt:1: cannot click Menu/Hidden: inactive"},
      {"no rectangle to press", "# later\n0 click Menu/Plain", "script s.txt:2: cannot click Menu/Plain: not a widget"},
      {"a path tells twins apart", "0 click Menu/Twin", "script s.txt:1: cannot click Menu/Twin: not a widget"},
      {"under a panel", "0 click Shop", "script s.txt:1: cannot click Shop: covered by Canvas/Cover"},
      {"a part of a button takes no press", "0 click Caption", "script s.txt:1: cannot click Caption: covered by Canvas/Play"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      // Each click is due at time 0, so it is tried on the first frame and the refusal leaves
      // playScript as an exception.
      playScript(engine, row.script, 2);
      ADD_FAILURE() << "clicked";
    } catch (const app::ScriptError& e) {
      EXPECT_EQ(std::string(e.what()).rfind(row.expected, 0), 0u) << e.what();
    }
  }
  // Checked once after all rows: a refused click must not have reached the button, not even the
  // one under Caption.
  EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptClick, RefusesAClickWhileASceneIsStillLoading) {
  // The stages do nothing; they are there so that the load takes more than one frame.
  engine.scenes.addStaged(5, [] { return eng::SceneManager::Stages{[] {}, [] {}}; });
  engine.scenes.load(5);
  frame();  // the old scene's teardown; the new one's stages follow
  // Without this check the test could go on with a finished load and no longer try what it is
  // meant to.
  ASSERT_TRUE(engine.scenes.loading());
  try {
    playScript(engine, "0 click Play", 1);
    ADD_FAILURE() << "clicked";
  } catch (const app::ScriptError& e) {
    // The whole message is compared, so the loading scene has to be given as the reason and not,
    // for instance, a missing object.
    EXPECT_EQ(std::string(e.what()), "script s.txt:1: cannot click Play: the scene is still loading");
  }
}

TEST_F(ScriptClick, TapsTheCentreSoTheButtonFiresOnRelease) {
  engine.screenWidth = 540;  // half the canvas: the centre is found on the screen, not in canvas units
  engine.screenHeight = 960;
  // The canvas point 540,300 lands on pixel 270,150 at half size. The second click is due at 0.5
  // s, the end of frame 30, so 32 frames leave room for its release on 31. The path and the bare
  // name must find the same button.
  EXPECT_EQ(playScript(engine, "0 click Canvas/Play\n0.5 click Play", 32),
            (std::vector<std::string>{"1 down 270,150", "2 up 270,150", "30 down 270,150", "31 up 270,150"}));
  EXPECT_EQ(clicks, 2);
}

TEST_F(ScriptClick, TheButtonFiresOnTheFrameOfTheRelease) {
  app::ScriptPlayer player(app::parseScript("0 click Play", "s.txt"));
  std::vector<int> clicksAfter;
  for (int f = 0; f < 3; ++f) {
    eng::FrameInput in;
    // The player is driven by hand here because playScript returns only the input, not the count
    // after each frame.
    player.feed(engine.time.unscaledTime + in.dt, in);
    engine.tick(in);
    clicksAfter.push_back(clicks);
  }
  // Frame 1 presses, frame 2 releases and fires, and frame 3 must not fire again.
  EXPECT_EQ(clicksAfter, (std::vector<int>{0, 1, 1}));
}

}  // namespace
