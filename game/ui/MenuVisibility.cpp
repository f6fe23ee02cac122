#include "game/ui/MenuVisibility.h"

#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace game {

std::span<const eng::Operation> MenuVisibility::operations() const {
  static constexpr eng::Operation ops[] = {
      eng::op<&MenuVisibility::ShowContent>("ShowContent"),
      eng::op<&MenuVisibility::HideContent>("HideContent"),
  };
  return ops;
}

void MenuVisibility::lateUpdate() {
  const eng::Animator* anim = object().get<eng::Animator>();
  if (!anim) return;
  const eng::AnimSample& pose = anim->sampled();
  if (pose.localPosition) {
    applySlide(glm::vec2(*pose.localPosition));
    transform().setLocalPosition(glm::vec3(0.f));
  }
  applyAlpha(pose.alpha.value_or(1.f));
}

void MenuVisibility::applySlide(glm::vec2 offset) {
  eng::Object* target = slide ? slide.get() : &object();
  auto* rect = target ? target->get<eng::RectTransform>() : nullptr;
  if (!rect) return;
  if (!placed_) {
    rest_ = placedAt_ = rect->anchoredPosition;
    placed_ = true;
  }
  // A move made by someone else shifts the place the slide comes back to; the offset itself is
  // added to that place, never accumulated, so the card comes to rest exactly where it was.
  rest_ += rect->anchoredPosition - placedAt_;
  rect->anchoredPosition = placedAt_ = rest_ + offset;
}

void MenuVisibility::applyAlpha(float alpha) {
  // A steady alpha has been written already; a panel standing open costs nothing per frame.
  if (alpha == alpha_) return;
  alpha_ = alpha;

  std::unordered_map<eng::Id, Faded, eng::IdHash> now;
  auto fade = [&](eng::Component& c, eng::Color& color) {
    Faded f{color.a, color.a};
    if (auto it = faded_.find(c.id()); it != faded_.end() && it->second.written == color.a) f.base = it->second.base;
    f.written = color.a = f.base * alpha;
    now.emplace(c.id(), f);
  };
  // Inactive parts too: one shown halfway through the fade must not pop in at full strength.
  std::vector<eng::Graphic*> graphics;
  object().getAllInChildren(graphics, true);
  for (eng::Graphic* g : graphics) fade(*g, g->color);
  std::vector<eng::SpriteRenderer*> sprites;
  object().getAllInChildren(sprites, true);
  for (eng::SpriteRenderer* s : sprites) fade(*s, s->color);

  // Back at full strength every part has its own alpha again; nothing is left to remember.
  if (alpha == 1.f) now.clear();
  faded_ = std::move(now);
}

void MenuVisibility::ShowContent() {
  if (content) content->setActive(true);
}

void MenuVisibility::HideContent() {
  if (content) content->setActive(false);
}

}  // namespace game
