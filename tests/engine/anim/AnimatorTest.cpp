/*
 * Steps an animator through engine frames and checks the state it lands in, how far its clock has
 * run, which events it calls and what it writes to the transform. A test builds a controller in
 * code, gives it to an animator on a live object, sets parameters or calls play, then runs frames
 * and reads the result back. Transitions are taken inside a frame, so a parameter needs one to
 * have an effect, while play changes the state at once. Parameter values belong to the animator
 * and not to the controller, which lets table rows share one controller without disturbing each
 * other.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "support/EngineFixture.h"

namespace {

using eng::AnimCondition;
using eng::AnimParamType;
using eng::AnimatorController;
using eng::AnimProperty;
using eng::AnimState;
using eng::AnimTransition;

// Receives the calls that animation events make.
struct EventSink : eng::ComponentOf<EventSink> {
  int hits = 0;
  int begins = 0;
  void Hit() { ++hits; }
  void Begin() { ++begins; }
  // An event finds its receiver by the names in this table, so a method left out of it is never
  // called by an animation. The array is static because the returned span only points at it.
  std::span<const eng::Operation> operations() const override {
    static constexpr eng::Operation ops[] = {eng::op<&EventSink::Hit>("Hit"), eng::op<&EventSink::Begin>("Begin")};
    return ops;
  }
};

struct AnimatorTest : test::EngineFixture {
  // Added to a live object, so the animator wakes before it has a controller, as it does when a
  // game assigns one at run time.
  eng::Animator& animator(std::shared_ptr<AnimatorController> c, const std::string& name = "hero") {
    auto& a = world().create(name).add<eng::Animator>();
    a.controller = std::move(c);
    return a;
  }
};

TEST_F(AnimatorTest, TriggerFiresOneTransitionAndIsConsumed) {
  auto c = std::make_shared<AnimatorController>();
  // A and B both leave on the same trigger. If taking A to B did not use it up, the animator would
  // run on to C, which is what the ten frames after the first transition rule out.
  c->parameters = {{"Go", AnimParamType::Trigger}};
  c->states = {{"A", 1, true}, {"B", 1, true}, {"C", 1, true}};
  c->transitions = {{"A", "B", {AnimCondition::trigger("Go")}}, {"B", "C", {AnimCondition::trigger("Go")}}};
  auto& a = animator(c);

  frames(3);
  EXPECT_TRUE(a.isInState("A"));
  a.setTrigger("Go");
  a.resetTrigger("Go");
  frame();
  EXPECT_TRUE(a.isInState("A")) << "a trigger reset before it was used fires nothing";

  a.setTrigger("Go");
  frame();
  EXPECT_TRUE(a.isInState("B"));
  // getBool reads a trigger too: true while it waits to be used, false once a transition has taken
  // it.
  EXPECT_FALSE(a.getBool("Go"));
  frames(10);
  EXPECT_TRUE(a.isInState("B")) << "one trigger took one transition, not the next one too";

  a.setTrigger("Go");
  frame();
  EXPECT_TRUE(a.isInState("C"));

  // Nothing leaves C: the trigger waits there, set, for as long as nobody uses it.
  a.setTrigger("Go");
  frames(10);
  EXPECT_TRUE(a.getBool("Go"));
}

TEST_F(AnimatorTest, TransitionsFollowBoolIntAndFloatConditions) {
  auto c = std::make_shared<AnimatorController>();
  // The third value is the default. "awake" has to start true and "hp" above 0, or the first row
  // would leave Idle for Sit or Dead without anything being set.
  c->parameters = {{"running", AnimParamType::Bool},
                   {"awake", AnimParamType::Bool, 1},
                   {"jumps", AnimParamType::Int},
                   {"hp", AnimParamType::Int, 3},
                   {"fallSpeed", AnimParamType::Float}};
  c->states = {{"Idle", 1, true}, {"Skid", 1, true}, {"Run", 1, true}, {"Jump", 1, true},
               {"Fall", 1, true}, {"Dead", 1, true}, {"Sit", 1, true}};
  // All conditions of one transition must hold, and the list order decides between transitions
  // that could both fire. With "running" true and "fallSpeed" at 3, Skid and Run both qualify;
  // Skid wins because it comes first, so moving it below Run would break that row.
  c->transitions = {
      {"Idle", "Skid", {AnimCondition::isTrue("running"), AnimCondition::greater("fallSpeed", 2)}},
      {"Idle", "Run", {AnimCondition::isTrue("running")}},
      {"Idle", "Jump", {AnimCondition::greater("jumps", 1)}},
      {"Idle", "Fall", {AnimCondition::less("fallSpeed", -0.5f)}},
      {"Idle", "Dead", {AnimCondition::equals("hp", 0)}},
      {"Idle", "Sit", {AnimCondition::isFalse("awake")}},
  };
  struct Row {
    const char* name;
    std::function<void(eng::Animator&)> set;
    const char* expected;
  };
  // The threshold rows pin strict comparison: 1 is not greater than 1, and -0.5 is not less than
  // -0.5. Both values are exact in a float, so rounding cannot tip them over.
  const Row rows[] = {
      {"defaults hold it idle", [](eng::Animator&) {}, "Idle"},
      {"bool true", [](eng::Animator& a) { a.setBool("running", true); }, "Run"},
      {"both conditions: the earlier transition wins",
       [](eng::Animator& a) {
         a.setBool("running", true);
         a.setFloat("fallSpeed", 3);
       },
       "Skid"},
      {"one of two conditions is not enough", [](eng::Animator& a) { a.setFloat("fallSpeed", 3); }, "Idle"},
      {"bool false", [](eng::Animator& a) { a.setBool("awake", false); }, "Sit"},
      {"int at the threshold is not greater", [](eng::Animator& a) { a.setInteger("jumps", 1); }, "Idle"},
      {"int over the threshold", [](eng::Animator& a) { a.setInteger("jumps", 2); }, "Jump"},
      {"float at the threshold is not less", [](eng::Animator& a) { a.setFloat("fallSpeed", -0.5f); }, "Idle"},
      {"float under the threshold", [](eng::Animator& a) { a.setFloat("fallSpeed", -0.6f); }, "Fall"},
      {"int equal", [](eng::Animator& a) { a.setInteger("hp", 0); }, "Dead"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new animator for each row starts from the defaults again, so nothing set by an earlier row
    // leaks in.
    auto& a = animator(c, row.name);
    row.set(a);
    frame();
    EXPECT_EQ(a.currentStateName(), row.expected);
  }
  // Each setter used the declared type and a declared name, so the animator had nothing to log.
  EXPECT_EQ(engine.log.lines(), std::vector<std::string>{});
}

TEST_F(AnimatorTest, ExitTimeDecidesWhenAStateMayLeave) {
  // "Swing" lasts 0.5 s, 30 frames. The animator's first update is frame 1.
  struct Row {
    const char* name;
    bool loop;
    // Counted in passes of the state, not in seconds: 0.5 on the 0.5 s "Swing" is 0.25 s, or frame
    // 15.
    double exitTime;
    // Leaves through the state's own next state instead of a transition with an exit time.
    bool viaNext;
    int conditionAt;  // frame before which the condition is met; -1: no condition
    int leavesAt;
  };
  // On a loop, exit time 0.5 comes round at frames 15, 45 and 75. A condition met at frame 20 has
  // missed the first of these, so the state leaves at 45. Without a loop the point is passed only
  // once and stays passed, so a condition met at frame 40 leaves at 40. Exit time 2 is not folded
  // into a single pass: it means 2 times 30 frames, which gives 60.
  const Row rows[] = {
      {"at the end of its pass", false, 1, false, -1, 30},
      {"part-way through", false, 0.5, false, -1, 15},
      {"next state when the pass ends", false, 1, true, -1, 30},
      {"condition met early waits for the exit point", false, 0.5, false, 1, 15},
      {"condition met after the exit point leaves at once", false, 0.5, false, 40, 40},
      {"a loop leaves only where a pass crosses the exit point", true, 0.5, false, 20, 45},
      {"exit time 2 on a loop is two passes", true, 2, false, -1, 60},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"go", AnimParamType::Bool}};
    c->states = {{"Swing", 0.5, row.loop, row.viaNext ? "After" : ""}, {"After", 10, true}};
    if (!row.viaNext) {
      AnimTransition t{"Swing", "After"};
      t.hasExitTime = true;
      t.exitTime = row.exitTime;
      if (row.conditionAt >= 0) t.conditions = {AnimCondition::isTrue("go")};
      c->transitions = {t};
    }
    auto& a = animator(c, row.name);
    int left = -1;
    // The limit of 120 frames is twice the latest expected exit. A state that never leaves keeps
    // -1 and fails the comparison instead of hanging the test.
    for (int f = 1; f <= 120 && left < 0; ++f) {
      // Set before the frame runs, so the condition already counts in frame f.
      if (f == row.conditionAt) a.setBool("go", true);
      frame();
      if (!a.isInState("Swing")) left = f;
    }
    EXPECT_EQ(left, row.leavesAt);
    EXPECT_TRUE(a.isInState("After"));
  }
}

TEST_F(AnimatorTest, TimePastAnExitCarriesIntoTheNextState) {
  // Frames of 0.2 s never land on the 0.5 s ends: without the carry, each lap would lose time.
  auto c = std::make_shared<AnimatorController>();
  // Neither state loops, and each names the other as its next, so one lap takes 1 s.
  c->states = {{"A", 0.5, false, "B"}, {"B", 0.5, false, "A"}};
  auto& a = animator(c);
  frames(3, 0.2);  // 0.6 s
  EXPECT_TRUE(a.isInState("B"));
  EXPECT_NEAR(a.stateTime(), 0.1, 1e-9);
  // 1.4 s is 0.5 in A, 0.5 in B and 0.4 in A again. If each change started the new state at 0, the
  // same seven frames would leave A at only 0.2, so this check catches a lost carry although the
  // state name would still be right.
  frames(4, 0.2);  // 1.4 s
  EXPECT_TRUE(a.isInState("A"));
  EXPECT_NEAR(a.stateTime(), 0.4, 1e-9);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndRestartsIt) {
  auto c = std::make_shared<AnimatorController>();
  // The lengths differ so that seconds and normalized time cannot be confused: 30 frames are half
  // of Idle but only a quarter of Walk.
  c->states = {{"Idle", 1, true}, {"Walk", 2, true}};
  auto& a = animator(c);
  frames(30);
  EXPECT_NEAR(a.normalizedTime(), 0.5, 1e-9);

  a.play("Walk");
  EXPECT_TRUE(a.isInState("Walk"));
  EXPECT_EQ(a.normalizedTime(), 0);
  frames(30);
  EXPECT_NEAR(a.normalizedTime(), 0.25, 1e-9);

  a.play("Walk");
  EXPECT_EQ(a.normalizedTime(), 0) << "playing the state it is in starts it again";
  frames(15);
  EXPECT_NEAR(a.normalizedTime(), 0.125, 1e-9);

  // The second argument is a fraction of the state's length, so 0.5 of the 2 s Walk starts it at
  // 1.0 s.
  a.play("Walk", 0.5);
  EXPECT_NEAR(a.stateTime(), 1.0, 1e-9);

  // An unknown state name leaves the current state running, and repeating the mistake adds no
  // second log line.
  a.play("Wlak");
  a.play("Wlak");
  EXPECT_TRUE(a.isInState("Walk"));
  EXPECT_EQ(engine.log.count("\"Wlak\""), 1u);
}

TEST_F(AnimatorTest, FrozenAnimatorStandsStillAndUnscaledOneMovesInAPause) {
  struct Row {
    const char* name;
    float speed;
    bool enabled;
    double timeScale;
    bool unscaled;
    // Half a second times the speed and the time scale, divided by the 2 s length: slow motion
    // gives 0.5 * 0.5 / 2 = 0.125. An unscaled animator leaves the time scale out of this but
    // still obeys its speed.
    double expected;  // normalized time after 0.5 s of frames
  };
  const Row rows[] = {
      {"plays", 1, true, 1, false, 0.25},
      {"at double speed", 2, true, 1, false, 0.5},
      {"at speed 0", 0, true, 1, false, 0},
      {"disabled", 1, false, 1, false, 0},
      {"at time scale 0", 1, true, 0, false, 0},
      {"in slow motion", 1, true, 0.5, false, 0.125},
      {"unscaled, at time scale 0", 1, true, 0, true, 0.25},
  };
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Spin", 2, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto& a = animator(c, row.name);
    a.speed = row.speed;
    a.setEnabled(row.enabled);
    if (row.unscaled) a.updateMode = eng::AnimatorUpdateMode::UnscaledTime;
    // The time scale belongs to the engine and outlives the row, so each row has to set its own.
    engine.time.setTimeScale(row.timeScale);
    frames(30);
    EXPECT_NEAR(a.normalizedTime(), row.expected, 1e-9);
    world().destroy(a.object());
  }
}

TEST_F(AnimatorTest, TriggerSetWhileFrozenWaitsForTimeToMove) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Go", AnimParamType::Trigger}};
  c->states = {{"A", 1, true}, {"B", 1, true}};
  c->transitions = {{"A", "B", {AnimCondition::trigger("Go")}}};
  auto& a = animator(c);
  a.speed = 0;
  a.setTrigger("Go");
  // Frames in which the animator's time stands still neither use the trigger nor clear it. The
  // first frame that moves then takes the transition.
  frames(5);
  EXPECT_TRUE(a.isInState("A"));
  a.speed = 1;
  frame();
  EXPECT_TRUE(a.isInState("B"));
}

TEST_F(AnimatorTest, EventsCallTheirOperationOncePerCrossing) {
  // Hits at 0.5, 1.5, 2.5 s; begins at 0 (on entry), 1, 2, 3. The coarse rows land on the event
  // times exactly or pass several of them in one frame.
  struct Row {
    const char* name;
    double dt;
    float speed;
    int frames;
    int hits;
    int begins;
  };
  // Time covered is frames times dt times speed. The first row runs 3.1 s; the next three reach 3
  // s, where the begin at 3 must count although the frame only just lands on it. The last covers 2
  // s in one frame and still owes two hits, at 0.5 and 1.5, and three begins, at 0, 1 and 2.
  const Row rows[] = {
      {"at 60 frames a second", 1.0 / 60, 1, 186, 3, 4},
      {"frames that land on the events", 0.25, 1, 12, 3, 4},
      {"frames that straddle them", 0.3, 1, 10, 3, 4},
      {"a whole pass each frame", 0.25, 4, 3, 3, 4},
      {"two passes each frame", 0.25, 8, 1, 2, 3},
  };
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Loop", 1, true, "", {{0.5, "Hit", true}, {0, "Begin"}}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto& o = world().create(row.name);
    // A new sink for each row, because its counts only ever go up.
    auto& sink = o.add<EventSink>();
    auto& a = o.add<eng::Animator>();
    a.controller = c;
    a.speed = row.speed;
    frames(row.frames, row.dt);
    EXPECT_EQ(sink.hits, row.hits);
    EXPECT_EQ(sink.begins, row.begins);
    world().destroy(o);
  }
}

TEST_F(AnimatorTest, EventWithNoReceiverIsLoggedOnceAndPlayGoesOn) {
  auto c = std::make_shared<AnimatorController>();
  c->states = {{"Loop", 1, true, "", {{0.25, "Nope", true}, {0.5, "Hit", true}}}};
  auto& o = world().create("hero");
  auto& first = o.add<EventSink>();
  auto& second = o.add<EventSink>();
  auto& a = o.add<eng::Animator>();
  a.controller = c;
  // By 3.1 s the loop has passed "Nope" three times, at 0.25, 1.25 and 2.25, yet one log line is
  // expected. "Hit" comes after it in each pass, so three hits show that a failed event does not
  // hold up later ones.
  runUntil(3.1);
  EXPECT_EQ(engine.log.count("\"Nope\""), 1u);
  ASSERT_TRUE(engine.log.contains("Animator on \"hero\""));
  // Normalized time keeps counting through the passes of a loop and does not wrap back to 0 at 1.
  EXPECT_GT(a.normalizedTime(), 3);
  EXPECT_EQ(first.hits, 3) << "every component that offers the operation gets the call";
  EXPECT_EQ(second.hits, 3);
}

TEST_F(AnimatorTest, TracksMoveTheTransformAndKeepColourForTheRenderer) {
  auto c = std::make_shared<AnimatorController>();
  // Does not loop, so after its 1 s the tracks hold their last values. The alpha track ends
  // sooner, at 0.5 s, and holds its 0 from there.
  AnimState pop{"Pop", 1};
  pop.tracks = {
      {AnimProperty::LocalPosition, {{0, glm::vec3(0, 0, 5)}, {1, glm::vec3(2, 4, 5)}}},
      {AnimProperty::LocalScale, {{0, glm::vec3(1)}, {1, glm::vec3(3)}}},
      {AnimProperty::AngleZ, {{0, 0.f}, {1, 90.f}}},
      {AnimProperty::Alpha, {{0, 1.f}, {0.5, 0.f}}},
  };
  c->states = {pop};
  auto& a = animator(c);
  struct Row {
    const char* name;
    double at;  // seconds
    float x, scale, angle, alpha;
  };
  // Keys are joined by straight lines. At 0.25 s, x is 0.25 of the way from 0 to 2, scale is 1 +
  // 0.25 * 2 = 1.5, and the angle is a quarter of 90. Alpha is already halfway, because its keys
  // are only 0.5 s apart.
  const Row rows[] = {
      {"a quarter through", 0.25, 0.5f, 1.5f, 22.5f, 0.5f},
      {"at the last alpha key", 0.5, 1, 2, 45, 0},
      {"held at the end", 2.0, 2, 3, 90, 0},
  };
  const eng::Transform& tf = a.transform();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Takes a time on the engine's clock, not a duration: the rows go on with the same animator,
    // so they must stay in rising order.
    runUntil(row.at);
    EXPECT_NEAR(tf.localPosition().x, row.x, 1e-4);
    EXPECT_NEAR(tf.localPosition().y, 2 * row.x, 1e-4);
    EXPECT_NEAR(tf.localPosition().z, 5, 1e-6);
    EXPECT_NEAR(tf.localScale().y, row.scale, 1e-4);
    EXPECT_NEAR(tf.localAngleZ(), row.angle, 1e-3);
    ASSERT_TRUE(a.sampled().alpha.has_value());
    EXPECT_NEAR(*a.sampled().alpha, row.alpha, 1e-4);
    const glm::vec4 drawn = a.sampled().tint(glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(drawn.x, 1.f) << "an alpha track leaves the colour alone";
    EXPECT_NEAR(drawn.w, row.alpha, 1e-4);
  }
  // Without a colour track the value stays empty, which a renderer can tell apart from a track
  // that sampled white or black.
  EXPECT_FALSE(a.sampled().color.has_value());
}

TEST_F(AnimatorTest, ComingBackFromInactiveStartsOverUnlessKept) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"on", AnimParamType::Bool}};
  c->states = {{"A", 1, true}, {"B", 1, true}};
  c->transitions = {{"A", "B", {AnimCondition::isTrue("on")}}};
  struct Row {
    const char* name;
    bool keep;
    const char* state;
    bool on;
  };
  const Row rows[] = {{"starts over", false, "A", false}, {"kept", true, "B", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto& a = animator(c, row.name);
    a.keepStateOnDisable = row.keep;
    a.setBool("on", true);
    frame();
    ASSERT_TRUE(a.isInState("B"));
    // No frame runs in between, so switching off and on is enough to cause the reset. Parameters
    // go back to their defaults along with the state; if "on" stayed true, the next frame would go
    // straight back to B.
    a.object().setActive(false);
    a.object().setActive(true);
    frame();
    EXPECT_EQ(a.currentStateName(), row.state);
    EXPECT_EQ(a.getBool("on"), row.on);
  }
}

TEST_F(AnimatorTest, MisnamedParametersAreLoggedOnceAndChangeNothing) {
  auto c = std::make_shared<AnimatorController>();
  c->parameters = {{"Go", AnimParamType::Trigger}};
  c->states = {{"A", 1, true}, {"B", 1, true}};
  c->transitions = {{"A", "B", {AnimCondition::trigger("Go")}}};
  auto& a = animator(c);
  a.setTrigger("go");
  a.setTrigger("go");
  // The name is right here but the type is wrong. The call must not set the trigger, or the
  // animator would leave A.
  a.setBool("Go", true);
  frames(3);
  EXPECT_TRUE(a.isInState("A"));
  EXPECT_EQ(engine.log.count("\"go\""), 1u);
  EXPECT_EQ(engine.log.count("as a trigger, but it is used as a bool"), 1u);
}

}  // namespace
