#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace sdlfront {

namespace {
constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, eng::Log& log) : renderer_(renderer), log_(log) {
  ttf_ = TTF_Init() == 0;
  if (!ttf_) log_.line(std::string("text: SDL_ttf did not start (") + TTF_GetError() + "); labels draw nothing");
}

TextCache::~TextCache() {
  for (auto& [key, e] : texts_) SDL_DestroyTexture(e.tex.texture);
  for (auto& [key, f] : fonts_) TTF_CloseFont(f.font);
  if (ttf_) TTF_Quit();
}

TTF_Font* TextCache::font(int pointSize, bool bold) {
  const auto key = std::make_pair(pointSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.font;
  }
  // A label whose scale animates asks for a new size every frame: drop the longest unused face.
  if (fonts_.size() >= maxFonts) {
    auto oldest = std::min_element(fonts_.begin(), fonts_.end(),
                                   [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
    TTF_CloseFont(oldest->second.font);
    fonts_.erase(oldest);
  }
  TTF_Font* f = TTF_OpenFont(bold ? kBold : kRegular, pointSize);
  if (!f) {
    if (!warned_) log_.line(std::string("text: cannot open the DejaVu fonts (") + TTF_GetError() +
                            "); install fonts-dejavu-core; labels draw nothing");
    warned_ = true;
    return nullptr;
  }
  fonts_[key] = {f, frame_};
  return f;
}

float TextCache::lineHeightPerPoint(bool bold) {
  float& k = perPoint_[bold ? 1 : 0];
  if (k <= 0.f) {
    constexpr int kProbe = 100;
    TTF_Font* f = font(kProbe, bold);
    k = f ? float(TTF_FontHeight(f)) / float(kProbe) : 1.f;
    if (k <= 0.f) k = 1.f;
  }
  return k;
}

std::string TextCache::breakLines(const std::string& text, float widthInLines, bool bold) {
  // Hinting rounds glyph advances to whole pixels, so small text is a little wider than large
  // text scaled down, and breaking at each size would put different words on each line. Lines
  // are broken once at a reference size instead; at small sizes they may overrun by a few pixels.
  constexpr int kReferencePoints = 64;
  TTF_Font* ref = font(kReferencePoints, bold);
  if (!ref) return text;
  const float limit = widthInLines * lineHeightPerPoint(bold) * float(kReferencePoints);
  auto width = [&](const std::string& s) {
    int w = 0, h = 0;
    TTF_SizeUTF8(ref, s.c_str(), &w, &h);
    return float(w);
  };
  std::string out;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string paragraph = text.substr(start, end - start);
    std::string line;
    size_t at = 0;
    while (at < paragraph.size()) {
      const size_t space = std::min(paragraph.find(' ', at), paragraph.size());
      const std::string word = paragraph.substr(at, space - at);
      at = space + 1;
      if (word.empty()) continue;
      const std::string longer = line.empty() ? word : line + ' ' + word;
      // A word longer than the whole width keeps a line of its own and overruns it.
      if (!line.empty() && width(longer) > limit) {
        out += line + '\n';
        line = word;
      } else {
        line = longer;
      }
    }
    out += line;
    if (end >= text.size()) break;
    out += '\n';
    start = end + 1;
  }
  return out;
}

const Texture* TextCache::get(std::string_view text, float lineHeight, bool bold, int wrapPixels, LineAlign align) {
  if (!ttf_ || text.empty() || !(lineHeight > 0.f)) return nullptr;
  const int points = int(std::lround(lineHeight / lineHeightPerPoint(bold)));
  if (points < 1) return nullptr;
  Key key{std::string(text), points, bold, std::max(0, wrapPixels), align};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.tex.texture ? &it->second.tex : nullptr;
  }
  Entry& e = texts_[key];
  e.lastUsed = frame_;
  TTF_Font* f = font(points, bold);
  if (!f) return nullptr;
  TTF_SetFontWrappedAlign(f, align == LineAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                             : align == LineAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
  const std::string lines = wrapPixels > 0 ? breakLines(std::get<0>(key), float(wrapPixels) / lineHeight, bold)
                                           : std::get<0>(key);
  // With the breaks made, a wrap width of 0 breaks at newlines only (the unwrapped renderer would
  // draw them as boxes).
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, lines.c_str(), SDL_Color{255, 255, 255, 255}, 0);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
  e.tex = {t, s->w, s->h, false, nullptr};
  SDL_FreeSurface(s);
  if (!t) return nullptr;
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  bytes_ += size_t(e.tex.w) * size_t(e.tex.h) * 4;
  return &e.tex;
}

void TextCache::endFrame() {
  if (bytes_ > budget) {
    std::vector<std::pair<uint64_t, Key>> byAge;
    for (const auto& [key, e] : texts_)
      if (e.lastUsed < frame_) byAge.emplace_back(e.lastUsed, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [age, key] : byAge) {
      if (bytes_ <= budget) break;
      auto it = texts_.find(key);
      if (it->second.tex.texture) {
        bytes_ -= size_t(it->second.tex.w) * size_t(it->second.tex.h) * 4;
        SDL_DestroyTexture(it->second.tex.texture);
      }
      texts_.erase(it);
    }
  }
  // Failed renders are kept as empty entries so they are not retried every frame; they cost nothing
  // but a key, so drop them with the rest when the count alone grows large.
  if (texts_.size() > 4096)
    std::erase_if(texts_, [&](const auto& kv) { return !kv.second.tex.texture && kv.second.lastUsed < frame_; });
  ++frame_;
}

}  // namespace sdlfront
