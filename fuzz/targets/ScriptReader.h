#pragma once
// The script reader: any text is either a script or one ScriptError line naming the file and line;
// a script that reads then plays on an engine without a scene (its clicks find nothing, which is
// a ScriptError too) and every frame it feeds is one a window could have given.
#include <cmath>
#include <string>
#include <string_view>

#include "app/Script.h"
#include "engine/core/Engine.h"
#include "fuzz/targets/Bytes.h"

namespace fuzz {

inline constexpr int kScriptFrames = 600;

inline void checkErrorLine(const std::string& what) {
  require(what.rfind("script fuzz.txt:", 0) == 0, "a script error that does not name the file: " + what);
  require(what.find('\n') == std::string::npos && what.find('\0') == std::string::npos,
          "a script error of more than one line");
}

inline int scriptReader(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  app::Script script;
  try {
    script = app::parseScript(text, "fuzz.txt");
  } catch (const app::ScriptError& e) {
    checkErrorLine(e.what());
    return 0;
  }
  int lastLine = 0;
  for (const app::Step& s : script.steps) {
    require(s.line > lastLine, "steps out of file order");
    lastLine = s.line;
    require(s.frame != 0, "a step of play at frame 0");
    require(std::isfinite(s.at) && s.at >= 0, "a step at no time");
  }

  eng::Engine engine;
  engine.settings.openInMemory();
  if (script.setUp.screen) {
    engine.screenWidth = script.setUp.screen->x;
    engine.screenHeight = script.setUp.screen->y;
  }
  app::ScriptPlayer player(std::move(script));
  for (int f = 0; f < kScriptFrames && !player.quitRequested() && !player.finished(); ++f) {
    eng::FrameInput in;
    try {
      player.feed(engine.time.unscaledTime + in.dt, in);
    } catch (const app::ScriptError& e) {
      checkErrorLine(e.what());
      break;
    }
    require(in.dt > 0 && std::isfinite(in.dt), "a frame of no length");
    for (const eng::PointerEvent& p : in.pointer)
      require(std::isfinite(p.position.x) && std::isfinite(p.position.y), "a pointer nowhere");
    engine.tick(in);
  }
  return 0;
}

}  // namespace fuzz
