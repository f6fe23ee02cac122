#include "app/Dump.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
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
      list.push_back({{"type", std::string(c->typeName())}, {"enabled", col->enabled()}, {"isTrigger", col->isTrigger}});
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

}  // namespace

Json makeDump(const eng::Engine& engine) {
  Json dump;
  dump["frame"] = engine.time.frameCount;
  dump["time"] = engine.time.time;
  dump["unscaledTime"] = engine.time.unscaledTime;
  dump["timeScale"] = engine.time.timeScale();
  dump["volume"] = tidy(engine.audio.volume);
  dump["scene"] = engine.scenes.activeIndex();
  Json prefs = Json::object();
  for (const auto& [key, value] : engine.settings.entries()) prefs[key] = prefValue(value);
  dump["prefs"] = std::move(prefs);
  Json objects = Json::array();
  engine.world.forEach([&](eng::Object& o) { objects.push_back(object(o)); });
  dump["objects"] = std::move(objects);
  return dump;
}

void writeDump(const eng::Engine& engine, const std::string& path) {
  // Text from the game may hold bytes that are not UTF-8; replacing them beats losing the dump.
  const std::string text = makeDump(engine).dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
  const std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write the dump to " + path + " (" + std::strerror(errno) + ")");
    out << text;
    out.flush();
    if (!out) throw std::runtime_error("cannot write the dump to " + path);
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    const std::string why = ec.message();
    std::filesystem::remove(temp, ec);
    throw std::runtime_error("cannot write the dump to " + path + " (" + why + ")");
  }
}

}  // namespace app
