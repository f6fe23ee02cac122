#include "game/play/JugFill.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "game/core/GameManager.h"
#include "game/play/CharacterManager.h"
#include "game/play/JuiceColour.h"

namespace game {

namespace {
constexpr eng::Color kEmptyLayer{0, 0, 0, 0};
}  // namespace

std::span<const eng::Operation> JugFill::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&JugFill::Glass>("Glass"),
      eng::op<&JugFill::delayedCharEnabler>("delayedCharEnabler"),
      eng::op<&JugFill::randomGlassNo>("randomGlassNo"),
  };
  return ops;
}

// ---------------------------------------------------------------------------------------------
// A half falls in

void JugFill::onTriggerEnter(eng::Collider2D& other) {
  // The bee steals the juice for as long as it flies.
  if (bee && bee->activeInHierarchy()) return;
  if (!other.object().compareTag("HalfCut")) return;

  ++i;
  fruit = layerFor(i);

  // A half whose holder is gone (or was never a fruit's) still counts; it just has no juice to
  // show, so the jug keeps the colours it had.
  if (const JuiceColour* holder = other.object().getInParent<JuiceColour>()) {
    const eng::Color juice = holder->juiceColour();
    if (fruit < int(sr.size()) && sr[size_t(fruit)]) sr[size_t(fruit)]->color = juice;
    if (jugSplash) jugSplash->color = juice;
  }

  if (jugAnim) jugAnim->setTrigger("Pop");
  if (splashAnim) splashAnim->setTrigger("Splash");

  score += kPointsPerHalf;
  if (gm) gm->score += kPointsPerHalf;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void JugFill::update() {
  if (i >= kHalvesPerJug) serve();
  if (eng::Label* l = scoreText.get()) l->text = scoreShown_(score);
  if (eng::Label* l = jugsText.get()) l->text = jugsShown_(jugs);
}

void JugFill::serve() {
  // Halves beyond the 174th that came in the same step are poured away with the jug.
  i = 0;
  startRoutine("Glass");
  for (auto& layer : sr)
    if (layer) layer->color = kEmptyLayer;
  ++jugs;

  // With nobody at the counter the jug is still served; only the reaction needs a customer.
  if (!eng::Engine::get().world.findWithTag("char")) return;
  if (cm) {
    cm->happyFace();
    cm->playWaveAnimation();
    const size_t n = std::min(cm->Glass.size(), size_t(kServedGlasses));
    for (size_t k = 0; k < n; ++k)
      if (cm->Glass[k]) cm->Glass[k]->setActive(false);
  }
  invoke("delayedCharEnabler", kWalkOutDelay);
}

void JugFill::lateUpdate() {
  if (!gm || checkScoreOnce) return;
  if (gm->jugsToFill > float(jugs)) return;
  checkScoreOnce = true;
  eng::Engine::get().settings.addIntSaturating("totalJugs", jugs);
  GameManager::rewardSoFar += kCompletionReward;
  gm->gameCompleted = true;
}

// ---------------------------------------------------------------------------------------------
// Serving

eng::Routine JugFill::Glass() {
  eng::Engine& e = eng::Engine::get();
  if (glassObj) glassObj->setActive(true);
  if (glassSoundSource && glassSound) glassSoundSource->playOneShot(glassSound);
  if (ASGoodwork && !goodwork.empty())
    ASGoodwork->playOneShot(goodwork[size_t(e.random.range(0, int(goodwork.size())))]);

  e.settings.addIntSaturating("coins", kCoinsPerJug);
  GameManager::rewardSoFar += float(kCoinsPerJug);

  if (CanvasObj && cs) {
    eng::Object& popUp = e.world.instantiate(*CanvasObj, cs.get());
    e.world.destroy(popUp, kPopUpSeconds);
  }

  co_await eng::seconds(kGlassSeconds);

  if (glassObj) glassObj->setActive(false);
}

void JugFill::delayedCharEnabler() {
  if (cm) cm->moveOutwards = true;
}

void JugFill::randomGlassNo() {
  // No glass pictures in the scene: nothing to choose from, and the renderers keep what they show.
  if (glasses.empty()) return;
  currentGlass = eng::Engine::get().random.range(0, int(glasses.size()));
  const std::string& picture = glasses[size_t(currentGlass)];
  for (auto& r : sp_glass)
    if (r) r->sprite = picture;
  if (glass) glass->sprite = picture;
}

}  // namespace game
