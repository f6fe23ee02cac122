#pragma once
// Keeps changing the clip of its object's sound source, so whatever plays that source next sounds
// one of several hits rather than the same clank every time.
#include <span>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/scene/Component.h"

namespace game {

class RandomBossHit : public eng::ComponentOf<RandomBossHit> {
public:
  // --- scene data ---
  std::vector<eng::ClipHandle> CutSound;

  // --- lifecycle ---
  void start() override;

  // --- operations ---
  void change_dis();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
