/*
 * Runs one level of the knife run: start() loads the stored level's numbers, update() advances the
 * clock and the bar, and time-up stops new obstacles and starts the boss banner. Other components
 * report cuts, juice and damage through the operations, which change the pictures and the stored
 * counts. Delayed steps are scheduled by operation name, and most of them undo what an earlier
 * step showed.
 */
#include "game/second_game/MyGameManager.h"

#include <array>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/core/Visibility.h"
#include "game/play/ShakeBehavior.h"
#include "game/second_game/ui/canves_click.h"

namespace game {

namespace {

// Level 0's period of 50 and level 11's seed speed of -2.5 look out of line and are meant: level
// 0 never runs obstacles, and level 11 is a breather for the seeds.
constexpr std::array<RunLevelRow, 32> kLevels{{
    {0, 50, 30, 1, -2.3f, 5},       {1, 8, 35, 1, -2.4f, 5},        {2, 6, 40, 1.1f, -2.5f, 4.9f},
    {3, 5.5f, 45, 1.2f, -2.6f, 4.5f}, {4, 5, 50, 1.3f, -2.7f, 4.2f},  {5, 4.8f, 55, 1.4f, -2.8f, 3.9f},
    {6, 4.5f, 60, 1.5f, -2.9f, 3.4f}, {7, 4.4f, 65, 1.6f, -3, 3.4f},  {8, 4.3f, 70, 1.7f, -3.1f, 3.3f},
    {9, 4.2f, 75, 1.8f, -3.2f, 3.2f}, {10, 4.1f, 80, 1.9f, -3.3f, 3.1f}, {11, 4, 85, 2, -2.5f, 3.1f},
    {12, 3.9f, 90, 2.1f, -3.4f, 3},   {13, 3.8f, 95, 2.2f, -3.5f, 2.9f}, {14, 3.7f, 100, 2.3f, -3.6f, 2.8f},
    {15, 3.6f, 105, 2.4f, -3.7f, 2.7f}, {16, 3.5f, 110, 2.5f, -3.8f, 2.6f}, {17, 3.4f, 115, 2.6f, -3.9f, 2.5f},
    {18, 3.3f, 120, 2.7f, -4, 2.5f},  {19, 3.2f, 125, 2.8f, -4.1f, 2.4f}, {20, 3.1f, 130, 2.9f, -4.2f, 2.3f},
    {21, 3, 135, 3, -4.3f, 2.3f},     {22, 2.9f, 140, 3.1f, -4.4f, 2.2f}, {23, 2.8f, 145, 3.2f, -4.5f, 2.2f},
    {24, 2.7f, 150, 3.3f, -4.6f, 2.1f}, {25, 2.6f, 160, 3.4f, -4.7f, 2.1f}, {26, 2.5f, 170, 3.5f, -4.8f, 2},
    {27, 2.4f, 180, 3.6f, -4.8f, 2},  {28, 2.3f, 190, 3.7f, -4.8f, 2},  {29, 2.2f, 200, 4, -4.8f, 1.6f},
    {30, 2.1f, 300, 4.8f, -4.8f, 1.2f}, {1000, 3, 300000, 2, -4.8f, 3},
}};

// Compared with the stored level, not with a table row. Level 31 has no row yet passes this test;
// its schedule runs, but the generator stops at the zero speed start() left.
constexpr int kFirstObstacleLevel = 2;

}  // namespace

std::optional<RunLevelRow> runLevelRow(int level) {
  // Searched by number because level and index part at the end: the last row is level 1000 at
  // index 31.
  for (const RunLevelRow& row : kLevels)
    if (row.level == level) return row;
  return std::nullopt;
}

std::span<const eng::Operation> MyGameManager::operations() const {
  // The strings given to invoke and invokeRepeating in this file are names from this list, so a
  // rename has to be made in both places.
  static constexpr eng::Operation ops[] = {
      eng::op<&MyGameManager::ObstaclesGenerator>("ObstaclesGenerator"),
      eng::op<&MyGameManager::Readyboss>("Readyboss"),
      eng::op<&MyGameManager::cut_Sound>("cut_Sound"),
      eng::op<&MyGameManager::Health_demage>("Health_demage"),
      eng::op<&MyGameManager::game_over_invoke>("game_over_invoke"),
      eng::op<&MyGameManager::ShakeBlinder>("ShakeBlinder"),
      eng::op<&MyGameManager::shakeFalse>("shakeFalse"),
      eng::op<&MyGameManager::glassFalse>("glassFalse"),
      eng::op<&MyGameManager::Splash>("Splash"),
      eng::op<&MyGameManager::SplashOff>("SplashOff"),
      eng::op<&MyGameManager::HideLoading>("HideLoading"),
      eng::op<&MyGameManager::aagy>("aagy"),
      eng::op<&MyGameManager::LetsStart>("LetsStart"),
      eng::op<&MyGameManager::accepted_policy>("accepted_policy"),
      eng::op<&MyGameManager::decline_policy>("decline_policy"),
  };
  return ops;
}

MyGameManager* MyGameManager::find() {
  eng::Object* o = eng::Engine::get().world.find("MyGameManager");
  return o ? o->get<MyGameManager>() : nullptr;
}

void MyGameManager::resetClassState() {
  speedOfObjects = 0.f;
  static_seadSpeed = 0.f;
  static_hahaSpeed = 0.f;
  firstime = false;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void MyGameManager::start() {
  eng::Engine& e = eng::Engine::get();
  isPlaying = true;
  // This value outlives a scene reload, so it is zeroed before the row is applied; otherwise a
  // level without a row would keep the speed of the previous run.
  speedOfObjects = 0.f;
  if (!sound) sound = object().get<eng::AudioSource>();
  CurrentTime = 0.f;

  LevelNumber = e.settings.getInt("Level");
  applyLevelRow();
  markStoreLayout();

  e.time.setTimeScale(1);
  // Opens the one-time block in update(), which must not run before the row has set
  // Difficulty_speed.
  tushu = true;

  if (canves_click::Fromrestart) {
    e.log.line("AAyaa");
    LetsStart();
    // Cleared once used, so one restart skips the home panel once.
    canves_click::Fromrestart = false;
  }
}

// The main game wipes a store that lacks its layout marker, as data from an older layout. A
// player whose first steps are in the run would lose the run's jugs and levels on the way home;
// the run writes in that same layout, so it leaves the same marker.
void MyGameManager::markStoreLayout() {
  auto& prefs = eng::Engine::get().settings;
  // A marker already stored is left as it is, whatever its value.
  if (!prefs.hasKey("versionControl")) prefs.setFloat("versionControl", kStoreLayout);
}

void MyGameManager::applyLevelRow() {
  const std::optional<RunLevelRow> row = runLevelRow(LevelNumber);
  // Without a row, Difficulty_speed and LevelTime keep the values the scene gave them.
  if (!row) return;
  Difficulty_speed = row->period;
  LevelTime = row->length;
  speedOfObjects = row->speed;
  static_seadSpeed = row->seedSpeed;
  static_hahaSpeed = row->firstSeed;
}

void MyGameManager::update() {
  const float dt = float(eng::Engine::get().time.deltaTime);
  if (isPlaying) {
    // kuku makes this run once; without it every frame would add another obstacle schedule. At
    // level 2 obstacles are due at 3 s, 9 s, 15 s and so on.
    if (!kuku && tushu) {
      show(progressBar22, true);
      kuku = true;
      if (LevelNumber >= kFirstObstacleLevel) invokeRepeating("ObstaclesGenerator", kFirstObstacleDelay, Difficulty_speed);
    }
    CurrentTime += dt;
    // The added 1 keeps the divisor above zero for a zero length and leaves the bar just short of
    // full: a 40 s level started from empty ends at 40/41, about 0.98.
    if (progressBar) progressBar->setFillAmount(progressBar->fillAmount() + dt * 1.f / (LevelTime + 1.f));
  }
  // The clock keeps running past LevelTime, so flag is what keeps the routine from starting again
  // each frame.
  if (CurrentTime >= LevelTime && !flag) {
    GameOver = true;
    flag = true;
    startRoutine(Readyboss());
  }
}

// ---------------------------------------------------------------------------------------------
// Operations

void MyGameManager::ObstaclesGenerator() {
  // The repeating schedule is not cancelled at time-up; its later calls end here, as they do while
  // the containers stand still.
  if (!(speedOfObjects > 0) || GameOver) return;
  eng::Engine& e = eng::Engine::get();
  // A scene without spawn points or obstacle kinds is a fault of the scene, not a reason to read
  // past the end of a list: the level goes on without obstacles, and says so once.
  if (Instantiatingpoints2.empty() || obstacles.empty()) {
    if (!toldNoObstacles_)
      e.log.line("MyGameManager: no spawn points or no obstacle kinds; this level runs without obstacles");
    toldNoObstacles_ = true;
    return;
  }
  // The upper bound has to be exclusive for the index to stay inside the list.
  const int point = e.random.range(0, int(Instantiatingpoints2.size()));
  const int kind = e.random.range(0, int(obstacles.size()));
  eng::Object* at = Instantiatingpoints2[size_t(point)].get();
  eng::Object* source = obstacles[size_t(kind)].get();
  // An empty entry costs this one turn; the next scheduled call draws again.
  if (!at || !source) return;
  eng::Object& copy = e.world.instantiate(*source, at);
  // The spawn point only gives the copy its place; parentObject is what carries it from here on.
  copy.setParent(parentObject.get(), true);
}

eng::Routine MyGameManager::Readyboss() {
  // Counted from time-up, the banner shows from 2 s to 4 s and the progress bar goes at 6 s.
  co_await eng::seconds(2);
  show(panelBossFight, true);
  co_await eng::seconds(2);
  show(panelBossFight, false);
  co_await eng::seconds(2);
  show(progressBar22, false);
}

void MyGameManager::cut_Sound() {
  auto& prefs = eng::Engine::get().settings;
  Score += 1;
  prefs.setInt("ScoreSoFar", prefs.getInt("ScoreSoFar") + Score);
}

void MyGameManager::Health_demage() {
  if (shake) shake->shakeDuration = kDamageShakeSeconds;
  // The delay outlasts the 0.2 s shake, so the shake is seen before the player is hidden. Each
  // call schedules a game over; KnifeContacts keeps to one call through its hit flag.
  invoke("game_over_invoke", kGameOverDelay);
}

void MyGameManager::game_over_invoke() {
  show(player, false);
  if (canvesClick) canvesClick->GameOver();
}

void MyGameManager::ShakeBlinder() {
  filljuce(kJuicePerPiece);
  if (anim_jug) anim_jug->setBool("shake", true);
  // The animator flag is only a short pulse, dropped again after 0.01 s.
  invoke("shakeFalse", kShakeSeconds);
}

void MyGameManager::filljuce(float r) {
  if (!juice_fill) return;
  juice_fill->setFillAmount(juice_fill->fillAmount() + r);
  // At 0.03 a piece, an empty jug reaches 0.78 after 26 pieces and 0.81 after 27, so the 27th
  // completes it.
  if (juice_fill->fillAmount() < kJugFullAt) return;
  if (anim_jug) anim_jug->setBool("shake", true);
  invoke("shakeFalse", kShakeSeconds);
  // Juice beyond the threshold is dropped, so the next jug starts from empty.
  juice_fill->setFillAmount(0.f);
  show(glass, true);
  invoke("glassFalse", kGlassSeconds);
  auto& prefs = eng::Engine::get().settings;
  prefs.setInt("jugFilled", prefs.getInt("jugFilled") + 1);
}

void MyGameManager::shakeFalse() {
  if (anim_jug) anim_jug->setBool("shake", false);
}

void MyGameManager::glassFalse() { show(glass, false); }

void MyGameManager::Splash() {
  // Calls during a splash neither restart nor lengthen it: one made 0.5 s in is ignored, and the
  // splash still ends at 0.8 s.
  if (Already) return;
  show(SplashSystem, true);
  show(SplashSystem2, true);
  invoke("SplashOff", kSplashSeconds);
  Already = true;
}

void MyGameManager::SplashOff() {
  show(SplashSystem, false);
  show(SplashSystem2, false);
  Already = false;
}

void MyGameManager::HideLoading() {
  // firstime outlives scene reloads, so only the first call of a program run lets the overlay
  // linger for 2 s; later ones hide it at once.
  if (firstime) {
    aagy();
    return;
  }
  invoke("aagy", kLoadingLinger);
  firstime = true;
}

void MyGameManager::aagy() { show(loadingMine, false); }

void MyGameManager::LetsStart() {
  eng::Engine& e = eng::Engine::get();
  e.log.line("Level is " + std::to_string(e.settings.getInt("Level")));
  show(progressBar22, true);
  // CurrentTime is not reset here, so time that passed behind the home panel counts towards the
  // level.
  isPlaying = true;
  show(panelHome, false);
}

void MyGameManager::accepted_policy() {
  eng::Engine::get().settings.setInt("PolicyAccepted", 1);
  show(PrivacyPolicy, false);
  show(Ads, true);
}

void MyGameManager::decline_policy() {
  eng::Engine& e = eng::Engine::get();
  // The refusal is stored before the application is asked to quit.
  e.settings.setInt("PolicyAccepted", 0);
  e.platform.quit();
}

}  // namespace game
