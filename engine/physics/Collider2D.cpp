#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include "engine/physics/Physics2D.h"

namespace eng {

Rigidbody2D* Collider2D::attachedRigidbody() const { return state_.body ? state_.body->rb : nullptr; }

bool Collider2D::isTouching(const Collider2D& other) const {
  Physics2D* p = Physics2D::current();
  return p && state_.physics == p && p->isTouching(*this, other);
}

bool Collider2D::overlapPoint(glm::vec2 point) const {
  if (state_.body && state_.body->stale)
    if (Physics2D* p = Physics2D::current(); p && state_.physics == p) p->pushStale(*state_.body);
  if (state_.partCount == 0) return false;
  // A shelved collider's fixtures sit on a body that does not move: place them by the real one.
  const b2Transform& xf = state_.body->b2->GetTransform();
  for (int i = 0; i < state_.partCount; ++i)
    if (state_.fixtures[i]->GetShape()->TestPoint(xf, b2Vec2(point.x, point.y))) return true;
  return false;
}

void Collider2D::onEnable() {
  if (Physics2D* p = Physics2D::current()) p->attach(*this);
}

void Collider2D::onDisable() {
  Physics2D* p = Physics2D::current();
  if (!p || state_.physics != p) return;
  // Going for good: its exits are handed over now. Only switched off: they wait for the next step.
  if (destroyed()) {
    p->forget(*this);
  } else {
    p->detach(*this);
  }
}

void Collider2D::onDestroy() {
  Physics2D* p = Physics2D::current();
  if (p && state_.physics == p) p->forget(*this);
}

}  // namespace eng
