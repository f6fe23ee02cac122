#pragma once
// A 2D rigid body on Box2D. Colliders on its object and on its descendants ride on it.
//
// Every setting is scene data that may also change at run time. A setter marks the body, and the
// next physics step (or a force, or syncTransforms) applies what changed, so a body nobody touched
// costs no comparison of its settings. Physics writes velocity and angularVelocity back after each
// step, as a body in a commercial engine exposes them. Units: world units (1 unit = 1 Box2D metre),
// seconds, angularVelocity and rotations in degrees (counter-clockwise), torque in Box2D's N·m.
//
// Body types, as the game means them:
// - Dynamic: moved by the simulation; its transform is written after each step. Moving its
//   transform from code teleports it (velocity kept).
// - Kinematic: moved by its transform, by velocity, or by movePosition/moveRotation; it pushes
//   dynamic bodies and is never pushed. Box2D only reports contacts that involve a dynamic body,
//   so a kinematic body is a Box2D dynamic body with gravity off, a mass too large to be moved and
//   its solver response to non-dynamic bodies switched off: it then gets trigger and collision
//   contacts with static colliders and other kinematic bodies too.
// - Static: never moves by itself; reports contacts with dynamic and kinematic bodies.
#include <glm/glm.hpp>

#include "engine/physics/PhysicsState.h"
#include "engine/scene/Component.h"

namespace eng {

enum class RigidbodyType2D : uint8_t { Dynamic, Kinematic, Static };
enum class ForceMode2D : uint8_t { Force, Impulse };

class Rigidbody2D : public ComponentOf<Rigidbody2D> {
public:
  RigidbodyType2D bodyType() const { return config_.type; }
  bool simulated() const { return config_.simulated; }   // false: out of the simulation; its colliders touch nothing
  float mass() const { return config_.mass; }            // kg, unless useAutoMass
  bool useAutoMass() const { return config_.autoMass; }  // mass from the colliders' area times their density
  float gravityScale() const { return config_.gravityScale; }
  float drag() const { return config_.drag; }                // linear damping, per second
  float angularDrag() const { return config_.angularDrag; }  // angular damping, per second
  bool freezeRotation() const { return config_.freezeRotation; }
  glm::vec2 velocity() const { return velocity_; }            // units per second
  float angularVelocity() const { return angularVelocity_; }  // degrees per second

  void setBodyType(RigidbodyType2D type) { changeConfig(config_.type, type); }
  void setSimulated(bool on) { changeConfig(config_.simulated, on); }
  void setMass(float kg) { changeConfig(config_.mass, kg); }
  void setUseAutoMass(bool on) { changeConfig(config_.autoMass, on); }
  void setGravityScale(float scale) { changeConfig(config_.gravityScale, scale); }
  void setDrag(float perSecond) { changeConfig(config_.drag, perSecond); }
  void setAngularDrag(float perSecond) { changeConfig(config_.angularDrag, perSecond); }
  void setFreezeRotation(bool on) { changeConfig(config_.freezeRotation, on); }
  // Box2D gets the new velocity at the next step, or at once before a force or an impulse.
  void setVelocity(glm::vec2 unitsPerSecond) { velocity_ = unitsPerSecond; }
  void setAngularVelocity(float degreesPerSecond) { angularVelocity_ = degreesPerSecond; }

  // Force: applied over the next step (N). Impulse: a change of momentum now (N·s).
  void addForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  // Reaches the position (the rotation, degrees) at the end of the next step, sweeping through
  // what lies between; meant for kinematic bodies.
  void movePosition(glm::vec2 position);
  void moveRotation(float degrees);

  // The body's placement as of the last step (the transform's while the body is not simulated).
  glm::vec2 position() const;
  float rotation() const;  // degrees
  bool isAwake() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

private:
  friend class Physics2D;
  struct Config {
    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    bool simulated = true;
    float mass = 1.f;
    bool autoMass = false;
    float gravityScale = 1.f, drag = 0.f, angularDrag = 0.05f;
    bool freezeRotation = false;
    friend bool operator==(const Config&, const Config&) = default;
  };
  template <class T> void changeConfig(T& setting, T value) {
    setting = value;
    state_.configDirty = true;
  }

  Config config_;
  glm::vec2 velocity_{0.f};
  float angularVelocity_ = 0.f;

  struct State {
    State() = default;
    State(const State&) {}
    State& operator=(const State&) = delete;

    Physics2D* physics = nullptr;
    detail::Body body;
    Config applied{};
    bool configDirty = false;        // a setter ran since the settings were last applied
    glm::vec2 appliedVelocity{0.f};  // the velocity fields as Box2D last had them
    float appliedAngular = 0.f;
    bool pushVelocity = true;
    glm::vec2 moveTarget{0.f};
    float turnTarget = 0.f;
    bool moveQueued = false;
    bool turnQueued = false;
    bool steeringMove = false;  // a queued move lent Box2D a velocity for this step
    bool steeringTurn = false;
  };
  State state_;
};

}  // namespace eng
