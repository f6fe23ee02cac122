#pragma once
// Breaks its own picture apart with a blast at its own place; the run's boss calls it when hit.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class SpriteShatter;
}

namespace game {

class ExplodeOnClick : public eng::ComponentOf<ExplodeOnClick> {
public:
  // --- run-time state ---
  eng::Ref<eng::SpriteShatter> explodable;  // its own object's, taken on creation

  // --- lifecycle ---
  void start() override;

  // --- operations ---
  void Dhuzz();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
