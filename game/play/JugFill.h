#pragma once
// The juice jug: every cut half that falls in counts, tints one of the jug's fill layers with its
// fruit's juice and scores. At 174 halves the jug is served to the waiting customer for coins and
// praise, and once the level's number of jugs is served the level is complete.
//
// Halves arrive in physics steps, the full-jug check runs in the next update, so a few halves
// landing together can push the count past 174 before it resets; the layer formula keeps them on
// the top layer. The completion check runs after all per-frame work, so the frame that serves the
// last jug is the frame that completes the level.
#include <span>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/Format.h"

namespace eng {
class Animator;
class AudioSource;
class Label;
class SpriteRenderer;
}  // namespace eng

namespace game {

class GameManager;
class CharacterManager;

class JugFill : public eng::ComponentOf<JugFill> {
public:
  static constexpr int kHalvesPerJug = 174;
  static constexpr int kHalvesPerLayer = 6;
  // Past this count the layer formula would leave the 30 layers; such halves tint layer 0.
  static constexpr int kLastLayeredHalf = 179;
  static constexpr int kPointsPerHalf = 5;
  static constexpr int kCoinsPerJug = 20;
  static constexpr float kCompletionReward = 10.f;
  static constexpr double kGlassSeconds = 2;
  static constexpr double kPopUpSeconds = 3;
  static constexpr double kWalkOutDelay = 3;
  // The customer manager's glass objects hidden at a serving: always the first ten.
  static constexpr int kServedGlasses = 10;

  // --- scene data ---
  std::vector<eng::Ref<eng::SpriteRenderer>> sr;        // fill layers, bottom (0) up; at least 30
  std::vector<std::string> glasses;                     // glass pictures, by sprite name
  eng::ObjectRef glassObj;                              // the served glass, shown for 2 s
  eng::Ref<eng::Animator> jugAnim;                      // trigger "Pop" per half
  eng::Ref<eng::Animator> splashAnim;                   // trigger "Splash" per half
  eng::Ref<eng::SpriteRenderer> jugSplash;              // tinted with the last half's juice
  eng::Ref<eng::SpriteRenderer> glass;                  // the current customer's glass picture
  std::vector<eng::Ref<eng::SpriteRenderer>> sp_glass;  // more renderers showing that picture
  eng::Ref<eng::Label> scoreText, jugsText;
  eng::Ref<GameManager> gm;
  eng::Ref<eng::AudioSource> glassSoundSource;
  eng::ClipHandle glassSound;
  std::vector<eng::ClipHandle> goodwork;  // praise voices, one at random per served jug
  eng::Ref<eng::AudioSource> ASGoodwork;
  eng::ObjectRef bee;        // while it is active the jug takes no halves
  eng::ObjectRef cs;         // the interface layer the reward pop-up appears under
  eng::ObjectRef CanvasObj;  // template of the reward pop-up
  eng::Ref<CharacterManager> cm;

  // --- run-time state ---
  int fruit = 0;         // layer the last half tinted
  int i = 0;             // halves in the current jug
  int currentGlass = 0;  // index into glasses of the current customer's glass
  int score = 0;         // this jug's own points: 5 per half
  int jugs = 0;          // jugs served in this level
  bool checkScoreOnce = false;

  // --- lifecycle ---
  void update() override;
  void lateUpdate() override;
  void onTriggerEnter(eng::Collider2D& other) override;

  // --- operations ---
  void randomGlassNo();
  eng::Routine Glass();
  void delayedCharEnabler();

  std::span<const eng::Operation> operations() const override;

  // The fill layer a half tints, by the count it brings the jug to.
  static int layerFor(int count) { return count <= kLastLayeredHalf ? count / kHalvesPerLayer : 0; }

private:
  void serve();

  IntText scoreShown_{"Score: "}, jugsShown_{"Jugs: "};
};

}  // namespace game
