#pragma once
// The autoplay bot: it plays the main game as a person would, through the front door.
//
// It looks at the screen (where the fruit, hazards and the knife are, which panels show) and acts
// only through input: a tap on a widget it can see on top, and one finger dragged over the play
// field to steer the knife. It never calls the game's operations and never writes the store. Ads
// it sits through like a player: a video to the end of its countdown, then the close control. Its
// clock is the engine's, so the same seed and data folder give the same game and the same summary
// lines.
//
// Steering is a short look-ahead: everything on the field descends together, so each thing's
// motion over the last frame predicts where it will be. The knife goes for the target it can reach
// soonest (the bee before all, since the jug takes no juice while it flies), and a goal is kept
// only if the knife's path to it stays clear of every hazard for the next second and a half;
// otherwise the nearest clear spot wins.
#include <cstdint>
#include <glm/glm.hpp>
#include <iosfwd>
#include <optional>
#include <unordered_map>
#include <vector>

#include "app/Runner.h"
#include "engine/core/Handle.h"

namespace eng {
class Engine;
class Object;
}  // namespace eng

namespace app {

// The runner's bot hook: plays `levels` levels (a failed attempt counts as one), one summary line
// per level on `out`:
//   level L completed|failed coins C jugs J seconds S
// and, when the game cannot go on, one line saying why:
//   level L unfinished after S seconds: WHAT
BotStep makeBot(eng::Engine& engine, int levels, std::ostream& out);

// The knife's steering: finger 0 pressed on the play field (never on a widget) and dragged by the
// distance the knife should travel.
class Pilot {
public:
  struct Tuning {
    float handSpeed = 12.f;  // world units per second of real time: a brisk, human swipe
    float reachUp = 2.5f;    // how far above its resting height the knife rises for fruit and hearts
    float margin = 0.3f;     // kept clear around a hazard's picture, world units
    int lookAhead = 90;      // frames over which a path must stay clear of hazards
    int searchFrames = 600;  // frames ahead searched for a meeting with a target
  };
  Tuning tuning;

  // Adds this frame's finger events. Does nothing but hold still while the knife is hidden or the
  // game stands still.
  void steer(const eng::Engine& engine, eng::FrameInput& in);
  // Lifts the finger if it is down.
  void release(eng::FrameInput& in);
  bool fingerDown() const { return down_; }
  // The resting height is taken from where the knife first shows; a new scene places it afresh.
  void forgetKnife() { restY_.reset(); }

private:
  enum class Kind { Fruit, Heart, Bee, Boss, Hazard };
  struct Thing {
    Kind kind;
    glm::vec2 pos;
    glm::vec2 half;  // of its picture
    glm::vec2 vel;   // world units per frame, as last seen
  };
  struct Area {
    float xLo, xHi, yLo, yHi;
  };
  void look(const eng::Engine& engine);
  glm::vec2 chooseGoal(glm::vec2 knife, glm::vec2 knifeHalf, float step, const Area& area) const;
  int firstHit(glm::vec2 knife, glm::vec2 knifeHalf, glm::vec2 goal, float step) const;
  void press(const eng::Engine& engine, glm::vec2 towards, eng::FrameInput& in);

  std::vector<Thing> things_;
  std::unordered_map<eng::Id, glm::vec2, eng::IdHash> lastSeen_;
  uint64_t lookedAt_ = 0;  // the frame lastSeen_ was taken in
  std::optional<float> restY_;
  bool down_ = false;
  glm::vec2 finger_{0.f};  // screen pixels
};

}  // namespace app
