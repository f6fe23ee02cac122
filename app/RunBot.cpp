#include "app/RunBot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "game/second_game/Boss.h"
#include "game/second_game/MyGameManager.h"
#include "game/second_game/SASPlayer.h"
#include "game/second_game/ui/canves_click.h"

namespace app {

namespace {

using Pointer = eng::PointerEvent;

constexpr double kTapPause = 0.75;      // real seconds between two taps
constexpr double kReadPause = 1.2;      // a panel that has just come up is read before it is tapped
constexpr double kStuckSeconds = 900;   // a level that shows no end in this long is reported stuck
constexpr float kHandSpeed = 9.f;       // world units per second
constexpr float kGridStep = 0.5f;
constexpr float kMargin = 0.5f;
constexpr int kLookFrames = 90;
constexpr float kBossFloor = 1.7f;      // stays below the boss's alarm strip
constexpr float kFieldCeiling = 0.5f;   // fruit rides down to the knife; waiting low leaves time to dodge
constexpr glm::vec2 kKnifeHalf{0.17f, 0.9f};
constexpr float kFingerEdge = 24.f;

// Buttons the bot presses when it sees them, in order of preference: the prompts that cover the
// panels first ("Hide" is the rating prompt's "later"), then the way on.
constexpr const char* kTaps[] = {"accepted_policy", "HideCongrats", "Hide", "review_no", "click_restart", "play_btn"};

struct Thing {
  bool hazard;
  glm::vec2 pos, half, vel;  // vel: world units per frame
};

glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float step) {
  const glm::vec2 d = to - from;
  const float len = glm::length(d);
  return len <= step || len == 0.f ? to : from + d / len * step;
}

class RunBot {
public:
  RunBot(int levels, std::ostream& out) : levels_(levels), out_(out) {}

  bool step(eng::Engine& e, eng::FrameInput& in) {
    now_ = e.time.unscaledTime;
    if (tapRelease_) {
      in.pointer.push_back({Pointer::Type::Up, *tapRelease_});
      tapRelease_.reset();
      return true;
    }
    // A scene still being built has not woken: there is nothing to play yet.
    eng::Object* gmObj = e.scenes.loading() ? nullptr : e.world.find("MyGameManager");
    auto* gm = gmObj ? gmObj->get<game::MyGameManager>() : nullptr;
    if (!gm) return stuck(e, "the run's controller");
    if (gmObj->id() != scene_) {
      scene_ = gmObj->id();
      sceneAt_ = now_;
      levelDone_ = false;
      lastSeen_.clear();
      down_ = false;
    }
    auto* cc = gm->canvesClick.get();
    if (!levelDone_ && cc) {
      if (shown(cc->panel_gameCompleat)) finish(e, "completed");
      else if (shown(cc->panel_gameOver) || shown(cc->panel_review)) finish(e, "failed");
    }
    // The last level's outcome stays on the screen a moment before the bot lets go.
    if (reported_ >= levels_) return now_ < doneAt_ + kReadPause;
    eng::Object* button = nullptr;
    for (const char* name : kTaps)
      if ((button = visibleButton(e, name))) break;
    if (!button) seen_ = eng::Id{};
    else if (button->id() != seen_) {
      seen_ = button->id();
      seenAt_ = now_;
    }
    // Whatever fell behind the panels while they showed is on the field when play starts: the bot
    // lets what is about to land on the knife go by first, as a person watching would.
    const std::vector<Thing> things = look(e);
    const bool threatened = gm->player && firstHit(glm::vec2(gm->player->transform.position()),
                                                   glm::vec2(gm->player->transform.position()), 0.f,
                                                   things) <= kLookFrames;
    if (button && button->name() == std::string_view("play_btn") && threatened) button = nullptr;
    if (button && now_ >= nextTapAt_ && now_ >= seenAt_ + kReadPause) {
      release(in);
      tap(e, in, *button);
      return true;
    }
    if (gm->isPlaying && gm->player && gm->player->activeInHierarchy() && e.time.timeScale() > 0)
      steer(e, *gm, things, in);
    else release(in);
    if (now_ - sceneAt_ > kStuckSeconds) return stuck(e, "the end of the level");
    return true;
  }

private:
  static bool shown(const eng::ObjectRef& o) { return o && o->activeInHierarchy(); }

