#pragma once
// Components: the behaviours attached to objects.
//
// The engine calls the lifecycle hooks in the frame order of Engine::tick. A component class
// derives from ComponentOf<Self>, which supplies copying for templates, the type name used by the
// dump and lookups, and which hooks the class really implements, so the per-frame lists only hold
// components that have work to do.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"
#include "engine/scene/ComponentKind.h"
#include "engine/scene/Operation.h"

namespace eng {

class Object;
class Transform;
class Collider2D;
struct Collision2D;
class Routine;
struct RoutineId {
  Id id;
  explicit operator bool() const { return bool(id); }
};

enum Hook : uint32_t {
  kHookUpdate = 1u << 0,
  kHookLateUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
};

class Component {
public:
  Component() = default;
  // A copy (templates) takes the scene data and the enabled flag, never the identity.
  Component(const Component& other) : enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;
  // From the pool of small blocks (engine/core/BlockPool.h); the size is the concrete class's.
  static void* operator new(size_t bytes) { return detail::takeBlock(bytes); }
  static void operator delete(void* p, size_t bytes) noexcept { detail::giveBlock(p, bytes); }

  // Lifecycle. Public so that ComponentOf can see which ones a class implements.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void fixedUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onTriggerEnter(Collider2D& other) {}
  virtual void onTriggerStay(Collider2D& other) {}
  virtual void onTriggerExit(Collider2D& other) {}
  virtual void onCollisionEnter(Collision2D& c) {}
  virtual void onCollisionStay(Collision2D& c) {}
  virtual void onCollisionExit(Collision2D& c) {}

  // The operations this class offers by name; see Operation.h.
  virtual std::span<const Operation> operations() const { return {}; }
  virtual std::unique_ptr<Component> clone() const = 0;
  virtual std::string_view typeName() const = 0;
  virtual uint32_t hooks() const = 0;
  // This component's concrete class as a small number, for lookups by type (ComponentKind.h).
  virtual uint32_t kind() const = 0;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Id id() const { return id_; }

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }

  // Delayed and repeating calls of this component's named operations (scaled time).
  void invoke(std::string_view op, double seconds);
  void invokeRepeating(std::string_view op, double first, double period);
  void cancelInvoke(std::string_view op);
  void cancelInvoke();
  bool isInvoking(std::string_view op) const;
  bool isInvoking() const;

  // Timed routines, bound to this component's object: deactivating it stops them for good.
  RoutineId startRoutine(Routine routine);
  // By name, through operations(); a name not listed there as a routine is logged, not started.
  RoutineId startRoutine(std::string_view op);
  void stopRoutine(RoutineId id);
  void stopAllRoutines();

private:
  friend class World;
  friend class Scheduler;
  Object* object_ = nullptr;
  Id id_;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // onEnable ran and onDisable has not yet
  bool destroyed_ = false;
  // A routine was ever started for it. Most components never start one, and a scene's teardown
  // stops the routines of thousands: only these need the scheduler to look.
  bool hadRoutines_ = false;
};

std::string demangle(const char* mangled);

// Base is Component, or an engine class derived from it that several components share
// (graphics, colliders), so Ref<Base> can name any of them.
template <class Self, class Base = Component> class ComponentOf : public Base {
public:
  std::unique_ptr<Component> clone() const override {
    static_assert(alignof(Self) <= detail::kBlockAlignment, "components come from the block pool, aligned for fundamental types only");
    return std::make_unique<Self>(static_cast<const Self&>(*this));
  }
  std::string_view typeName() const override {
    static const std::string name = demangle(typeid(Self).name());
    return name;
  }
  uint32_t kind() const override {
    static const uint32_t k = kind::allocate();
    // A subclass that did not name itself here shares this vtable entry, not the class.
    return typeid(*this) == typeid(Self) ? k : kind::kNone;
  }
  uint32_t hooks() const override {
    // A class that does not declare a hook names the base class's member here.
    uint32_t h = 0;
    if constexpr (!std::is_same_v<decltype(&Self::update), void (Component::*)()>) h |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&Self::lateUpdate), void (Component::*)()>) h |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&Self::fixedUpdate), void (Component::*)()>) h |= kHookFixedUpdate;
    return h;
  }
};

}  // namespace eng
