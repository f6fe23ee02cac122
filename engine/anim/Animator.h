#pragma once
// The animator: plays an AnimatorController on one object.
//
// Each update advances the current state by the frame's time (scaled, or unscaled for menus that
// move while the game is paused) times `speed`, then:
//   1. fires the state's events crossed in (previous time, new time], in time order; entering a
//      state fires the events at its entry time, so an event at 0 runs once per entry;
//   2. takes at most one transition: any-state transitions first, then the state's own in their
//      order, then its `next`. Leaving at an exit time carries the time past it into the new
//      state, so chains of timed states do not drift with the frame rate;
//   3. samples the current state's tracks: transform tracks are written to the Transform of the
//      object or of the part a track targets, colour and alpha to what that part draws; the
//      animator's own object's values are also kept in `sampled`.
// A frame with no time to advance (speed 0, time scale 0) changes nothing but the pose, so a
// trigger set meanwhile waits for time to move again.
//
// Leaving the active hierarchy or being disabled resets the animator to its default state and
// parameter defaults when it comes back, unless keepStateOnDisable: a pooled object replays its
// entry animation each time it is reused.
//
// Misnamed parameters, states and event operations are configuration faults: each is logged once
// per animator, naming the object and what to fix, and is otherwise ignored.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace eng {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

// The last values the animator's tracks produced; a property no state has animated is empty.
struct AnimSample {
  std::optional<glm::vec3> localPosition;
  std::optional<glm::vec3> localScale;
  std::optional<float> angleZ;  // degrees
  std::optional<glm::vec4> color;
  std::optional<float> alpha;

  // What a renderer draws in place of its own colour.
  glm::vec4 tint(glm::vec4 base) const {
    if (color) base = *color;
    if (alpha) base.w = *alpha;
    return base;
  }
};

class Animator : public ComponentOf<Animator> {
public:
  std::shared_ptr<const AnimatorController> controller;
  float speed = 1;  // playback rate; negative plays as 0
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool keepStateOnDisable = false;

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  void setBool(std::string_view name, bool value);
  bool getBool(std::string_view name) const;  // a trigger reads as whether it is set
  void setInteger(std::string_view name, int value);
  int getInteger(std::string_view name) const;
  void setFloat(std::string_view name, float value);
  float getFloat(std::string_view name) const;
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);

  // Every parameter and its value, in the controller's order, as a dump or a debugger shows them:
  // ints and floats as they are, bools and triggers 1 when set (a trigger until it is consumed).
  struct ParameterValue {
    std::string_view name;
    AnimParamType type;
    float value;
  };
  std::vector<ParameterValue> parameterValues() const;

  // Jumps to a state at once and restarts it (or starts it part-way).
  void play(std::string_view state, double normalizedTime = 0);

  const std::string& currentStateName() const;
  bool isInState(std::string_view name) const;
  bool hasState(std::string_view name) const;
  // Passes of the current state so far: grows past 1 while a non-looping state holds its end,
  // and counts the loops of a looping one.
  double normalizedTime() const;
  double stateTime() const;  // seconds

  const AnimSample& sampled() const { return sampled_; }

private:
  struct Param {
    AnimParamType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Transition {
    const AnimTransition* def;
    int from;  // -1: any state
    int to;
    std::vector<int> params;  // per condition; -1 where the parameter does not exist
  };
  // Everything learnt from the controller and everything that changes while playing. A copy of
  // the component (a template instance) starts fresh, as a new object would.
  struct Runtime {
    Runtime() = default;
    Runtime(const Runtime&) {}
    Runtime& operator=(Runtime&&) = default;
    std::shared_ptr<const AnimatorController> bound;
    bool isBound = false;
    std::vector<Param> params;
    std::vector<Transition> transitions;
    std::vector<std::vector<int>> fromState;  // transition indices by state
    std::vector<int> fromAny;
    std::vector<int> next;  // resolved `next` per state, -1 when none
    int defaultState = -1;
    int state = -1;
    double time = 0;
    double entryTime = 0;
    bool entryPending = false;
    bool resetOnEnable = false;
    unsigned entries = 0;  // bumps on every state change, so event calls can tell they moved us
    std::vector<std::string> reported;
    // The parts that tracks target, by state and track, found on first use rather than by name
    // every frame; a part that has gone is looked up again.
    std::vector<std::vector<ObjectRef>> targets;
  };

  void bind() const;
  void bindNow() const;
  void resetToDefaults() const;
  void enter(int state, double time) const;
  int stateIndex(std::string_view name) const;
  int param(std::string_view name, AnimParamType want, bool triggerReadsAsBool = false) const;
  bool holds(const AnimCondition& c, int param) const;
  void step(double dt);
  bool exitReached(const AnimState& s, double exitTime, double prev, double now, double& overshoot) const;
  bool fireEvents(double from, double to, bool inclusiveStart);
  void callEvent(const AnimState& s, const AnimEvent& e);
  void applyTracks();
  static void tint(Object& target, const glm::vec4& v, bool alphaOnly);
  void report(std::string key, const std::string& message) const;

  mutable Runtime rt_;
  AnimSample sampled_;
};

}  // namespace eng
