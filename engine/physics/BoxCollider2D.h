#pragma once
#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D : public Collider2DOf<BoxCollider2D> {
public:
  glm::vec2 size() const { return size_; }  // width and height in the object's space
  void setSize(glm::vec2 size) { changeShape(size_, size); }

  int shapeParts(glm::vec2 scale, detail::ShapeParts& out) const override;

private:
  glm::vec2 size_{1.f, 1.f};
};

}  // namespace eng
