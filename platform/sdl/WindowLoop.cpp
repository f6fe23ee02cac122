// The windowed main loop: one engine frame per display frame, paced to the game's target frame
// rate, with the frame time measured rather than assumed (the engine caps what it uses).
//
// Per frame: window size and letterbox are measured first, so the events of this frame map onto
// the area the engine will lay out with; then events, the script's input, the engine's tick (which
// draws through engine.draw), the sound device brought up to date, and the present. A frame that
// ends the run is read back before it is presented, for --screenshot.
//
// A minimised or backgrounded window runs no frames: the engine is paused (which commits the
// store) and the device stops pulling sound; the first frame back carries the whole time away as
// its unscaled frame time, and the engine caps its scaled time as for any long frame.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "platform/sdl/ClipboardShare.h"
#include "platform/sdl/Frontend.h"
#include "platform/sdl/InputMapper.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SoundDevice.h"

namespace sdlfront {

namespace {

// Taken when the program's static data is set up, the nearest this library gets to the start of
// the process: start-up is measured from here to the first frame on screen.
const auto kLoaded = std::chrono::steady_clock::now();

double now() { return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency()); }

struct VideoSession {
  VideoSession() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
      throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() +
                               "); run with --headless where there is no display");
  }
  ~VideoSession() {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    SDL_Quit();
  }
};

using WindowPtr = std::unique_ptr<SDL_Window, decltype(&SDL_DestroyWindow)>;
using RendererPtr = std::unique_ptr<SDL_Renderer, decltype(&SDL_DestroyRenderer)>;

// TAMBLOR_FRAME_TIMES=FILE: one line per frame for the benchmarks, written when the loop ends.
struct FrameLog {
  std::string path;
  std::string header;
  std::vector<std::pair<float, float>> frames;  // interval since the last frame, work of this one (ms)
  ~FrameLog() {
    if (path.empty()) return;
    std::ofstream out(path);
    out << header << "# frame interval_ms work_ms\n";
    for (size_t i = 0; i < frames.size(); ++i) out << i + 1 << ' ' << frames[i].first << ' ' << frames[i].second << '\n';
  }
};

}  // namespace

