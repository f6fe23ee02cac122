/*
 * Turns pointer events into handler calls and canvases into a draw list. Hit testing and drawing
 * walk the same tree with the same frames and clips, hit testing from front to back and drawing
 * from back to front. A press finds its target once, in down(), and remembers who takes the press
 * and who would take a drag; move() and up() then work from those references. Released pointers
 * stay in the list until the next dispatch or the same finger's next press.
 */
#include "engine/ui/UISystem.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace eng {

namespace {

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

template <class T> bool hasEnabled(const Object& o) {
  for (Component* c : o.components())
    if (dynamic_cast<T*>(c) && c->isActiveAndEnabled()) return true;
  return false;
}

// Disabled components don't count, so an object whose handlers are all disabled lets the event
// pass on to its parents.
bool handles(const Object& o, PointerEventKind kind) {
  for (Component* c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* h = dynamic_cast<PointerHandler*>(c); h && (h->pointerEvents() & kind)) return true;
  }
  return false;
}

// The search starts at the object itself. Null gives null, so the result of a raycast that hit
// nothing can be passed straight in.
Object* handlerFor(Object* o, PointerEventKind kind) {
  for (; o; o = o->parent())
    if (!o->destroyed() && handles(*o, kind)) return o;
  return nullptr;
}

// Every handler of that kind on the object gets the event, in component order.
void execute(Object* o, PointerEventKind kind, PointerEventData& data) {
  if (!o || o->destroyed()) return;
  // A handler may add or remove components: walk the ones there when the event came.
  const Object::ComponentList comps = o->components();
  for (Component* c : comps) {
    // Tested just before each call, because an earlier handler in this loop may have disabled the
    // component.
    if (!c->isActiveAndEnabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    if (!h || !(h->pointerEvents() & kind)) continue;
    switch (kind) {
      case kPointerDown: h->onPointerDown(data); break;
      case kPointerUp: h->onPointerUp(data); break;
      case kPointerClick: h->onPointerClick(data); break;
      case kInitializePotentialDrag: h->onInitializePotentialDrag(data); break;
      case kBeginDrag: h->onBeginDrag(data); break;
      case kDrag: h->onDrag(data); break;
      case kEndDrag: h->onEndDrag(data); break;
    }
  }
}

// The point is taken into the object's own space, so a turned or scaled rectangle is tested by its
// real shape. All graphics on an object share that rectangle, so the first eligible one settles
// the answer.
bool raycastHits(const Object& o, const RectFrame& f, glm::vec2 canvasPoint) {
  if (!o.get<RectTransform>()) return false;
  for (Component* c : o.components()) {
    auto* g = dynamic_cast<Graphic*>(c);
    if (g && g->raycastTarget && c->isActiveAndEnabled()) return f.local.contains(layout::toLocal(f, canvasPoint));
  }
  return false;
}

// A mask can only narrow the clip it inherits; with none above it, its own bounds become the clip.
std::optional<Rect> clipped(const Object& o, const RectFrame& f, std::optional<Rect> clip) {
  if (!hasEnabled<RectMask2D>(o)) return clip;
  const Rect b = layout::bounds(f);
  return clip ? clip->intersect(b) : b;
}

// Reverse draw order, so the first graphic found is the topmost one.
Object* hitIn(Object& o, const RectFrame& parent, std::optional<Rect> clip, glm::vec2 p, bool isRoot) {
  if (!o.activeInHierarchy() || o.destroyed()) return nullptr;
  const RectFrame f = isRoot ? parent : layout::childFrame(parent, o);
  clip = clipped(o, f, clip);
  // The clip already includes this object's own mask, so a miss rules out the whole subtree.
  // Without a mask, children that stick out of their parent's rectangle can still be hit.
  if (clip && !clip->contains(p)) return nullptr;
  const auto& children = o.children();
  for (auto it = children.rbegin(); it != children.rend(); ++it)
    if (Object* hit = hitIn(**it, f, clip, p, false)) return hit;
  return raycastHits(o, f, p) ? &o : nullptr;
}

using Tints = std::unordered_map<Id, Color, IdHash>;

// Tints are gathered over the whole canvas before anything is emitted, since a control may tint a
// graphic that comes earlier in the tree. They are keyed by graphic, and several controls sharing
// one multiply: two pressed at 0.784 give about 0.61.
void collectTints(const Object& o, Tints& tints) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  for (Component* c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* s = dynamic_cast<Selectable*>(c))
      if (Graphic* g = s->tintedGraphic()) {
        auto [it, fresh] = tints.try_emplace(g->id(), Color{1, 1, 1, 1});
        it->second = it->second * s->tint();
      }
    if (auto* t = dynamic_cast<Toggle*>(c))
      if (Graphic* g = t->graphic.get()) {
        auto [it, fresh] = tints.try_emplace(g->id(), Color{1, 1, 1, 1});
        // Being off multiplies the alpha by 0, so the check mark stays in the draw list but is
        // fully transparent.
        it->second.a *= t->isOn() ? 1.f : 0.f;
      }
  }
  for (Object* ch : o.children()) collectTints(*ch, tints);
}