  eng::Object* visibleButton(const eng::Engine& e, const char* name) const {
    for (eng::Button* b : e.world.findAllOfType<eng::Button>()) {
      if (b->object().name() != name || !b->interactable) continue;
      const std::optional<glm::vec2> centre = e.ui.screenCentre(b->object());
      if (!centre) continue;
      const eng::UISystem::HitResult hit = e.ui.hitTest(*centre);
      if (hit.button == b) return &b->object();
    }
    return nullptr;
  }

  void tap(const eng::Engine& e, eng::FrameInput& in, const eng::Object& o) {
    const std::optional<glm::vec2> centre = e.ui.screenCentre(o);
    if (!centre) return;
    in.pointer.push_back({Pointer::Type::Down, *centre});
    tapRelease_ = *centre;
    nextTapAt_ = now_ + kTapPause;
  }

  void release(eng::FrameInput& in) {
    if (!down_) return;
    in.pointer.push_back({Pointer::Type::Up, finger_});
    down_ = false;
  }

  void finish(const eng::Engine& e, const char* outcome) {
    levelDone_ = true;
    ++reported_;
    doneAt_ = now_;
    std::ostringstream line;
    line << "level " << e.settings.getInt("Level") - (outcome[0] == 'c' ? 1 : 0) << ' ' << outcome << " jugs "
         << e.settings.getInt("jugFilled") << " seconds " << std::fixed << std::setprecision(1) << (now_ - sceneAt_)
         << '\n';
    out_ << line.str() << std::flush;
  }

  bool stuck(const eng::Engine& e, const char* what) {
    if (now_ - sceneAt_ <= kStuckSeconds) return true;
    out_ << "level " << e.settings.getInt("Level") << " unfinished after " << std::fixed << std::setprecision(1)
         << (now_ - sceneAt_) << " seconds: waited for " << what << '\n'
         << std::flush;
    return false;
  }

  std::vector<Thing> look(const eng::Engine& e) {
    std::vector<Thing> things;
    std::unordered_map<eng::Id, glm::vec2, eng::IdHash> seen;
    for (const char* tag : {"RunFruit", "RunObstacle", "RunSeed"})
      for (eng::Object* o : e.world.findAllWithTag(tag)) {
        const glm::vec2 p(o->transform.position());
        glm::vec2 half{0.4f};
        if (auto* sr = o->get<eng::SpriteRenderer>()) half = sr->size * glm::vec2(o->transform.lossyScale()) * 0.5f;
        const auto last = lastSeen_.find(o->id());
        const glm::vec2 vel = last == lastSeen_.end() ? glm::vec2(0.f, -0.05f) : p - last->second;
        seen[o->id()] = p;
        things.push_back({tag[3] != 'F', p, half, vel});
      }
    lastSeen_ = std::move(seen);
    return things;
  }

  // The first frame at which the knife, heading straight for `goal`, would meet a hazard; past the
  // look-ahead when it meets none. The present frame is not counted: nothing can change it.
  int firstHit(glm::vec2 k, glm::vec2 goal, float step, const std::vector<Thing>& things) const {
    for (int f = 1; f <= kLookFrames; f += 2) {
      const glm::vec2 p = moveTowards(k, goal, step * float(f));
      for (const Thing& t : things) {
        if (!t.hazard) continue;
        const glm::vec2 h = t.pos + t.vel * float(f);
        if (std::abs(p.x - h.x) < kKnifeHalf.x + t.half.x + kMargin &&
            std::abs(p.y - h.y) < kKnifeHalf.y + t.half.y + kMargin)
          return f;
      }
    }
    return kLookFrames + 1;
  }

