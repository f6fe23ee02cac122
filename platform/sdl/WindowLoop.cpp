// The windowed main loop: one engine frame per display frame, paced to the game's target frame
// rate, with the frame time measured rather than assumed (the engine caps what it uses).
//
// Per frame: window size and letterbox are measured first, so the events of this frame map onto
// the area the engine will lay out with; then events, the script's input, the engine's tick (which
// draws through engine.draw), the sound device brought up to date, and the present. A frame that
// ends the run is read back before it is presented, for --screenshot. Each frame's tick, drawing,
// present and whole work are handed to `timed` when the run asks for them.
//
// Start-up is the time to the first frame on screen, so what the first frame does not need waits
// for it: the game's sounds are made once it is presented. Its art is rasterised (or read from the
// disk cache) on worker threads, all of it at once (ArtAhead.h), where the painter would make one
// drawing after another.
//
// A minimised or backgrounded window runs no frames: the engine is paused (which commits the
// store) and the device stops pulling sound; the first frame back carries the whole time away as
// its unscaled frame time, and the engine caps its scaled time as for any long frame.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "platform/sdl/ArtAhead.h"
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

// A render node is what a GPU driver draws through; without one, GL on this machine is software.
bool directRendering() {
#ifdef __linux__
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}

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
  // Without direct rendering the accelerated renderer is a GL that rasterises in software, and
  // loading it is most of a start-up; SDL's own software renderer draws the same frames without
  // it. The hints give way to the user's own SDL_RENDER_DRIVER and SDL_FRAMEBUFFER_ACCELERATION.
  if (!directRendering()) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  // SDL batches consecutive copies of one texture into one draw only when it chose the renderer
  // itself; named, it draws each copy on its own unless asked.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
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
  painter.sprites().keepOnDisk(defaultArtCacheFolder(), defaultPrebuiltArtFolder());
  std::shared_ptr<ArtAhead> firstArt;
  SoundDevice sound(engine.audio, engine.log);
  InputMapper input;

  // Drawing happens inside the engine's tick; timed here, it can be told apart from the tick's own work.
  double drawSeconds = 0;
  bool drew = false;  // a frame of a scene still being built draws nothing and is not presented
  engine.draw = [&] {
    drew = true;
    const double t = now();
    if (!firstArt) {
      // The first frame's drawings all at once on workers, rather than one after another.
      firstArt = std::make_shared<ArtAhead>(painter.artFor(engine, geo.area),
                                            ArtCache(defaultArtCacheFolder(), engine.log, defaultPrebuiltArtFolder()));
      painter.sprites().takeAheadFrom(firstArt);
    }
    painter.draw(engine, geo.area);
    drawSeconds += now() - t;
  };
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
    drawSeconds = 0;
    drew = false;
    const double tickStart = now();
    engine.tick(in);
    const double tickSeconds = now() - tickStart - drawSeconds;
    sound.sync(engine.audio);

    const bool final = (run.quitRequested && run.quitRequested()) || engine.platform.quitRequested() ||
                       (run.stopDue && run.stopDue(engine));
    if (final && run.keepLastFrame && drew) readPixels(renderer.get(), keptFrame());
    // A capture asked for while a scene is being built waits for its first drawn frame.
    if (const std::string path = drew ? engine.platform.takeScreenshotRequest() : std::string(); !path.empty()) {
      Pixels shot;
      const std::string problem = readPixels(renderer.get(), shot) ? writePng(shot, path) : "cannot read the frame";
      engine.log.line(problem.empty() ? "screen capture written to " + path : "screen capture: " + problem);
    }
    const double presentStart = now();
    if (drew) SDL_RenderPresent(renderer.get());
    const double frameEnd = now();

    if (first) {
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kLoaded).count();
      char line[96];
      std::snprintf(line, sizeof line, "first frame on screen %.1f ms after start", ms);
      engine.log.line(line);
      if (run.started) run.started(ms, described);
      deadline = frameStart;
      // The player waits for the first picture, not for sound: it is made from here on, aside.
      if (sound.isOpen()) engine.audio.makeSamples();
    }
    if (run.timed)
      run.timed({tickSeconds * 1000.0, drawSeconds * 1000.0, (frameEnd - presentStart) * 1000.0,
                 (frameEnd - frameStart) * 1000.0, in.dt * 1000.0});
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

  // Every screen size a player tried leaves its art behind; a few hundred megabytes are plenty.
  painter.sprites().disk().trim(uintmax_t(256) << 20);

  // A window closed by its user was presented without being read back: draw the frame once more.
  if (run.keepLastFrame && keptFrame().empty() && !first) {
    measure();
    painter.draw(engine, geo.area);
    readPixels(renderer.get(), keptFrame());
  }
  return 0;
}

}  // namespace sdlfront
