/*
 * Runs the boss fight from call-in to spoils. WinningImage calls ShowBoss on canves_click; boss0
 * sizes its health and throw period from the stored level, rides the container, then leaves it and
 * starts throwing. Demage wears Health down and, on defeat, asks canves_click for the winning
 * panel. BossSpoils reads that same Health when the object is destroyed, and the pieces it
 * launches report to MyGameManager. In boss0, update waits for a flag that start sets last but
 * one, so the level's values are in place before the first throw is scheduled.
 */
#include "game/second_game/Boss.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "game/boss/ExplodeOnClick.h"
#include "game/core/Visibility.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/canves_click.h"

namespace game {

namespace {

float frameTime() { return float(eng::Engine::get().time.deltaTime); }

glm::vec3 moveTowards(const glm::vec3& from, const glm::vec3& to, float step) {
  const glm::vec3 d = to - from;
  const float left = glm::length(d);
  return left <= step || left == 0.f ? to : from + d / left * step;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// boss0

std::span<const eng::Operation> boss0::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&boss0::audio_play>("audio_play"), eng::op<&boss0::seadFall>("seadFall"),
      eng::op<&boss0::blut2>("blut2"),           eng::op<&boss0::Demage>("Demage"),
      eng::op<&boss0::panelFalse>("panelFalse"),
  };
  return ops;
}

// Level 1 gives 900 and level 30 gives 3800. Demage takes one point per call, so this is also the
// number of hits needed.
float boss0::levelHealth(int level) { return float(level) * 100.f + 800.f; }

// Level 10 gives 2.5 s and level 30 gives 1.5 s; at level 60 the formula reaches 0 and the result
// is 1.5 s again.
float boss0::levelFireRate(int level) {
  const float rate = 3.f - 0.05f * float(level);
  if (rate > 0.f) return rate;
  return 3.f - 0.05f * float(kFastestTableLevel);
}

void boss0::start() {
  eng::Engine& e = eng::Engine::get();
  if (eng::Object* bg = e.world.find("BG_BOSS")) {
    boss_bg_ad = bg;
    if (auto* music = bg->get<eng::AudioSource>()) music->setEnabled(true);
  }

  ad = object().get<eng::AudioSource>();
  invokeRepeating("audio_play", kTauntFirst, kTauntPeriod);

  gm = MyGameManager::find();
  canvesclick = e.world.findOfType<canves_click>();
  playerScript = e.world.findOfType<SASPlayer>();
  const int level = e.settings.getInt("Level");
  Health = levelHealth(level);

  if (gm) newParent = gm->newParent;
  object().setParent(newParent.get(), true);

  show(helathSlider, true);
  if (healthSlider) {
    healthSlider->maxValue = Health;
    healthSlider->setValue(Health);
  }

  if (playerScript) playerScript->moveArea.height = SASPlayer::kBossCeiling;

  // A scene period of 2 or less is kept: 1.8 stays 1.8 at any level, while the default 3 becomes
  // 2.5 at level 10.
  if (fireRate > 2.f) fireRate = levelFireRate(level);

  tush2 = true;
  hahaGen = MyGameManager::static_hahaSpeed;
}

void boss0::update() {
  // seedfall lets this pass once; without it, each frame below the line would add another
  // repeating throw.
  if (seedfall || !tush2 || object().transform.position().y >= kHoverBelow) return;
  object().setParent(nullptr, true);
  if (auto* anim = object().get<eng::Animator>()) anim->setBool("play", true);
  invokeRepeating("seadFall", hahaGen, fireRate);
  seedfall = true;
}

void boss0::audio_play() {
  if (ad) ad->playOneShot(haha);
}

void boss0::seadFall() {
  // The repeating call keeps coming after this point but does nothing, so the boss stops throwing
  // while it still has up to 5 health.
  if (Health <= kStopThrowingAt) return;
  if (canvesclick && canvesclick->bossDefeat && canvesclick->bossDefeat->activeSelf()) return;
  if (!blut || !blutPos1) return;
  eng::Transform& at = blutPos1->transform;
  createdObjec = &eng::Engine::get().world.instantiate(*blut, at.position(), at.rotation());
}

// Unlike seadFall, this does not look at Health, and it hangs the seed under the level container.
void boss0::blut2() {
  if (!blut || !blutPos2) return;
  eng::Transform& at = blutPos2->transform;
  eng::Object& seed = eng::Engine::get().world.instantiate(*blut, at.position(), at.rotation());
  createdObjec2 = seed;
  if (gm) seed.setParent(gm->newParent.get(), true);
}

void boss0::Demage() {
  Health -= 1.f;
  if (healthSlider) {
    // The bar steps down from the value of the slider found under helathSlider, not from Health;
    // healthSlider's own value is used when there is none.
    auto* shown = helathSlider ? helathSlider->getInChildren<eng::Slider>(true) : nullptr;
    healthSlider->setValue((shown ? shown->value() : healthSlider->value()) - 1.f);
  }
  // Health starts whole and falls by 1, so 1 is the last living value and the next hit means
  // defeat.
  if (Health >= 1.f) return;

  if (ad) ad->setEnabled(false);
  // ad has just been disabled, so the death sound goes through the second source.
  if (ad2) ad2->playOneShot(prut);
  if (ec) ec->Dhuzz();
  show(helathSlider, false);
  if (auto* anim = object().get<eng::Animator>()) anim->setEnabled(false);
  if (auto* body = object().get<eng::Collider2D>()) body->setEnabled(false);
  if (Player) Player->setEnabled(false);
  if (canvesclick) canvesclick->winningPanel();
}

// Despite its name, this opens the same panel as a defeat in Demage.
void boss0::panelFalse() {
  if (canvesclick) canvesclick->winningPanel();
}

// ---------------------------------------------------------------------------------------------
// sead

std::span<const eng::Operation> sead::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&sead::ss>("ss")};
  return ops;
}