  void steer(const eng::Engine& e, const game::MyGameManager& gm, const std::vector<Thing>& things,
             eng::FrameInput& in) {
    eng::Camera* cam = eng::Camera::main();
    auto* mover = gm.player->get<game::SASPlayer>();
    if (!cam || !mover) return;
    const glm::vec2 k(gm.player->transform.position());
    const float step = kHandSpeed * float(in.dt);

    const game::boss0* boss = nullptr;
    for (game::boss0* b : e.world.findAllOfType<game::boss0>())
      if (b->tush2 && b->Health >= 1.f) boss = b;
    const game::MoveArea& box = mover->moveArea;
    const float top = boss ? std::min(box.height, kBossFloor) : kFieldCeiling;

    std::optional<glm::vec2> best;
    float bestValue = -1e9f;
    for (float y = box.y + 0.3f; y <= top; y += kGridStep)
      for (float x = box.x + 0.2f; x <= box.width - 0.2f; x += kGridStep) {
        const glm::vec2 g{x, y};
        if (firstHit(k, g, step, things) <= kLookFrames) continue;
        const float frames = glm::length(g - k) / step;
        float value = -0.05f * glm::length(g - k);
        if (boss) {
          value -= std::abs(g.x - glm::vec2(boss->object().transform.position()).x) + 0.3f * std::abs(g.y + 1.f);
        } else {
          float nearest = 6.f;
          for (const Thing& t : things)
            if (!t.hazard) nearest = std::min(nearest, glm::length(t.pos + t.vel * frames - g));
          value -= nearest + 0.1f * std::abs(g.y + 2.f);
        }
        if (value > bestValue) {
          bestValue = value;
          best = g;
        }
      }
    // Boxed in: the way that meets a hazard latest.
    if (!best) {
      int latest = 0;
      for (float y = box.y + 0.3f; y <= top; y += kGridStep)
        for (float x = box.x + 0.2f; x <= box.width - 0.2f; x += kGridStep) {
          const int hit = firstHit(k, {x, y}, step, things);
          if (hit > latest) {
            latest = hit;
            best = glm::vec2(x, y);
          }
        }
    }
    if (!best) return;
    const glm::vec2 d = moveTowards(k, *best, step) - k;
    if (glm::length(d) < 1e-4f) return;
    const glm::vec3 a = cam->worldToScreen({k, 0.f});
    const glm::vec3 b = cam->worldToScreen({k + d, 0.f});
    const glm::vec2 px(b.x - a.x, b.y - a.y);
    const glm::vec2 screen(float(e.screenWidth), float(e.screenHeight));
    if (!down_) {
      // Down where the drag has room and nothing but the field is under the finger.
      for (glm::vec2 v : {glm::vec2(0.5f, 0.4f), glm::vec2(0.3f, 0.55f), glm::vec2(0.7f, 0.55f)}) {
        const glm::vec2 p = v * screen;
        if (e.ui.pointerOverUI(p)) continue;
        in.pointer.push_back({Pointer::Type::Down, p});
        down_ = true;
        finger_ = p;
        break;
      }
      return;
    }
    const glm::vec2 next = finger_ + px;
    if (next.x < kFingerEdge || next.y < kFingerEdge || next.x > screen.x - kFingerEdge ||
        next.y > screen.y - kFingerEdge) {
      release(in);
      return;
    }
    in.pointer.push_back({Pointer::Type::Move, next});
    finger_ = next;
  }

  int levels_;
  std::ostream& out_;
  int reported_ = 0;
  double now_ = 0, sceneAt_ = 0, nextTapAt_ = 0, doneAt_ = 0, seenAt_ = 0;
  eng::Id seen_;  // the button the bot is reading, since seenAt_
  eng::Id scene_;
  bool levelDone_ = false;
  std::optional<glm::vec2> tapRelease_;
  bool down_ = false;
  glm::vec2 finger_{0.f};
  std::unordered_map<eng::Id, glm::vec2, eng::IdHash> lastSeen_;
};

}  // namespace

BotStep makeRunBot(eng::Engine& engine, int levels, std::ostream& out) {
  auto bot = std::make_shared<RunBot>(levels, out);
  return [bot](eng::Engine& e, eng::FrameInput& in) { return bot->step(e, in); };
}

}  // namespace app
