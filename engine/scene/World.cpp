#include "engine/scene/World.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/time/Scheduler.h"

namespace eng {

namespace {
// A component that none of the frame passes call never sits in their lists, whatever its state.
bool hasPassWork(const Component& c) { return (c.hooks() & (kHookUpdate | kHookLateUpdate | kHookFixedUpdate)) != 0; }
}  // namespace

World* World::current_ = nullptr;

namespace detail {
Object* resolveObject(Id id) { return World::current() ? World::current()->resolve(id) : nullptr; }
Component* resolveComponent(Id id) { return World::current() ? World::current()->resolveComponent(id) : nullptr; }
Id remapObject(Id id) { return World::current() ? World::current()->remapObject(id) : id; }
Id remapComponent(Id id) { return World::current() ? World::current()->remapComponent(id) : id; }
Id idOf(const Object* o) { return o ? o->id() : Id{}; }
Id idOf(const Component* c) { return c ? c->id() : Id{}; }
}  // namespace detail

World::World(Scheduler& scheduler, Log& log) : scheduler_(scheduler), log_(log) {
  current_ = this;
  // Slot 0 is never handed out, so index 0 with generation 0 stays the empty handle.
  objectSlots_.push_back({});
  componentSlots_.push_back({});
}

World::~World() {
  // Tear down without lifecycle ordering concerns: the process is ending or a test is done.
  for (Object* r : std::vector<Object*>(roots_)) {
    markDestroyed(*r);
    teardown(*r);
  }
  pendingDestroy_.clear();
  for (Object* o : unloaded_) delete o;
  if (current_ == this) current_ = nullptr;
}

// ---------------------------------------------------------------------------------------------
// Slots

Id World::allocObject(Object* o) {
  uint32_t index;
  if (!freeObjects_.empty()) {
    index = freeObjects_.back();
    freeObjects_.pop_back();
  } else {
    index = uint32_t(objectSlots_.size());
    objectSlots_.push_back({});
  }
  auto& slot = objectSlots_[index];
  if (++slot.generation == 0) slot.generation = 1;
  slot.ptr = o;
  return {index, slot.generation};
}

Id World::allocComponent(Component* c) {
  uint32_t index;
  if (!freeComponents_.empty()) {
    index = freeComponents_.back();
    freeComponents_.pop_back();
  } else {
    index = uint32_t(componentSlots_.size());
    componentSlots_.push_back({});
  }
  auto& slot = componentSlots_[index];
  if (++slot.generation == 0) slot.generation = 1;
  slot.ptr = c;
  return {index, slot.generation};
}

void World::freeObject(Id id) {
  auto& slot = objectSlots_[id.index];
  slot.ptr = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  freeObjects_.push_back(id.index);
}

void World::freeComponent(Id id) {
  auto& slot = componentSlots_[id.index];
  slot.ptr = nullptr;
  if (++slot.generation == 0) slot.generation = 1;
  freeComponents_.push_back(id.index);
}

Object* World::resolve(Id id) const {
  if (id.index == 0 || id.index >= objectSlots_.size()) return nullptr;
  const auto& slot = objectSlots_[id.index];
  return slot.generation == id.generation ? slot.ptr : nullptr;
}

Component* World::resolveComponent(Id id) const {
  if (id.index == 0 || id.index >= componentSlots_.size()) return nullptr;
  const auto& slot = componentSlots_[id.index];
  return slot.generation == id.generation ? slot.ptr : nullptr;
}

Id World::remapObject(Id id) const {
  if (remapObjects_)
    if (auto it = remapObjects_->find(id); it != remapObjects_->end()) return it->second;
  return id;
}

Id World::remapComponent(Id id) const {
  if (remapComponents_)
    if (auto it = remapComponents_->find(id); it != remapComponents_->end()) return it->second;
  return id;
}

// ---------------------------------------------------------------------------------------------
// Creation

Object& World::newObject(std::string name, std::string tag, Object* parent, bool isTemplate) {
  auto* o = new Object(*this);
  o->id_ = allocObject(o);
  o->name_ = std::move(name);
  o->tag_ = std::move(tag);
  o->template_ = isTemplate || (parent && parent->template_);
  ++liveObjects_;
  // A template is never found by a lookup, so it is not filed under its name or tag at all.
  if (!o->template_) {
    byName_.add(*o, o->id_.index, o->name_);
    byTag_.add(*o, o->id_.index, o->tag_);
  }
  if (parent) {
    o->linkParent(parent);
    parent->children_.push_back(o);
  } else {
    roots_.push_back(o);
  }
  return *o;
}

Object& World::create(std::string name, Object* parent) {
  Object& o = newObject(std::move(name), "Untagged", parent, false);
  const bool parentActive = parent ? parent->activeInHierarchy_ : !o.template_;
  o.activeInHierarchy_ = parentActive && o.activeSelf_ && !o.template_;
  if (building_ > 0 && !parent) builtRoots_.push_back(o.id_);
  listsChanged(o);
  return o;
}

Object& World::createTemplate(std::string name) {
  Object& o = newObject(std::move(name), "Untagged", nullptr, true);
  o.templateRoot_ = true;
  o.activeInHierarchy_ = false;
  return o;
}

Object& World::instantiate(const Object& source, Object* parent) { return copyTree(source, parent, nullptr, nullptr); }

Object& World::instantiate(const Object& source, const glm::vec3& position, const glm::quat& rotation,
                           Object* parent) {
  return copyTree(source, parent, &position, &rotation);
}

Object& World::copyTree(const Object& source, Object* parent, const glm::vec3* position, const glm::quat* rotation) {
  std::unordered_map<Id, Id, IdHash> objectMap;
  std::unordered_map<Id, Id, IdHash> componentMap;
  struct Pair {
    const Object* src;
    Object* dst;
  };
  std::vector<Pair> pairs;

  // 1. The object tree, without components, and an id for every component to come. A copy made
  //    under a template is part of that template.
  std::function<Object*(const Object&, Object*)> copyNode = [&](const Object& src, Object* dstParent) -> Object* {
    Object& dst = newObject(src.name_, src.tag_, dstParent, false);
    dst.layer = src.layer;
    dst.activeSelf_ = src.activeSelf_;
    dst.transform.setLocalPosition(src.transform.localPosition());
    dst.transform.setLocalRotation(src.transform.localRotation());
    dst.transform.setLocalScale(src.transform.localScale());
    objectMap[src.id_] = dst.id_;
    pairs.push_back({&src, &dst});
    for (Component* c : src.components_)
      if (!c->destroyed_) componentMap[c->id_] = allocComponent(nullptr);
    for (Object* ch : src.children_)
      if (!ch->destroyed_) copyNode(*ch, &dst);
    return &dst;
  };
  Object* root = copyNode(source, parent);

  // 2. The components, copied while references into the tree are remapped.
  remapObjects_ = &objectMap;
  remapComponents_ = &componentMap;
  for (auto& [src, dst] : pairs) {
    for (Component* c : src->components_) {
      if (c->destroyed_) continue;
      std::unique_ptr<Component> clone = c->clone();
      Id id = componentMap[c->id_];
      clone->id_ = id;
      clone->object_ = dst;
      componentSlots_[id.index].ptr = clone.get();
      dst->components_.push_back(clone.get());
      dst->owned_.push_back(std::move(clone));
    }
  }
  remapObjects_ = nullptr;
  remapComponents_ = nullptr;

  // 3. Placed before it wakes: spawned objects read their position in awake.
  if (position) root->transform.setPosition(*position);
  if (rotation) root->transform.setRotation(*rotation);

  // 4. Wake the copy at once if it lands in the active hierarchy.
  if (!root->template_) {
    std::vector<Object*> woke, slept;
    setHierarchyActive(*root, parent ? parent->activeInHierarchy_ : true, woke, slept);
    if (building_ == 0)
      for (Object* o : woke) wake(*o);
    else if (!parent)
      builtRoots_.push_back(root->id_);
  }
  listsChanged(*root);
  return *root;
}

void World::beginBuild() { ++building_; }

void World::endBuild() {
  if (--building_ > 0 || buildHeld_) return;
  // Everything built is complete now: wake it in hierarchy order, as a loaded scene wakes.
  std::vector<Id> roots;
  roots.swap(builtRoots_);
  std::function<void(Object&)> visit = [&](Object& o) {
    if (!o.activeInHierarchy_ || o.destroyed_) return;
    wake(o);
    for (Object* ch : Object::ChildList(o.children_)) visit(*ch);
  };
  for (Id id : roots)
    if (Object* r = resolve(id)) visit(*r);
  for (Object* r : roots_) listsChanged(*r);
}

// ---------------------------------------------------------------------------------------------
// Activation

void World::setHierarchyActive(Object& o, bool parentActive, std::vector<Object*>& woke, std::vector<Object*>& slept) {
  const bool now = parentActive && o.activeSelf_ && !o.template_ && !o.destroyed_;
  if (now != o.activeInHierarchy_) {
    o.activeInHierarchy_ = now;
    (now ? woke : slept).push_back(&o);
  }
  for (Object* ch : o.children_) setHierarchyActive(*ch, now, woke, slept);
}

void World::wake(Object& o) {
  // Hooks may change the hierarchy: walk a copy and re-check before every call.
  Object::ComponentList comps(o.components_);
  for (Component* c : comps) {
    if (!o.activeInHierarchy_ || c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->awake();
    }
    if (c->enabled_ && !c->enabledCalled_ && o.activeInHierarchy_ && !c->destroyed_) {
      c->enabledCalled_ = true;
      c->onEnable();
      if (!c->started_) pendingStart_.push_back(c);
    }
  }
}

void World::sleep(Object& o) {
  Object::ComponentList comps(o.components_);
  for (Component* c : comps) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    scheduler_.stopRoutinesOf(*c);
  }
}

