#include "app/Dump.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetInfo.h"

namespace app {
namespace {

// A float written as a double shows its binary noise (0.1f as 0.10000000149011612); the
// shortest text that reads back as the same float is what a person expects to see.
Json tidy(float v) {
  char buf[32];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  if (ec != std::errc()) return double(v);
  double d = 0;
  std::from_chars(buf, end, d);
  return d;
}

Json prefValue(const eng::SettingsStore::Value& value) {
  return std::visit(
      [](const auto& v) -> Json {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, float>) return tidy(v);
        else return v;
      },
      value);
}

Json vec3(const glm::vec3& v) { return Json::array({tidy(v.x), tidy(v.y), tidy(v.z)}); }
Json color(const eng::Color& c) { return Json::array({tidy(c.r), tidy(c.g), tidy(c.b), tidy(c.a)}); }

// The picture an object shows: a world sprite, else an interface image.
void picture(const eng::Object& o, Json& j) {
  if (const auto* sr = o.get<eng::SpriteRenderer>()) {
    j["sprite"] = sr->sprite;
    j["tint"] = color(sr->color);
  } else if (const auto* img = o.get<eng::Image>()) {
    j["sprite"] = img->sprite;
    j["tint"] = color(img->color);
  }
}

Json colliders(const eng::Object& o) {
  Json list = Json::array();
  for (const eng::Component* c : o.components())
    if (const auto* col = dynamic_cast<const eng::Collider2D*>(c); col && !c->destroyed())
      list.push_back({{"type", std::string(c->typeName())}, {"enabled", col->enabled()}, {"isTrigger", col->isTrigger()}});
  return list;
}

Json animator(const eng::Animator& a) {
  Json j;
  j["enabled"] = a.enabled();
  j["speed"] = tidy(a.speed);
  j["state"] = a.currentStateName();
  Json params = Json::object();
  Json triggers = Json::array();
  for (const eng::Animator::ParameterValue& p : a.parameterValues()) {
    switch (p.type) {
      case eng::AnimParamType::Bool: params[std::string(p.name)] = p.value != 0.f; break;
      case eng::AnimParamType::Int: params[std::string(p.name)] = int(p.value); break;
      case eng::AnimParamType::Float: params[std::string(p.name)] = tidy(p.value); break;
      case eng::AnimParamType::Trigger:
        if (p.value != 0.f) triggers.push_back(std::string(p.name));
        break;
    }
  }
  j["parameters"] = std::move(params);
  j["pendingTriggers"] = std::move(triggers);
  return j;
}

Json object(const eng::Object& o) {
  Json j;
  j["path"] = o.path();
  j["name"] = o.name();
  j["tag"] = o.tag();
  j["active"] = o.activeInHierarchy();
  j["activeSelf"] = o.activeSelf();
  j["position"] = vec3(o.transform.position());
  j["rotation"] = tidy(o.transform.angleZ());
  j["scale"] = vec3(o.transform.lossyScale());
  picture(o, j);
  if (auto text = eng::widgetText(o)) j["text"] = *text;
  if (auto fill = eng::widgetFill(o)) j["fill"] = tidy(*fill);
  if (auto interactable = eng::widgetInteractable(o)) j["interactable"] = *interactable;
  Json components = Json::array();
  for (const eng::Component* c : o.components())
    if (!c->destroyed()) components.push_back(std::string(c->typeName()));
  j["components"] = std::move(components);
  if (Json c = colliders(o); !c.empty()) j["colliders"] = std::move(c);
  if (const auto* a = o.get<eng::Animator>()) j["animator"] = animator(*a);
  return j;
}

[[noreturn]] void cannotWrite(const std::string& path, int error) {
  throw std::runtime_error("cannot write the dump to " + path + " (" + std::strerror(error) + ")");
}

// Writes all of text and closes fd; 0, or the errno of the first failure.
int writeAndClose(int fd, std::string_view text) {
  int error = 0;
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      error = n < 0 ? errno : EIO;
      break;
    }
    text.remove_prefix(size_t(n));
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0 && error == 0) error = errno;
  return error;
}

// Only a plain file (or none yet) may be swapped for a new one. A link is the user's way of
// saying where the dump goes, and a device or a pipe is a reader waiting for it: renaming over
// either would put a plain file in its place (over /dev/null, for everyone on the machine).
bool replacedWhole(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

void writeThrough(const std::string& path, const std::string& text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) cannotWrite(path, errno);
  if (const int error = writeAndClose(fd, text)) cannotWrite(path, error);
}

// Written beside the target and renamed over it, so a reader sees the old dump or the whole new
// one, never half of either.
void replaceAtomically(const std::string& path, const std::string& text) {
  const std::string temp = path + ".tmp";
  // A leftover temp file, or a link planted under its name, must not be written through.
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) cannotWrite(path, errno);
  int error = writeAndClose(fd, text);
  if (error == 0 && ::rename(temp.c_str(), path.c_str()) != 0) error = errno;
  if (error == 0) return;
  ::unlink(temp.c_str());
  cannotWrite(path, error);
}

}  // namespace

Json makeDump(const eng::Engine& engine) {
  Json dump;
  dump["frame"] = engine.time.frameCount;
  dump["time"] = engine.time.time;
  dump["unscaledTime"] = engine.time.unscaledTime;
  dump["timeScale"] = engine.time.timeScale();
  dump["volume"] = tidy(engine.audio.volume);
  dump["scene"] = engine.scenes.activeIndex();
  // The store hands its keys over sorted and unique, so they go straight to the end: the ordered
  // object's own insert first looks for the key among those before it, which made a dump of 200k
  // keys take most of a minute.
  Json prefs = Json::object();
  auto& rows = prefs.get_ref<Json::object_t&>();
  const auto entries = engine.settings.entries();
  rows.reserve(entries.size());
  for (const auto& [key, value] : entries) rows.emplace_back(key, prefValue(value));
  dump["prefs"] = std::move(prefs);
  Json objects = Json::array();
  engine.world.forEach([&](eng::Object& o) { objects.push_back(object(o)); });
  dump["objects"] = std::move(objects);
  return dump;
}

void writeDump(const eng::Engine& engine, const std::string& path) {
  // Text from the game may hold bytes that are not UTF-8; replacing them beats losing the dump.
  // The whole text is made before the target is touched, so a failure here leaves it as it was.
  const std::string text = makeDump(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  if (replacedWhole(path)) replaceAtomically(path, text);
  else writeThrough(path, text);
}

}  // namespace app
