#pragma once
// Small helpers that scene builders use to make objects. They keep the builders about what is in
// the scene, not how a widget is assembled.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/Object.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Layout.h"

namespace eng {
struct AnimatorController;
class World;
class Label;
class Image;
class Button;
class Component;
}  // namespace eng

namespace scenes {

// A rectangle on the 1080 x 1920 canvas: centre and size in canvas units, from the bottom left
// of the whole canvas, whatever the parent.
struct Rect {
  float x, y, w, h;
};

inline constexpr Rect kFullScreen{540, 960, 1080, 1920};

namespace colors {
inline constexpr eng::Color white{1, 1, 1, 1};
inline constexpr eng::Color ink{0.16f, 0.13f, 0.22f, 1};
inline constexpr eng::Color dim{0.05f, 0.04f, 0.09f, 0.72f};
inline constexpr eng::Color cream{1.f, 0.96f, 0.88f, 1};
inline constexpr eng::Color leaf{0.30f, 0.75f, 0.36f, 1};
inline constexpr eng::Color sun{1.f, 0.78f, 0.18f, 1};
inline constexpr eng::Color berry{0.91f, 0.27f, 0.40f, 1};
inline constexpr eng::Color sky{0.36f, 0.72f, 0.95f, 1};
}  // namespace colors

// For as long as one lives, the helpers below keep the frame of every object they lay out
// under (eng::layout::KeptFrames): a scene's build gives the same parents dozens of children.
// Each stage of a scene's build holds one (buildStage), so a builder that moves an object after
// giving it children gives it and its subtree no more in that stage (debug builds check every
// place found this way against the layout).
class PlacementMemo {
public:
  PlacementMemo();
  ~PlacementMemo();
  PlacementMemo(const PlacementMemo&) = delete;
  PlacementMemo& operator=(const PlacementMemo&) = delete;

  eng::layout::KeptFrames frames;

private:
  PlacementMemo* outer_;
};

// One stage of a scene built over frames, with a placement memo of its own: between stages the
// world runs, so nothing kept may outlast the stage.
eng::SceneManager::Builder buildStage(std::function<void()> build);

eng::Object& canvas(eng::World& w, std::string name, int sortingOrder);
// An object with a rect and nothing drawn: a group to show and hide.
eng::Object& group(eng::Object& parent, std::string name, Rect r = kFullScreen);
eng::Image& image(eng::Object& parent, std::string name, Rect r, std::string sprite, eng::Color color = colors::white);
eng::Label& label(eng::Object& parent, std::string name, Rect r, std::string text, float fontSize,
                  eng::Color color = colors::white);
// A button bound to an operation of a component; its caption is a child label.
eng::Button& button(eng::Object& parent, std::string name, Rect r, std::string sprite, const std::string& caption,
                    eng::Component& target, std::string_view op);
void bind(eng::Button& b, eng::Component& target, std::string_view op);

// A closable panel's animation on its child "Content": it pops in from `startScale` when opened
// (a slight overshoot, over `openSeconds`) and shrinks away when the bool "PanelClose" is set.
std::shared_ptr<eng::AnimatorController> popPanelAnimation(float openSeconds, float closeSeconds, float startScale);

// The scene's main camera, ten units in front of the scene, over the kitchen's warm fill.
eng::Camera& mainCamera(eng::World& w, float orthographicSize);

// A world-space object drawn as a sprite.
eng::Object& sprite(eng::World& w, eng::Object* parent, std::string name, glm::vec3 position, std::string sprite,
                    glm::vec2 size, int sortingLayer = 0, int sortingOrder = 0);

}  // namespace scenes