void World::onActiveChanged(Object& o) {
  std::vector<Object*> woke, slept;
  const bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : !o.template_;
  setHierarchyActive(o, parentActive, woke, slept);
  listsChanged(o);
  if (building_ > 0) return;
  for (Object* s : slept) sleep(*s);
  for (Object* w : woke)
    if (w->activeInHierarchy_) wake(*w);
}

void World::onParentChanged(Object& o, Object* oldParent) {
  if (!oldParent) std::erase(roots_, &o);
  if (!o.parent_) roots_.push_back(&o);
  if (oldParent) listsChanged(*oldParent);
  // Whatever share of the lists it kept was for its old place; the flat lists are copies, so
  // nothing points into it.
  o.passLists_.reset();
  onActiveChanged(o);
}

void World::onComponentAdded(Object& o, Component& c) {
  c.id_ = allocComponent(&c);
  c.object_ = &o;
  if (hasPassWork(c)) listsChanged(o);
  if (building_ == 0 && o.activeInHierarchy_) {
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && o.activeInHierarchy_ && !c.destroyed_) {
      c.enabledCalled_ = true;
      c.onEnable();
      pendingStart_.push_back(&c);
    }
  }
}

void World::onEnabledChanged(Component& c, bool on) {
  if (hasPassWork(c)) listsChanged(*c.object_);
  Object& o = *c.object_;
  if (building_ > 0 || !o.activeInHierarchy_ || c.destroyed_) return;
  if (on && !c.enabledCalled_) {
    if (!c.awoken_) {
      c.awoken_ = true;
      c.awake();
    }
    c.enabledCalled_ = true;
    c.onEnable();
    if (!c.started_) pendingStart_.push_back(&c);
  } else if (!on && c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
}

void World::onTagChanged(Object& o) {
  if (o.template_) return;
  byTag_.remove(o.id_.index);
  byTag_.add(o, o.id_.index, o.tag_);
}

void World::onNameChanged(Object& o) {
  if (o.template_) return;
  byName_.remove(o.id_.index);
  byName_.add(o, o.id_.index, o.name_);
}

// ---------------------------------------------------------------------------------------------
// Destruction

void World::destroy(Object& o, double delaySeconds) {
  if (o.destroyed_) return;
  if (delaySeconds > 0) {
    delayedDestroy_.push_back({scaledTime_ + delaySeconds, ObjectRef(o)});
    return;
  }
  markDestroyed(o);
  pendingDestroy_.push_back(&o);
  listsChanged(o);
}

void World::destroy(Component& c) {
  if (c.destroyed_) return;
  // A lone component goes at the end of the frame like an object; mark it now so it gets no
  // more callbacks.
  c.destroyed_ = true;
  if (hasPassWork(c)) listsChanged(*c.object_);
  Object* o = c.object_;
  scheduler_.stopRoutinesOf(c);
  if (c.enabledCalled_) {
    c.enabledCalled_ = false;
    c.onDisable();
  }
  c.onDestroy();
  std::erase(o->components_, &c);
  freeComponent(c.id_);
  std::erase(pendingStart_, &c);
  // Ownership stays with the object until it goes, so the pointer stays valid this frame.
}

void World::markDestroyed(Object& o) {
  o.destroyed_ = true;
  for (Component* c : o.components_) c->destroyed_ = true;
  for (Object* ch : o.children_) markDestroyed(*ch);
}

void World::destroyDue(double scaledTime) {
  scaledTime_ = scaledTime;
  if (delayedDestroy_.empty()) return;
  std::vector<DelayedDestroy> due;
  std::erase_if(delayedDestroy_, [&](const DelayedDestroy& d) {
    if (isDue(d.due, scaledTime)) {
      due.push_back(d);
      return true;
    }
    return !d.target.isValid();
  });
  for (auto& d : due)
    if (Object* o = d.target.get()) destroy(*o);
}

void World::teardown(Object& o) {
  // Children first go with their parent; hooks run parent first, as a scene unloads.
  for (Component* c : o.components_) {
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->onDisable();
    }
    scheduler_.stopRoutinesOf(*c);
  }
  for (Component* c : o.components_)
    if (c->awoken_) c->onDestroy();
  // The children as they are now (their hooks may change the list), on a stack shared by the
  // whole descent: a scene's teardown allocates nothing for it.
  const size_t first = teardownStack_.size();
  teardownStack_.insert(teardownStack_.end(), o.children_.begin(), o.children_.end());
  const size_t last = teardownStack_.size();
  for (size_t i = first; i < last; ++i) teardown(*teardownStack_[i]);
  teardownStack_.resize(first);

  if (o.parent_) {
    std::erase(o.parent_->children_, &o);
  } else {
    std::erase(roots_, &o);
  }
  for (Component* c : o.components_) {
    freeComponent(c->id_);
    std::erase(pendingStart_, c);
  }
  byName_.remove(o.id_.index);
  byTag_.remove(o.id_.index);
  freeObject(o.id_);
  --liveObjects_;
  o.children_.clear();
  o.linkParent(nullptr);
  if (unloading_) {
    unloaded_.push_back(&o);
  } else {
    delete &o;
  }
}

