/*
 * Plays an AnimatorController on an object: each update advances the current state's time, fires
 * the events passed over, takes at most one transition and writes the sampled tracks to the object
 * and its parts. The controller is only read; what changes while playing lives in rt_, which
 * bind() rebuilds when another controller is set. Public calls bind first, so they work before
 * awake and just after a swap. Events may call back into the animator, so code after them checks
 * whether it is still where it was. Faults in the controller are logged once each and the faulty
 * piece is left out.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"

namespace eng {

namespace {

// Frame times are sums of 1/60: a boundary met exactly must count as reached, once.
constexpr double kEps = 1e-9;

const char* typeWord(AnimParamType t) {
  switch (t) {
    case AnimParamType::Bool: return "a bool";
    case AnimParamType::Int: return "an int";
    case AnimParamType::Float: return "a float";
    case AnimParamType::Trigger: return "a trigger";
  }
  return "?";
}

// A negative length counts as zero, so callers need only one test before dividing by it.
double lengthOf(const AnimState& s) { return s.length > 0 ? s.length : 0; }

// Needs at least one key, in time order. Times outside the keys hold the first or last value.
glm::vec4 sampleKeys(const std::vector<AnimKey>& keys, double t) {
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](double v, const AnimKey& k) { return v < k.time; });
  auto lo = hi - 1;
  const double span = hi->time - lo->time;
  // Keys at 1 s and 3 s with values 0 and 10 give, at 1.5 s, u = 0.25 and a value of 2.5. Where
  // two inner keys share a time, the later one is taken from that moment on, which makes a jump.
  // The guard matters for unsorted keys, which are reported but still sampled.
  const float u = span > 0 ? float((t - lo->time) / span) : 1.f;
  return glm::mix(lo->value, hi->value, u);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Binding to the controller

void Animator::bind() const {
  // Comparing owners, not addresses: a new controller allocated where a freed one lived is new.
  if (rt_.isBound && rt_.bound == controller) return;
  bindNow();
}

// Checks the controller and resolves its names to indices, so that playing needs no name lookups
// for states and conditions. A controller edited in place afterwards is not noticed by bind(),
// which compares only which controller it is.
void Animator::bindNow() const {
  // The faults already reported are carried over the reset, so swapping controllers back and forth
  // does not log them again.
  std::vector<std::string> reported = std::move(rt_.reported);
  rt_ = Runtime();
  rt_.reported = std::move(reported);
  rt_.isBound = true;
  rt_.bound = controller;
  // With no controller the animator still counts as bound, so bind() does not repeat this on each
  // call.
  if (!controller) return;
  const AnimatorController& c = *controller;

  for (size_t i = 0; i < c.parameters.size(); ++i) {
    for (size_t j = 0; j < i; ++j)
      if (c.parameters[j].name == c.parameters[i].name)
        report("dup-param:" + c.parameters[i].name,
               "declares parameter \"" + c.parameters[i].name + "\" twice; the first one is used");
    // A duplicate still gets its slot, to keep rt_.params in step with the controller's list;
    // lookups scan from the front and find the first.
    rt_.params.push_back({c.parameters[i].type});
  }

  const int n = int(c.states.size());
  rt_.fromState.assign(n, {});
  rt_.targets.assign(n, {});
  // -1 means the state has no next one, which is also what a misspelt name leaves.
  rt_.next.assign(n, -1);
  for (int s = 0; s < n; ++s) {
    const AnimState& st = c.states[s];
    if (!st.next.empty()) {
      rt_.next[s] = stateIndex(st.next);
      if (rt_.next[s] < 0)
        report("next:" + st.name, "state \"" + st.name + "\" goes next to \"" + st.next +
                                      "\", which is not one of its states; fix the name");
      // Only a warning: step() ignores next on a looping state, though its transitions still work.
      if (st.loop) report("loopnext:" + st.name, "state \"" + st.name + "\" loops, so its next state \"" +
                                                     st.next + "\" is never reached; clear loop or next");
    }
    for (const AnimTrack& tr : st.tracks)
      if (!std::is_sorted(tr.keys.begin(), tr.keys.end(),
                          [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; }))
        report("keys:" + st.name, "state \"" + st.name + "\" has a track whose keys are out of time order; sort them");
  }

  for (const AnimTransition& t : c.transitions) {
    // Spelt out only for a fault: most controllers have none, and an animator binds on waking.
    const auto label = [&t] { return "transition \"" + t.from + "\" -> \"" + t.to + "\""; };
    // Points into the controller's own list, so that list must not be resized while bound. A from
    // of -1 stands for any state.
    Transition r{&t, -1, stateIndex(t.to), {}};
    if (t.from != kAnyState) {
      r.from = stateIndex(t.from);
      if (r.from < 0) {
        report("from:" + label(), label() + " leaves a state it does not have; fix the name or use kAnyState");
        // Skipped transitions are entered in no list, so step() never meets one with a bad state
        // index.
        continue;
      }
    }
    if (r.to < 0) {
      report("to:" + label(), label() + " goes to a state it does not have; fix the name");
      continue;
    }
    if (t.conditions.empty() && !t.hasExitTime) {
      report("empty:" + label(), label() + " has neither conditions nor an exit time, so it never fires; add one");
      continue;
    }
    for (const AnimCondition& cond : t.conditions) {
      // An undeclared parameter keeps -1 and is still pushed below, so params stays in step with
      // the conditions. holds() answers false for it, and the whole transition never fires.
      int p = -1;
      for (size_t i = 0; i < c.parameters.size() && p < 0; ++i)
        if (c.parameters[i].name == cond.parameter) p = int(i);
      if (p < 0) {
        report("cond:" + cond.parameter, label() + " tests parameter \"" + cond.parameter +
                                             "\", which is not declared; declare it in the controller");
      } else {
        const bool flag = rt_.params[p].type == AnimParamType::Bool || rt_.params[p].type == AnimParamType::Trigger;
        const bool asFlag = cond.mode == AnimConditionMode::If || cond.mode == AnimConditionMode::IfNot;
        // Reported but kept: holds() is false for a mode that does not suit the type, even for
        // IfNot on a number.
        if (flag != asFlag)
          report("mode:" + label() + cond.parameter,
                 label() + " compares parameter \"" + cond.parameter + "\", " + typeWord(rt_.params[p].type) +
                     ", in a way that does not fit its type; use If/IfNot for bools and triggers, comparisons "
                     "for numbers");
      }
      r.params.push_back(p);
    }
    // Lists hold indices, not pointers, because rt_.transitions still grows and may move. They
    // keep the controller's order, which is the order of priority in step().
    const int index = int(rt_.transitions.size());
    (r.from < 0 ? rt_.fromAny : rt_.fromState[r.from]).push_back(index);
    rt_.transitions.push_back(std::move(r));
  }

  if (n == 0) return;
  rt_.defaultState = c.defaultState.empty() ? 0 : stateIndex(c.defaultState);
  if (rt_.defaultState < 0) {
    report("default", "has default state \"" + c.defaultState + "\", which is not one of its states; the first "
                      "state plays instead");
    rt_.defaultState = 0;
  }
  resetToDefaults();
}

// Puts parameters and state back to the start. All three forms are filled whatever the type: a
// default of 2.7 gives f = 2.7, i = 2 and b = true, so a trigger with a non-zero default starts
// out set.
void Animator::resetToDefaults() const {
  if (!controller) return;
  for (size_t i = 0; i < rt_.params.size(); ++i) {
    const AnimParameter& d = controller->parameters[i];
    Param& p = rt_.params[i];
    p.f = d.defaultValue;
    p.i = int(d.defaultValue);
    p.b = d.defaultValue != 0;
  }
  if (rt_.defaultState >= 0) enter(rt_.defaultState, 0);
}

// Moves to a state without running anything: its events at the entry time wait for the next
// update. The entries count rises even when the same state is entered again, which is how
// fireEvents notices a restart.
void Animator::enter(int state, double time) const {
  rt_.state = state;
  rt_.time = time;
  rt_.entryTime = time;
  rt_.entryPending = true;
  ++rt_.entries;
}

int Animator::stateIndex(std::string_view name) const {
  if (!controller) return -1;
  const auto& states = controller->states;
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

// The key decides what counts as the same fault, so one that recurs each frame is logged once. It
// is remembered even if there is no engine to log to.
void Animator::report(std::string key, const std::string& message) const {
  if (std::find(rt_.reported.begin(), rt_.reported.end(), key) != rt_.reported.end()) return;
  rt_.reported.push_back(std::move(key));
  if (Engine::exists())
    Engine::get().log.line("config fault: Animator on \"" + object().name() + "\" " + message);
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Animator::awake() { bind(); }

void Animator::onEnable() {
  bind();
  // Waits for the object to come back on instead of resetting in onDisable, so the state and
  // parameters can still be read while it is off.
  if (rt_.resetOnEnable) resetToDefaults();
  rt_.resetOnEnable = false;
}

void Animator::onDisable() { rt_.resetOnEnable = !keepStateOnDisable; }

void Animator::update() {
  bind();
  // Without a state there is nothing to play: no controller, or one without states.
  if (rt_.state < 0) return;
  const Time& time = Engine::get().time;
  const double frame = updateMode == AnimatorUpdateMode::UnscaledTime ? time.unscaledDeltaTime : time.deltaTime;
  // A negative speed stops the animation instead of running it backwards; the event windows and
  // exit tests rely on time never going back.
  const double dt = frame * std::max(0.f, speed);
  bool settled = true;
  if (rt_.entryPending) {
    // Cleared before the events run, because one of them may call play(), which sets it again for
    // the next update.
    rt_.entryPending = false;
    // A window of a single moment, both ends included. step() then starts just after it, so an
    // event exactly at the entry time fires once.
    settled = fireEvents(rt_.entryTime, rt_.entryTime, true);
  }
  // An entry event that moved the animator has already chosen where it is this frame.
  if (settled && dt > 0) step(dt);
  // Runs even when dt is zero, so a paused animator still shows its pose. An event may have
  // switched it off, and then nothing is written.
  if (isActiveAndEnabled()) applyTracks();
}

// The order matters: events up to now fire before transitions are tested, so an event can set a
// parameter that a transition takes in the same frame, and events near the end of a state are not
// lost to its exit.
void Animator::step(double dt) {
  const int cur = rt_.state;
  const AnimState& s = controller->states[cur];
  const double prev = rt_.time;
  const double now = prev + dt;
  rt_.time = now;
  if (!fireEvents(prev, now, false)) return;

  // Uses s after the events have run; that holds because fireEvents returned true, meaning the
  // state and the controller are the same as before.
  auto fires = [&](const Transition& t, double& overshoot) {
    const AnimTransition& d = *t.def;
    // Only a transition from any state is held back from its own state; one that names the state
    // as both ends may restart it.
    if (t.from < 0 && !d.canTransitionToSelf && t.to == cur) return false;
    overshoot = 0;
    if (d.hasExitTime && !exitReached(s, d.exitTime, prev, now, overshoot)) return false;
    for (size_t i = 0; i < d.conditions.size(); ++i)
      if (!holds(d.conditions[i], t.params[i])) return false;
    return true;
  };
  double overshoot = 0;
  const Transition* chosen = nullptr;
  // Transitions from any state go first, then those of the current one, each in declared order;
  // the first that fires wins.
  for (int ti : rt_.fromAny)
    if (fires(rt_.transitions[ti], overshoot)) {
      chosen = &rt_.transitions[ti];
      break;
    }
  if (!chosen)
    for (int ti : rt_.fromState[cur])
      if (fires(rt_.transitions[ti], overshoot)) {
        chosen = &rt_.transitions[ti];
        break;
      }
  int to = -1;
  if (chosen) {
    to = chosen->to;
    // Only the triggers of the transition taken are used up; one that another transition waits for
    // stays set. This holds for IfNot conditions too.
    for (int p : chosen->params)
      if (p >= 0 && rt_.params[p].type == AnimParamType::Trigger) rt_.params[p].b = false;
  } else if (rt_.next[cur] >= 0 && !s.loop && exitReached(s, 1, prev, now, overshoot)) {
    // A next state is the fallback once the full length has been played, when no transition fired
    // in this step.
    to = rt_.next[cur];
  } else {
    return;
  }
  // The new state began at the exit point: it has already run for the overshoot, and its events
  // in that stretch are due now.
  enter(to, 0);
  // A state of 1 s that goes from 0.98 to 1.02 hands over 0.02, so the next one starts at 0.02 and
  // no time is lost at the seam. An overshoot past the new state's own exit waits for the next
  // step.
  rt_.time = overshoot;
  // The entry events fire right below, so the pending mark that enter() set must go or they would
  // fire again next update. It goes first because an event may call play() and set it anew.
  rt_.entryPending = false;
  fireEvents(0, overshoot, true);
}

// Tells whether the exit point, a fraction of the length, has been reached by now, and how far now
// lies past it. Times count from the state's start and do not wrap in a loop.
bool Animator::exitReached(const AnimState& s, double exitTime, double prev, double now, double& overshoot) const {
  const double len = lengthOf(s);
  overshoot = 0;
  // A state without length can be left at once, whatever its exit time.
  if (len <= 0) return true;
  const double x = exitTime * len;
  if (now + kEps < x) return false;
  if (s.loop && exitTime < 1) {
    // Only the pass in which the exit point is crossed counts; conditions met later wait a pass.
    const double point = x + std::floor((now + kEps - x) / len) * len;
    // With length 2 and exit time 0.25, a frame from 4.4 to 4.6 finds the latest point at 4.5 and
    // exits with 0.1 over. The next frame, from 4.6 to 4.8, finds 4.5 again, already behind it,
    // and has to wait for 6.5.
    if (point <= prev + kEps) return false;
    overshoot = std::max(0.0, now - point);
    return true;
  }
  // Past the point the answer stays true, so conditions met later can still fire; they then leave
  // at the present moment with no overshoot. Looping states with an exit time of 1 or more come
  // here too: 2.5 means two and a half passes after the start.
  if (prev + kEps < x) overshoot = std::max(0.0, now - x);
  return true;
}

bool Animator::holds(const AnimCondition& c, int index) const {
  // The condition names a parameter that was not declared; false here blocks its transition.
  if (index < 0) return false;
  const Param& p = rt_.params[index];
  const bool number = p.type == AnimParamType::Int || p.type == AnimParamType::Float;
  // Ints are compared as floats, against a float threshold; Equals and NotEqual are exact, with no
  // tolerance.
  const float v = p.type == AnimParamType::Int ? float(p.i) : p.f;
  switch (c.mode) {
    case AnimConditionMode::If: return !number && p.b;
    case AnimConditionMode::IfNot: return !number && !p.b;
    case AnimConditionMode::Greater: return number && v > c.threshold;
    case AnimConditionMode::Less: return number && v < c.threshold;
    case AnimConditionMode::Equals: return number && v == c.threshold;
    case AnimConditionMode::NotEqual: return number && v != c.threshold;
  }
  return false;
}

// ---------------------------------------------------------------------------------------------
// Events

// Fires the current state's events in (from, to], or [from, to] on entry. Returns false when an
// event call left the animator somewhere else (another state, disabled, a new controller): the
// rest of this window no longer applies.
bool Animator::fireEvents(double from, double to, bool inclusiveStart) {
  const AnimState& s = controller->states[rt_.state];
  if (s.events.empty()) return true;
  const double len = lengthOf(s);
  struct Due {
    double at;
    size_t event;
  };
  std::vector<Due> due;
  for (size_t i = 0; i < s.events.size(); ++i) {
    const AnimEvent& e = s.events[i];
    const double at = e.normalized ? e.time * len : e.time;
    // The start is left out except on entry, because the window before it ended there. With kEps
    // on both sides, an event on a frame boundary falls into exactly one of two neighbouring
    // windows.
    auto inWindow = [&](double t) {
      return (inclusiveStart ? t + kEps >= from : t > from + kEps) && t <= to + kEps;
    };
    // Time runs on past the end of a state that does not loop, so an event placed after its length
    // still fires if the state is not left before.
    if (!s.loop || len <= 0) {
      if (inWindow(at)) due.push_back({at, i});
      continue;
    }
    // A looping state meets each event once per pass, however many passes one frame spans.
    double k = std::max(0.0, std::floor((from - at) / len));
    // With length 1, an event at 0.25 and a window from 2.9 to 4.3, k is 2: 2.25 lies before the
    // window, 3.25 and 4.25 fall in it, and the event fires twice.
    for (double t = at + k * len; t <= to + kEps; t += len)
      if (inWindow(t)) due.push_back({t, i});
  }
  // Passes and events were gathered event by event; sorting puts them in the order they happen,
  // and being stable it keeps the declared order for equal times.
  std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });

  const unsigned entries = rt_.entries;
  const AnimatorController* playing = controller.get();
  for (const Due& d : due) {
    callEvent(s, s.events[d.event]);
    // Tested after each call, before s is used again, since the call may have freed the controller
    // s belongs to. It is tested after the last call too, so the caller learns of a move.
    if (rt_.entries != entries || controller.get() != playing || !isActiveAndEnabled()) return false;
  }
  return true;
}

// Calls the named operation on each component of the object that offers it, not just the first.
// Neither s nor e is read once the calls begin.
void Animator::callEvent(const AnimState& s, const AnimEvent& e) {
  // Copies: a called operation may hand this animator another controller and free this one.
  const std::string name = e.operation;
  const std::string state = s.name;
  // It may also add components: walk the list as it was.
  const Object::ComponentList comps(object().components());
  bool found = false;
  for (Component* c : comps) {
    // An earlier call in this loop may have destroyed it.
    if (c->destroyed()) continue;
    const Operation* op = findOperation(c->operations(), name);
    if (!op) continue;
    found = true;
    if (op->call) {
      op->call(*c);
    } else if (op->routine) {
      // A routine is started on the component that offers it, and the animator does not wait for
      // it to finish.
      c->startRoutine(op->routine(*c));
    }
  }
  if (!found)
    report("event:" + name, "state \"" + state + "\" has an event calling \"" + name +
                                "\", which no component on \"" + object().name() +
                                "\" offers; add it to that component's operations table or fix the name");
}

// ---------------------------------------------------------------------------------------------
// Tracks

void Animator::applyTracks() {
  const AnimState& s = controller->states[rt_.state];
  if (s.tracks.empty()) return;
  const double len = lengthOf(s);
  // A zero-length state shows its last key; a finished pass holds its end.
  double t = len <= 0 ? 1e300 : (s.loop ? std::fmod(rt_.time, len) : std::min(rt_.time, len));
  // Parts found by name are kept per state and track, so find() runs again only while the
  // reference is empty. Resizing keeps one slot per track.
  std::vector<ObjectRef>& parts = rt_.targets[size_t(rt_.state)];
  parts.resize(s.tracks.size());
  for (size_t ti = 0; ti < s.tracks.size(); ++ti) {
    const AnimTrack& tr = s.tracks[ti];
    if (tr.keys.empty()) continue;
    Object* target = &object();
    if (!tr.target.empty()) {
      if (!parts[ti]) parts[ti] = object().find(tr.target);
      target = parts[ti].get();
      if (!target) {
        report("target:" + tr.target, "state \"" + s.name + "\" animates \"" + tr.target +
                                          "\", which is not a part of this object; fix the track's target");
        // Only this track is skipped; the others still play.
        continue;
      }
    }
    // sampled_ notes what was written to the animator's own object; values written to its parts
    // are not kept there.
    const bool own = target == &object();
    Transform& tf = target->transform;
    const glm::vec4 v = sampleKeys(tr.keys, t);
    switch (tr.property) {
      case AnimProperty::LocalPosition:
        if (own) sampled_.localPosition = glm::vec3(v);
        tf.setLocalPosition(glm::vec3(v));
        break;
      case AnimProperty::LocalScale:
        if (own) sampled_.localScale = glm::vec3(v);
        tf.setLocalScale(glm::vec3(v));
        break;
      case AnimProperty::AngleZ:
        if (own) sampled_.angleZ = v.x;
        tf.setLocalAngleZ(v.x);
        break;
      case AnimProperty::Color:
        if (own) sampled_.color = v;
        tint(*target, v, false);
        break;
      case AnimProperty::Alpha:
        // Alpha tracks and angles use the first component of the key; the other three are ignored.
        if (own) sampled_.alpha = v.x;
        tint(*target, v, true);
        break;
    }
  }
}

// Tints whichever of the three drawing components the target has; with none of them the track has
// no effect. Alpha alone leaves the colour as others set it.
void Animator::tint(Object& target, const glm::vec4& v, bool alphaOnly) {
  auto apply = [&](Color& c) {
    if (alphaOnly) c.a = v.x;
    else c = {v.x, v.y, v.z, v.w};
  };
  if (auto* sr = target.get<SpriteRenderer>()) apply(sr->color);
  if (auto* tm = target.get<TextMesh>()) apply(tm->color);
  if (auto* g = target.get<Graphic>()) apply(g->color);
}

// ---------------------------------------------------------------------------------------------
// Parameters and queries

int Animator::param(std::string_view name, AnimParamType want, bool triggerReadsAsBool) const {
  // Finds the index of a parameter that fits the wanted type, or reports and returns -1, which
  // setters ignore and getters turn into false or zero. The first parameter of that name decides,
  // even if a later duplicate has the right type.
  bind();
  if (controller)
    for (size_t i = 0; i < controller->parameters.size(); ++i) {
      if (controller->parameters[i].name != name) continue;
      const AnimParamType have = rt_.params[i].type;
      if (have == want || (triggerReadsAsBool && have == AnimParamType::Trigger)) return int(i);
      report("type:" + std::string(name), "has parameter \"" + std::string(name) + "\" as " + typeWord(have) +
                                              ", but it is used as " + typeWord(want) + "; use the matching call");
      return -1;
    }
  report("param:" + std::string(name), "has no parameter \"" + std::string(name) +
                                           "\"; declare it in its controller's parameters");
  return -1;
}

void Animator::setBool(std::string_view name, bool value) {
  if (int i = param(name, AnimParamType::Bool); i >= 0) rt_.params[i].b = value;
}
bool Animator::getBool(std::string_view name) const {
  // A trigger may be read as a bool, to see whether it is still waiting; setBool on a trigger is
  // reported instead.
  const int i = param(name, AnimParamType::Bool, true);
  return i >= 0 && rt_.params[i].b;
}
void Animator::setInteger(std::string_view name, int value) {
  if (int i = param(name, AnimParamType::Int); i >= 0) rt_.params[i].i = value;
}
int Animator::getInteger(std::string_view name) const {
  const int i = param(name, AnimParamType::Int);
  return i >= 0 ? rt_.params[i].i : 0;
}
void Animator::setFloat(std::string_view name, float value) {
  if (int i = param(name, AnimParamType::Float); i >= 0) rt_.params[i].f = value;
}
float Animator::getFloat(std::string_view name) const {
  const int i = param(name, AnimParamType::Float);
  return i >= 0 ? rt_.params[i].f : 0.f;
}
// Stays set across frames until a transition that tests it is taken, resetTrigger is called or the
// animator goes back to its defaults. Setting it twice before that counts once.
void Animator::setTrigger(std::string_view name) {
  if (int i = param(name, AnimParamType::Trigger); i >= 0) rt_.params[i].b = true;
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = param(name, AnimParamType::Trigger); i >= 0) rt_.params[i].b = false;
}

std::vector<Animator::ParameterValue> Animator::parameterValues() const {
  bind();
  std::vector<ParameterValue> out;
  if (!controller) return out;
  // Bounded by both lists because the controller's may have changed since binding.
  for (size_t i = 0; i < rt_.params.size() && i < controller->parameters.size(); ++i) {
    const Param& p = rt_.params[i];
    // One float for all types: bools and triggers give 1 or 0.
    const float v = p.type == AnimParamType::Float ? p.f : p.type == AnimParamType::Int ? float(p.i) : (p.b ? 1.f : 0.f);
    out.push_back({controller->parameters[i].name, p.type, v});
  }
  return out;
}

// Jumps at once, without transitions, and restarts the state even if it is already playing.
// Parameters and triggers are left as they are; an unknown name changes nothing.
void Animator::play(std::string_view state, double normalizedTime) {
  bind();
  const int s = stateIndex(state);
  if (s < 0) {
    report("play:" + std::string(state), "was asked to play state \"" + std::string(state) +
                                             "\", which its controller does not have; fix the name");
    return;
  }
  // Half of a 4 s state starts at 2 s. Negative values start at 0, values above 1 are kept, and a
  // state without length starts at 0. Events before that moment are passed over; one exactly on it
  // fires in the next update.
  enter(s, std::max(0.0, normalizedTime) * lengthOf(controller->states[s]));
}

const std::string& Animator::currentStateName() const {
  // Gives the function something to return by reference when there is no state. Otherwise the
  // reference is to the controller's own string and lasts no longer than that.
  static const std::string none;
  bind();
  return rt_.state >= 0 ? controller->states[rt_.state].name : none;
}

bool Animator::isInState(std::string_view name) const {
  bind();
  return rt_.state >= 0 && controller->states[rt_.state].name == name;
}

bool Animator::hasState(std::string_view name) const {
  bind();
  return stateIndex(name) >= 0;
}

double Animator::normalizedTime() const {
  bind();
  if (rt_.state < 0) return 0;
  const double len = lengthOf(controller->states[rt_.state]);
  // Goes past 1 and does not wrap: 3 s into a 2 s state is 1.5, whether it loops or holds its end.
  // A state without length counts as finished.
  return len > 0 ? rt_.time / len : 1;
}

// Seconds since the state's start, counting all passes of a loop and any start offset given to
// play().
double Animator::stateTime() const {
  bind();
  return rt_.state >= 0 ? rt_.time : 0;
}

}  // namespace eng
