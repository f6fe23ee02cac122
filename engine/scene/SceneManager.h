#pragma once
// Scenes by build index. A load asked for during a frame happens at the start of the next one:
// every object goes except the roots kept across loads, then the scene's builder runs. Static
// (class-level) state of components is untouched, which is how intent carries across a reload.
//
// A large scene can be built in stages instead, so that no single frame carries all of it: the
// frame after the request tears the old scene down, each following frame builds one stage, and
// the scene wakes, complete, in the frame of its last stage. Nothing of it runs before then, and
// no frame is drawn while it is under way, so the screen keeps the old scene's last picture.
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace eng {

class World;

class SceneManager {
public:
  using Builder = std::function<void()>;
  using Stages = std::vector<Builder>;
  // Called once a load, after the teardown: the stages of this build, in order.
  using StagedBuilder = std::function<Stages()>;

  explicit SceneManager(World& world) : world_(world) {}

  void add(int index, Builder builder);
  void addStaged(int index, StagedBuilder builder) { builders_[index] = std::move(builder); }
  bool has(int index) const { return builders_.count(index) > 0; }
  void load(int index) { pending_ = index; }
  void reload() { pending_ = active_; }
  int activeIndex() const { return active_; }
  int loadCount() const { return loads_; }
  // A staged build is under way: the active scene is not complete yet.
  bool loading() const { return next_ < stages_.size(); }

  // Frame phase 2: the next stage of a build under way, else the load asked for. Also used once
  // at start-up. An index with no builder is logged and the current scene stays.
  bool processPending();
  // The whole load in one go, stages and all (start-up). A build under way is finished first.
  void loadNow(int index);

private:
  bool start(int index);
  void runStage();

  World& world_;
  std::map<int, StagedBuilder> builders_;
  std::optional<int> pending_;
  Stages stages_;
  size_t next_ = 0;
  int active_ = -1;
  int loads_ = 0;
};

}  // namespace eng
