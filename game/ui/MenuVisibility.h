#pragma once
// What the menu layer's animators drive. The main menu's animator shows and hides `content` at
// its events: when the menu has animated out its content goes, and it comes back when the menu
// animates in. The animator itself stays on the always-active menu object, so it can still hear
// "ShowMenu" become true again.
//
// The same component carries an animator's pose over to the interface, for the menu and every
// panel. The engine's tracks write a Transform and what a sprite draws, but a widget is placed by
// its RectTransform and drawn by its graphics, so on its own a track would move nothing on the
// canvas. Here, after the animators have run:
//   - the sampled local position is an offset in canvas units of `slide` (this object when empty)
//     from where it rests; layout code that moves the rect meanwhile moves that resting place. The Transform's position goes back to rest, because
//     world-space children (the menu's props) would otherwise be carried off by canvas units;
//   - the sampled alpha multiplies the alpha of every graphic and sprite below this object. Each
//     one's own alpha is remembered while the fade lasts; a colour that someone else changes in the
//     meantime becomes the new base rather than being overwritten by a stale one.
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

class MenuVisibility : public eng::ComponentOf<MenuVisibility> {
public:
  eng::ObjectRef content;  // shown and hidden by the animation's events; may be empty
  eng::ObjectRef slide;    // what the animation's position moves; empty: this object

  void lateUpdate() override;

  void ShowContent();
  void HideContent();

  std::span<const eng::Operation> operations() const override;

private:
  void applySlide(glm::vec2 offset);
  void applyAlpha(float alpha);

  struct Faded {
    float base;     // the alpha the thing has of its own
    float written;  // the alpha last written here
  };
  bool placed_ = false;
  glm::vec2 rest_{0.f};      // canvas units: where the slide sits with no offset
  glm::vec2 placedAt_{0.f};  // the anchored position written here last
  float alpha_ = 1.f;
  std::unordered_map<eng::Id, Faded, eng::IdHash> faded_;
};

}  // namespace game
