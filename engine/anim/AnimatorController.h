#pragma once
// What an animator plays, as scene data: parameters, states, the transitions between them, timed
// events and keyframed property tracks.
//
// A builder describes a controller once and every copy of a template shares it, so animators
// hold it through a pointer to const; do not change a controller once an animator uses it. The
// per-object part (current state, its time, parameter values) lives in the Animator.
//
// Transitions are instant: a 2D game's sprites have nothing to blend, and an instant switch keeps
// the state answered by isInState() unambiguous.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace eng {

enum class AnimParamType { Bool, Int, Float, Trigger };

struct AnimParameter {
  std::string name;
  AnimParamType type = AnimParamType::Bool;
  float defaultValue = 0;  // bools and triggers: non-zero means set

  AnimParameter() = default;
  AnimParameter(std::string n, AnimParamType t, float d = 0) : name(std::move(n)), type(t), defaultValue(d) {}
};

enum class AnimConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

// One test on a parameter. If/IfNot read bools and triggers; the comparisons read ints and floats.
struct AnimCondition {
  std::string parameter;
  AnimConditionMode mode = AnimConditionMode::If;
  float threshold = 0;

  static AnimCondition trigger(std::string p) { return {std::move(p), AnimConditionMode::If, 0}; }
  static AnimCondition isTrue(std::string p) { return {std::move(p), AnimConditionMode::If, 0}; }
  static AnimCondition isFalse(std::string p) { return {std::move(p), AnimConditionMode::IfNot, 0}; }
  static AnimCondition greater(std::string p, float v) { return {std::move(p), AnimConditionMode::Greater, v}; }
  static AnimCondition less(std::string p, float v) { return {std::move(p), AnimConditionMode::Less, v}; }
  static AnimCondition equals(std::string p, float v) { return {std::move(p), AnimConditionMode::Equals, v}; }
  static AnimCondition notEqual(std::string p, float v) { return {std::move(p), AnimConditionMode::NotEqual, v}; }
};

// The `from` of a transition that may leave whatever state is playing. Such transitions are
// tried before the current state's own.
inline constexpr std::string_view kAnyState = "Any State";

struct AnimTransition {
  std::string from;  // a state's name, or kAnyState
  std::string to;
  std::vector<AnimCondition> conditions;  // all must hold; the triggers among them are consumed
  bool hasExitTime = false;
  double exitTime = 1;  // normalized time of the state being left; below 1 on a loop: every pass
  bool canTransitionToSelf = true;  // any-state transitions only: may restart the state it is in

  AnimTransition() = default;
  AnimTransition(std::string f, std::string t, std::vector<AnimCondition> c = {})
      : from(std::move(f)), to(std::move(t)), conditions(std::move(c)) {}
};

struct AnimEvent {
  double time = 0;        // seconds from the state's start, or a fraction of its length when normalized
  std::string operation;  // called on every component of the animator's object that offers it
  bool normalized = false;

  AnimEvent() = default;
  AnimEvent(double t, std::string op, bool norm = false) : time(t), operation(std::move(op)), normalized(norm) {}
};

enum class AnimProperty { LocalPosition, LocalScale, AngleZ, Color, Alpha };

struct AnimKey {
  double time = 0;       // seconds from the state's start
  glm::vec4 value{0.f};  // position and scale: xyz; angle (degrees) and alpha: x; colour: rgba

  AnimKey(double t, float v) : time(t), value(v, 0.f, 0.f, 0.f) {}
  AnimKey(double t, const glm::vec3& v) : time(t), value(v, 0.f) {}
  AnimKey(double t, const glm::vec4& v) : time(t), value(v) {}
};

// Linear between keys, held before the first and after the last. Keys in time order.
//
// A track moves the animator's own object, or a part of it: `target` names a descendant (a child's
// name, or a path of names joined by "/"), so one animator can play a whole rig, such as two curtain
// halves sliding apart. Colour and alpha are written to what the target draws (its sprite, world
// text or interface graphic) as well as kept in the animator's sample.
struct AnimTrack {
  AnimProperty property = AnimProperty::LocalPosition;
  std::vector<AnimKey> keys;
  std::string target;  // empty: the animator's own object

  AnimTrack() = default;
  AnimTrack(AnimProperty p, std::vector<AnimKey> k, std::string t = {})
      : property(p), keys(std::move(k)), target(std::move(t)) {}
};

struct AnimState {
  std::string name;
  double length = 1;  // one pass; 0 ends as soon as it is entered
  bool loop = false;
  std::string next;   // entered when a pass of a non-looping state ends; empty: hold the last pose
  std::vector<AnimEvent> events;
  std::vector<AnimTrack> tracks;

  AnimState() = default;
  AnimState(std::string n, double len = 1, bool lp = false, std::string nx = {}, std::vector<AnimEvent> ev = {},
            std::vector<AnimTrack> tr = {})
      : name(std::move(n)), length(len), loop(lp), next(std::move(nx)), events(std::move(ev)), tracks(std::move(tr)) {}
};

struct AnimatorController {
  std::vector<AnimParameter> parameters;
  std::vector<AnimState> states;
  std::vector<AnimTransition> transitions;
  std::string defaultState;  // empty: the first state
};

}  // namespace eng