void World::freeUnloaded() {
  // A scene's few thousand objects go within a few frames, each frame spending tens of
  // microseconds on it.
  constexpr size_t kPerFrame = 512;
  const size_t n = std::min(kPerFrame, unloaded_.size());
  for (size_t i = unloaded_.size() - n; i < unloaded_.size(); ++i) delete unloaded_[i];
  unloaded_.resize(unloaded_.size() - n);
}

void World::flushDestroyed() {
  // Most frames destroy nothing; the per-frame lists stay as they are then.
  if (pendingDestroy_.empty()) return;
  // Destruction requested by onDestroy hooks goes in the same flush.
  while (!pendingDestroy_.empty()) {
    std::vector<Object*> batch;
    batch.swap(pendingDestroy_);
    // An object whose ancestor goes in the same batch is torn down with it.
    std::vector<Id> ids;
    for (Object* o : batch) ids.push_back(o->id_);
    for (Id id : ids) {
      Object* o = resolve(id);
      if (!o) continue;
      bool ancestorGoes = false;
      for (Object* p = o->parent_; p; p = p->parent_)
        if (std::find(batch.begin(), batch.end(), p) != batch.end()) ancestorGoes = true;
      if (!ancestorGoes) {
        listsChanged(*o);  // while its root is still there to mark
        teardown(*o);
      }
    }
  }
  listsDirty_ = true;
}

