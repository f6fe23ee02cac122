#pragma once
// The World owns every object and component of the running game and calls their lifecycle.
//
// Objects and components live in slot tables with generations (Handle.h). Destruction is
// deferred to the end of the frame so that pointers taken during a frame stay valid for that
// frame; only handles are kept longer. The per-frame lists (update, late update, fixed update)
// are rebuilt in hierarchy order at the start of a pass when something changed, so a component
// added during a pass first runs in the next pass. Each root keeps its subtree's share of them, and
// a change marks only its own root, so a spawn walks the tree it lands in, not the whole world.
// Components that no pass calls (colliders, for one) are never listed: adding, switching or
// destroying one marks nothing.
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/KeyIndex.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

namespace eng {

class Scheduler;
class Log;

class World {
public:
  World(Scheduler& scheduler, Log& log);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World* current() { return current_; }
  Log& log() const { return log_; }

  // --- creation ---
  Object& create(std::string name, Object* parent = nullptr);
  // A stored template: never active, never found by lookups; copy it with instantiate().
  Object& createTemplate(std::string name);
  // Copies an object tree with its components. References inside the tree point at the copy.
  // Made during a frame, the copy wakes at once and starts before its first update; given a
  // place (world position and rotation), it is put there before it wakes.
  Object& instantiate(const Object& source, Object* parent = nullptr);
  Object& instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation,
                      Object* parent = nullptr);

  // While a builder runs, lifecycle calls wait until endBuild(), so the builder can wire every
  // reference first, as scene data is complete before anything wakes.
  void beginBuild();
  void endBuild();
  // A build shared out over several frames: while held, what each part builds waits, unwoken,
  // past its endBuild(); the hold is released inside the last part, whose endBuild() wakes
  // everything built. Between the parts the world runs as usual; what other code makes there
  // wakes at once.
  void holdBuild() { buildHeld_ = true; }
  void releaseBuild() { buildHeld_ = false; }

  // --- destruction ---
  void destroy(Object& o, double delaySeconds = 0);
  void destroy(Component& c);
  // Scene load: everything except the roots kept across loads goes now.
  void destroyAllExceptKept();

  // --- lookups (objects active in the hierarchy, as the game asks for them) ---
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // A name, or a path of names from a root joined by "/". Active objects only.
  Object* find(std::string_view nameOrPath) const;
  // Any object by name or path, inactive included (scripts and tests).
  Object* findAny(std::string_view nameOrPath) const;
  template <class T> T* findOfType(bool includeInactive = false) const {
    for (Object* r : roots_)
      if (!r->template_)
        if (T* t = r->getInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> findAllOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Object* r : roots_)
      if (!r->template_) r->getAllInChildren<T>(out, includeInactive);
    return out;
  }
  const std::vector<Object*>& roots() const { return roots_; }
  // Depth first over every live object that is not a template.
  void forEach(const std::function<void(Object&)>& fn) const;
  size_t objectCount() const { return liveObjects_; }
  // Component handles in use: a component gone from every object but still holding its slot leaks.
  size_t componentCount() const { return componentSlots_.size() - freeComponents_.size(); }

  Object* resolve(Id id) const;
  Component* resolveComponent(Id id) const;

  // --- frame passes, called by Engine::tick ---
  void runStarts();
  void runFixedUpdates();
  void runUpdates();
  void runLateUpdates();
  void destroyDue(double scaledTime);  // delayed destructions that came due
  void flushDestroyed();               // end of frame: the deferred destructions happen
  // End of frame: frees a share of what the last scene load unloaded. A load runs every hook of
  // the scene it ends at once, but hands the memory back over the frames that follow, so the
  // load's frame pays for the scene it builds and not also for freeing thousands of blocks.
  void freeUnloaded();
  size_t unloadedCount() const { return unloaded_.size(); }  // torn down, memory not yet freed

  // Used by Object and Component.
  void onActiveChanged(Object& o);
  void onParentChanged(Object& o, Object* oldParent);
  void onComponentAdded(Object& o, Component& c);
  void onEnabledChanged(Component& c, bool on);
  void onTagChanged(Object& o);  // after the new tag is set
  void onNameChanged(Object& o);
  void setScaledTime(double t) { scaledTime_ = t; }

  // Template copy remapping (see Ref.h).
  Id remapObject(Id id) const;
  Id remapComponent(Id id) const;

private:
  struct ObjectSlot {
    Object* ptr = nullptr;
    uint32_t generation = 0;
  };
  struct ComponentSlot {
    Component* ptr = nullptr;
    uint32_t generation = 0;
  };
  struct DelayedDestroy {
    double due;
    ObjectRef target;
  };

  Object& newObject(std::string name, std::string tag, Object* parent, bool isTemplate);
  Object& copyTree(const Object& source, Object* parent, const glm::vec3* position, const glm::quat* rotation);
  Id allocObject(Object* o);
  Id allocComponent(Component* c);
  void freeObject(Id id);
  void freeComponent(Id id);
  void setHierarchyActive(Object& o, bool parentActive, std::vector<Object*>& woke, std::vector<Object*>& slept);
  void wake(Object& o);
  void sleep(Object& o);
  void markDestroyed(Object& o);
  void teardown(Object& o);
  void rebuildLists();
  // The components of o, or of top's active subtree in hierarchy order, that have pass work.
  static void collectOwnPassWork(const Object& o, Object::PassLists& into);
  static void gatherPassWork(Object& top, Object::PassLists& into, std::vector<Object*>& stack);
  static const Object::PassLists& shareOf(Object& o, std::vector<Object*>& stack);  // gathered again if marked
  static void appendShare(const Object::PassLists& share, std::vector<Component*>& update,
                          std::vector<Component*>& lateUpdate, std::vector<Component*>& fixedUpdate);
  template <class Fn> static void runList(const std::vector<Component*>& list, Fn&& call);
  void listsChanged(Object& o);  // the shares of o and of those above it are gathered again
  Object* byPath(std::string_view path, bool activeOnly) const;

  static World* current_;
  Scheduler& scheduler_;
  Log& log_;
  std::vector<ObjectSlot> objectSlots_;
  std::vector<uint32_t> freeObjects_;
  std::vector<ComponentSlot> componentSlots_;
  std::vector<uint32_t> freeComponents_;
  std::vector<Object*> roots_;
  size_t liveObjects_ = 0;

  KeyIndex byTag_;
  KeyIndex byName_;

  std::vector<Component*> pendingStart_;
  std::vector<Component*> updateList_;
  std::vector<Component*> lateUpdateList_;
  std::vector<Component*> fixedUpdateList_;
  bool listsDirty_ = true;

  std::vector<Object*> pendingDestroy_;
  std::vector<Object*> teardownStack_;
  std::vector<Object*> unloaded_;  // unreachable: no slot, no parent, no index holds them
  bool unloading_ = false;
  std::vector<DelayedDestroy> delayedDestroy_;
  double scaledTime_ = 0;
  int building_ = 0;
  bool buildHeld_ = false;
  // By id: a root built and still waiting may be destroyed before it wakes.
  std::vector<Id> builtRoots_;

  const std::unordered_map<Id, Id, IdHash>* remapObjects_ = nullptr;
  const std::unordered_map<Id, Id, IdHash>* remapComponents_ = nullptr;
};

}  // namespace eng