UISystem::DrawItem itemFor(const Canvas& canvas, const Object& o, const Graphic& g, const RectFrame& f,
                           const std::optional<Rect>& clip, const Tints& tints) {
  UISystem::DrawItem d;
  d.canvas = &canvas;
  d.object = &o;
  d.image = dynamic_cast<const Image*>(&g);
  d.label = dynamic_cast<const Label*>(&g);
  d.clip = clip;
  d.color = g.color;
  if (auto it = tints.find(g.id()); it != tints.end()) d.color = d.color * it->second;

  // Split the frame's map into a turn and two axis scales; a mirrored frame is drawn as a
  // horizontal flip, which with the turn covers every rotation and sign of scale.
  const glm::vec2 ax(f.toCanvas[0]), ay(f.toCanvas[1]);
  // The cross product of the two axes is negative exactly when the frame is mirrored. A vertical
  // flip has axes (1, 0) and (0, -1), giving -1: it becomes a horizontal flip with the right axis
  // at (-1, 0), which is a half turn.
  d.flipX = ax.x * ay.y - ax.y * ay.x < 0;
  const glm::vec2 right = d.flipX ? -ax : ax;
  d.angle = glm::degrees(std::atan2(right.y, right.x));
  const glm::vec2 s(glm::length(ax), glm::length(ay));
  d.scale = s;
  d.pivot = layout::toCanvas(f, {0.f, 0.f});
  // The rectangle is scaled here but not turned. A flip mirrors its x edges about the pivot, so
  // -20..80 becomes -80..20; both old edges are read before either is replaced.
  glm::vec2 lo = f.local.min * s, hi = f.local.max() * s;
  if (d.flipX) std::tie(lo.x, hi.x) = std::pair(-hi.x, -lo.x);
  d.rect = {d.pivot + lo, hi - lo};
  return d;
}

// An object is added before its children, and siblings in order, so later items cover earlier
// ones. hitIn walks the exact reverse, and the two must stay matched for presses to land on what
// is seen.
void emit(const Canvas& canvas, Object& o, const RectFrame& parent, std::optional<Rect> clip, bool isRoot,
          const Tints& tints, std::vector<UISystem::DrawItem>& out) {
  if (!o.activeInHierarchy() || o.destroyed()) return;
  const RectFrame f = isRoot ? parent : layout::childFrame(parent, o);
  clip = clipped(o, f, clip);
  // Without a RectTransform the object's graphics are not drawn, just as raycastHits ignores them,
  // but its children are still visited.
  const bool placed = o.get<RectTransform>() != nullptr;
  for (Component* c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    // Fill and handle are below the slider, so they are laid out after it has placed them.
    if (auto* s = dynamic_cast<Slider*>(c)) s->updateVisuals();
    if (auto* g = dynamic_cast<Graphic*>(c); g && placed) out.push_back(itemFor(canvas, o, *g, f, clip, tints));
  }
  for (Object* ch : Object::ChildList(o.children())) emit(canvas, *ch, f, clip, false, tints, out);
}

