#include "app/Bot.h"
#include "app/RunBot.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"

namespace app {
namespace {

using Pointer = eng::PointerEvent;

// A person takes in a panel before tapping on it, and gives a tap a moment to take effect; both in
// real seconds, since panels often stand over a frozen game.
constexpr double kReadPause = 0.5;
constexpr double kTapPause = 0.75;

// How long the bot waits before it says the game cannot go on: on a panel with nothing it knows
// to tap, in real seconds; in one level, in seconds of game time, by the jugs it asks for (a jug
// takes the bot about two minutes at most, and a boss fight one or two more); in the tutorial,
// which takes about one.
constexpr double kStuckSeconds = 60;
constexpr double kLevelBaseSeconds = 600;
constexpr double kSecondsPerJug = 180;
constexpr double kTutorialSeconds = 300;

// Panels that stand between the bot and the level's end, and the controls that close them: the
// store's close button and the rating dialog's "not now", named after the operations they call.
constexpr std::string_view kBlockingPanels[] = {"rateUsPanel", "knifeStorePanel"};
constexpr std::string_view kCloseControls[] = {"ClosePanel", "LevelCompleteOnpanel"};
// A full-screen ad, the mark it shows once its countdown has run out, and its close control.
constexpr std::string_view kAdPanel = "FullScreenAd";
constexpr std::string_view kAdFinished = "Finished";
constexpr std::string_view kAdClose = "CloseAd";

// Past this distance from the screen's edge the finger is lifted and put down again elsewhere.
constexpr float kFingerEdge = 24.f;
// Where the finger goes down on the play field, in viewport points, best first.
constexpr glm::vec2 kGripSpots[] = {{0.5f, 0.35f},  {0.3f, 0.35f}, {0.7f, 0.35f}, {0.5f, 0.5f},
                                    {0.3f, 0.5f},   {0.7f, 0.5f},  {0.5f, 0.2f},  {0.15f, 0.35f},
                                    {0.85f, 0.35f}, {0.5f, 0.65f}, {0.15f, 0.6f}, {0.85f, 0.6f}};

bool isWithin(const eng::Object* o, const eng::Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

eng::Object* findActiveIn(eng::Object& root, std::string_view name) {
  if (!root.activeInHierarchy()) return nullptr;
  if (root.name() == name) return &root;
  for (eng::Object* ch : root.children())
    if (eng::Object* o = findActiveIn(*ch, name)) return o;
  return nullptr;
}

glm::vec2 moveTowards(glm::vec2 from, glm::vec2 to, float maxStep) {
  const glm::vec2 d = to - from;
  const float len = glm::length(d);
  if (len <= maxStep || len == 0.f) return to;
  return from + d / len * maxStep;
}

const eng::SpriteRenderer* shown(const eng::Object& o) {
  const auto* sr = o.get<eng::SpriteRenderer>();
  return sr && sr->enabledForDrawing() ? sr : nullptr;
}

// The picture a tagged object is seen by: its own, or that of the part it is a piece of (hazards
// and the bee carry their tagged hitbox below the picture).
const eng::SpriteRenderer* pictureOf(const eng::Object& o) {
  const eng::Object* p = &o;
  for (int up = 0; up < 3 && p; ++up, p = p->parent())
    if (const auto* sr = shown(*p)) return sr;
  return nullptr;
}

const eng::SpriteRenderer* firstShownIn(const eng::Object& o) {
  if (!o.activeInHierarchy()) return nullptr;
  if (const auto* sr = shown(o)) return sr;
  for (const eng::Object* ch : o.children())
    if (const auto* sr = firstShownIn(*ch)) return sr;
  return nullptr;
}

glm::vec2 halfSize(const eng::SpriteRenderer& sr) {
  const glm::vec3 s = sr.object().transform.lossyScale();
  return sr.size * glm::abs(glm::vec2(s)) * 0.5f;
}

bool isProjectile(const eng::Object& o) {
  for (const eng::Component* c : o.components())
    if (!c->destroyed() && c->typeName().find("Projectile") != std::string_view::npos) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------
// The player: what shows on screen decides what to do next.

class Bot {
public:
  Bot(int levels, std::ostream& out) : levels_(std::max(levels, 1)), out_(out) {}

  bool step(eng::Engine& e, eng::FrameInput& in);

private:
  enum class Screen { None, Ad, Privacy, Menu, Waiting, Playing, Blocked, Revive, Completed, Failed };

  Screen read(const eng::Engine& e, const game::GameManager& gm) const;
  void enterScene(const game::GameManager& gm);
  bool completed(eng::Engine& e, eng::FrameInput& in);
  bool failed(eng::Engine& e, eng::FrameInput& in);
  void revive(eng::Engine& e, eng::FrameInput& in);
  void dismiss(eng::Engine& e, eng::FrameInput& in);
  void watchAd(eng::Engine& e, eng::FrameInput& in);
  bool checkStuck(const eng::Engine& e, const game::GameManager* gm);

  eng::Object* control(const eng::Engine& e, std::string_view panel, std::string_view name) const;
  bool tappable(const eng::Engine& e, const eng::Object& o) const;
  bool tap(eng::Engine& e, eng::FrameInput& in, const eng::Object& o);
  bool ready(eng::FrameInput& in);

  double seconds(const eng::Engine& e) const { return started_ ? e.time.time - startedAt_ : 0.0; }
  void report(const eng::Engine& e, const char* outcome);
  bool finish() {
    done_ = true;
    return false;
  }

  const int levels_;
  std::ostream& out_;
  Pilot pilot_;
  int played_ = 0;
  bool done_ = false;
  double now_ = 0;  // unscaled seconds

  // The tap under way and the pause after it.
  std::optional<glm::vec2> tapRelease_;
  double nextTapAt_ = 0;

  // This scene, which is one level (or one attempt at it).
  eng::Id scene_;
  double sceneSince_ = 0;
  Screen screen_ = Screen::None;
  double screenSince_ = 0;
  bool started_ = false;
  double startedAt_ = 0;          // game time
  double startedAtUnscaled_ = 0;  // the same moment in real time
  int level_ = 0;
  double tappedStartAt_ = -1e9;
  bool reported_ = false;
  bool claimed_ = false;
  std::optional<double> completedFlagAt_, failedFlagAt_;
  double lastControllerAt_ = 0;
};

bool Bot::step(eng::Engine& e, eng::FrameInput& in) {
  if (done_) return false;
  now_ = e.time.unscaledTime;

  // A tap is a press this frame and a release the next.
  if (tapRelease_) {
    in.pointer.push_back({Pointer::Type::Up, *tapRelease_});
    tapRelease_.reset();
    return true;
  }

  // A scene still being built has not woken: there is nothing to play yet.
  eng::Object* gmObj = e.scenes.loading() ? nullptr : e.world.findWithTag("GameManager");
  game::GameManager* gm = gmObj ? gmObj->get<game::GameManager>() : nullptr;
  if (!gm) {
    pilot_.release(in);
    return checkStuck(e, nullptr);
  }
  lastControllerAt_ = now_;
  if (gmObj->id() != scene_) enterScene(*gm);
  if (gm->isPlaying && !started_) {
    started_ = true;
    startedAt_ = e.time.time;
    startedAtUnscaled_ = now_;
    level_ = gm->currentLevel;
  }
  if (gm->gameCompleted && !completedFlagAt_) completedFlagAt_ = now_;
  if (gm->gameFailed && !failedFlagAt_) failedFlagAt_ = now_;
  if (!gm->gameFailed) failedFlagAt_.reset();

  const Screen s = read(e, *gm);
  if (s != screen_) {
    screen_ = s;
    screenSince_ = now_;
    nextTapAt_ = std::max(nextTapAt_, now_ + kReadPause);
  }

  switch (s) {
    case Screen::Ad:
      watchAd(e, in);
      break;
    case Screen::Privacy:
      if (eng::Object* c = control(e, "privacyPolicy", "acceptPolicy")) tap(e, in, *c);
      break;
    case Screen::Menu:
      if (eng::Object* c = e.world.find("btnTapToStart"); c && tappable(e, *c) && tap(e, in, *c)) tappedStartAt_ = now_;
      break;
    case Screen::Playing:
      pilot_.steer(e, in);
      break;
    case Screen::Blocked:
      dismiss(e, in);
      break;
    case Screen::Revive:
      revive(e, in);
      break;
    case Screen::Completed:
      if (!completed(e, in)) return false;
      break;
    case Screen::Failed:
      if (!failed(e, in)) return false;
      break;
    case Screen::None:
    case Screen::Waiting:
      pilot_.release(in);
      break;
  }
  return checkStuck(e, gm);
}

Bot::Screen Bot::read(const eng::Engine& e, const game::GameManager& gm) const {
  const eng::World& w = e.world;
  // An ad covers everything, whatever stands behind it.
  if (w.find(kAdPanel)) return Screen::Ad;
  if (w.find("privacyPolicy")) return Screen::Privacy;
  for (std::string_view panel : kBlockingPanels)
    if (w.find(panel)) return Screen::Blocked;
  if (w.find("levelCompletePanel")) return Screen::Completed;
  if (w.find("levelFailedPanel")) return Screen::Failed;
  if (w.find("revivePanel")) return Screen::Revive;
  // One tap starts play; the button stays up a moment after it, and a tap that went nowhere is
  // tried again.
  if (!gm.isPlaying && w.find("btnTapToStart") && now_ - tappedStartAt_ > 3) return Screen::Menu;
  if (gm.isPlaying) return Screen::Playing;
  return Screen::Waiting;
}

void Bot::enterScene(const game::GameManager& gm) {
  scene_ = gm.object().id();
  sceneSince_ = now_;
  screen_ = Screen::None;
  started_ = false;
  level_ = gm.currentLevel;
  tappedStartAt_ = -1e9;
  reported_ = claimed_ = false;
  completedFlagAt_.reset();
  failedFlagAt_.reset();
  pilot_.forgetKnife();
}

// Readiness for a tap on a panel: the finger is off the field and the panel has been read.
bool Bot::ready(eng::FrameInput& in) {
  if (pilot_.fingerDown()) {
    pilot_.release(in);
    return false;
  }
  return now_ >= nextTapAt_;
}

bool Bot::completed(eng::Engine& e, eng::FrameInput& in) {
  if (!ready(in)) return true;
  if (!reported_) {
    reported_ = true;
    report(e, "completed");
    if (++played_ >= levels_) return finish();
  }
  if (!claimed_) {
    // The plain reward, where the panel offers it as a control of its own; with none, Next is all.
    if (eng::Object* c = control(e, "levelCompletePanel", "singleReward")) {
      if (tap(e, in, *c)) claimed_ = true;
      return true;
    }
    claimed_ = true;
  }
  if (eng::Object* c = control(e, "levelCompletePanel", "Next")) tap(e, in, *c);
  return true;
}

bool Bot::failed(eng::Engine& e, eng::FrameInput& in) {
  if (!ready(in)) return true;
  if (!reported_) {
    reported_ = true;
    report(e, "failed");
    if (++played_ >= levels_) return finish();
  }
  if (eng::Object* c = control(e, "levelFailedPanel", "Restart")) tap(e, in, *c);
  return true;
}

void Bot::revive(eng::Engine& e, eng::FrameInput& in) {
  if (!ready(in)) return;
  // A gem when there is one; the video otherwise. Giving up is never the bot's choice.
  if (eng::Object* c = control(e, "revivePanel", "useGemsToRevive")) {
    tap(e, in, *c);
  } else if (eng::Object* v = control(e, "revivePanel", "watchVideoForRevive")) {
    tap(e, in, *v);
  }
}

// A player who asked for the video: it is sat through to the end, and closed once it says the
// reward is earned. An interstitial is sat through the same way.
void Bot::watchAd(eng::Engine& e, eng::FrameInput& in) {
  pilot_.release(in);
  eng::Object* panel = e.world.find(kAdPanel);
  if (!panel || !findActiveIn(*panel, kAdFinished)) return;
  if (eng::Object* c = control(e, kAdPanel, kAdClose)) tap(e, in, *c);
}

void Bot::dismiss(eng::Engine& e, eng::FrameInput& in) {
  if (!ready(in)) return;
  for (std::string_view panel : kBlockingPanels)
    for (std::string_view name : kCloseControls)
      if (eng::Object* c = control(e, panel, name)) {
        tap(e, in, *c);
        return;
      }
}

eng::Object* Bot::control(const eng::Engine& e, std::string_view panel, std::string_view name) const {
  eng::Object* root = e.world.find(panel);
  eng::Object* o = root ? findActiveIn(*root, name) : nullptr;
  return o && tappable(e, *o) ? o : nullptr;
}

// What a person could tap: a button that a press at the widget's centre would press, the widget's
// own or one inside it (or the button it is part of).
bool Bot::tappable(const eng::Engine& e, const eng::Object& o) const {
  if (!o.activeInHierarchy()) return false;
  const std::optional<glm::vec2> centre = e.ui.screenCentre(o);
  if (!centre) return false;
  const eng::UISystem::HitResult hit = e.ui.hitTest(*centre);
  if (!hit.button) return false;
  const eng::Object* b = &hit.button->object();
  return isWithin(b, &o) || isWithin(&o, b);
}

bool Bot::tap(eng::Engine& e, eng::FrameInput& in, const eng::Object& o) {
  if (!ready(in)) return false;
  const std::optional<glm::vec2> centre = e.ui.screenCentre(o);
  if (!centre) return false;
  in.pointer.push_back({Pointer::Type::Down, *centre});
  tapRelease_ = *centre;
  nextTapAt_ = now_ + kTapPause;
  return true;
}

void Bot::report(const eng::Engine& e, const char* outcome) {
  std::ostringstream line;
  line << "level " << level_ << ' ' << outcome << " coins " << e.settings.getInt("coins") << " jugs "
       << e.settings.getInt("totalJugs") << " seconds " << std::fixed << std::setprecision(1) << seconds(e) << '\n';
  out_ << line.str() << std::flush;
}

// A game that cannot go on says so once, naming what the bot waited for, instead of running on.
bool Bot::checkStuck(const eng::Engine& e, const game::GameManager* gm) {
  std::string why;
  const double onScreen = now_ - screenSince_;
  if (!gm) {
    if (now_ - lastControllerAt_ > kStuckSeconds) why = "no game controller (tag GameManager) in the scene";
  } else if (screen_ == Screen::Ad && onScreen > kStuckSeconds) {
    why = "a full-screen ad did not end or its CloseAd control cannot be tapped";
  } else if (screen_ == Screen::Privacy && onScreen > kStuckSeconds) {
    why = "the privacy panel's acceptPolicy control cannot be tapped";
  } else if (screen_ == Screen::Blocked && onScreen > kStuckSeconds) {
    why = "a panel (rateUsPanel or knifeStorePanel) shows no control the bot knows to close it";
  } else if (screen_ == Screen::Completed && onScreen > kStuckSeconds) {
    why = "the completion panel has no Next control to tap";
  } else if (screen_ == Screen::Failed && onScreen > kStuckSeconds) {
    why = "the failure panel has no Restart control to tap";
  } else if (screen_ == Screen::Revive && onScreen > kStuckSeconds) {
    why = "the revive offer took no revive and did not lapse into the failure panel";
  } else if (!started_ && now_ - sceneSince_ > kStuckSeconds) {
    why = e.world.find("btnTapToStart") ? "play did not start after btnTapToStart was tapped"
                                        : "play did not start and btnTapToStart does not show";
  } else if (completedFlagAt_ && screen_ != Screen::Completed && now_ - *completedFlagAt_ > kStuckSeconds) {
    why = "the jug goal was reached but no completion panel (levelCompletePanel) appeared";
  } else if (failedFlagAt_ && (screen_ == Screen::Playing || screen_ == Screen::Waiting) && onScreen > kStuckSeconds &&
             now_ - *failedFlagAt_ > kStuckSeconds) {
    why = "the knife died but neither the revive offer nor the failure panel appeared";
  } else if (started_ && game::GameManager::tutorialMode && seconds(e) > kTutorialSeconds) {
    why = "the tutorial did not hand over to play";
  } else if (const double limit = kLevelBaseSeconds + kSecondsPerJug * double(std::max(gm->jugsToFill, 1.f));
             started_ && (seconds(e) > limit || now_ - startedAtUnscaled_ > 2 * limit)) {
    why = "the level never reached its jug goal (no completion)";
  }
  if (why.empty()) return true;
  std::ostringstream line;
  line << "level " << level_ << " unfinished after " << std::fixed << std::setprecision(1) << seconds(e)
       << " seconds: " << why << '\n';
  out_ << line.str() << std::flush;
  return finish();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Steering

void Pilot::release(eng::FrameInput& in) {
  if (!down_) return;
  in.pointer.push_back({Pointer::Type::Up, finger_});
  down_ = false;
}

void Pilot::look(const eng::Engine& e) {
  things_.clear();
  const eng::Camera* cam = eng::Camera::main();
  const glm::vec2 centre(cam->object().transform.position());
  const glm::vec2 view(cam->viewWidth() * 0.5f, cam->orthographicSize);
  std::unordered_map<eng::Id, glm::vec2, eng::IdHash> seen;
  const bool fresh = e.frame() == lookedAt_ + 1;
  lookedAt_ = e.frame();
  e.world.forEach([&](eng::Object& o) {
    if (!o.activeInHierarchy()) return;
    Kind kind;
    const eng::SpriteRenderer* picture = nullptr;
    if (o.compareTag("Fruit")) {
      // A cut fruit hides its whole picture while the halves fly off: nothing left to cut.
      picture = shown(o);
      if (!picture) return;
      kind = Kind::Fruit;
    } else if (o.compareTag("PowerupHeart")) {
      kind = Kind::Heart;
    } else if (o.compareTag("Bee")) {
      kind = Kind::Bee;
    } else if (o.compareTag("Boss")) {
      kind = Kind::Boss;
    } else if (o.compareTag("Hurdle") || o.compareTag("HurdleBomb") || isProjectile(o)) {
      kind = Kind::Hazard;
    } else {
      return;
    }
    if (!picture) picture = pictureOf(o);
    const eng::Object& drawn = picture ? picture->object() : o;
    // A bee already hit tumbles and shrinks away: it needs no second blow.
    if (kind == Kind::Bee && std::abs(drawn.transform.lossyScale().x) < 0.9f) return;
    const glm::vec2 pos(drawn.transform.position());
    const glm::vec2 half = picture ? halfSize(*picture) : glm::vec2(0.5f);
    // Only what is on screen counts; things still above the top edge are not yet seen.
    if (std::abs(pos.x - centre.x) > view.x + half.x || std::abs(pos.y - centre.y) > view.y + half.y) return;
    // Motion is read over one frame; after a gap in looking, a thing is as good as new.
    const auto last = fresh ? lastSeen_.find(o.id()) : lastSeen_.end();
    const glm::vec2 vel = last == lastSeen_.end() ? glm::vec2(0.f) : pos - last->second;
    seen[o.id()] = pos;
    things_.push_back({kind, pos, half, vel});
  });
  lastSeen_ = std::move(seen);
}

int Pilot::firstHit(glm::vec2 knife, glm::vec2 knifeHalf, glm::vec2 goal, float step) const {
  glm::vec2 k = knife;
  for (int n = 1; n <= tuning.lookAhead; ++n) {
    k = moveTowards(k, goal, step);
    for (const Thing& h : things_) {
      if (h.kind != Kind::Hazard) continue;
      const glm::vec2 p = h.pos + h.vel * float(n);
      if (std::abs(k.x - p.x) < knifeHalf.x + h.half.x + tuning.margin &&
          std::abs(k.y - p.y) < knifeHalf.y + h.half.y + tuning.margin)
        return n;
    }
  }
  return tuning.lookAhead + 1;
}

glm::vec2 Pilot::chooseGoal(glm::vec2 knife, glm::vec2 knifeHalf, float step, const Area& area) const {
  struct Option {
    int cost;
    glm::vec2 goal;
  };
  std::vector<Option> options;
  bool hazards = false;
  const float rest = std::clamp(*restY_, area.yLo, area.yHi);
  for (const Thing& t : things_) {
    if (t.kind == Kind::Hazard) {
      hazards = true;
      continue;
    }
    // Fruit and hearts come down to the knife; the bee and the boss are chased wherever they are.
    const bool low = t.kind == Kind::Fruit || t.kind == Kind::Heart;
    const float top = low ? std::min(area.yHi, rest + tuning.reachUp) : area.yHi;
    const glm::vec2 reach = (knifeHalf + t.half) * glm::vec2(0.6f, 0.8f);
    for (int n = 0; n <= tuning.searchFrames; ++n) {
      const glm::vec2 p = t.pos + t.vel * float(n);
      const glm::vec2 g(std::clamp(p.x, area.xLo, area.xHi), std::clamp(p.y, area.yLo, top));
      if (std::abs(g.x - p.x) > reach.x || std::abs(g.y - p.y) > reach.y) continue;
      if (glm::length(g - knife) > step * float(n) + 1e-4f) continue;
      // The bee first: while it flies the jug takes no juice. A heart waits for fruit up to a second
      // further off.
      const int bias = t.kind == Kind::Bee ? -100000 : t.kind == Kind::Heart ? 60 : 0;
      options.push_back({n + bias, g});
      break;
    }
  }
  std::stable_sort(options.begin(), options.end(), [](const Option& a, const Option& b) { return a.cost < b.cost; });

  const glm::vec2 restSpot(std::clamp(knife.x, area.xLo, area.xHi), rest);
  if (!hazards) return options.empty() ? restSpot : options.front().goal;
  for (const Option& o : options)
    if (firstHit(knife, knifeHalf, o.goal, step) > tuning.lookAhead) return o.goal;

  // Nothing worth having is safe: the clear spot nearest to what was wanted, else the spot that
  // puts off the hit longest.
  const glm::vec2 wanted = options.empty() ? restSpot : options.front().goal;
  if (options.empty() && firstHit(knife, knifeHalf, restSpot, step) > tuning.lookAhead) return restSpot;
  std::vector<glm::vec2> spots;
  constexpr int kColumns = 15;
  for (float dy : {0.f, 1.25f, 2.5f, 4.f})
    for (int i = 0; i < kColumns; ++i)
      spots.push_back({area.xLo + (area.xHi - area.xLo) * float(i) / float(kColumns - 1),
                       std::clamp(rest + dy, area.yLo, area.yHi)});
  std::stable_sort(spots.begin(), spots.end(),
                   [&](glm::vec2 a, glm::vec2 b) { return glm::length(a - wanted) < glm::length(b - wanted); });
  glm::vec2 best = knife;
  int bestHit = firstHit(knife, knifeHalf, knife, step);
  for (glm::vec2 s : spots) {
    const int hit = firstHit(knife, knifeHalf, s, step);
    if (hit > tuning.lookAhead) return s;
    if (hit > bestHit) {
      bestHit = hit;
      best = s;
    }
  }
  return best;
}

void Pilot::press(const eng::Engine& e, glm::vec2 towards, eng::FrameInput& in) {
  const glm::vec2 screen(float(e.screenWidth), float(e.screenHeight));
  // The spot with the most room for the drag ahead, on the field and not on a widget.
  std::optional<glm::vec2> best;
  float bestRoom = -1.f;
  for (glm::vec2 v : kGripSpots) {
    const glm::vec2 p = v * screen;
    if (e.ui.pointerOverUI(p)) continue;
    const float room = std::abs(towards.x) * (towards.x > 0 ? screen.x - p.x : p.x) +
                       std::abs(towards.y) * (towards.y > 0 ? screen.y - p.y : p.y);
    if (room > bestRoom) {
      bestRoom = room;
      best = p;
    }
  }
  if (!best) return;
  in.pointer.push_back({Pointer::Type::Down, *best});
  down_ = true;
  finger_ = *best;
}

void Pilot::steer(const eng::Engine& e, eng::FrameInput& in) {
  eng::Camera* cam = eng::Camera::main();
  eng::Object* knife = e.world.findWithTag("Player");
  if (!cam || !knife) {
    release(in);
    return;
  }
  look(e);
  // A frozen game does not move the knife; the finger rests until it goes on.
  if (e.time.timeScale() <= 0) return;

  const glm::vec2 k(knife->transform.position());
  const eng::SpriteRenderer* art = firstShownIn(*knife);
  const glm::vec2 half = art ? halfSize(*art) : glm::vec2(0.5f, 1.8f);
  if (!restY_) restY_ = k.y;

  const glm::vec2 c(cam->object().transform.position());
  const glm::vec2 view(cam->viewWidth() * 0.5f, cam->orthographicSize);
  Area area{c.x - view.x + half.x, c.x + view.x - half.x, *restY_ - 0.3f, c.y + view.y - half.y};
  if (area.xLo > area.xHi) area.xLo = area.xHi = c.x;
  if (area.yLo > area.yHi) area.yHi = area.yLo;

  const float step = tuning.handSpeed * float(in.dt);
  const glm::vec2 d = moveTowards(k, chooseGoal(k, half, step, area), step) - k;
  if (glm::length(d) < 1e-4f) return;

  const glm::vec3 from = cam->worldToScreen({k, 0.f});
  const glm::vec3 to = cam->worldToScreen({k + d, 0.f});
  const glm::vec2 px(to.x - from.x, to.y - from.y);
  if (!down_) {
    press(e, px, in);
    return;
  }
  const glm::vec2 next = finger_ + px;
  const glm::vec2 screen(float(e.screenWidth), float(e.screenHeight));
  if (next.x < kFingerEdge || next.y < kFingerEdge || next.x > screen.x - kFingerEdge ||
      next.y > screen.y - kFingerEdge) {
    // The finger has run out of screen: lift it and put it down again with room to move.
    release(in);
    return;
  }
  in.pointer.push_back({Pointer::Type::Move, next});
  finger_ = next;
}

BotStep makeBot(eng::Engine& engine, int levels, std::ostream& out) {
  // The free-knife run is a game of its own, with a bot of its own.
  if (engine.scenes.activeIndex() == 1) return makeRunBot(engine, levels, out);
  auto bot = std::make_shared<Bot>(levels, out);
  return [bot](eng::Engine& e, eng::FrameInput& in) { return bot->step(e, in); };
}

}  // namespace app
