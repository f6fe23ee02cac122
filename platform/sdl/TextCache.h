#pragma once
// Text as textures, with SDL2_ttf and the DejaVu faces.
//
// Laying out and rasterising a line costs far more than drawing it, and most labels show the same
// text for many frames, so rendered text is kept, keyed by what shapes the pixels: the text, the
// point size, the face, the wrap width and the line alignment. Text is rendered white and tinted
// when drawn, so a label that fades or flashes through colours reuses one texture. Entries unused
// for a while go first when the cache passes its budget; fonts are kept per (face, size).
//
// Sizes are the height of a line, as the engine's labels and world text give them; the face's
// point size is found from its own line height, measured once. Wrapped text is broken into lines
// at one reference size, so the same words share a line on every screen.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/sdl/SpriteCache.h"

namespace eng {
class Log;
}

namespace sdlfront {

enum class LineAlign { Left, Centre, Right };

class TextCache {
public:
  TextCache(SDL_Renderer* renderer, eng::Log& log);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // White text whose lines are `lineHeight` pixels high, broken at `wrapPixels` (0: only at
  // newlines); empty on failure.
  const Texture* get(std::string_view text, float lineHeight, bool bold, int wrapPixels, LineAlign align);
  // Once per frame, after drawing: evicts what went unused while over budget.
  void endFrame();

  size_t entries() const { return texts_.size(); }
  size_t budget = size_t(48) << 20;  // bytes of text textures
  size_t maxFonts = 48;

private:
  struct Font {
    TTF_Font* font = nullptr;
    uint64_t lastUsed = 0;
  };
  struct Entry {
    Texture tex;
    uint64_t lastUsed = 0;
  };
  using Key = std::tuple<std::string, int, bool, int, LineAlign>;

  TTF_Font* font(int pointSize, bool bold);
  // Line height per point of the face: DejaVu's lines are taller than its em.
  float lineHeightPerPoint(bool bold);
  // The text with newlines where it breaks at a width of `widthInLines` line heights.
  std::string breakLines(const std::string& text, float widthInLines, bool bold);

  SDL_Renderer* renderer_;
  eng::Log& log_;
  bool ttf_ = false;
  bool warned_ = false;
  float perPoint_[2] = {0.f, 0.f};
  uint64_t frame_ = 1;
  size_t bytes_ = 0;
  std::map<std::pair<int, bool>, Font> fonts_;
  std::map<Key, Entry> texts_;
};

}  // namespace sdlfront
