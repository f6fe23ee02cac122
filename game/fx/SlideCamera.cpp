/*
 * Sets the slider's range once at start, then copies its value into the camera's y every frame,
 * putting x back to 0 and z to -10 as well.
 */
#include "game/fx/SlideCamera.h"

#include "engine/scene/Object.h"
#include "engine/ui/Slider.h"

namespace game {

namespace {
constexpr float kLowest = -100.f;  // world units down the level
constexpr float kHighest = 1.f;
constexpr float kCameraZ = -10.f;
}  // namespace

void SlideCamera::start() {
  if (!cameraSlider) return;
  cameraSlider->minValue = kLowest;
  cameraSlider->maxValue = kHighest;
}

void SlideCamera::update() {
  if (cameraSlider && camera) camera->transform.setPosition({0.f, cameraSlider->value(), kCameraZ});
}

}  // namespace game
