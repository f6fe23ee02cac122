/*
 * Makes the UI and world objects that scene builders ask for, and returns each one with its
 * components attached. UI widgets go through rectObject, which subtracts the parent's corner from
 * a whole-canvas rectangle before setting the rect. That corner comes from the current
 * PlacementMemo while one is alive, otherwise from the layout itself. A parent must therefore have
 * its final place before it gets children. World sprites skip this step and take a position local
 * to their parent.
 */
#include "scenes/Build.h"

#include <cassert>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace scenes {

namespace {
// The innermost live memo, shared by all the helpers; null outside a stage, when each lookup asks
// the layout.
PlacementMemo* currentMemo = nullptr;

// Where a parent's lower-left corner is on the canvas.
glm::vec2 canvasOrigin(const eng::Object& parent) {
  const auto* pr = parent.get<eng::RectTransform>();
  // Under a parent without a rect, canvas coordinates pass through unchanged.
  if (!pr) return glm::vec2(0.f);
  const auto placed = [&] {
    const auto r = pr->canvasRect();
    return r ? r->min : glm::vec2(0.f);
  };
  if (!currentMemo) return placed();
  const auto frame = currentMemo->frames.frameOf(parent);
  const glm::vec2 origin = frame ? eng::layout::bounds(*frame).min : glm::vec2(0.f);
  // With asserts compiled out, a parent moved too late goes unnoticed and its new children are
  // laid out from the old corner.
  assert(origin == placed() && "a parent moved after it was given children in this build");
  return origin;
}

// Builders think in whole-canvas coordinates; a rect is laid out from its parent's corner, so
// the parent's place on the canvas comes off first.
eng::Object& rectObject(eng::Object& parent, std::string name, Rect r) {
  // A 200 x 100 parent centred on (540, 960) has its corner at (440, 910), so a child given that
  // same centre is set at (100, 50), the parent's middle.
  const glm::vec2 origin = canvasOrigin(parent);
  eng::Object& o = eng::Engine::get().world.create(std::move(name), &parent);
  o.add<eng::RectTransform>().setRect(r.x - origin.x, r.y - origin.y, r.w, r.h);
  return o;
}
}  // namespace

// outer_ takes the previous memo before the body replaces it, so memos nest; they must end in
// reverse order of creation.
PlacementMemo::PlacementMemo() : outer_(currentMemo) { currentMemo = this; }
PlacementMemo::~PlacementMemo() { currentMemo = outer_; }

eng::SceneManager::Builder buildStage(std::function<void()> build) {
  // The memo is made when the stage runs, not when it is declared, so each run starts with no kept
  // frames.
  return [build = std::move(build)] {
    const PlacementMemo memo;
    build();
  };
}

eng::Object& canvas(eng::World& w, std::string name, int sortingOrder) {
  eng::Object& o = w.create(std::move(name));
  o.add<eng::Canvas>().sortingOrder = sortingOrder;
  o.add<eng::RectTransform>().stretch();
  return o;
}

eng::Object& group(eng::Object& parent, std::string name, Rect r) { return rectObject(parent, std::move(name), r); }

eng::Image& image(eng::Object& parent, std::string name, Rect r, std::string sprite, eng::Color color) {
  auto& img = rectObject(parent, std::move(name), r).add<eng::Image>();
  img.sprite = std::move(sprite);
  img.color = color;
  return img;
}

eng::Label& label(eng::Object& parent, std::string name, Rect r, std::string text, float fontSize, eng::Color color) {
  auto& l = rectObject(parent, std::move(name), r).add<eng::Label>();
  l.text = std::move(text);
  // The fraction is dropped: a button 120 high asks for 50.4 and its caption gets 50.
  l.fontSize = int(fontSize);
  l.color = color;
  return l;
}

eng::Button& button(eng::Object& parent, std::string name, Rect r, std::string sprite, const std::string& caption,
                    eng::Component& target, std::string_view op) {
  eng::Image& back = image(parent, std::move(name), r, std::move(sprite));
  eng::Object& o = back.object();
  auto& b = o.add<eng::Button>();
  bind(b, target, op);
  if (!caption.empty()) {
    // Takes the button's own centre in canvas coordinates; rectObject turns it into the middle of
    // the button.
    auto& text = label(o, "Caption", {r.x, r.y, r.w - 20, r.h - 10}, caption, r.h * 0.42f, colors::white);
    text.bold = true;
  }
  return b;
}

void bind(eng::Button& b, eng::Component& target, std::string_view op) { b.onClick.bind(target, std::string(op)); }

eng::Camera& mainCamera(eng::World& w, float orthographicSize) {
  eng::Object& cam = w.create("Main Camera");
  cam.setTag("MainCamera");
  cam.transform.setLocalPosition({0.f, 0.f, -10.f});
  auto& camera = cam.add<eng::Camera>();
  camera.orthographicSize = orthographicSize;
  camera.backgroundColor = {0.99f, 0.89f, 0.72f, 1.f};
  return camera;
}

eng::Object& sprite(eng::World& w, eng::Object* parent, std::string name, glm::vec3 position, std::string sprite,
                    glm::vec2 size, int sortingLayer, int sortingOrder) {
  eng::Object& o = w.create(std::move(name), parent);
  o.transform.setLocalPosition(position);
  auto& sr = o.add<eng::SpriteRenderer>();
  sr.sprite = std::move(sprite);
  sr.size = size;
  sr.sortingLayer = sortingLayer;
  sr.sortingOrder = sortingOrder;
  return o;
}

std::shared_ptr<eng::AnimatorController> popPanelAnimation(float openSeconds, float closeSeconds, float startScale) {
  auto c = std::make_shared<eng::AnimatorController>();
  c->parameters.push_back(eng::AnimParameter("PanelClose", eng::AnimParamType::Bool, 0));
  const glm::vec3 small{startScale, startScale, 1.f}, over{1.04f, 1.04f, 1.f}, full{1.f, 1.f, 1.f}, gone{0.f, 0.f, 1.f};
  // With openSeconds 0.3 the overshoot peaks at 0.21 s, then settles to full size.
  c->states.push_back(eng::AnimState(
      "Open", openSeconds, false, {}, {},
      {eng::AnimTrack(eng::AnimProperty::LocalScale,
                      {eng::AnimKey(0, small), eng::AnimKey(openSeconds * 0.7, over), eng::AnimKey(openSeconds, full)},
                      "Content")}));
  // Swells briefly, then is gone at 80% of the time: 0.16 s when closeSeconds is 0.2.
  c->states.push_back(eng::AnimState("Close", closeSeconds, false, {}, {},
                                     {eng::AnimTrack(eng::AnimProperty::LocalScale,
                                                     {eng::AnimKey(0, full), eng::AnimKey(closeSeconds * 0.25, over),
                                                      eng::AnimKey(closeSeconds * 0.8, gone)},
                                                     "Content")}));
  // No transition leads back, so clearing PanelClose does not reopen the panel.
  c->transitions.push_back(eng::AnimTransition("Open", "Close", {eng::AnimCondition::isTrue("PanelClose")}));
  c->defaultState = "Open";
  return c;
}

}  // namespace scenes
