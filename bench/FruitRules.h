#pragma once
// The fruit workload's rules, shared by the engine's level (bench/FruitLevel.h) and the floor
// written straight on Box2D (bench/fruit_floor.cpp): one set of numbers, so both play the same
// level. No engine header here, so that the floor stays free of the engine.
//
// The rules are in screen pixels, 1080 x 1920, y down. The world is that divided by 100, y up, so
// Box2D sees bodies of a metre or so.
#include <cstdint>

#include <glm/glm.hpp>

namespace fruit {

constexpr float kPxPerUnit = 100.f;

// Who detects whom: the knife sees fruit triggers only, halves see only the jug, and nothing
// collides, so the solver never has work and the step is all bookkeeping.
constexpr uint16_t kFruitLayer = 1u << 1;
constexpr uint16_t kKnifeLayer = 1u << 2;
constexpr uint16_t kHalfLayer = 1u << 3;
constexpr uint16_t kJugLayer = 1u << 4;

constexpr int kFruitLifeFrames = 600;
constexpr float kLeftScreenY = 1980.f;
constexpr int kLanes = 9;
constexpr float kKnifeTurnDegreesPerSecond = 360.f;
constexpr float kHalfSpeed = 900.f;   // px/s, toward the jug
constexpr float kHalfSteer = 0.1f;    // share of the velocity error taken out each physics step
constexpr int kHalfLifeSteps = 180;
constexpr float kHalfSpinRadPerSecond = 6.f;
inline const glm::vec2 kJugPx{540.f, 1860.f};

// The scaling runs: copies side by side, a screen width apart, each at the x10 variant's spawn rate.
constexpr float kCopyWidthPx = 1080.f;
constexpr int kScalingSpawnPeriod = 6;

struct Tally {
  long spawned = 0, cut = 0, expired = 0, leftScreen = 0, halvesJug = 0, halvesTimeout = 0;
  long liveFruit = 0, liveHalves = 0, peakFruit = 0, peakHalves = 0;
  bool operator==(const Tally&) const = default;
};

}  // namespace fruit
