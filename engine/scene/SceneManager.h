#pragma once
// Scenes by build index. A load asked for during a frame happens at the start of the next one:
// every object goes except the roots kept across loads, then the scene's builder runs. Static
// (class-level) state of components is untouched, which is how intent carries across a reload.
#include <functional>
#include <map>
#include <optional>

namespace eng {

class World;

class SceneManager {
public:
  using Builder = std::function<void()>;
  explicit SceneManager(World& world) : world_(world) {}

  void add(int index, Builder builder) { builders_[index] = std::move(builder); }
  bool has(int index) const { return builders_.count(index) > 0; }
  void load(int index) { pending_ = index; }
  void reload() { pending_ = active_; }
  int activeIndex() const { return active_; }
  int loadCount() const { return loads_; }

  // Frame phase 2; also used once at start-up. An index with no builder is logged and the
  // current scene stays.
  bool processPending();
  void loadNow(int index);

private:
  World& world_;
  std::map<int, Builder> builders_;
  std::optional<int> pending_;
  int active_ = -1;
  int loads_ = 0;
};

}  // namespace eng