// Builds the path of sibling indices from the scene root down. Compared element by element, {0, 2}
// comes before {0, 2, 1} and {1}, so parents sort before their descendants and earlier siblings
// before later ones. It needs a current world, which canvases() checks first.
std::vector<size_t> hierarchyKey(const Object& o) {
  std::vector<size_t> key;
  const Object* x = &o;
  for (; x->parent(); x = x->parent()) key.push_back(size_t(x->siblingIndex()));
  const auto& roots = World::current()->roots();
  key.push_back(size_t(std::find(roots.begin(), roots.end(), x) - roots.begin()));
  std::reverse(key.begin(), key.end());
  return key;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Canvases

void UISystem::addCanvas(const Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), canvas.id()) == canvases_.end()) canvases_.push_back(canvas.id());
}

void UISystem::removeCanvas(const Canvas& canvas) { std::erase(canvases_, canvas.id()); }

std::vector<Canvas*> UISystem::canvases() const {
  std::vector<Canvas*> out;
  const World* world = World::current();
  if (!world) return out;
  // Ids that no longer resolve, and canvases that are disabled or not roots, are skipped but stay
  // registered.
  for (Id id : canvases_)
    if (auto* c = dynamic_cast<Canvas*>(world->resolveComponent(id)); c && c->isActiveAndEnabled() && c->isRootCanvas())
      out.push_back(c);
  if (out.size() > 1) {
    // Each key is built once here, because the sort would otherwise walk up the hierarchy at every
    // comparison.
    std::vector<std::pair<std::vector<size_t>, Canvas*>> keyed;
    for (Canvas* c : out) keyed.emplace_back(hierarchyKey(c->object()), c);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
      if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
      return a.first < b.first;
    });
    for (size_t i = 0; i < out.size(); ++i) out[i] = keyed[i].second;
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Queries

Object* UISystem::raycast(glm::vec2 screenPixels) const {
  const std::vector<Canvas*> list = canvases();
  // The list runs back to front, so going backwards lets the frontmost canvas with a hit win. The
  // pixel is converted for each canvas separately.
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    Canvas& c = **it;
    if (Object* hit = hitIn(c.object(), layout::canvasFrame(c), std::nullopt, c.screenToCanvas(screenPixels), true))
      return hit;
  }
  return nullptr;
}

UISystem::HitResult UISystem::hitTest(glm::vec2 screenPixels) const {
  HitResult r;
  r.target = raycast(screenPixels);
  // Looks for the taker in the same order as down(), so the button reported belongs to the object
  // that would take the press.
  Object* taker = handlerFor(r.target, kPointerDown);
  if (!taker) taker = handlerFor(r.target, kPointerClick);
  if (taker)
    for (Component* c : taker->components())
      if (auto* b = dynamic_cast<Button*>(c); b && b->interactable && b->isActiveAndEnabled()) r.button = b;
  return r;
}

std::optional<glm::vec2> UISystem::screenCentre(const Object& widget) const {
  if (!widget.get<RectTransform>()) return std::nullopt;
  const std::optional<RectFrame> f = layout::frameOf(widget);
  if (!f) return std::nullopt;
  return layout::rootCanvasOf(widget)->canvasToScreen(layout::toCanvas(*f, f->local.centre()));
}

bool UISystem::pointerOverUI(glm::vec2 screenPixels) const { return raycast(screenPixels) != nullptr; }

bool UISystem::pressStartedOnUI(int fingerId) const {
  for (const Pointer& p : pointers_)
    if (p.data.fingerId == fingerId) return p.onUI;
  return false;
}

