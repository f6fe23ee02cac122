#pragma once
// The scenes under a player who does anything at all: presses anywhere (on widgets, between
// them, in the letterbox), drags of any length, several fingers, the keys the game knows, held
// or tapped, pauses of any length between, the window resized to any shape, for up to a few
// thousand frames, from a save with any level and purse. Nothing may crash, and the purse never
// goes below zero.
//
// The scenes played are kScenes: a scene joins by being listed there.
#include <array>
#include <string>

#include "engine/core/Engine.h"
#include "fuzz/targets/Bytes.h"
#include "game/core/GameManager.h"
#include "game/second_game/MyGameManager.h"
#include "scenes/Scenes.h"

namespace fuzz {

inline constexpr std::array kScenes = {0, 1};
inline constexpr int kMaxFrames = 4000;
// After the input's last action the game runs on a little, so its consequences play out.
inline constexpr int kSettleFrames = 120;

inline int sceneInput(const uint8_t* data, size_t size) {
  Bytes in(data, size);
  game::GameManager::resetClassState();
  game::MyGameManager::resetClassState();
  eng::Engine engine;
  engine.settings.openInMemory();
  engine.random.reseed(in.number<uint32_t>());
  engine.platform.setWallClockStart(1'700'000'000'000 + int64_t(in.number<uint32_t>()) * 1000);
  const int scene = kScenes[in.choice(kScenes.size())];
  // A save as a player could have it, or one no play produces: the loader brings it into range.
  const uint8_t save = in.byte();
  if (save & 1) engine.settings.setInt("Level", int(in.byte()) - 8);
  if (save & 2) engine.settings.setInt("coins", in.number<int32_t>());
  if (save & 4) engine.settings.setInt("diamonds", int(in.byte()) - 8);
  if (save & 8) engine.settings.setInt("privacyPolicy", 1);
  if (save & 16) engine.settings.setInt("turn", int(in.byte()) - 8);
  engine.settings.commitFrame();

  scenes::registerScenes(engine);
  engine.scenes.loadNow(scene);

  using T = eng::PointerEvent::Type;
  std::array<bool, 3> down{};  // fingers 0..2
  std::array<glm::vec2, 3> at{};
  int wait = 0, settle = kSettleFrames;
  for (int frame = 0; frame < kMaxFrames; ++frame) {
    eng::FrameInput input;
    if (wait > 0) {
      --wait;
    } else if (!in.empty()) {
      const uint8_t op = in.byte();
      const size_t finger = (op >> 4) % 3;
      // Points reach a tenth past each edge: into the letterbox.
      auto point = [&] {
        return glm::vec2((in.unit() * 1.2f - 0.1f) * float(engine.screenWidth),
                         (in.unit() * 1.2f - 0.1f) * float(engine.screenHeight));
      };
      switch (op % 8) {
        case 0:
        case 1:  // press, or move while pressed
          at[finger] = point();
          input.pointer.push_back({down[finger] ? T::Move : T::Down, at[finger], int(finger), finger == 0});
          down[finger] = true;
          break;
        case 2:
        case 3:  // release
          if (down[finger]) input.pointer.push_back({T::Up, at[finger], int(finger), finger == 0});
          down[finger] = false;
          break;
        case 4: {  // a tap
          const glm::vec2 p = point();
          input.pointer.push_back({T::Down, p, int(finger), finger == 0});
          input.pointer.push_back({T::Up, p, int(finger), finger == 0});
          break;
        }
        case 5:
        case 6: {  // a key down or up
          const auto key = eng::Key(in.choice(size_t(eng::Key::Count)));
          input.keys.push_back({key, (op & 8) != 0});
          break;
        }
        default:
          if (op & 8) {
            // The window resized, to any shape: a recorded game may ask for any screen size.
            engine.screenWidth = 1 + in.number<uint16_t>() % 4096;
            engine.screenHeight = 1 + in.number<uint16_t>() % 4096;
          } else {
            wait = in.byte() % 64;
          }
          break;
      }
    } else if (--settle < 0) {
      break;
    }
    engine.tick(input);
    // Each scene answers for the purse it pays from: the main game brings a stored coin or gem
    // count into range as it reads it; the run never reads those and pays in jugs.
    const bool purseOk = scene == 0
                             ? engine.settings.getInt("coins") >= 0 && engine.settings.getInt("diamonds") >= 0
                             : engine.settings.getInt("jugFilled") >= 0;
    require(purseOk, "a purse below zero at frame " + std::to_string(engine.frame()));
  }
  game::GameManager::resetClassState();
  game::MyGameManager::resetClassState();
  return 0;
}

}  // namespace fuzz