void World::destroyAllExceptKept() {
  for (Object* r : std::vector<Object*>(roots_))
    if (!r->keepAcrossLoads) {
      markDestroyed(*r);
      pendingDestroy_.push_back(r);
    }
  unloading_ = true;
  flushDestroyed();
  unloading_ = false;
  // A kept object keeps a destruction it asked for, like its calls and routines.
  std::erase_if(delayedDestroy_, [](const DelayedDestroy& d) { return !d.target.isValid(); });
}

// ---------------------------------------------------------------------------------------------
// Lookups

namespace {
bool liveAndActive(const Object& o) { return o.activeInHierarchy() && !o.destroyed(); }
}  // namespace

Object* World::findWithTag(std::string_view tag) const { return byTag_.findFirst(tag, liveAndActive); }

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  byTag_.findFirst(tag, [&](Object& o) {
    if (liveAndActive(o)) out.push_back(&o);
    return false;
  });
  return out;
}

Object* World::byPath(std::string_view path, bool activeOnly) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* r : roots_) {
    if (r->template_ || r->destroyed_ || r->name_ != first) continue;
    if (activeOnly && !r->activeInHierarchy_) continue;
    Object* o = slash == std::string_view::npos ? r : r->find(path.substr(slash + 1));
    if (o && (!activeOnly || o->activeInHierarchy_)) return o;
  }
  return nullptr;
}