// At 3 units up and 2 right per second, the 0.4 s hop covers about 1.2 up and 0.8 right before ss
// switches to the fall.
void sead::start() {
  invoke("ss", kHopSeconds);
  tush = true;
  downspeed = MyGameManager::static_seadSpeed;
}

void sead::update() {
  if (!tush) return;
  eng::Transform& t = object().transform;
  const float dt = frameTime();
  if (!tt) {
    t.setPosition(t.position() + glm::vec3(0.f, 1.f, 0.f) * (3.f * dt) + glm::vec3(1.f, 0.f, 0.f) * (2.f * dt));
    return;
  }
  // downspeed is applied along world up, so a negative value falls; the spin on the next line does
  // not bend the path.
  t.setPosition(t.position() + glm::vec3(0.f, 1.f, 0.f) * (downspeed * dt));
  t.rotateZ(-500.f * dt);
}

void sead::ss() { tt = true; }

// ---------------------------------------------------------------------------------------------
// bossCutt

void bossCutt::start() {
  // The scene's values for these fields are overwritten here.
  x = 2.3f;
  posToMove = {-2.3f, -1.2f, 0.f};
  posToMove2 = {-2.3f, -10.f, 0.f};
  gm = MyGameManager::find();
}

void bossCutt::update() {
  eng::Transform& t = object().transform;
  const glm::vec3 p = t.position();
  // Both limits must be met: until then physics alone moves the piece. The body is then removed so
  // that it cannot pull against the scripted drop.
  if (p.y <= posToMove.y && p.x <= posToMove.x) {
    if (auto* body = object().get<eng::Rigidbody>()) eng::Engine::get().world.destroy(*body);
    t.setPosition(moveTowards(p, posToMove2, speed * frameTime()));
  }
  // The limit is -1.2 - 1.3 = -2.5, tested on the height after this frame's move.
  if (t.position().y <= posToMove.y - 1.3f) {
    if (gm) gm->ShakeBlinder();
    eng::Engine::get().world.destroy(object());
  }
}

// ---------------------------------------------------------------------------------------------
// BossSpoils

void BossSpoils::onDestroy() {
  // A scene unload takes the boss too: only a beaten boss bursts. Its components are being torn
  // down with it, so the lookup that skips destroyed components would not find it.
  const boss0* boss = nullptr;
  for (const eng::Component* c : object().components())
    if (auto* b = dynamic_cast<const boss0*>(c)) boss = b;
  // Below 1 is the same defeat test as in Demage. The empty check also keeps the modulo below from
  // dividing by zero.
  if (!boss || boss->Health >= 1.f || pieces.empty()) return;
  eng::Engine& e = eng::Engine::get();
  const glm::vec3 at = object().transform.position();
  // Templates are used in turn: with 5 of them, 12 pieces take 0 to 4 twice, then 0 and 1. An
  // unset template uses up its turn, so fewer pieces appear.
  for (int i = 0; i < count; ++i) {
    const eng::Object* source = pieces[size_t(i) % pieces.size()].get();
    if (!source) continue;
    eng::Object& piece = e.world.instantiate(*source, at + glm::vec3(e.random.range(-0.8f, 0.8f), 0.f, -1.f),
                                             glm::quat(1.f, 0.f, 0.f, 0.f));
    // Sideways speed averages -1.2, so the burst leans left, toward the corner bossCutt waits for.
    if (auto* body = piece.get<eng::Rigidbody>())
      body->velocity = {e.random.range(-3.6f, 1.2f), e.random.range(1.f, 4.f), 0.f};
    e.world.destroy(piece, kPieceLife);
  }
}

// ---------------------------------------------------------------------------------------------
// WinningImage

std::span<const eng::Operation> WinningImage::operations() const {
  static constexpr eng::Operation ops[] = {eng::op<&WinningImage::gameCompleat>("gameCompleat")};
  return ops;
}

void WinningImage::start() {
  gm = MyGameManager::find();
  if (gm) newParent = gm->newParent;
  object().setParent(newParent.get(), true);
}

void WinningImage::update() {
  // The flag is set before the call is scheduled, so later frames below the line cannot call the
  // boss in again.
  if (gameCompleat1 || object().transform.position().y >= kFireBelow) return;
  gameCompleat1 = true;
  invoke("gameCompleat", 0);
}

void WinningImage::gameCompleat() {
  if (canvesclick) canvesclick->ShowBoss();
}

}  // namespace game
