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
template <class Self> using GraphicOf = ComponentOf<Self, Graphic>;

}  // namespace eng