Object* World::find(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return byPath(nameOrPath, true);
  return byName_.findFirst(nameOrPath, liveAndActive);
}

Object* World::findAny(std::string_view nameOrPath) const {
  if (nameOrPath.find('/') != std::string_view::npos) return byPath(nameOrPath, false);
  return byName_.findFirst(nameOrPath, [](const Object& o) { return !o.isTemplate() && !o.destroyed(); });
}

void World::forEach(const std::function<void(Object&)>& fn) const {
  std::function<void(Object&)> visit = [&](Object& o) {
    if (o.template_ || o.destroyed_) return;
    fn(o);
    for (Object* ch : o.children_) visit(*ch);
  };
  for (Object* r : roots_) visit(*r);
}

// ---------------------------------------------------------------------------------------------
// Frame passes

void World::listsChanged(Object& o) {
  // Every share on the way up: one kept from a time when its object sat elsewhere would be
  // handed over again if it came back there.
  for (Object* p = &o; p; p = p->parent_)
    if (p->passLists_) p->passLists_->dirty = true;
  listsDirty_ = true;
}

namespace {
// The children of an object with at least this many keep shares of their own: a scrolling
// container of spawned things, a panel of buttons. Below it a walk costs less than the shares.
constexpr size_t kSharesUnderChildren = 8;
}  // namespace

void World::collectOwnPassWork(const Object& o, Object::PassLists& into) {
  for (Component* c : o.components_) {
    if (!c->enabled_ || c->destroyed_) continue;
    const uint32_t h = c->hooks();
    if (h & kHookUpdate) into.update.push_back(c);
    if (h & kHookLateUpdate) into.lateUpdate.push_back(c);
    if (h & kHookFixedUpdate) into.fixedUpdate.push_back(c);
  }
}

void World::gatherPassWork(Object& top, Object::PassLists& into, std::vector<Object*>& stack) {
  // The stack is shared with the gathering of the shares met on the way: each works above its base.
  const size_t base = stack.size();
  stack.push_back(&top);
  while (stack.size() > base) {
    Object* o = stack.back();
    stack.pop_back();
    // Only an object in the active hierarchy hands over a share: one made while it was off
    // would be empty.
    if (!o->activeInHierarchy_ || o->destroyed_) continue;
    if (o != &top && o->parent_->children_.size() >= kSharesUnderChildren) {
      appendShare(shareOf(*o, stack), into.update, into.lateUpdate, into.fixedUpdate);
      continue;
    }
    collectOwnPassWork(*o, into);
    for (auto ch = o->children_.rbegin(); ch != o->children_.rend(); ++ch) stack.push_back(*ch);
  }
}

