#pragma once
// A sprite (or a plain colour) filling its rectangle, optionally only partly: health bars, progress
// bars and cooldown dials are images whose fill amount the game moves.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public GraphicOf<Image> {
public:
  std::string sprite;          // art catalogue name; empty draws the colour alone
  bool preserveAspect = false;  // draw the sprite at its own aspect, centred in the rectangle
  FillMethod fillMethod = FillMethod::None;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360 only

  // 0..1. Clamped when set, so code that counts down past empty reads back exactly 0.
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount);

  // Sizes the rectangle to the sprite's own size, as the art catalogue gives it (UISystem::spriteSize).
  void setNativeSize();

private:
  float fillAmount_ = 1.f;
};

}  // namespace eng
