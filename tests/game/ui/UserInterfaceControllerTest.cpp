/*
 * Checks what the menu's controller does in two settings: alone, over placeholder objects that a
 * small fixture wires to it, and inside the real main-game scene. In the first, the stored level
 * and a random seed go in, one frame runs, and the active flags and sprite names are read back. In
 * the second, preferences are written first, the game is started or its scene loaded again, and
 * the controller's operations or the back key drive it while frames run. The results are read from
 * panels, animator flags, the time scale, the volume, labels and the store. Several tests stop
 * game time, so waits are measured on the unscaled clock.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/time/Invoker.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/ui/UserInterfaceController.h"
#include "support/GameFixture.h"

namespace {

using game::GameManager;
using game::UserInterfaceController;

// The controller alone, over placeholders that tell each entry apart: what the main menu shows for
// the stored level, with nothing else of the game to get in the way.
struct BossPreviewTest : test::EngineFixture {
  // These four stay null until build() runs, and each call of build() points them at the objects
  // it has just created.
  UserInterfaceController* ui = nullptr;
  eng::Object* frameObj = nullptr;
  eng::SpriteRenderer* bg = nullptr;
  eng::SpriteRenderer* mark = nullptr;

  // The frame starts as `frameShown`, so that "left as it is" reads apart from "shown" and "hidden".
  void build(int level, bool frameShown = false, uint64_t seed = 1) {
    // The level and the seed are set before the controller exists, so whatever it reads while
    // starting up already belongs to this case.
    engine.settings.setInt("Level", level);
    engine.random.reseed(seed);
    world().beginBuild();
    ui = &world().create("ui").add<UserInterfaceController>();
    frameObj = &world().create("bossShowImage");
    frameObj->setActive(frameShown);
    ui->bossShowImage = *frameObj;
    // Entry k gets two inactive children of the frame and sprite names ending in k, so a name read
    // back later gives away the index that was picked.
    for (size_t k = 0; k < UserInterfaceController::kBosses; ++k) {
      eng::Object& inner = world().create("inner" + std::to_string(k), frameObj);
      eng::Object& coming = world().create("coming" + std::to_string(k), frameObj);
      inner.setActive(false);
      coming.setActive(false);
      ui->bossShowInner[k] = inner;
      ui->Comingbosses[k] = coming;
      ui->bgs.push_back("bg" + std::to_string(k));
      ui->allMarksbg.push_back("mark" + std::to_string(k));
    }
    bg = &world().create("bg").add<eng::SpriteRenderer>();
    // No entry uses this name, nor the one given to the mark below, so a renderer the controller
    // did not touch can be told from one it set.
    bg->sprite = "scene backdrop";
    ui->bg = bg;
    mark = &world().create("markBG").add<eng::SpriteRenderer>();
    mark->sprite = "scene mark";
    ui->markBG = mark;
    world().endBuild();
    frame();
  }

  // The one entry that shows, or none.
  std::optional<size_t> shownEntry() const {
    std::optional<size_t> shown;
    for (size_t k = 0; k < UserInterfaceController::kBosses; ++k) {
      // activeSelf() reads the object's own flag, not its parent's: at level 0 an entry is
      // expected to show although the frame around it is inactive. The two halves of an entry must
      // agree.
      EXPECT_EQ(ui->bossShowInner[k]->activeSelf(), ui->Comingbosses[k]->activeSelf()) << "entry " << k;
      if (ui->bossShowInner[k]->activeSelf()) {
        // The message is built only when the check fails, which is when an earlier entry was
        // found, so an empty optional is not dereferenced here.
        EXPECT_FALSE(shown) << "entries " << *shown << " and " << k << " both show";
        shown = k;
      }
    }
    return shown;
  }
};

TEST_F(BossPreviewTest, TheStoredLevelPicksTheComingBossAndItsBackdrops) {
  struct Row {
    const char* name;
    int level;
    std::optional<size_t> entry;
    bool frame;
    const char* bg;
    const char* mark;
  };
  // The expected entries fit (level - 1) / 2 in integer division: 3 gives 1 and 20 gives 9. Level
  // 0 also gives 0, because the division truncates towards zero, but there the frame and the
  // backdrops stay untouched. Level -1 gives -1, which is no entry.
  const Row rows[] = {
      {"a level of 0 shows the first entry and leaves the rest", 0, 0, false, "scene backdrop", "scene mark"},
      {"levels 1 and 2 share the first boss", 1, 0, true, "bg0", "mark0"},
      {"", 2, 0, true, "bg0", "mark0"},
      {"levels 3 and 4 the second", 3, 1, true, "bg1", "mark1"},
      {"levels 19 and 20 the last", 19, 9, true, "bg9", "mark9"},
      {"", 20, 9, true, "bg9", "mark9"},
      {"a level below 0 shows the frame alone", -1, std::nullopt, true, "scene backdrop", "scene mark"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.name) + " (level " + std::to_string(row.level) + ")");
    // Called by hand so that each row builds on a fixture already torn down. gtest calls it once
    // more after the test, so it has to bear being repeated.
    TearDown();
    build(row.level);
    EXPECT_EQ(shownEntry(), row.entry);
    EXPECT_EQ(frameObj->activeSelf(), row.frame);
    EXPECT_EQ(bg->sprite, row.bg);
    EXPECT_EQ(mark->sprite, row.mark);
  }
}

TEST_F(BossPreviewTest, PastTheLastBossTheFrameGoesAndTheBackdropPairIsPickedWithOneIndex) {
  std::set<std::string> picked;
  for (uint64_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TearDown();
    // The frame starts shown here, so finding it inactive proves that the controller hid it.
    build(21, true, seed);
    EXPECT_FALSE(frameObj->activeSelf());
    EXPECT_EQ(shownEntry(), std::nullopt);
    // rfind with position 0 is a "starts with" test. It is an ASSERT because the next check cuts
    // off these two characters: "bg7" must go with "mark7".
    ASSERT_EQ(bg->sprite.rfind("bg", 0), 0u) << bg->sprite;
    EXPECT_EQ(mark->sprite, "mark" + bg->sprite.substr(2)) << "the two layers are one pair";
    picked.insert(bg->sprite);
  }
  // The set keeps distinct names only, so a pick that ignored the seed would leave a single one
  // after twelve builds.
  EXPECT_GT(picked.size(), 3u) << "the pick does not vary with the seed";
}

// The real main-game scene.
struct InterfaceTest : test::GameFixture {
  // Makes the first load() start the game and every later one load the scene again, which lets a
  // test run several rows.
  bool loaded = false;
  // Looked up through gm() on each call instead of being kept, so it still fits after a scene
  // load.
  UserInterfaceController& ui() { return *gm().ui; }
  // A start of the game: the scene loaded afresh, the store as the test left it.
  void load() {
    if (!loaded) {
      startGame();
      loaded = true;
      return;
    }
    // Static members outlive the objects of a scene, so class state is reset before the scene
    // comes up again. The preferences are left alone.
    GameManager::resetClassState();
    loadScene(0);
  }
  // Unscaled time goes on while the time scale is 0, so runUntil(now() + x) also ends when the
  // game is paused.
  double now() const { return engine.time.unscaledTime; }
  double timeScale() const { return engine.time.timeScale(); }
  // The reference must be set and its object must carry an Animator; neither is checked.
  eng::Animator& animatorOf(const eng::ObjectRef& o) { return *o->get<eng::Animator>(); }

  // Writes only to the store, so it has to come before the load whose start-up should see these
  // values.
  void returningPlayer(int sound = 1, int music = 1) {
    prefs().setFloat("versionControl", 1.2f);
    prefs().setInt("privacyPolicy", 1);
    prefs().setInt("tutMode", 0);
    prefs().setInt("initialSound", 1);
    prefs().setInt("sound", sound);
    prefs().setInt("music", music);
  }
  void startPlaying() {
    returningPlayer();
    load();
    gm().tapToPlay();
    runUntil(now() + 3.0);
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(gm().isPlaying);
  }
  // The back key, pressed and let go, as the front end reports it.
  void backKey() {
    // Press and release go in as two ticks, so each call is a complete key stroke and the next one
    // counts as a new press. Both ticks advance the engine.
    eng::FrameInput down;
    down.keys.push_back({eng::Key::Escape, true});
    engine.tick(down);
    eng::FrameInput up;
    up.keys.push_back({eng::Key::Escape, false});
    engine.tick(up);
  }
  bool paused() { return active("Canvas/pausePanel"); }
};

TEST_F(InterfaceTest, TheBackKeyPausesALevelUnderWayAndNothingElse) {
  struct Row {
    const char* name;
    bool play;
    // Applied once the game is up and just before the key, so a row changes only the flag it is
    // about.
    void (*state)(GameManager&);
    bool pauses;
  };
  const Row rows[] = {
      {"during play", true, [](GameManager&) {}, true},
      {"on the main menu", false, [](GameManager&) {}, false},
      {"after a failure", true, [](GameManager& gm) { gm.gameFailed = true; }, false},
      {"after a completion", true, [](GameManager& gm) { gm.gameCompleted = true; }, false},
  };
  // The first row ends paused, with time scale and volume at 0. The later rows expect both at 1
  // and so also depend on the fresh load undoing the pause.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.play) {
      startPlaying();
    } else {
      returningPlayer();
      load();
      runUntil(now() + 3.0);
    }
    row.state(gm());
    backKey();
    EXPECT_EQ(paused(), row.pauses);
    EXPECT_EQ(gm().gamePaused, row.pauses);
    EXPECT_EQ(timeScale(), row.pauses ? 0.0 : 1.0);
    EXPECT_EQ(engine.audio.volume, row.pauses ? 0.f : 1.f);
  }
}

TEST_F(InterfaceTest, TheBackKeyWhilePausedPausesAgainAndNeverResumes) {
  startPlaying();
  backKey();
  ASSERT_TRUE(paused());
  for (int press = 0; press < 3; ++press) {
    backKey();
    frames(10);
    EXPECT_TRUE(paused()) << "press " << press;
    EXPECT_TRUE(gm().gamePaused);
    EXPECT_EQ(timeScale(), 0.0);
  }
  ui().ResumeGame();
  frame();
  EXPECT_FALSE(paused());
  EXPECT_FALSE(gm().gamePaused);
  EXPECT_EQ(timeScale(), 1.0);
}

TEST_F(InterfaceTest, PauseAndResumeTouchTheVolumeOnlyWhileSoundIsOn) {
  struct Row {
    int sound;
    float paused, resumed;
  };
  // With sound off the volume is 0 before, during and after the pause; a resume that simply set it
  // to 1 would fail the second row.
  for (const Row& row : {Row{1, 0.f, 1.f}, Row{0, 0.f, 0.f}}) {
    SCOPED_TRACE("sound " + std::to_string(row.sound));
    startPlaying();
    // startPlaying() has just stored sound as 1, so the row's value must be written after it, and
    // the volume is brought into line by hand.
    prefs().setInt("sound", row.sound);
    engine.audio.volume = float(row.sound);
    ui().PauseGame();
    frame();
    EXPECT_EQ(engine.audio.volume, row.paused);
    ui().ResumeGame();
    frame();
    EXPECT_EQ(timeScale(), 1.0);
    EXPECT_EQ(engine.audio.volume, row.resumed);
  }
}

TEST_F(InterfaceTest, TheGameStaysStoppedBehindThePausePanel) {
  startPlaying();
  ui().PauseGame();
  frame();
  // What the revive countdown does when it ends on the real clock.
  eng::Invoker::invokeDelayed([this] { engine.time.setTimeScale(1); }, 0.5);
  // Game time at the moment of pausing. Exact equality two real seconds later means that the
  // callback, due after 0.5 s, did not let even one frame of game time through.
  const double scaled = engine.time.time;
  runUntil(now() + 2.0);
  EXPECT_EQ(timeScale(), 0.0);
  EXPECT_EQ(engine.time.time, scaled);
  ui().ResumeGame();
  frames(2);
  EXPECT_EQ(timeScale(), 1.0);
}

TEST_F(InterfaceTest, AClosedPanelAnimatesOutAtOnceButGoesOnlyWhenGameTimeHasRunHalfASecond) {
  returningPlayer();
  startGame();
  runUntil(3.0);
  ui().SettingsOpen();
  frames(30);
  engine.time.setTimeScale(0);
  frame();

  ui().ClosePanel();
  // Read straight after the call with no frame between, so ClosePanel() itself must set both
  // flags, even with time stopped.
  EXPECT_TRUE(animatorOf(ui().settingsPanel).getBool("PanelClose"));
  EXPECT_TRUE(animatorOf(ui().mainMenuObj).getBool("ShowMenu"));
  runUntil(now() + 2.0);
  EXPECT_TRUE(active("Canvas/settingsPanel")) << "half a second of game time has not passed";

  // Thirty frames of game time make the half second.
  engine.time.setTimeScale(1);
  // At 60 frames a second, 29 frames make about 0.483 s, just short of the delay, and the
  // thirtieth reaches 0.5 s. The two real seconds spent at time scale 0 count for nothing.
  frames(29);
  EXPECT_TRUE(active("Canvas/settingsPanel"));
  frame();
  EXPECT_FALSE(active("Canvas/settingsPanel"));
}

TEST_F(InterfaceTest, OnlyTheOpenPanelHearsTheCloseSoAnotherOpensAsNew) {
  returningPlayer();
  startGame();
  runUntil(3.0);
  ui().ComingSoonShow();
  runUntil(now() + 1.0);
  ui().ClosePanel();
  EXPECT_TRUE(animatorOf(ui().comingSoonPanel).getBool("PanelClose"));
  runUntil(now() + 1.0);
  ASSERT_FALSE(active("Canvas/comingSoonPanel"));

  ui().SettingsOpen();
  runUntil(now() + 1.0);
  eng::Animator& settings = animatorOf(ui().settingsPanel);
  // The settings panel was not the open one when ClosePanel() ran. Had it been given the flag too,
  // it would show here, and the panel would not be resting in "Open" at full alpha.
  EXPECT_FALSE(settings.getBool("PanelClose"));
  EXPECT_EQ(settings.currentStateName(), "Open");
  EXPECT_EQ(obj("Canvas/settingsPanel/Card/Board").get<eng::Image>()->color.a, 1.f) << "the panel is not shown";
}

TEST_F(InterfaceTest, AStoreOpenedOverACompletedLevelClosesOntoTheLevelNotTheMenu) {
  startPlaying();
  ui().KnifeStoreOpen();
  frames(10);
  ui().ClosePanel();
  runUntil(now() + 1.0);
  EXPECT_FALSE(active("Canvas/knifeStorePanel"));
  // Closing a panel opened from the main menu sets this flag; here a level is under way, so it
  // must stay false and the menu's content stay hidden.
  EXPECT_FALSE(animatorOf(ui().mainMenuObj).getBool("ShowMenu"));
  EXPECT_FALSE(active("Canvas/mM/Content"));
}

TEST_F(InterfaceTest, TheMusicSwitchImagesFollowOnlyTheValuesOnAndOff) {
  struct Row {
    int music;
    bool startOn;  // which image showed before the panel opened
    bool onShows;
  };
  // For 0 and 1 the images start the wrong way round, so only a real switch passes. Other values
  // must leave them alone, which is why 2 is tried from both starting states.
  const Row rows[] = {{0, true, false}, {1, false, true}, {2, true, true}, {2, false, false}, {-1, false, false}};
  returningPlayer();
  startGame();
  for (const Row& row : rows) {
    SCOPED_TRACE("music " + std::to_string(row.music) + (row.startOn ? ", on showing" : ", off showing"));
    ui().musicOn->setActive(row.startOn);
    ui().musicOff->setActive(!row.startOn);
    prefs().setInt("music", row.music);
    ui().SettingsOpen();
    // No frame runs after SettingsOpen(), so the images have to be right by the time the call
    // returns.
    EXPECT_EQ(ui().musicOn->activeSelf(), row.onShows);
    EXPECT_EQ(ui().musicOff->activeSelf(), !row.onShows);
  }
}

TEST_F(InterfaceTest, EachSwitchImageCallsTheOperationOfItsNameAndTheStoreKeepsIt) {
  returningPlayer();
  startGame();
  runUntil(3.0);
  ui().SettingsOpen();
  runUntil(now() + 1.0);

  // The operations are named after the image being pressed, not the outcome: SoundOn() takes the
  // store from 1 to 0, silences the volume and brings up the "off" image. SoundOff() further down
  // does the reverse.
  ui().SoundOn();
  ui().MusicOn();
  EXPECT_EQ(prefs().getInt("sound"), 0);
  EXPECT_EQ(prefs().getInt("music"), 0);
  EXPECT_EQ(engine.audio.volume, 0.f);
  EXPECT_FALSE(active("bgMusic"));
  EXPECT_FALSE(ui().soundOn->activeSelf());
  EXPECT_TRUE(ui().soundOff->activeSelf());

  // A new start of the game on the same store: both stay off, and the panel says so.
  reload();
  frame();
  EXPECT_EQ(engine.audio.volume, 0.f);
  EXPECT_FALSE(active("bgMusic"));
  ui().SettingsOpen();
  EXPECT_TRUE(ui().soundOff->activeSelf());
  EXPECT_TRUE(ui().musicOff->activeSelf());

  ui().SoundOff();
  ui().MusicOff();
  EXPECT_EQ(prefs().getInt("sound"), 1);
  EXPECT_EQ(prefs().getInt("music"), 1);
  EXPECT_EQ(engine.audio.volume, 1.f);
  EXPECT_TRUE(active("bgMusic"));
}

TEST_F(InterfaceTest, TheCurrencyLabelsReadTheStoreEveryFrame) {
  returningPlayer();
  prefs().setInt("coins", 120);
  prefs().setInt("diamonds", 7);
  startGame();
  GameManager::rewardSoFar = 300.f;
  frame();
  // A missing label yields a text that matches no expected value, so it fails the comparison
  // instead of being dereferenced.
  auto text = [](const eng::Ref<eng::Label>& l) { return l ? l->text : std::string("(no label)"); };
  for (const auto* coins : {&ui().coinsText, &ui().coinsText3, &ui().coinsText4}) EXPECT_EQ(text(*coins), "120");
  for (const auto* gems : {&ui().diamondsText, &ui().diamondsText2, &ui().diamondsText3, &ui().diamondsText4})
    EXPECT_EQ(text(*gems), "7");
  // Unlike the other coin labels, this one shows rewardSoFar, a static float and not a preference:
  // 300 prints without decimals, 12.5 with one.
  EXPECT_EQ(text(ui().coinsText2), "300");

  ui().giveCash();
  GameManager::rewardSoFar = 12.5f;
  frame();
  // giveCash() adds 50000 to the stored 120.
  EXPECT_EQ(text(ui().coinsText), "50120");
  EXPECT_EQ(text(ui().coinsText2), "12.5");
}

// The labels' text is made again only when a number changes, yet each is written every frame: a
// change after quiet frames shows in its own frame, and a caption someone else wrote over is put
// right at the next frame.
TEST_F(InterfaceTest, TheCurrencyLabelsFollowAChangeAfterQuietFramesAndAreRewrittenEachFrame) {
  returningPlayer();
  prefs().setInt("coins", 120);
  prefs().setInt("diamonds", 7);
  startGame();
  GameManager::rewardSoFar = 300.f;
  frames(5);
  // An ASSERT, because the lines below dereference these labels directly.
  ASSERT_TRUE(ui().coinsText && ui().diamondsText4 && ui().coinsText2);

  prefs().setInt("coins", 121);
  prefs().setInt("diamonds", 0);
  // Negative zero differs from the 300 shown so far, so it counts as a change, and its text keeps
  // the sign.
  GameManager::rewardSoFar = -0.f;
  frame();
  EXPECT_EQ(ui().coinsText->text, "121");
  EXPECT_EQ(ui().diamondsText4->text, "0");
  EXPECT_EQ(ui().coinsText2->text, "-0");

  // The numbers stay the same here, so the right text can return only if the labels are written on
  // frames without a change too.
  ui().coinsText->text = "overwritten";
  ui().coinsText2->text = "overwritten";
  frame();
  EXPECT_EQ(ui().coinsText->text, "121");
  EXPECT_EQ(ui().coinsText2->text, "-0");
}

}  // namespace
