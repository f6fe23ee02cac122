/*
 * Keeps one shared list of enabled fragments and ages each against the scaled clock. awake stamps
 * the birth time, start records the sprite's alpha, and update fades from that value until the
 * object is destroyed.
 */
#include "engine/effects/ShatterFragment.h"

#include <algorithm>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {

namespace {
std::vector<ShatterFragment*>& registry() {
  static std::vector<ShatterFragment*> fragments;
  return fragments;
}
}  // namespace

// The span views the list itself, so enabling or disabling a fragment while walking it can
// invalidate it.
std::span<ShatterFragment* const> ShatterFragment::live() { return registry(); }

void ShatterFragment::awake() { born_ = Engine::get().time.time; }

void ShatterFragment::onEnable() { registry().push_back(this); }

void ShatterFragment::onDisable() { std::erase(registry(), this); }

void ShatterFragment::start() {
  sprite_ = object().get<SpriteRenderer>();
  if (sprite_) alpha_ = sprite_->color.a;
}

void ShatterFragment::update() {
  Engine& e = Engine::get();
  const double end = born_ + double(lifetime);
  if (isDue(end, e.time.time)) {
    e.world.destroy(object());
    return;
  }
  if (!sprite_) return;
  const double left = end - e.time.time;
  // With fadeSeconds 0.8 and 0.2 seconds left, fade is 0.25; before the last 0.8 seconds the clamp
  // holds it at 1.
  const float fade = fadeSeconds > 0.f ? float(std::clamp(left / double(fadeSeconds), 0.0, 1.0)) : 1.f;
  sprite_->color.a = alpha_ * fade;
}

}  // namespace eng
