#pragma once
// The scene's explosion-force component: one per scene, found by type. An explosion at a world
// point pushes every live ShatterFragment within `radius` of it straight away from it, hardest at
// the point and not at all at the rim (linear fall-off with distance).
//
// `force` is a change of speed, not of momentum: the impulse is `force` N·s per kg of fragment
// at the centre, so small and large pieces of one picture fly apart alike whatever their mass.
// The push comes from `upwardsModifier` units below the point, which tips every direction a
// little upwards: pieces beside the blast lift instead of skimming along the ground, and a piece
// right at the point goes straight up. Distance, and so the radius, is still measured from the
// point itself.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace eng {

class ExplosionField : public ComponentOf<ExplosionField> {
public:
  float force = 6.f;             // units per second gained at the centre (N·s per kg)
  float radius = 6.f;            // world units
  float upwardsModifier = 0.5f;  // world units below the point that the push comes from

  void explodeAt(glm::vec2 worldPoint);
};

}  // namespace eng
