#pragma once
// The run of the program: one engine set up from the options, the start scene, frames until a
// stop condition, then the store flushed and the dump written.
//
// Headless frames are exactly 1/60 s of unscaled time and run as fast as the machine goes, so a
// seed and a script replay the same game to the last bit. Parts of the program that come later
// (the bot, the screenshot writer, the window) plug in through hooks(); while one is missing its
// option says so and exits with status 2, and a run without --headless goes on headless.
//
// --record hooks in where the bot does, as the last to see each frame's input before the frame
// runs, so a window's, a script's and the bot's input are written down alike (app/Record.h).
#include <functional>
#include <iosfwd>
#include <string>

#include "app/CommandLine.h"
#include "engine/input/Input.h"

namespace eng {
class Engine;
}

namespace app {

class FrameTimes;
class ScriptPlayer;

inline constexpr double kFrameSeconds = 1.0 / 60.0;
// How long a run without a window and without a stop condition plays, so that a bare `tamblor` in a
// build without a window ends by itself.
inline constexpr double kFallbackSeconds = 10.0;

// The bot's turn before each frame: it adds its input and answers false once it has played its
// levels, which ends the run.
using BotStep = std::function<bool(eng::Engine&, eng::FrameInput&)>;

struct Hooks {
  // Starts a bot for `levels` levels; it writes one summary line per level to `out`.
  std::function<BotStep(eng::Engine&, int levels, std::ostream& out)> bot;
  // Draws the current state off screen and writes it as PNG to `path`; returns what went wrong,
  // or nothing when the file was written.
  std::function<std::string(eng::Engine&, const std::string& path)> screenshot;
  // The windowed main loop: frames at the display's pace until the window closes, the game quits
  // or stopDue() says so; feeds the script player and the bot (when they are given) before each
  // frame; writes each frame's times to the FrameTimes when it is given; returns an exit status.
  std::function<int(eng::Engine&, const Options&, ScriptPlayer*, const BotStep&, FrameTimes*)> windowedLoop;
  // Asked before a windowed run: what keeps a window from being seen (no display at all), or
  // nothing when one can open.
  std::function<std::string()> displayProblem;
};
Hooks& hooks();

// True once --frames or --seconds is reached (the checks every loop makes before a frame).
bool stopDue(const eng::Engine& engine, const Options& options);

// The headless frames: script steps and the bot's input go into each frame until a stop condition,
// the script's quit or the game's own quit. Throws ScriptError for a step that cannot be done.
// Each frame's tick goes to `times` when it is given.
void runHeadless(eng::Engine& engine, const Options& options, ScriptPlayer* player, const BotStep& bot,
                 FrameTimes* times = nullptr);

// Runs the program; errors are one line on `err`, the exit status is returned. A run that played
// but could not keep its progress on disk (the store ran from memory, or changes were left
// unsaved) ends with kExitFailure, after the line that said why.
int run(const Options& options, std::ostream& out, std::ostream& err);
int run(const Options& options);

}  // namespace app