void World::appendShare(const Object::PassLists& share, std::vector<Component*>& update,
                        std::vector<Component*>& lateUpdate, std::vector<Component*>& fixedUpdate) {
  update.insert(update.end(), share.update.begin(), share.update.end());
  lateUpdate.insert(lateUpdate.end(), share.lateUpdate.begin(), share.lateUpdate.end());
  fixedUpdate.insert(fixedUpdate.end(), share.fixedUpdate.begin(), share.fixedUpdate.end());
}

const Object::PassLists& World::shareOf(Object& o, std::vector<Object*>& stack) {
  if (!o.passLists_) o.passLists_ = std::make_unique<Object::PassLists>();
  Object::PassLists& share = *o.passLists_;
  if (share.dirty) {
    share.update.clear();
    share.lateUpdate.clear();
    share.fixedUpdate.clear();
    gatherPassWork(o, share, stack);
    share.dirty = false;
  }
  return share;
}

void World::rebuildLists() {
  // Every root keeps its share of the lists, and so does every child of an object with many
  // children: a change marks the shares above it, so a rebuild walks again only the part that
  // changed and hands over the rest (a scrolling container re-walks the one thing spawned in it,
  // not the dozens already there). The flat lists are the roots' shares one after the other,
  // which is the hierarchy order.
  updateList_.clear();
  lateUpdateList_.clear();
  fixedUpdateList_.clear();
  std::vector<Object*> stack;
  for (Object* root : roots_) {
    // Most roots are stored templates, never in the active hierarchy: they have nothing to hand
    // over, and turning a root on marks its share.
    if (!root->activeInHierarchy_ || root->destroyed_) continue;
    appendShare(shareOf(*root, stack), updateList_, lateUpdateList_, fixedUpdateList_);
  }
  listsDirty_ = false;
}

void World::runStarts() {
  // Start runs once, before the component's first fixed update or update. Components that wake
  // during these calls wait for the next pass.
  if (pendingStart_.empty()) return;
  std::vector<Component*> batch;
  batch.swap(pendingStart_);
  for (Component* c : batch) {
    if (c->destroyed_ || c->started_) continue;
    // Switched off again before its start: enabling it files it here anew, so it is not carried
    // (and re-checked) from frame to frame meanwhile, as hidden panels would be for good.
    if (!c->isActiveAndEnabled()) continue;
    c->started_ = true;
    c->start();
  }
}

template <class Fn> void World::runList(const std::vector<Component*>& list, Fn&& call) {
  // The list is fixed for the pass; components deactivated or destroyed during it are skipped.
  // The callers also skip components that have not started: one that woke after this frame's
  // starts (made in an update, or in another's start) gets no late update before its start.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // isActiveAndEnabled, read in place: this runs for every component every frame.
    if (!c->enabled_ || c->destroyed_ || !c->object_ || !c->object_->activeInHierarchy_) continue;
    call(c);
  }
}

void World::runFixedUpdates() {
  runStarts();
  if (listsDirty_) rebuildLists();
  runList(fixedUpdateList_, [](Component* c) {
    if (c->started_) c->fixedUpdate();
  });
}

void World::runUpdates() {
  runStarts();
  if (listsDirty_) rebuildLists();
  // A pass may rebuild the lists (it marks them dirty); the rebuild waits for the next pass, so
  // iterate the vector we have and let the next pass pick up what changed.
  runList(updateList_, [](Component* c) {
    if (c->started_) c->update();
  });
}

void World::runLateUpdates() {
  if (listsDirty_) rebuildLists();
  runList(lateUpdateList_, [](Component* c) {
    if (c->started_) c->lateUpdate();
  });
}

}  // namespace eng
