#pragma once
// Draws one frame of the engine on an SDL_Renderer: the world through the main camera, then the
// interface, then the overlay, into the letterboxed game area of whatever the renderer targets
// (a window or an off-screen surface alike, so screenshots show what a player sees).
//
// The world: sprites, textured meshes, particles and world text, back to front by sorting layer, then
// sorting order, then hierarchy order. Each object's whole world matrix places its quad, so
// parents' turns, scales and mirrors all show. A sprite that draws part of its art copies that
// part out of the whole art's texture, rasterised as if the whole were drawn; parts lying side by
// side (a sprite just broken) meet without seams: upright ones on whole pixels, turned ones each
// reaching two pixels into the art around them, under their neighbours' own. A scrolling
// material (texture offset and scale) repeats its whole texture, parts or not: the quad is cut
// where the texture wraps, since renderers clamp texture coordinates rather than repeat them, and
// the pieces are copied as texture rectangles. An opaque backdrop with such a layer drawn right over
// it is kept as one picture that changes only where the layer's pixels do (LayeredBackdrop.h).
//
// The interface: the engine's draw list, mapped from canvas units by each canvas's scaling.
// Partly filled images become a sub-rectangle or, for radial fills, a fan of triangles; images
// whose art has a border are drawn in nine slices; labels come from the text cache.
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Camera.h"
#include "platform/sdl/Geometry.h"
#include "platform/sdl/LayeredBackdrop.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace eng {
class Engine;
class Log;
class SpriteRenderer;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
}  // namespace eng

namespace sdlfront {

class Painter {
public:
  Painter(SDL_Renderer* renderer, std::filesystem::path assets, eng::Log& log);
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  // The whole target black, the game area in the camera's background colour, then the frame.
  // The engine's screen size must already be the area's size.
  void draw(eng::Engine& engine, const Area& area);

  // The vector drawings a draw() now would rasterise that the sprite cache lacks, found by
  // walking the frame with nothing rasterised and no text laid out, to be made ahead (ArtAhead.h).
  // Its only lasting mark is what it draws: call it just before a draw().
  std::vector<ArtRequest> artFor(eng::Engine& engine, const Area& area);

  SpriteCache& sprites() { return sprites_; }
  TextCache& texts() { return texts_; }

private:
  struct Frame;  // what one draw() call knows: engine, area, camera, pixels per world unit
  // The camera's fill of the game area, unless `opaqueCover` (renderer pixels) hides all of it;
  // due before the first thing a frame draws.
  void settleFill(Frame& f, const SDL_FRect* opaqueCover = nullptr);
  void drawWorld(Frame& f);
  void drawSprite(Frame& f, const eng::SpriteRenderer& sr);
  void drawMesh(Frame& f, const eng::MeshRenderer& mr);
  void drawParticles(Frame& f, const eng::ParticleSystem& ps);
  void drawText(Frame& f, const eng::TextMesh& tm);
  void drawInterface(Frame& f);
  void drawOverlay(Frame& f);
  // A textured quad repeating its texture from `offset` with `scale` repeats across it, placed
  // by the world matrix; corners of the quad are +-half in the object's own units.
  void drawRepeating(Frame& f, const glm::mat4& toWorld, glm::vec2 half, const Texture& tex, glm::vec2 offset,
                     glm::vec2 scale, bool flipX, bool flipY, eng::Color color);
  // An opaque backdrop and the repeating layer drawn right over it, as one picture kept up to
  // date (LayeredBackdrop.h). False when the two are not such a pair, with nothing drawn.
  bool drawLayered(Frame& f, const eng::SpriteRenderer& sr, const eng::MeshRenderer& mr);
  // The tile a repeating layer of `px` pixels copies, at `tile` pixels; takes the tint into its
  // pixels where that pays, leaving `color` the tint still to apply.
  const Texture* repeatTile(Frame& f, const std::string& sprite, glm::vec2 tile, glm::vec2 px, eng::Color& color);
  // The repeats of `tex` over an upright rectangle (renderer pixels), as texture rectangles.
  struct CopyPiece {
    SDL_Rect src;
    SDL_FRect dst;  // on whole pixels
  };
  static std::vector<CopyPiece> repeatPieces(const Texture& tex, glm::vec2 topLeft, glm::vec2 size, glm::vec2 offset,
                                             glm::vec2 scale, bool flipX, bool flipY);
  void copyPieces(const Texture& tex, glm::vec2 topLeft, glm::vec2 size, glm::vec2 offset, glm::vec2 scale, bool flipX,
                  bool flipY);
  // Four corners (bottom left, bottom right, top right, top left) with texture coordinates in
  // SDL's convention (v downwards); no texture draws the plain colour.
  void quad(SDL_Texture* tex, const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uv,
            eng::Color color);

  SDL_Renderer* renderer_;
  eng::Log& log_;
  SpriteCache sprites_;
  TextCache texts_;
  SDL_Texture* dot_ = nullptr;  // particles without a sprite
  SDL_Texture* scratch_ = nullptr;  // where a turned repeating quad is laid out before it is turned
  int scratchW_ = 0, scratchH_ = 0;
  SDL_Texture* layered_ = nullptr;  // the backdrop with its layer, streamed from composer_
  int layeredW_ = 0, layeredH_ = 0;
  LayerComposer composer_;
  bool softwareRenderer_ = false;
  bool noting_ = false;  // inside artFor: art is noted, not drawn, and text is left out
  // The last tint each repeating layer's sprite was drawn with, and for how many frames since.
  struct SteadyTint {
    uint32_t tint = 0;
    int frames = 0;
  };
  static constexpr int kSteadyFrames = 2;
  std::map<std::string, SteadyTint, std::less<>> tints_;
};

}  // namespace sdlfront
