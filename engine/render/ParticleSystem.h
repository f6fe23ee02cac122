#pragma once
// A simple emitter: while playing it sends out particles of its start colour from its position.
// The engine keeps the particles (so headless runs and screenshots agree); the front end draws
// them as small tinted sprites.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace eng {

class ParticleSystem : public ComponentOf<ParticleSystem> {
public:
  Color startColor{1, 1, 1, 1};
  std::string sprite;         // empty: a round dot
  float startSize = 0.25f;    // world units
  float startSpeed = 4.f;     // world units per second
  float startLifetime = 1.f;  // seconds
  float emissionRate = 30.f;  // particles per second while playing
  int burst = 0;              // particles sent at once on play()
  float duration = 1.f;       // seconds of emission per play; looping plays go on
  bool looping = false;
  bool playOnAwake = true;
  float gravity = 4.f;        // world units per second squared, downwards
  float spreadDegrees = 360.f;
  int sortingLayer = 10;

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    Color color;
  };

  void onEnable() override;
  void update() override;

  void play();
  void stop();
  bool isPlaying() const { return playing_; }
  const std::vector<Particle>& particles() const { return particles_; }

private:
  void emit(int count);
  std::vector<Particle> particles_;
  bool playing_ = false;
  float elapsed_ = 0.f;
  float emitDebt_ = 0.f;
};

}  // namespace eng
