/*
 * Each update emits what the rate owes, then moves, fades and removes particles. Stopping ends
 * emission only: particles already out live on until their age reaches their lifetime.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/Engine.h"

namespace eng {

void ParticleSystem::onEnable() {
  if (playOnAwake) play();
}

void ParticleSystem::play() {
  playing_ = true;
  elapsed_ = 0.f;
  emitDebt_ = 0.f;
  emit(burst);
}

void ParticleSystem::stop() { playing_ = false; }

void ParticleSystem::emit(int count) {
  // Most frames of a steady emission send nothing, and the emitter's world position is a walk up
  // its parents.
  if (count <= 0) return;
  Random& rng = Engine::get().random;
  const glm::vec3 origin = transform().position();
  for (int i = 0; i < count; ++i) {
    // Angles spread evenly about straight up: a spread of 30 gives 75 to 105 degrees, and 360 the
    // full circle.
    const float a = glm::radians(90.f + rng.range(-spreadDegrees / 2, spreadDegrees / 2));
    const float speed = startSpeed * rng.range(0.6f, 1.f);
    particles_.push_back({origin, glm::vec3(std::cos(a), std::sin(a), 0.f) * speed, 0.f,
                          startLifetime * rng.range(0.7f, 1.f), startSize, startColor});
  }
}

void ParticleSystem::update() {
  const float dt = float(Engine::get().time.deltaTime);
  if (playing_) {
    elapsed_ += dt;
    emitDebt_ += emissionRate * dt;
    // The fraction carries over, so slow rates still emit: at 30 a second and 0.016 s frames the
    // debt runs 0.48, 0.96, 1.44, and the third frame sends one and keeps 0.44.
    const int n = int(emitDebt_);
    emitDebt_ -= float(n);
    emit(n);
    if (!looping && elapsed_ >= duration) playing_ = false;
  }
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= gravity * dt;
    p.position += p.velocity * dt;
    p.color.a = startColor.a * std::max(0.f, 1.f - p.age / p.lifetime);
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

}  // namespace eng
