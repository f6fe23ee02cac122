#pragma once
// Something an interface draws: the base of Image and Label.
//
// A graphic with raycastTarget set is what a press can hit; a press that lands on it goes to the
// nearest widget at or above it (a button's caption hits the caption, and the button takes it).
// A graphic draws only with a RectTransform under a canvas; without one it is neither drawn nor
// hit, and says so once in the log.
#include <memory>
#include <string>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace eng {

class Graphic : public Component {
public:
  Color color{1.f, 1.f, 1.f, 1.f};
  bool raycastTarget = true;

  void start() override;
};

// ComponentOf for graphics, so Ref<Graphic> can name an Image or a Label alike.
template <class Self> class GraphicOf : public Graphic {
public:
  std::unique_ptr<Component> clone() const override { return std::make_unique<Self>(static_cast<const Self&>(*this)); }
  std::string_view typeName() const override {
    static const std::string name = demangle(typeid(Self).name());
    return name;
  }
  uint32_t hooks() const override {
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&Self::update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&Self::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&Self::fixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
    return h;
  }
};

}  // namespace eng
