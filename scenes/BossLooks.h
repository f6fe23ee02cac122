#pragma once
// How each of the ten bosses is dressed. A body ("boss_N") is drawn 4 x 4 world units centred on
// its object and carries no face: one set of four faces is laid over every body, so the expression
// can change with the fight (normal; hit while the knife grinds it; angry in the rage below half
// health; dead before the explosion) without drawing forty pictures.
//
// The faces keep the proportions the bodies' own features were drawn with, so the table only
// places and scales them: a boss whose features were drawn bigger gets a bigger face, always at the
// face canvas's 6:5. Everything below is in world units from the body's centre, y up.
//
// The arena backdrops ("bg_boss", "bg_boss_rage") are drawn in greys and take their colour from the
// boss by multiplying: a night in a hue that sets the body off, then fire leaning towards its own.
#include <array>
#include <glm/glm.hpp>
#include <string_view>

#include "engine/scene/Camera.h"

namespace scenes::art {

inline constexpr glm::vec2 kBossBodySize{4.f, 4.f};

inline constexpr std::string_view kBossFaceNormal = "boss_face_normal";
inline constexpr std::string_view kBossFaceHit = "boss_face_hit";
inline constexpr std::string_view kBossFaceAngry = "boss_face_angry";
inline constexpr std::string_view kBossFaceDead = "boss_face_dead";

// A bullet wears one of these at random, over "bullet_blade" spinning beneath it.
inline constexpr std::array<std::string_view, 4> kBulletLooks{"bullet_0", "bullet_1", "bullet_2", "bullet_3"};
inline constexpr std::string_view kBulletBlade = "bullet_blade";

struct BossLook {
  std::string_view body;     // sprite, drawn at kBossBodySize
  glm::vec2 faceOffset;      // centre of the face sprite
  glm::vec2 faceSize;        // what the face sprite is drawn at to cover the body's features
  glm::vec2 colliderOffset;  // centre of the body's collider
  float colliderRadius;      // a circle over the solid body; leaves, stalks and thin tails stay out
  eng::Color backdrop;       // tint of "bg_boss"
  eng::Color rageBackdrop;   // tint of "bg_boss_rage"
};

inline constexpr BossLook kBossLooks[10] = {
    // tomato
    {"boss_0", {0.0f, -0.43f}, {2.64f, 2.2f}, {0.0f, -0.28f}, 1.72f, {0.55f, 0.78f, 0.95f, 1}, {1.0f, 0.55f, 0.22f, 1}},
    // eggplant
    {"boss_1", {0.0f, -0.815f}, {2.52f, 2.1f}, {0.0f, -0.68f}, 1.4f, {0.6f, 0.92f, 0.78f, 1}, {1.0f, 0.3f, 0.42f, 1}},
    // pineapple
    {"boss_2", {0.0f, -0.715f}, {2.52f, 2.1f}, {0.0f, -0.54f}, 1.42f, {0.62f, 0.62f, 1.0f, 1}, {1.0f, 0.32f, 0.2f, 1}},
    // watermelon
    {"boss_3", {0.0f, -0.345f}, {2.76f, 2.3f}, {0.0f, -0.2f}, 1.76f, {0.88f, 0.62f, 0.95f, 1}, {1.0f, 0.36f, 0.22f, 1}},
    // onion
    {"boss_4", {0.0f, -0.8f}, {2.4f, 2.0f}, {0.0f, -0.64f}, 1.4f, {0.55f, 0.88f, 0.88f, 1}, {1.0f, 0.3f, 0.4f, 1}},
    // carrot
    {"boss_5", {0.0f, -0.045f}, {2.28f, 1.9f}, {0.0f, 0.12f}, 1.24f, {0.52f, 0.72f, 1.0f, 1}, {1.0f, 0.28f, 0.25f, 1}},
    // chili
    {"boss_6", {0.22f, -0.015f}, {2.04f, 1.7f}, {0.12f, 0.12f}, 1.2f, {0.58f, 0.92f, 0.72f, 1}, {1.0f, 0.58f, 0.2f, 1}},
    // broccoli
    {"boss_7", {0.0f, 0.0f}, {2.4f, 2.0f}, {0.0f, 0.32f}, 1.6f, {0.95f, 0.62f, 0.85f, 1}, {1.0f, 0.38f, 0.2f, 1}},
    // pumpkin
    {"boss_8", {0.0f, -0.47f}, {2.64f, 2.2f}, {0.0f, -0.38f}, 1.66f, {0.62f, 0.56f, 1.0f, 1}, {1.0f, 0.26f, 0.28f, 1}},
    // durian
    {"boss_9", {0.0f, -0.39f}, {2.64f, 2.2f}, {0.0f, -0.16f}, 1.72f, {0.8f, 0.62f, 1.0f, 1}, {1.0f, 0.34f, 0.26f, 1}},
};

}  // namespace scenes::art
