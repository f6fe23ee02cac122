#pragma once
// References between objects and components that live across frames. A Ref reads as empty once
// its target has been destroyed (see Handle.h). Refs copied while a template is being copied
// point at the copy's own objects when their target lies inside the copied tree.
#include "engine/core/Handle.h"

namespace eng {

class Object;
class Component;

namespace detail {
Object* resolveObject(Id id);
Component* resolveComponent(Id id);
Id remapObject(Id id);     // identity unless a template copy is in progress
Id remapComponent(Id id);
Id idOf(const Object* o);
Id idOf(const Component* c);
}  // namespace detail

class ObjectRef {
public:
  ObjectRef() = default;
  ObjectRef(const Object* o) : id_(detail::idOf(o)) {}  // NOLINT: a reference is taken from an object
  ObjectRef(const Object& o) : id_(detail::idOf(&o)) {}  // NOLINT
  ObjectRef(const ObjectRef& o) : id_(detail::remapObject(o.id_)) {}
  ObjectRef& operator=(const ObjectRef& o) = default;

  Object* get() const { return detail::resolveObject(id_); }
  Object* operator->() const { return get(); }
  Object& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isValid() const { return get() != nullptr; }
  Id id() const { return id_; }
  friend bool operator==(const ObjectRef& a, const ObjectRef& b) { return a.id_ == b.id_; }

private:
  Id id_;
};

template <class T> class Ref {
public:
  Ref() = default;
  Ref(const T* c) : id_(detail::idOf(static_cast<const Component*>(c))) {}  // NOLINT
  Ref(const T& c) : id_(detail::idOf(static_cast<const Component*>(&c))) {}  // NOLINT
  Ref(const Ref& o) : id_(detail::remapComponent(o.id_)) {}
  Ref& operator=(const Ref& o) = default;

  T* get() const { return static_cast<T*>(detail::resolveComponent(id_)); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool isValid() const { return get() != nullptr; }
  Id id() const { return id_; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_; }

private:
  Id id_;
};

}  // namespace eng
