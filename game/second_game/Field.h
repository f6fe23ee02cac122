#pragma once
// The moving pieces of the free-knife run's field: the fruit formations, the falling fruit and its
// cut halves on their way to the jug, the obstacles, the short-lived destroyer, the
// self-descending object, the container mover and the sequential activator. Each is small; they
// meet the run controller through the object named "MyGameManager" and its class-level values.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {
class Rigidbody;
class Transform;
}  // namespace eng

namespace game {

class MyGameManager;

// A formation: its children are markers, each replaced by a fruit of one kind drawn for the whole
// formation. It retires itself once it has ridden below the field.
class RAndomFruitFirst : public eng::ComponentOf<RAndomFruitFirst> {
public:
  static constexpr float kRetireBelow = -6.f;
  static constexpr float kKindZeroScale = 0.4f;
  static constexpr float kOtherKindScale = 0.6f;

  std::vector<eng::ObjectRef> target;  // the markers, in child order
  std::vector<eng::ObjectRef> fruite;
  eng::ObjectRef newParent;
  eng::Ref<MyGameManager> gm;
  int f = 0;
  bool isColled = false;

  void start() override;
  void update() override;
};

// A fruit that can be cut into its two halves.
class frute_cut : public eng::ComponentOf<frute_cut> {
public:
  eng::ObjectRef obj1, obj2;
  eng::ObjectRef flate_splash, min_splash;
  eng::Ref<eng::Rigidbody> rb;
  bool change_speed = false;

  void start() override;

  void destory_obj();
  void change_velocity();

  std::span<const eng::Operation> operations() const override;
};

// The fall of a fruit: it speeds up twice in its first fifth of a second and is removed once it
// has left the field.
class destory_frute : public eng::ComponentOf<destory_frute> {
public:
  static constexpr float kRemoveBelow = -10.7f;

  eng::Ref<eng::Rigidbody> rb;

  void start() override;
  void update() override;

  void addSpeed();
  void addSpeed2();

  std::span<const eng::Operation> operations() const override;
};

// A cut half flying to the jug in the bottom-left corner; it counts as soon as it is past the
// corner, however it got there.
class move_cutFruite : public eng::ComponentOf<move_cutFruite> {
public:
  eng::Ref<MyGameManager> gm;
  glm::vec3 posToMove{-3.2f, -3.5f, 0.f};
  float speed = 10.f;

  void start() override;
  void update() override;
};

class obstical : public eng::ComponentOf<obstical> {
public:
  eng::ObjectRef explosion;

  void destory_obj();

  std::span<const eng::Operation> operations() const override;
};

// Destroys whatever it touches during its short life.
class destoryobj : public eng::ComponentOf<destoryobj> {
public:
  static constexpr double kLifeSeconds = 1.5;

  void start() override;
  void onCollisionEnter(eng::Collision2D& c) override;
  void onTriggerEnter(eng::Collider2D& other) override;

  void destory_this();

  std::span<const eng::Operation> operations() const override;
};

class ObstacleGoDown : public eng::ComponentOf<ObstacleGoDown> {
public:
  static constexpr double kLifeSeconds = 16;

  void start() override;
  void update() override;
};

// Carries its object down at the run's container speed, read afresh every frame.
class MoveObjects : public eng::ComponentOf<MoveObjects> {
public:
  float Speed = 0.f;

  void start() override;
  void update() override;
};

// Releases its objects one at a time, dely_time apart, the first at once.
class Acive_fruite : public eng::ComponentOf<Acive_fruite> {
public:
  std::vector<eng::ObjectRef> objects_active;
  float dely_time = 1.f;
  int i = 0;

  void start() override;

  void active_obj();

  std::span<const eng::Operation> operations() const override;
};

}  // namespace game