int runWindowed(eng::Engine& engine, const WindowedRun& run) {
  VideoSession video;
  // Linear filtering: art is rasterised near its drawn size, and the little scaling left should not alias.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");

  const glm::ivec2 size = sizeFromEnvironment({540, 960});
  WindowPtr window(SDL_CreateWindow("Tamblor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI),
                   &SDL_DestroyWindow);
  if (!window)
    throw std::runtime_error(std::string("cannot open a window (") + SDL_GetError() +
                             "); run with --headless where there is no display");
  RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED), &SDL_DestroyRenderer);
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) throw std::runtime_error(std::string("cannot draw in the window (") + SDL_GetError() + ")");

  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer.get(), &info);
  WindowGeometry geo;
  auto measure = [&] {
    SDL_GetWindowSize(window.get(), &geo.window.x, &geo.window.y);
    SDL_GetRendererOutputSize(renderer.get(), &geo.drawable.x, &geo.drawable.y);
    geo.area = fitGameArea(geo.drawable.x, geo.drawable.y);
    engine.screenWidth = std::max(1, geo.area.w);
    engine.screenHeight = std::max(1, geo.area.h);
  };
  measure();
  const std::string described = "window " + std::to_string(geo.window.x) + "x" + std::to_string(geo.window.y) +
                                ", drawable " + std::to_string(geo.drawable.x) + "x" +
                                std::to_string(geo.drawable.y) + ", renderer " + (info.name ? info.name : "?");
  engine.log.line(described);

  Painter painter(renderer.get(), findAssets(), engine.log);
  SoundDevice sound(engine.audio, engine.log);
  InputMapper input;

  engine.draw = [&] { painter.draw(engine, geo.area); };
  engine.platform.urlOpener = [&log = engine.log](const std::string& url) {
    // SDL hands the link to the desktop without a shell; it cannot tell whether a browser took it.
    const bool asked = SDL_OpenURL(url.c_str()) == 0;
    log.line("url: asked the desktop to open " + url + (asked ? "" : std::string(" and it refused: ") + SDL_GetError()));
    return true;
  };
  engine.platform.sharer = [&log = engine.log](const eng::ShareIntent& intent) { return copyToClipboard(intent, log); };
  // The painter and the window go when this returns; the engine must not call into them after.
  struct Detach {
    eng::Engine& e;
    ~Detach() {
      e.draw = nullptr;
      e.platform.urlOpener = nullptr;
      e.platform.sharer = nullptr;
    }
  } detach{engine};

  FrameLog frameLog;
  if (const char* p = std::getenv("TAMBLOR_FRAME_TIMES"); p && *p) frameLog.path = p;

  bool running = true;
  bool background = false;
  auto goBackground = [&] {
    if (background) return;
    background = true;
    engine.pause();
    sound.setPaused(true);
    engine.log.line("window: in the background; no frames until it is back");
  };
  auto goForeground = [&] {
    if (!background) return;
    background = false;
    engine.resume();
    sound.setPaused(false);
  };
  auto minimised = [&] { return (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED) != 0; };
  auto handle = [&](const SDL_Event& e, eng::FrameInput& in) {
    switch (e.type) {
      case SDL_QUIT:
      case SDL_APP_TERMINATING: running = false; return;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND: goBackground(); return;
      case SDL_APP_DIDENTERFOREGROUND: goForeground(); return;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE: running = false; return;
          case SDL_WINDOWEVENT_MINIMIZED: goBackground(); return;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            if (minimised()) goBackground();
            return;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            if (!minimised()) goForeground();
            return;
          default: return;
        }
      default:
        // Input that arrives in the background is of no frame; the engine makes up any lost release.
        if (!background) input.handle(e, geo, in);
        return;
    }
  };

  const double start = now();
  double last = start, deadline = start;
  bool first = true;
  while (running) {
    if (run.stopDue && run.stopDue(engine)) break;
    measure();
    eng::FrameInput in;
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, in);
    if (!running) break;
    if (background) {
      SDL_WaitEventTimeout(nullptr, 200);
      continue;
    }

    const int fps = engine.platform.targetFrameRate > 0 ? engine.platform.targetFrameRate : 60;
    const double period = 1.0 / fps;
    const double frameStart = now();
    in.dt = first ? period : frameStart - last;
    last = frameStart;
    if (run.feed) run.feed(engine.time.unscaledTime + in.dt, in);
    engine.tick(in);
    sound.sync(engine.audio);

    const bool final = (run.quitRequested && run.quitRequested()) || engine.platform.quitRequested() ||
                       (run.stopDue && run.stopDue(engine));
    if (final && run.keepLastFrame) readPixels(renderer.get(), keptFrame());
    if (const std::string path = engine.platform.takeScreenshotRequest(); !path.empty()) {
      Pixels shot;
      const std::string problem = readPixels(renderer.get(), shot) ? writePng(shot, path) : "cannot read the frame";
      engine.log.line(problem.empty() ? "screen capture written to " + path : "screen capture: " + problem);
    }
    SDL_RenderPresent(renderer.get());
    const double frameEnd = now();

    if (first) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
      char line[96];
      std::snprintf(line, sizeof line, "first frame on screen %.1f ms after start", ms);
      engine.log.line(line);
      frameLog.header = "# startup_ms " + std::to_string(ms) + "\n# " + described + "\n";
      deadline = frameStart;
    }
    if (!frameLog.path.empty())
      frameLog.frames.emplace_back(float(in.dt * 1000.0), float((frameEnd - frameStart) * 1000.0));
    first = false;
    if (final) break;

    // Pace to the target: sleep most of the wait, then spin the last millisecond, which the
    // system's sleep cannot hit. A frame that ran long starts the next one at once, without
    // rushing later frames to catch up.
    deadline += period;
    const double t = now();
    if (deadline < t - period) deadline = t;
    if (deadline - t > 0.002) SDL_Delay(Uint32((deadline - t - 0.001) * 1000.0));
    while (now() < deadline) {
    }
  }

  // A window closed by its user was presented without being read back: draw the frame once more.
  if (run.keepLastFrame && keptFrame().empty() && !first) {
    measure();
    painter.draw(engine, geo.area);
    readPixels(renderer.get(), keptFrame());
  }
  return 0;
}

}  // namespace sdlfront
