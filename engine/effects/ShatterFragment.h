#pragma once
// One piece of a shattered sprite: a Box2D body that shows its part of the picture (made by
// SpriteShatter, pushed by ExplosionField). It lives `lifetime` seconds of scaled game time from
// the frame it was made in, its alpha running down to 0 over the last `fadeSeconds`, then its
// object goes, body and all: a game that breaks a boss every level never piles up bodies.
//
// Enabled fragments are listed in the order they appeared, so that an explosion finds them without
// walking the scene and pushes them in the same order on every run. Only the running world's
// fragments can be enabled, so the list is that world's.
#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

class SpriteRenderer;

class ShatterFragment : public ComponentOf<ShatterFragment> {
public:
  float lifetime = 2.5f;
  float fadeSeconds = 0.8f;  // the end of the lifetime over which the piece fades out

  void awake() override;
  void onEnable() override;
  void start() override;
  void update() override;
  void onDisable() override;

  static std::span<ShatterFragment* const> live();

private:
  double born_ = 0;    // scaled time of the frame the piece was made in
  float alpha_ = 1.f;  // the piece's own alpha, which the fade scales down
  Ref<SpriteRenderer> sprite_;
};

}  // namespace eng
