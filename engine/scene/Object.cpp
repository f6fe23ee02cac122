/*
 * Implements an object's place in the scene tree: its name, tag, active flag, parent, child order
 * and components. Each change is made on the object first and then reported to the World. Setters
 * return early when nothing changes, so the world is not notified for nothing.
 */
#include "engine/scene/Object.h"

#include <algorithm>

#include "engine/scene/World.h"

namespace eng {

Object::~Object() = default;

void Object::setName(std::string name) {
  if (name == name_) return;
  name_ = std::move(name);
  world_->onNameChanged(*this);
}

void Object::setTag(std::string tag) {
  if (tag == tag_) return;
  tag_ = std::move(tag);
  world_->onTagChanged(*this);
}

void Object::setActive(bool on) {
  if (on == activeSelf_ || destroyed_) return;
  activeSelf_ = on;
  world_->onActiveChanged(*this);
}

void Object::setParent(Object* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  for (Object* p = parent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  // World values must be read before the link changes, since afterwards they would be worked out
  // from the new parent.
  const glm::vec3 worldPos = transform.position();
  const glm::quat worldRot = transform.rotation();
  const glm::vec3 worldScale = transform.lossyScale();
  Object* old = parent_;
  if (old) std::erase(old->children_, this);
  linkParent(parent);
  if (parent) parent->children_.push_back(this);
  transform.markStale();  // the cached world values were the old parent's
  if (worldPositionStays) {
    transform.setPosition(worldPos);
    transform.setRotation(worldRot);
    const glm::vec3 ps = parent ? parent->transform.lossyScale() : glm::vec3(1.f);
    // Undoes the parent's scale: world scale 2 under a parent scaled -4 gives 2 / 4 * -1 = -0.5.
    // The floor of 1e-6 keeps the division finite.
    transform.setLocalScale(worldScale / glm::max(glm::abs(ps), glm::vec3(1e-6f)) * glm::sign(ps));
  }
  world_->onParentChanged(*this, old);
}

int Object::siblingIndex() const {
  if (!parent_) return 0;
  auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
  return int(it - parent_->children_.begin());
}

void Object::setSiblingIndex(int index) {
  if (!parent_) return;
  auto& v = parent_->children_;
  std::erase(v, this);
  // The object is already out of the list, so size() is a valid index and means last: among three
  // siblings, index 9 becomes 2.
  index = std::clamp(index, 0, int(v.size()));
  v.insert(v.begin() + index, this);
  world_->onActiveChanged(*this);  // hierarchy order changed: the per-frame lists follow
}

Object* Object::find(std::string_view path) const {
  const size_t slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (Object* ch : children_) {
    if (ch->destroyed_ || ch->name_ != first) continue;
    if (slash == std::string_view::npos) return ch;
    // Siblings may share a name: if the first "A" has no "B" below it, "A/B" goes on to the next
    // "A".
    if (Object* o = ch->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

std::string Object::path() const {
  if (!parent_) return name_;
  return parent_->path() + "/" + name_;
}

void Object::attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  if (owned_.empty()) {
    // Most objects carry two to four: room for them at once, not grown one by one.
    owned_.reserve(4);
    components_.reserve(4);
  }
  owned_.push_back(std::move(c));
  components_.push_back(raw);
  // Reported last, when both lists already hold the component. The raw pointer was taken before
  // the move and stays good, as moving a unique_ptr does not move what it owns.
  world_->onComponentAdded(*this, *raw);
}

}  // namespace eng
