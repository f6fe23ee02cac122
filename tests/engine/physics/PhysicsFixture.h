#pragma once
// A small physics scene builder and a contact recorder for the physics tests. Frames of exactly one
// fixed step (0.02 s) so that every event can be pinned to its step.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/EngineFixture.h"

namespace test {

struct ContactEvent {
  int step;
  std::string who;    // the receiving object
  std::string what;   // "triggerEnter", "collisionStay", ...
  std::string other;  // the other collider's object
};

// Records every contact hook of its object, with the physics step it came in.
struct ContactLog : eng::ComponentOf<ContactLog> {
  std::vector<ContactEvent>* out = nullptr;
  std::optional<eng::Collision2D> firstCollision;
  bool destroyOtherOnStay = false;  // a hook that destroys the other object mid-contact

  void onTriggerEnter(eng::Collider2D& o) override { add("triggerEnter", o); }
  void onTriggerStay(eng::Collider2D& o) override {
    add("triggerStay", o);
    if (destroyOtherOnStay) eng::Engine::get().world.destroy(o.object());
  }
  void onTriggerExit(eng::Collider2D& o) override { add("triggerExit", o); }
  void onCollisionEnter(eng::Collision2D& c) override {
    if (!firstCollision) firstCollision = c;
    add("collisionEnter", *c.collider);
  }
  void onCollisionStay(eng::Collision2D& c) override { add("collisionStay", *c.collider); }
  void onCollisionExit(eng::Collision2D& c) override { add("collisionExit", *c.collider); }

  void add(const char* what, const eng::Collider2D& other) {
    const eng::Time& t = eng::Engine::get().time;
    out->push_back({int(std::lround(t.fixedTime / t.fixedDeltaTime)), object().name(), what, other.object().name()});
  }
};

// Moves its object by a fixed amount every physics step, before the step: a transform-driven mover.
struct Mover : eng::ComponentOf<Mover> {
  glm::vec2 perStep{0.f};
  void fixedUpdate() override { transform().translate(glm::vec3(perStep, 0.f)); }
};

enum class Shape { Box, Circle, Capsule };
enum class Body { None, Dynamic, Kinematic, Static };

struct PhysicsFixture : EngineFixture {
  std::vector<ContactEvent> events;

  static constexpr double kStep = 0.02;
  void steps(int n) { frames(n, kStep); }
  int step() const { return int(std::lround(engine.time.fixedTime / engine.time.fixedDeltaTime)); }

  // An object with a collider (size: box size, capsule size, or circle diameter), an optional body
  // and a contact log.
  eng::Object& make(const std::string& name, glm::vec2 at, Shape shape, glm::vec2 size, bool trigger,
                    Body body = Body::None, eng::Object* parent = nullptr) {
    eng::Object& o = world().create(name, parent);
    o.transform.setLocalPosition(glm::vec3(at, 0.f));
    eng::Collider2D* c = nullptr;
    switch (shape) {
      case Shape::Box:
        c = &o.add<eng::BoxCollider2D>();
        static_cast<eng::BoxCollider2D*>(c)->setSize(size);
        break;
      case Shape::Circle:
        c = &o.add<eng::CircleCollider2D>();
        static_cast<eng::CircleCollider2D*>(c)->setRadius(size.x / 2);
        break;
      case Shape::Capsule: {
        auto& cap = o.add<eng::CapsuleCollider2D>();
        cap.setSize(size);
        cap.setDirection(size.x > size.y ? eng::CapsuleDirection2D::Horizontal : eng::CapsuleDirection2D::Vertical);
        c = &cap;
        break;
      }
    }
    c->setIsTrigger(trigger);
    if (body != Body::None) addBody(o, body);
    log(o);
    return o;
  }

  eng::Rigidbody2D& addBody(eng::Object& o, Body body) {
    auto& rb = o.add<eng::Rigidbody2D>();
    rb.setBodyType(body == Body::Dynamic     ? eng::RigidbodyType2D::Dynamic
                   : body == Body::Kinematic ? eng::RigidbodyType2D::Kinematic
                                             : eng::RigidbodyType2D::Static);
    return rb;
  }

  ContactLog& log(eng::Object& o) {
    auto& l = o.add<ContactLog>();
    l.out = &events;
    return l;
  }

  std::vector<ContactEvent> of(const std::string& who) const {
    std::vector<ContactEvent> out;
    for (const ContactEvent& e : events)
      if (e.who == who) out.push_back(e);
    return out;
  }
  std::vector<ContactEvent> since(int fromStep) const {
    std::vector<ContactEvent> out;
    for (const ContactEvent& e : events)
      if (e.step >= fromStep) out.push_back(e);
    return out;
  }

  // One visit of `who`: an enter, a stay in that step and every later one while touching, an exit.
  void expectOneVisit(const std::string& who, const std::string& kind, const std::string& other) {
    SCOPED_TRACE("events of " + who);
    const std::vector<ContactEvent> mine = of(who);
    ASSERT_GE(mine.size(), 3u);
    EXPECT_EQ(mine.front().what, kind + "Enter");
    EXPECT_EQ(mine.back().what, kind + "Exit");
    const int enter = mine.front().step;
    const int exit = mine.back().step;
    EXPECT_EQ(mine.size() - 2, size_t(exit - enter)) << "a stay in each step from the enter's to the exit's";
    for (size_t i = 1; i + 1 < mine.size(); ++i) {
      EXPECT_EQ(mine[i].what, kind + "Stay");
      EXPECT_EQ(mine[i].step, enter + int(i) - 1);
    }
    for (const ContactEvent& e : mine) EXPECT_EQ(e.other, other);
  }
};

}  // namespace test
