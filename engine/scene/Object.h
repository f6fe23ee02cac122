#pragma once
// Scene objects: a name, a tag, an active flag, a transform, ordered children and components.
//
// Objects are owned by the World; code keeps ObjectRefs across frames. "Active in hierarchy" is
// cached and kept up to date when an object or one of its ancestors changes, because every
// per-frame visit asks for it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Handle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace eng {

class World;

class Object {
public:
  using ChildList = std::vector<Object*, BlockAllocator<Object*>>;
  using ComponentList = std::vector<Component*, BlockAllocator<Component*>>;

  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  ~Object();
  static void* operator new(size_t bytes) { return detail::takeBlock(bytes); }
  static void operator delete(void* p, size_t bytes) noexcept { detail::giveBlock(p, bytes); }

  // First, so that a transform's most used values open the object, side by side.
  Transform transform{*this};
  const std::string& name() const { return name_; }
  void setName(std::string name);
  int layer = 0;

  Id id() const { return id_; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag);
  bool compareTag(std::string_view t) const { return tag_ == t; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void setActive(bool on);

  Object* parent() const { return parent_; }
  const ChildList& children() const { return children_; }
  void setParent(Object* parent, bool worldPositionStays = true);
  int siblingIndex() const;
  void setSiblingIndex(int index);
  // A child by name, or a path of names joined by "/".
  Object* find(std::string_view path) const;
  Object* root();
  std::string path() const;

  template <class T, class... Args> T& add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    attach(std::move(c));
    return ref;
  }
  template <class T> T* get() const {
    for (Component* c : components_)
      if (T* t = componentAs<T>(c); t && !c->destroyed()) return t;
    return nullptr;
  }
  template <class T> T* getInChildren(bool includeInactive = false) const {
    if ((includeInactive || activeInHierarchy_))
      if (T* t = get<T>()) return t;
    for (Object* ch : children_)
      if (T* t = ch->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> T* getInParent() const {
    for (const Object* o = this; o; o = o->parent_)
      if (T* t = o->get<T>()) return t;
    return nullptr;
  }
  template <class T> void getAllInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (Component* c : components_)
      if (T* t = componentAs<T>(c); t && !c->destroyed()) out.push_back(t);
    for (Object* ch : children_) ch->getAllInChildren(out, includeInactive);
  }
  const ComponentList& components() const { return components_; }

  // Survives scene loads (only meaningful on a root object).
  bool keepAcrossLoads = false;
  bool destroyed() const { return destroyed_; }
  bool isTemplate() const { return template_; }

private:
  friend class World;
  friend class Transform;
  explicit Object(World& world) : world_(&world) {}
  void attach(std::unique_ptr<Component> c);
  void linkParent(Object* parent) {
    parent_ = parent;
    transform.parent_ = parent ? &parent->transform : nullptr;
  }

  World* world_;
  Id id_;
  std::string name_;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool template_ = false;  // a stored template: never visited, never found by lookups
  bool templateRoot_ = false;
  Object* parent_ = nullptr;
  ChildList children_;
  ComponentList components_;
  std::vector<std::unique_ptr<Component>, BlockAllocator<std::unique_ptr<Component>>> owned_;

  // The share of the frame passes' lists kept by a root or a child of an object with many
  // children: the components of its subtree that have work, in hierarchy order, kept until
  // something in the subtree changes (see World::rebuildLists).
  struct PassLists {
    std::vector<Component*> update, lateUpdate, fixedUpdate;
    bool dirty = true;
  };
  std::unique_ptr<PassLists> passLists_;
};

}  // namespace eng
