#pragma once
// The controller of the free-knife run, on the scene object named "MyGameManager", where the run's
// other components find it.
//
// It reads the stored "Level" once on creation and applies that level's row of the table (a level
// outside the table applies none and leaves the containers standing). It runs the level clock and
// the progress bar, starts the obstacle schedule from level 2, hands over to the boss banner at
// time-up, fills the jug, turns any damage into game over and records the privacy choice.
//
// The class-level values outlive a scene reload: the container mover and the boss read them, and
// the flow controller zeroes the container speed when a level completes.
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"

namespace eng {
class Animator;
class AudioSource;
class Image;
}  // namespace eng

namespace game {

class canves_click;
class ShakeBehavior;

// One row of the run's level table.
struct RunLevelRow {
  int level;
  float period;     // Difficulty_speed, seconds between obstacles
  float length;     // LevelTime, seconds
  float speed;      // speedOfObjects
  float seedSpeed;  // static_seadSpeed
  float firstSeed;  // static_hahaSpeed, seconds
};

// The row for a stored level, or none for a level the table does not hold.
std::optional<RunLevelRow> runLevelRow(int level);

class MyGameManager : public eng::ComponentOf<MyGameManager> {
public:
  static constexpr float kJuicePerPiece = 0.03f;
  static constexpr float kJugFullAt = 0.8f;
  static constexpr double kFirstObstacleDelay = 3;
  static constexpr double kGameOverDelay = 0.5;
  static constexpr float kDamageShakeSeconds = 0.2f;
  static constexpr double kShakeSeconds = 0.01;
  static constexpr double kGlassSeconds = 2;
  static constexpr double kSplashSeconds = 0.8;
  static constexpr double kLoadingLinger = 2;
  static constexpr float kStoreLayout = 1.2f;  // the main game's "versionControl"

  // --- scene data ---
  std::vector<eng::ObjectRef> obstacles;    // templates the generator copies
  std::vector<eng::ObjectRef> fruitSingle;  // fruit templates of the formations
  eng::ObjectRef parentObject;              // where generated obstacles ride
  bool isPlaying = false;
  float Difficulty_speed = 5.f;
  std::vector<eng::ObjectRef> Instantiatingpoints2;
  int Score = 0;
  float LevelTime = 0.f;
  int LevelNumber = 0;
  float CurrentTime = 0.f;
  eng::ObjectRef newParent;  // formations, the end marker and the boss ride it
  bool flag = false;
  eng::Ref<eng::AudioSource> sound;
  bool faile_bool = false;
  eng::ObjectRef player;
  eng::Ref<canves_click> canvesClick;
  eng::ObjectRef panelHome;
  bool GameOver = false;
  eng::ObjectRef panelBossFight;
  eng::Ref<eng::Animator> anim_jug;
  eng::Ref<eng::Image> juice_fill;
  eng::ObjectRef glass;
  std::vector<std::string> allKnives;  // sprite names, by knife number
  eng::ObjectRef progressBar22;
  eng::Ref<eng::Image> progressBar;
  eng::Ref<ShakeBehavior> shake;
  bool kuku = false;
  bool tushu = false;
  eng::ObjectRef SplashSystem, SplashSystem2;
  bool Already = false;
  eng::ObjectRef loadingMine;
  eng::ObjectRef PrivacyPolicy;
  eng::ObjectRef Ads;

  // --- class-level values: one per program run, kept across scene reloads ---
  static inline float speedOfObjects = 0.f;
  static inline float static_seadSpeed = 0.f;
  static inline float static_hahaSpeed = 0.f;
  static inline bool firstime = false;

  // --- lifecycle ---
  void start() override;
  void update() override;

  // --- operations ---
  void ObstaclesGenerator();
  void cut_Sound();
  void Health_demage();
  void game_over_invoke();
  void ShakeBlinder();
  void filljuce(float r);
  void shakeFalse();
  void glassFalse();
  void Splash();
  void SplashOff();
  void HideLoading();
  void aagy();
  void LetsStart();
  void accepted_policy();
  void decline_policy();

  std::span<const eng::Operation> operations() const override;

  // Back to a fresh process: class-level values as the application starts. Tests use it.
  static void resetClassState();
  // The run's controller, on the object named "MyGameManager" in the current world; null if none.
  static MyGameManager* find();

private:
  eng::Routine Readyboss();
  void applyLevelRow();
  void markStoreLayout();

  bool toldNoObstacles_ = false;
};

}  // namespace game
