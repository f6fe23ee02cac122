#pragma once
// The game's art by name: every sprite's vector file under assets/ and its natural size, in world
// units for what lives in the level and in canvas units (1080 x 1920) for the interface. The
// drawings share one flat look: rounded shapes on a soft darker base, one palette.
//
// A few drawings carry places the game needs to line things up with; they are given here, at the
// sprite's natural size, as offsets from its centre (y up), so layout code never guesses pixels.
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/scene/Camera.h"

namespace eng {
class SpriteCatalogue;
}

namespace scenes {

void registerArt(eng::SpriteCatalogue& sprites);

namespace art {

// Fruit kinds as the sprite names spell them ("fruit_" + kind, "_half_l", "_half_r"), each with
// the juice colour its cut face shows, for tinting jug layers and served glasses.
struct Fruit {
  std::string_view kind;
  eng::Color juice;
};
inline constexpr std::array<Fruit, 10> kFruits{{
    {"apple", {0.97f, 0.84f, 0.42f, 1}},
    {"orange", {1.00f, 0.65f, 0.19f, 1}},
    {"kiwi", {0.55f, 0.78f, 0.25f, 1}},
    {"lemon", {1.00f, 0.89f, 0.36f, 1}},
    {"watermelon", {1.00f, 0.30f, 0.37f, 1}},
    {"pineapple", {1.00f, 0.82f, 0.25f, 1}},
    {"banana", {1.00f, 0.94f, 0.63f, 1}},
    {"strawberry", {1.00f, 0.35f, 0.43f, 1}},
    {"grape", {0.70f, 0.42f, 0.84f, 1}},
    {"peach", {1.00f, 0.71f, 0.43f, 1}},
}};

// The jug's glass (2.4 x 3.0): "jug" goes under the juice, "jug_front" over it. The juice is 30
// "jug_layer" bands stacked from the bottom of this box, each as wide as the box.
inline constexpr float kJugInsideLeft = -0.80f;
inline constexpr float kJugInsideRight = 0.60f;
inline constexpr float kJugInsideBottom = -1.32f;
inline constexpr float kJugInsideTop = 0.88f;
inline constexpr int kJugLayers = 30;
// A juice layer's picture is this many bands tall: its lower part fades over the layer below.
inline constexpr float kJugLayerReach = 1.5f;

// Customers (2.0 x 2.6) wear a face (1.1 x 0.8) centred here.
inline constexpr glm::vec2 kFaceOnCharacter{0.f, 0.27f};
// The bee's wings hinge here; a wing's hinge is the middle of its bottom edge.
inline constexpr glm::vec2 kBeeWingHinge{-0.02f, 0.16f};
// Where the fuse of "bomb" burns, for "bomb_fuse_spark".
inline constexpr glm::vec2 kBombFuseTip{0.41f, 0.55f};
// "hand_pointer" points with this fingertip.
inline constexpr glm::vec2 kHandFingertip{-18.f, 90.f};
// The fortune wheel's 8 segments: the first is centred straight up, the rest follow clockwise;
// "wheel_pointer" points down with its tip at the bottom edge.
inline constexpr int kWheelSegments = 8;

}  // namespace art
}  // namespace scenes
