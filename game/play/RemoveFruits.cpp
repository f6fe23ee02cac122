#include "game/play/RemoveFruits.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "game/core/GameManager.h"
#include "game/core/TutorialController.h"

namespace game {

namespace {
void destroyAncestor(eng::Collider2D& c, int levels) {
  eng::Object* o = &c.object();
  for (int i = 0; i < levels && o; ++i) o = o->parent();
  if (o) eng::Engine::get().world.destroy(*o);
}
}  // namespace

void RemoveFruits::onTriggerEnter(eng::Collider2D& other) {
  const eng::Object& o = other.object();
  if (o.compareTag("Fruit")) {
    // The fruit's holder goes, and its pop-up with it.
    destroyAncestor(other, 1);
  } else if (o.compareTag("Hurdle")) {
    // A tutorial hurdle that got past lets the tutorial move on.
    if (GameManager::tutorialMode && tc) tc->t2 = true;
    destroyAncestor(other, 2);
  } else if (o.compareTag("PowerupHeart")) {
    destroyAncestor(other, 2);
  }
}

}  // namespace game