std::vector<UISystem::DrawItem> UISystem::drawList() {
  std::vector<DrawItem> out;
  for (Canvas* c : canvases()) {
    Tints tints;
    collectTints(c->object(), tints);
    emit(*c, c->object(), layout::canvasFrame(*c), std::nullopt, true, tints, out);
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Dispatch

UISystem::Pointer* UISystem::active(int fingerId) {
  for (Pointer& p : pointers_)
    if (p.data.fingerId == fingerId && !p.released) return &p;
  return nullptr;
}

void UISystem::dispatch(const Input& input) {
  // Runs even when there are no events, so a released pointer lasts for one frame's queries and no
  // longer.
  std::erase_if(pointers_, [](const Pointer& p) { return p.released; });
  for (const PointerEvent& e : input.events()) {
    switch (e.type) {
      case PointerEvent::Type::Down: down(e); break;
      case PointerEvent::Type::Move: move(e); break;
      case PointerEvent::Type::Up: up(e); break;
    }
  }
}

void UISystem::down(const PointerEvent& e) {
  // A release that never arrived (focus lost mid-press) is made up now, so the old press ends cleanly.
  if (Pointer* old = active(e.fingerId)) up({PointerEvent::Type::Up, old->data.position, e.fingerId, e.isMouse});
  // Also removes a press that ended earlier in this same batch. Two quick taps in one frame thus
  // leave one entry for the finger, and pressStartedOnUI answers for the newer one.
  std::erase_if(pointers_, [&](const Pointer& p) { return p.data.fingerId == e.fingerId; });

  Pointer p;
  p.data.fingerId = e.fingerId;
  p.data.position = p.data.pressPosition = e.position;
  p.data.pressTime = Engine::get().time.unscaledTime;
  Object* target = raycast(e.position);
  p.data.pressTarget = target;
  p.onUI = target != nullptr;

  // An object that only handles clicks takes the press when nothing from the target upwards
  // handles pointer down. It is remembered for the release but gets no call now.
  Object* taker = handlerFor(target, kPointerDown);
  if (taker) execute(taker, kPointerDown, p.data);
  else taker = handlerFor(target, kPointerClick);
  p.press = taker;
  p.eligibleForClick = true;
  // Found separately from the press: on a button inside a scroll view, the button takes the press
  // and the scroll view is kept as the possible dragger.
  Object* dragger = handlerFor(target, kDrag);
  p.drag = dragger;
  // Sent at press time, so a handler can turn off useDragThreshold before the first move is
  // measured.
  if (dragger) execute(dragger, kInitializePotentialDrag, p.data);
  pointers_.push_back(std::move(p));
}

void UISystem::move(const PointerEvent& e) {
  Pointer* p = active(e.fingerId);
  // Moves with no press behind them, such as a mouse passing over, are ignored.
  if (!p) return;
  p->data.delta = e.position - p->data.position;
  p->data.position = e.position;
  Object* dragger = p->drag.get();
  if (!dragger) return;
  if (!p->data.dragging && p->data.delta != glm::vec2(0.f)) {
    // Measured in a straight line from the press point, so slow movement still adds up. With a
    // threshold of 10, a press at (100, 100) moved to (106, 100) is 6 away and waits; going on to
    // (106, 108) makes it 10 and the drag begins.
    const float moved = glm::length(e.position - p->data.pressPosition);
    if (!p->data.useDragThreshold || moved >= dragThreshold) {
      p->data.dragging = true;
      execute(dragger, kBeginDrag, p->data);
    }
  }
  if (!p->data.dragging) return;
  // The two are equal when one object takes both, as a slider does; it then keeps its press for
  // the whole drag.
  if (!(p->press == p->drag)) {
    // The drag belongs to something else (a scroll view around a button): the press is over.
    execute(p->press.get(), kPointerUp, p->data);
    // With the press cleared, up() sends neither a second pointer up nor a click. Later moves
    // enter this block again, but execute does nothing with an empty reference.
    p->eligibleForClick = false;
    p->press = ObjectRef();
  }
  execute(dragger, kDrag, p->data);
}

void UISystem::up(const PointerEvent& e) {
  Pointer* p = active(e.fingerId);
  if (!p) return;
  p->data.delta = e.position - p->data.position;
  p->data.position = e.position;
  // Where the release lands is decided before any handler runs and rearranges the interface.
  Object* clickTaker = handlerFor(raycast(e.position), kPointerClick);
  Object* taker = p->press.get();
  // Pointer up comes before the click, so a control no longer counts as pressed when its click
  // handler runs.
  execute(taker, kPointerUp, p->data);
  // The nearest click handler under the release must be the very object that took the press.
  // Testing taker first keeps a press and release over nothing from matching as null to null.
  if (taker && p->eligibleForClick && taker == clickTaker) execute(taker, kPointerClick, p->data);
  // The dragging flag is cleared only after this call, so end-drag handlers still see it set.
  if (p->data.dragging) execute(p->drag.get(), kEndDrag, p->data);
  p->data.dragging = false;
  p->released = true;
}

}  // namespace eng
