#pragma once
// What the knife asks of a boss while its blade rests on the boss's body.
//
// The knife meets the body (a child tagged "Boss" with a solid collider) and walks up to the
// nearest ancestor that implements this; the boss component itself derives from it alongside
// eng::ComponentOf, so the knife never needs the boss's own header.
#include "engine/scene/Ref.h"

namespace game {

class BossTarget {
public:
  virtual ~BossTarget() = default;

  // One point of damage; the knife paces the calls by its own damage rate.
  virtual void Damage() = 0;
  // The blade has left the body.
  virtual void Escape() = 0;
  // The object whose particle system throws the hit sparks (the boss's `ps`).
  virtual eng::ObjectRef hitSparks() const = 0;
};

}  // namespace game
