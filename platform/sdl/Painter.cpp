#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace sdlfront {

namespace {

Uint8 channel(float c) { return Uint8(std::clamp(std::lround(c * 255.f), 0L, 255L)); }
SDL_Color toSdl(const eng::Color& c) { return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)}; }
eng::Color times(const eng::Color& a, const eng::Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Textures are shared by every drawing of a sprite, so each draw sets the state it needs.
void tint(SDL_Texture* t, const eng::Color& c) {
  const SDL_Color s = toSdl(c);
  SDL_SetTextureColorMod(t, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(t, s.a);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}
// SDL refuses a whole batch of geometry when one texture coordinate strays outside 0..1, and
// the arithmetic of cuts and fills lands a rounding error past the edge now and then.
SDL_Vertex vertex(glm::vec2 at, SDL_Color c, glm::vec2 uv) {
  return {{at.x, at.y}, c, {std::clamp(uv.x, 0.f, 1.f), std::clamp(uv.y, 0.f, 1.f)}};
}

// A full-screen backdrop blended pixel by pixel is most of a software renderer's frame; an opaque
// texture drawn at full alpha gives the same pixels copied.
void prepare(const Texture& t, const eng::Color& c) {
  tint(t.texture, c);
  if (t.opaque && c.a >= 1.f) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
}

// Geometry carries its colour in the vertices; a tint left on the texture by an earlier copy
// would multiply in a second time.
void untint(SDL_Texture* t) {
  if (!t) return;
  SDL_SetTextureColorMod(t, 255, 255, 255);
  SDL_SetTextureAlphaMod(t, 255);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

// Where a world matrix puts the unit axes on screen, split as the renderer's copy wants it: a
// turn, two lengths and a mirror. A mirror from a negative scale or a half turn about the
// vertical axis both read as a horizontal flip.
struct Placement {
  glm::vec2 centre;
  glm::vec2 lengths;
  float degrees;  // counter-clockwise
  bool mirrored;
};
Placement placementOf(const glm::mat4& m) {
  const glm::vec2 ax(m[0]), ay(m[1]);
  Placement p;
  p.centre = glm::vec2(m[3]);
  p.mirrored = ax.x * ay.y - ax.y * ay.x < 0;
  const glm::vec2 right = p.mirrored ? -ax : ax;
  p.degrees = glm::degrees(std::atan2(right.y, right.x));
  p.lengths = {glm::length(ax), glm::length(ay)};
  return p;
}

// Cuts 0..1 of one axis where the repeating texture wraps: pieces of the quad, each with its
// span in the texture's own 0..1.
struct Piece {
  float t0, t1;  // along the quad
  float u0, u1;  // in the texture
};
std::vector<Piece> repeatCuts(float offset, float scale) {
  std::vector<Piece> out;
  const float k = std::max(std::fabs(scale), 1e-3f);
  // Far more repeats than pixels would only cost time; beyond this many the texture is noise anyway.
  constexpr int kMaxPieces = 64;
  float t = 0.f;
  while (t < 1.f && int(out.size()) < kMaxPieces) {
    const float u = offset + t * k;
    const float tile = std::floor(u + 1e-6f);
    const float tEnd = std::min(1.f, (tile + 1.f - offset) / k);
    out.push_back({t, tEnd, u - tile, offset + tEnd * k - tile});
    if (tEnd <= t) break;
    t = tEnd;
  }
  return out;
}

SDL_Texture* makeDot(SDL_Renderer* r) {
  // A disc with a soft rim, white so that each particle tints it.
  constexpr int n = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  auto* px = static_cast<Uint8*>(s->pixels);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const float d = std::hypot(float(x) + 0.5f - n / 2.f, float(y) + 0.5f - n / 2.f);
      const float a = std::clamp(n / 2.f - d, 0.f, 1.f);
      Uint8* p = px + y * s->pitch + x * 4;
      p[0] = p[1] = p[2] = 255;
      p[3] = Uint8(a * 255.f);
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t) {
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  }
  return t;
}

LineAlign lineAlign(eng::TextAnchor a) {
  switch (a) {
    case eng::TextAnchor::UpperLeft:
    case eng::TextAnchor::MiddleLeft:
    case eng::TextAnchor::LowerLeft: return LineAlign::Left;
    case eng::TextAnchor::UpperRight:
    case eng::TextAnchor::MiddleRight:
    case eng::TextAnchor::LowerRight: return LineAlign::Right;
    default: return LineAlign::Centre;
  }
}
// 0 top, 1 middle, 2 bottom.
int rowOf(eng::TextAnchor a) { return int(a) / 3; }

SDL_Rect toRect(glm::vec2 lo, glm::vec2 hi) {
  const int x0 = int(std::floor(lo.x)), y0 = int(std::floor(lo.y));
  const int x1 = int(std::ceil(hi.x)), y1 = int(std::ceil(hi.y));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

struct Painter::Frame {
  eng::Engine& engine;
  Area area;
  SDL_Rect areaRect;
  const eng::Camera* camera = nullptr;
  float pixelsPerUnit = 1.f;
  // The game area's fill in the camera's colour, left until something is drawn: a first drawing
  // that covers the whole area opaquely makes it needless.
  bool fillPending = false;
  SDL_Color fill{0, 0, 0, 255};

  glm::vec2 worldToRender(glm::vec3 w) const {
    const glm::vec3 s = camera->worldToScreen(w);
    return {float(area.x) + s.x, float(area.y + area.h) - s.y};
  }
  glm::vec2 screenToRender(glm::vec2 s) const { return {float(area.x) + s.x, float(area.y + area.h) - s.y}; }
};

Painter::Painter(SDL_Renderer* renderer, std::filesystem::path assets, eng::Log& log)
    : renderer_(renderer), log_(log), sprites_(renderer, std::move(assets), log), texts_(renderer, log) {
  dot_ = makeDot(renderer_);
  SDL_RendererInfo info;
  softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name && std::strcmp(info.name, "software") == 0;
}

Painter::~Painter() {
  if (dot_) SDL_DestroyTexture(dot_);
  if (scratch_) SDL_DestroyTexture(scratch_);
  if (layered_) SDL_DestroyTexture(layered_);
}

void Painter::quad(SDL_Texture* tex, const std::array<glm::vec2, 4>& corners, const std::array<glm::vec2, 4>& uv,
                   eng::Color color) {
  const SDL_Color c = toSdl(color);
  SDL_Vertex v[4];
  for (size_t i = 0; i < 4; ++i) v[i] = vertex(corners[i], c, uv[i]);
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  untint(tex);
  SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
}

void Painter::draw(eng::Engine& engine, const Area& area) {
  Frame f{engine, area, {area.x, area.y, area.w, area.h}};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Black only where the letterbox is: the game area is filled or covered next, and clearing
  // millions of pixels twice is a large part of a software renderer's frame.
  int targetW = 0, targetH = 0;
  SDL_GetRendererOutputSize(renderer_, &targetW, &targetH);
  const SDL_Rect bars[] = {{0, 0, targetW, area.y},
                           {0, area.y + area.h, targetW, targetH - area.y - area.h},
                           {0, area.y, area.x, area.h},
                           {area.x + area.w, area.y, targetW - area.x - area.w, area.h}};
  for (const SDL_Rect& bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);

  f.camera = eng::Camera::main();
  f.fillPending = true;
  if (f.camera) {
    f.fill = toSdl(f.camera->backgroundColor);
    f.fill.a = 255;
    f.pixelsPerUnit = f.camera->viewHeight() > 0 ? float(area.h) / f.camera->viewHeight() : 1.f;
  }
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Nothing spills into the letterbox: the bars are not part of the game.
  SDL_RenderSetClipRect(renderer_, &f.areaRect);
  if (f.camera) drawWorld(f);
  settleFill(f);
  drawInterface(f);
  SDL_RenderSetClipRect(renderer_, &f.areaRect);
  drawOverlay(f);
  SDL_RenderSetClipRect(renderer_, nullptr);

  sprites_.endFrame();
  texts_.endFrame();
}

std::vector<ArtRequest> Painter::artFor(eng::Engine& engine, const Area& area) {
  std::vector<ArtRequest> misses;
  // A walk, not a frame: the tints it sees must not count as frames they held still. What it
  // draws (the letterbox and the plain fills) the frame after it draws over.
  const auto tints = tints_;
  sprites_.noteMissesIn(&misses);
  noting_ = true;
  draw(engine, area);
  noting_ = false;
  sprites_.noteMissesIn(nullptr);
  tints_ = tints;
  return misses;
}

void Painter::settleFill(Frame& f, const SDL_FRect* opaqueCover) {
  if (!f.fillPending) return;
  f.fillPending = false;
  if (opaqueCover && opaqueCover->x <= float(f.areaRect.x) && opaqueCover->y <= float(f.areaRect.y) &&
      opaqueCover->x + opaqueCover->w >= float(f.areaRect.x + f.areaRect.w) &&
      opaqueCover->y + opaqueCover->h >= float(f.areaRect.y + f.areaRect.h))
    return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, f.fill.r, f.fill.g, f.fill.b, 255);
  SDL_RenderFillRect(renderer_, &f.areaRect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// ---------------------------------------------------------------------------------------------
// World

void Painter::drawWorld(Frame& f) {
  struct Item {
    int layer, order;
    const eng::SpriteRenderer* sprite;
    const eng::MeshRenderer* mesh;
    const eng::ParticleSystem* particles;
    const eng::TextMesh* text;
  };
  std::vector<Item> items;
  f.engine.world.forEach([&](eng::Object& o) {
    if (!o.activeInHierarchy()) return;
    for (eng::Component* c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* s = dynamic_cast<const eng::SpriteRenderer*>(c)) {
        if (!s->sprite.empty()) items.push_back({s->sortingLayer, s->sortingOrder, s, nullptr, nullptr, nullptr});
      } else if (auto* m = dynamic_cast<const eng::MeshRenderer*>(c)) {
        items.push_back({m->sortingLayer, m->sortingOrder, nullptr, m, nullptr, nullptr});
      } else if (auto* p = dynamic_cast<const eng::ParticleSystem*>(c)) {
        if (!p->particles().empty()) items.push_back({p->sortingLayer, 0, nullptr, nullptr, p, nullptr});
      } else if (auto* t = dynamic_cast<const eng::TextMesh*>(c)) {
        if (!t->text.empty()) items.push_back({t->sortingLayer, t->sortingOrder, nullptr, nullptr, nullptr, t});
      }
    }
  });
  // Stable: equal layer and order keep the hierarchy order of the walk.
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
  });
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.sprite && i + 1 < items.size() && items[i + 1].mesh && drawLayered(f, *it.sprite, *items[i + 1].mesh)) {
      ++i;
      continue;
    }
    if (it.sprite) drawSprite(f, *it.sprite);
    else if (it.mesh) drawMesh(f, *it.mesh);
    else if (it.particles) drawParticles(f, *it.particles);
    else drawText(f, *it.text);
  }
}

void Painter::drawSprite(Frame& f, const eng::SpriteRenderer& sr) {
  const glm::mat4 m = sr.transform().localToWorld();
  const Placement p = placementOf(m);
  const glm::vec2 px = glm::abs(sr.size) * p.lengths * f.pixelsPerUnit;
  if (px.x < 0.5f || px.y < 0.5f) return;
  const eng::Color color = sr.useMaterial ? times(sr.color, sr.material.color) : sr.color;
  if (color.a <= 0.f) return;
  // Off the game area, a sprite draws nothing through the clip: nor is its art made or fetched.
  // The circle round the quad holds it whatever its turn, with room for a turned piece's margin.
  {
    const glm::vec2 c = f.worldToRender(glm::vec3(p.centre, m[3].z));
    const float reach = 0.5f * glm::length(px) + 4.f;
    if (c.x + reach < float(f.areaRect.x) || c.y + reach < float(f.areaRect.y) ||
        c.x - reach > float(f.areaRect.x + f.areaRect.w) || c.y - reach > float(f.areaRect.y + f.areaRect.h))
      return;
  }
  const bool flipX = sr.flipX != p.mirrored;
  if (sr.useMaterial && (sr.material.textureOffset != glm::vec2(0.f) || sr.material.textureScale != glm::vec2(1.f))) {
    // One repeat spans size / textureScale of the quad: rasterise for that.
    const glm::vec2 tile = px / glm::max(glm::abs(sr.material.textureScale), glm::vec2(1e-3f));
    eng::Color left = color;
    settleFill(f);
    if (const Texture* tex = repeatTile(f, sr.sprite, tile, px, left))
      drawRepeating(f, m, sr.size * 0.5f, *tex, sr.material.textureOffset, sr.material.textureScale, sr.flipX,
                    sr.flipY, left);
    return;
  }
  // A part of the art is cut from the whole art at the size the whole would be drawn, the very
  // texture the unbroken sprite used: its pieces look like it, sharp, and cost no rasterisation.
  const glm::vec4 uv = glm::clamp(sr.uvRect, glm::vec4(0.f), glm::vec4(1.f));
  const bool whole = uv == glm::vec4(0.f, 0.f, 1.f, 1.f);
  const glm::vec2 span(uv.z - uv.x, uv.w - uv.y);
  if (span.x <= 0.f || span.y <= 0.f) return;
  const glm::vec2 art = px / span;
  // A backdrop fills most of the screen every frame: rasterised at the very size it is drawn and
  // placed on whole pixels, it is a straight copy, where a texture of a size bucket would be
  // stretched pixel by pixel (on a software renderer, most of a frame).
  const bool backdrop = whole && p.degrees == 0.f && px.x * px.y >= 0.5f * float(f.area.w) * float(f.area.h);
  const Texture* tex = sprites_.get(f.engine.sprites, sr.sprite, art.x, art.y, backdrop);
  if (!tex) return;
  SDL_Rect src = tex->part(uv.x, uv.y, uv.z, uv.w);
  const glm::vec2 c = f.worldToRender(glm::vec3(p.centre, m[3].z));
  SDL_FRect dst{c.x - px.x / 2, c.y - px.y / 2, px.x, px.y};
  SDL_FPoint pivot{dst.w / 2, dst.h / 2};
  if (backdrop) {
    dst = {std::round(dst.x), std::round(dst.y), float(tex->w), float(tex->h)};
    pivot = {dst.w / 2, dst.h / 2};
  } else if (!whole && p.degrees == 0.f) {
    // Pieces lying side by side meet on whole pixels, where the renderer's own rounding of each
    // one's position and size would open a seam between them.
    const float x0 = std::round(dst.x), x1 = std::round(dst.x + dst.w);
    const float y0 = std::round(dst.y), y1 = std::round(dst.y + dst.h);
    dst = {x0, y0, std::max(x1 - x0, 1.f), std::max(y1 - y0, 1.f)};
    pivot = {dst.w / 2, dst.h / 2};
  } else if (!whole) {
    // A turned copy fades out over its outermost pixel or so, so turned pieces lying side by side
    // would show a faint seam of what is behind. Each takes two pixels more of its neighbours' art
    // on every side that has one, drawn exactly where the neighbour draws it: the fade falls on art.
    const glm::vec2 texel(px.x / float(src.w), px.y / float(src.h));
    const int mx = int(std::ceil(2.f / texel.x)), my = int(std::ceil(2.f / texel.y));
    int left = std::min(mx, src.x), right = std::min(mx, tex->w - src.x - src.w);
    int top = std::min(my, src.y), bottom = std::min(my, tex->h - src.y - src.h);
    src = {src.x - left, src.y - top, src.w + left + right, src.h + top + bottom};
    if (flipX) std::swap(left, right);
    if (sr.flipY) std::swap(top, bottom);
    dst = {dst.x - float(left) * texel.x, dst.y - float(top) * texel.y, dst.w + float(left + right) * texel.x,
           dst.h + float(top + bottom) * texel.y};
    pivot = {c.x - dst.x, c.y - dst.y};
  }
  // An opaque backdrop drawn whole over the game area hides the camera's fill.
  const bool covers = backdrop && tex->opaque && color.a >= 1.f && !flipX && !sr.flipY;
  settleFill(f, covers ? &dst : nullptr);
  // Turned, the corners are transparent whatever the art: blend.
  prepare(*tex, p.degrees == 0.f ? color : eng::Color{color.r, color.g, color.b, std::min(color.a, 0.999f)});
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (sr.flipY ? SDL_FLIP_VERTICAL : 0);
  // SDL turns clockwise on a screen whose y runs down.
  SDL_RenderCopyExF(renderer_, tex->texture, whole ? nullptr : &src, &dst, -double(p.degrees), &pivot,
                    SDL_RendererFlip(flip));
}

void Painter::drawMesh(Frame& f, const eng::MeshRenderer& mr) {
  settleFill(f);
  if (mr.material.texture.empty() || mr.material.color.a <= 0.f) return;
  const glm::mat4 m = mr.transform().localToWorld();
  const Placement p = placementOf(m);
  const glm::vec2 px = glm::abs(mr.size) * p.lengths * f.pixelsPerUnit;
  if (px.x < 0.5f || px.y < 0.5f) return;
  // One repeat spans size / textureScale of the quad: rasterise for that.
  const glm::vec2 tile = px / glm::max(glm::abs(mr.material.textureScale), glm::vec2(1e-3f));
  eng::Color left = mr.material.color;
  const Texture* tex = repeatTile(f, mr.material.texture, tile, px, left);
  if (!tex) return;
  drawRepeating(f, m, mr.size * 0.5f, *tex, mr.material.textureOffset, mr.material.textureScale, false, false, left);
}

bool Painter::drawLayered(Frame& f, const eng::SpriteRenderer& sr, const eng::MeshRenderer& mr) {
  // The backdrop: whole, upright, unflipped and untinted, so that drawn alone it is a straight copy.
  if (sr.sprite.empty() || sr.flipX || sr.flipY) return false;
  if (sr.useMaterial && (sr.material.textureOffset != glm::vec2(0.f) || sr.material.textureScale != glm::vec2(1.f)))
    return false;
  if (glm::clamp(sr.uvRect, glm::vec4(0.f), glm::vec4(1.f)) != glm::vec4(0.f, 0.f, 1.f, 1.f)) return false;
  const glm::mat4 m = sr.transform().localToWorld();
  const Placement p = placementOf(m);
  if (p.degrees != 0.f || p.mirrored) return false;
  const glm::vec2 px = glm::abs(sr.size) * p.lengths * f.pixelsPerUnit;
  if (px.x * px.y < 0.5f * float(f.area.w) * float(f.area.h)) return false;
  const SDL_Color tone = toSdl(sr.useMaterial ? times(sr.color, sr.material.color) : sr.color);
  if (tone.r != 255 || tone.g != 255 || tone.b != 255 || tone.a != 255) return false;
  // The layer: upright and unflipped on screen.
  if (mr.material.texture.empty() || mr.material.color.a <= 0.f) return false;
  const glm::mat4 lm = mr.transform().localToWorld();
  const glm::vec2 ax(lm[0]), ay(lm[1]);
  if (std::fabs(ax.y) > 1e-5f * std::fabs(ax.x) || std::fabs(ay.x) > 1e-5f * std::fabs(ay.y)) return false;
  const glm::vec2 half = mr.size * 0.5f;
  const glm::vec2 a = f.worldToRender(glm::vec3(lm * glm::vec4(-half.x, -half.y, 0.f, 1.f)));
  const glm::vec2 b = f.worldToRender(glm::vec3(lm * glm::vec4(half.x, half.y, 0.f, 1.f)));
  if (b.x < a.x || b.y > a.y) return false;
  const glm::vec2 lpx = glm::abs(mr.size) * placementOf(lm).lengths * f.pixelsPerUnit;
  if (lpx.x < 0.5f || lpx.y < 0.5f) return false;
  const Texture* back = sprites_.get(f.engine.sprites, sr.sprite, px.x, px.y, true);
  if (!back || !back->opaque || !back->pixels) return false;
  const glm::vec2 c = f.worldToRender(glm::vec3(p.centre, m[3].z));
  const int bx = int(std::round(c.x - px.x / 2)), by = int(std::round(c.y - px.y / 2));
  if (bx > f.area.x || by > f.area.y || bx + back->w < f.area.x + f.area.w || by + back->h < f.area.y + f.area.h)
    return false;

  // From here on the pair is drawn one way or the other: the tile is asked for once a frame, as
  // its steady tint is counted by frames.
  const glm::vec2 tile = lpx / glm::max(glm::abs(mr.material.textureScale), glm::vec2(1e-3f));
  eng::Color left = mr.material.color;
  const Texture* tex = repeatTile(f, mr.material.texture, tile, lpx, left);
  const SDL_Color rest = toSdl(left);
  if (!tex || !tex->pixels || rest.r != 255 || rest.g != 255 || rest.b != 255 || rest.a != 255) {
    drawSprite(f, sr);
    if (tex) drawRepeating(f, lm, half, *tex, mr.material.textureOffset, mr.material.textureScale, false, false, left);
    return true;
  }

  Layers in;
  in.w = f.area.w;
  in.h = f.area.h;
  in.back = back->pixels->data();
  in.backStride = back->w;
  in.backX = f.area.x - bx;
  in.backY = f.area.y - by;
  in.tile = tex->pixels->data();
  in.tileW = tex->w;
  in.tileH = tex->h;
  in.cols.assign(size_t(in.w), -1);
  in.rows.assign(size_t(in.h), -1);
  // Each copy of a tile rectangle picks its texels as the renderer's nearest copy would: a 16.16
  // step from half a step in, texel for pixel where the sizes are equal.
  for (const CopyPiece& piece : repeatPieces(*tex, glm::min(a, b), glm::abs(b - a), mr.material.textureOffset,
                                             mr.material.textureScale, false, false)) {
    const int x0 = int(piece.dst.x), y0 = int(piece.dst.y), w = int(piece.dst.w), h = int(piece.dst.h);
    const uint64_t stepX = (uint64_t(piece.src.w) << 16) / uint64_t(w), stepY = (uint64_t(piece.src.h) << 16) / uint64_t(h);
    for (int x = std::max(x0, f.area.x); x < std::min(x0 + w, f.area.x + f.area.w); ++x)
      in.cols[size_t(x - f.area.x)] = piece.src.x + int((stepX / 2 + uint64_t(x - x0) * stepX) >> 16);
    for (int y = std::max(y0, f.area.y); y < std::min(y0 + h, f.area.y + f.area.h); ++y)
      in.rows[size_t(y - f.area.y)] = piece.src.y + int((stepY / 2 + uint64_t(y - y0) * stepY) >> 16);
  }

  if (!layered_ || layeredW_ != in.w || layeredH_ != in.h) {
    if (layered_) SDL_DestroyTexture(layered_);
    layered_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, in.w, in.h);
    layeredW_ = in.w;
    layeredH_ = in.h;
    composer_.reset();
    if (!layered_) {
      drawSprite(f, sr);
      drawRepeating(f, lm, half, *tex, mr.material.textureOffset, mr.material.textureScale, false, false, left);
      return true;
    }
    SDL_SetTextureBlendMode(layered_, SDL_BLENDMODE_NONE);
  }
  void* pixels = nullptr;
  int pitch = 0;
  // A software renderer's streaming texture is its own pixels, kept from one lock to the next:
  // only what changed is written. Elsewhere the rows that changed are uploaded.
  if (softwareRenderer_ && SDL_LockTexture(layered_, nullptr, &pixels, &pitch) == 0) {
    composer_.update(in, static_cast<Uint32*>(pixels), pitch);
    SDL_UnlockTexture(layered_);
  } else {
    const auto [first, last] = composer_.update(in);
    if (last > first) {
      const SDL_Rect rows{0, first, in.w, last - first};
      SDL_UpdateTexture(layered_, &rows, composer_.picture().data() + size_t(first) * size_t(in.w), in.w * 4);
    }
  }
  const SDL_FRect cover{float(f.area.x), float(f.area.y), float(f.area.w), float(f.area.h)};
  settleFill(f, &cover);
  SDL_RenderCopy(renderer_, layered_, nullptr, &f.areaRect);
  return true;
}

const Texture* Painter::repeatTile(Frame& f, const std::string& sprite, glm::vec2 tile, glm::vec2 px,
                                   eng::Color& color) {
  // A layer over most of the screen whose tint holds still: the tint goes into the tile's own
  // pixels once, and the many copies of it are plain blends, several times faster than modulated
  // ones on a software renderer. A tint that changes (a fade) keeps modulating, so a fade does not
  // make a tile a frame.
  const SDL_Color c = toSdl(color);
  const uint32_t packed = uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a;
  const bool large = px.x * px.y >= 0.5f * float(f.area.w) * float(f.area.h);
  if (large && packed != 0xffffffffu) {
    SteadyTint& seen = tints_[sprite];
    seen.frames = seen.tint == packed ? seen.frames + 1 : 0;
    seen.tint = packed;
    if (seen.frames >= kSteadyFrames)
      if (const Texture* t = sprites_.get(f.engine.sprites, sprite, tile.x, tile.y, true, &c)) {
        color = {1.f, 1.f, 1.f, 1.f};
        return t;
      }
  }
  return sprites_.get(f.engine.sprites, sprite, tile.x, tile.y, true);
}

std::vector<Painter::CopyPiece> Painter::repeatPieces(const Texture& tex, glm::vec2 topLeft, glm::vec2 size,
                                                     glm::vec2 offset, glm::vec2 scale, bool flipX, bool flipY) {
  std::vector<CopyPiece> out;
  for (const Piece& x : repeatCuts(offset.x, scale.x))
    for (const Piece& y : repeatCuts(offset.y, scale.y)) {
      // Texture rows run down the image while the quad's t runs up the world.
      const SDL_Rect src{int(std::lround(x.u0 * float(tex.w))), int(std::lround((1.f - y.u1) * float(tex.h))),
                         int(std::lround((x.u1 - x.u0) * float(tex.w))), int(std::lround((y.u1 - y.u0) * float(tex.h)))};
      if (src.w <= 0 || src.h <= 0) continue;
      const float l = flipX ? 1.f - x.t1 : x.t0, r = flipX ? 1.f - x.t0 : x.t1;
      const float t = flipY ? y.t0 : 1.f - y.t1, b = flipY ? y.t1 : 1.f - y.t0;
      // Edges snapped to whole pixels: neighbouring pieces share an edge value, so they meet
      // exactly, where the renderer's own rounding of position and size would leave seams.
      const float x0 = std::round(topLeft.x + l * size.x), x1 = std::round(topLeft.x + r * size.x);
      const float y0 = std::round(topLeft.y + t * size.y), y1 = std::round(topLeft.y + b * size.y);
      if (x1 <= x0 || y1 <= y0) continue;
      out.push_back({src, {x0, y0, x1 - x0, y1 - y0}});
    }
  return out;
}

void Painter::copyPieces(const Texture& tex, glm::vec2 topLeft, glm::vec2 size, glm::vec2 offset, glm::vec2 scale,
                         bool flipX, bool flipY) {
  const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  for (const CopyPiece& p : repeatPieces(tex, topLeft, size, offset, scale, flipX, flipY)) {
    if (flip) SDL_RenderCopyExF(renderer_, tex.texture, &p.src, &p.dst, 0.0, nullptr, SDL_RendererFlip(flip));
    else SDL_RenderCopyF(renderer_, tex.texture, &p.src, &p.dst);
  }
}

void Painter::drawRepeating(Frame& f, const glm::mat4& toWorld, glm::vec2 half, const Texture& tex, glm::vec2 offset,
                            glm::vec2 scale, bool flipX, bool flipY, eng::Color color) {
  // Pieces are copies of texture rectangles, never textured triangles: a software renderer blits
  // many times faster than it fills triangles, and leaves no seams between them.
  const glm::vec2 ax(toWorld[0]), ay(toWorld[1]);
  const bool upright = std::fabs(ax.y) <= 1e-5f * std::fabs(ax.x) && std::fabs(ay.x) <= 1e-5f * std::fabs(ay.y);
  if (upright) {
    const glm::vec2 a = f.worldToRender(glm::vec3(toWorld * glm::vec4(-half.x, -half.y, 0.f, 1.f)));
    const glm::vec2 b = f.worldToRender(glm::vec3(toWorld * glm::vec4(half.x, half.y, 0.f, 1.f)));
    prepare(tex, color);
    copyPieces(tex, glm::min(a, b), glm::abs(b - a), offset, scale, flipX != (b.x < a.x), flipY != (b.y > a.y));
    return;
  }

  const Placement p = placementOf(toWorld);
  const glm::vec2 px = glm::abs(half) * 2.f * p.lengths * f.pixelsPerUnit;
  const glm::vec2 c = f.worldToRender(glm::vec3(p.centre, toWorld[3].z));
  const SDL_FRect dst{c.x - px.x / 2, c.y - px.y / 2, px.x, px.y};
  const double degrees = -double(p.degrees);  // SDL turns clockwise on a screen whose y runs down
  const int mirror = p.mirrored ? SDL_FLIP_HORIZONTAL : 0;
  if (repeatCuts(offset.x, scale.x).size() == 1 && repeatCuts(offset.y, scale.y).size() == 1 && offset == glm::vec2(0.f)) {
    // One whole repeat: the texture itself, turned as a sprite is.
    tint(tex.texture, color);
    const int flip = ((flipX ? SDL_FLIP_HORIZONTAL : 0) ^ mirror) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &dst, degrees, nullptr, SDL_RendererFlip(flip));
    return;
  }

  // Turned and repeating: the pieces are laid out upright in a picture of their own, which is then
  // turned as one, so the cuts cannot open into seams.
  const int w = std::clamp(int(std::ceil(px.x)), 1, 4096), h = std::clamp(int(std::ceil(px.y)), 1, 4096);
  if (!scratch_ || scratchW_ < w || scratchH_ < h) {
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratchW_ = std::max(w, scratchW_);
    scratchH_ = std::max(h, scratchH_);
    scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, scratchW_, scratchH_);
    if (!scratch_) return;
    SDL_SetTextureBlendMode(scratch_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(scratch_, SDL_ScaleModeLinear);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  SDL_Rect clip;
  SDL_RenderGetClipRect(renderer_, &clip);
  if (SDL_SetRenderTarget(renderer_, scratch_) != 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  // Pieces never overlap: copied as they are, their transparency stays theirs, not blended twice.
  untint(tex.texture);
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_NONE);
  copyPieces(tex, {0.f, 0.f}, {float(w), float(h)}, offset, scale, flipX, flipY);
  SDL_SetTextureBlendMode(tex.texture, SDL_BLENDMODE_BLEND);
  SDL_SetRenderTarget(renderer_, previous);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderSetClipRect(renderer_, SDL_RectEmpty(&clip) ? nullptr : &clip);

  const SDL_Rect src{0, 0, w, h};
  tint(scratch_, color);
  SDL_RenderCopyExF(renderer_, scratch_, &src, &dst, degrees, nullptr, SDL_RendererFlip(mirror));
}

void Painter::drawParticles(Frame& f, const eng::ParticleSystem& ps) {
  settleFill(f);
  SDL_Texture* tex = dot_;
  if (!ps.sprite.empty()) {
    const float px = ps.startSize * f.pixelsPerUnit;
    const Texture* t = sprites_.get(f.engine.sprites, ps.sprite, px, px);
    if (!t) return;
    tex = t->texture;
  }
  if (!tex) return;
  for (const eng::ParticleSystem::Particle& p : ps.particles()) {
    const float px = p.size * f.pixelsPerUnit;
    if (px < 0.5f || p.color.a <= 0.f) continue;
    const glm::vec2 c = f.worldToRender(p.position);
    const SDL_FRect dst{c.x - px / 2, c.y - px / 2, px, px};
    tint(tex, p.color);
    SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
  }
}

void Painter::drawText(Frame& f, const eng::TextMesh& tm) {
  settleFill(f);
  if (tm.color.a <= 0.f) return;
  if (noting_) return;
  const Placement p = placementOf(tm.transform().localToWorld());
  if (p.lengths.x <= 1e-6f || p.lengths.y <= 1e-6f) return;
  const Texture* t = texts_.get(tm.text, tm.fontSize * p.lengths.y * f.pixelsPerUnit, false, 0, LineAlign::Centre);
  if (!t) return;
  // The object's width scale stretches the glyphs as a picture, as it would a sprite.
  const glm::vec2 px(float(t->w) * p.lengths.x / p.lengths.y, float(t->h));
  const glm::vec2 c = f.worldToRender(glm::vec3(p.centre, 0.f));
  const SDL_FRect dst{c.x - px.x / 2, c.y - px.y / 2, px.x, px.y};
  tint(t->texture, tm.color);
  const bool turned = !tm.keepUpright;
  SDL_RenderCopyExF(renderer_, t->texture, nullptr, &dst, turned ? -double(p.degrees) : 0.0, nullptr,
                    turned && p.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

// ---------------------------------------------------------------------------------------------
// Interface

void Painter::drawInterface(Frame& f) {
  for (const eng::UISystem::DrawItem& item : f.engine.ui.drawList()) {
    if (item.color.a <= 0.f || !item.canvas) continue;
    const eng::Canvas& canvas = *item.canvas;
    const float cs = canvas.scaling().scale;
    if (cs <= 0.f) continue;

    const float rad = glm::radians(item.angle);
    const glm::mat2 turn(std::cos(rad), std::sin(rad), -std::sin(rad), std::cos(rad));
    // A canvas point of the unturned rectangle to renderer pixels, turned about the pivot.
    auto place = [&](glm::vec2 p) { return f.screenToRender(canvas.canvasToScreen(item.pivot + turn * (p - item.pivot))); };
    auto placeFlat = [&](glm::vec2 p) { return f.screenToRender(canvas.canvasToScreen(p)); };

    SDL_Rect clip = f.areaRect;
    if (item.clip) {
      const glm::vec2 a = placeFlat(item.clip->min), b = placeFlat(item.clip->max());
      const SDL_Rect r = toRect(glm::min(a, b), glm::max(a, b));
      if (!SDL_IntersectRect(&r, &f.areaRect, &clip)) continue;
    }
    SDL_RenderSetClipRect(renderer_, &clip);

    // A quad of canvas space with texture coordinates in the unit square (v up); a mirrored
    // item reads its texture right to left. Upright, it is a copy of a texture rectangle or a
    // filled rectangle, with edges on whole pixels so that slices meet without seams; turned, two
    // textured triangles.
    auto canvasQuad = [&](const Texture* art, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi) {
      if (item.angle != 0.f) {
        auto uv = [&](float u, float v) { return glm::vec2(item.flipX ? 1.f - u : u, 1.f - v); };
        quad(art ? art->texture : nullptr, {place(lo), place({hi.x, lo.y}), place(hi), place({lo.x, hi.y})},
             {uv(uvLo.x, uvLo.y), uv(uvHi.x, uvLo.y), uv(uvHi.x, uvHi.y), uv(uvLo.x, uvHi.y)}, item.color);
        return;
      }
      const glm::vec2 a = placeFlat({lo.x, hi.y}), b = placeFlat({hi.x, lo.y});
      const float x0 = std::round(a.x), y0 = std::round(a.y), x1 = std::round(b.x), y1 = std::round(b.y);
      if (x1 <= x0 || y1 <= y0) return;
      const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
      if (!art) {
        const SDL_Color c = toSdl(item.color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
      }
      const float u0 = item.flipX ? 1.f - uvHi.x : uvLo.x, u1 = item.flipX ? 1.f - uvLo.x : uvHi.x;
      const SDL_Rect src{int(std::lround(u0 * float(art->w))), int(std::lround((1.f - uvHi.y) * float(art->h))),
                         int(std::lround((u1 - u0) * float(art->w))),
                         int(std::lround((uvHi.y - uvLo.y) * float(art->h)))};
      if (src.w <= 0 || src.h <= 0) return;
      prepare(*art, item.color);
      if (item.flipX) SDL_RenderCopyExF(renderer_, art->texture, &src, &dst, 0.0, nullptr, SDL_FLIP_HORIZONTAL);
      else SDL_RenderCopyF(renderer_, art->texture, &src, &dst);
    };
    // The renderer's own copy: smoother than triangles for a whole texture.
    auto copy = [&](const Texture& tex, glm::vec2 lo, glm::vec2 hi, bool flipX) {
      const glm::vec2 tl = placeFlat({lo.x, hi.y}), br = placeFlat({hi.x, lo.y});
      const SDL_FRect dst{tl.x, tl.y, br.x - tl.x, br.y - tl.y};
      const glm::vec2 pivot = placeFlat(item.pivot);
      const SDL_FPoint centre{pivot.x - tl.x, pivot.y - tl.y};
      eng::Color c = item.color;
      if (item.angle != 0.f) c.a = std::min(c.a, 0.999f);  // turned, its corners are transparent
      prepare(tex, c);
      SDL_RenderCopyExF(renderer_, tex.texture, nullptr, &dst, -double(item.angle), &centre,
                        flipX ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    };

    if (const eng::Image* img = item.image) {
      eng::Rect r = item.rect;
      const eng::SpriteInfo* info = img->sprite.empty() ? nullptr : f.engine.sprites.find(img->sprite);
      if (img->preserveAspect && info && info->size.x > 0 && info->size.y > 0) {
        const float k = std::min(r.size.x / info->size.x, r.size.y / info->size.y);
        const glm::vec2 fitted = info->size * k;
        r = {r.centre() - fitted * 0.5f, fitted};
      }
      if (r.size.x <= 0.f || r.size.y <= 0.f) continue;
      const bool sliced = info && info->border > 0.f && img->fillMethod == eng::FillMethod::None;
      const Texture* art = nullptr;
      if (!img->sprite.empty()) {
        // Sliced art keeps its corners at their own size: rasterise at the art's size on screen.
        const glm::vec2 want = sliced ? info->size * glm::abs(item.scale) * cs : r.size * cs;
        art = sprites_.get(f.engine.sprites, img->sprite, want.x, want.y);
        if (!art) continue;
      }
      SDL_Texture* tex = art ? art->texture : nullptr;
      const glm::vec2 lo = r.min, hi = r.max();
      switch (img->fillMethod) {
        case eng::FillMethod::Horizontal:
        case eng::FillMethod::Vertical: {
          const UnitRect u = linearFill(img->fillMethod, img->fillAmount(), img->fillOrigin);
          if (u.max.x <= u.min.x || u.max.y <= u.min.y) break;
          canvasQuad(art, lo + u.min * r.size, lo + u.max * r.size, u.min, u.max);
          break;
        }
        case eng::FillMethod::Radial360: {
          const SDL_Color c = toSdl(item.color);
          std::vector<SDL_Vertex> v;
          for (const Triangle& t : radialFill(img->fillAmount(), img->fillOrigin, img->fillClockwise))
            for (const glm::vec2& p : t) {
              const glm::vec2 at = place(lo + p * r.size);
              v.push_back(vertex(at, c, {item.flipX ? 1.f - p.x : p.x, 1.f - p.y}));
            }
          untint(tex);
          if (!v.empty()) SDL_RenderGeometry(renderer_, tex, v.data(), int(v.size()), nullptr, 0);
          break;
        }
        case eng::FillMethod::None:
          if (sliced) {
            const SliceAxis ax = sliceAxis(info->border / info->size.x, info->border * std::fabs(item.scale.x), r.size.x);
            const SliceAxis ay = sliceAxis(info->border / info->size.y, info->border * std::fabs(item.scale.y), r.size.y);
            for (int i = 0; i < 3; ++i)
              for (int j = 0; j < 3; ++j) {
                if (ax.dest[size_t(i + 1)] <= ax.dest[size_t(i)] || ay.dest[size_t(j + 1)] <= ay.dest[size_t(j)]) continue;
                canvasQuad(art, lo + glm::vec2(ax.dest[size_t(i)], ay.dest[size_t(j)]),
                           lo + glm::vec2(ax.dest[size_t(i + 1)], ay.dest[size_t(j + 1)]),
                           {ax.tex[size_t(i)], ay.tex[size_t(j)]}, {ax.tex[size_t(i + 1)], ay.tex[size_t(j + 1)]});
              }
          } else if (art) {
            copy(*art, lo, hi, item.flipX);
          } else {
            canvasQuad(nullptr, lo, hi, {0.f, 0.f}, {1.f, 1.f});
          }
          break;
      }
    } else if (const eng::Label* label = item.label) {
      if (label->text.empty() || noting_) continue;
      const float sy = std::fabs(item.scale.y), sx = std::fabs(item.scale.x);
      if (sy <= 1e-4f || sx <= 1e-4f) continue;
      const float lineHeight = float(label->fontSize) * cs * sy;
      // A label stretched wider than tall keeps its glyphs' shapes and is stretched as a picture.
      const float stretch = sx / sy;
      const int wrap = label->wrap ? std::max(1, int(item.rect.size.x * cs / stretch)) : 0;
      const Texture* t = texts_.get(label->text, lineHeight, label->bold, wrap, lineAlign(label->alignment));
      if (!t) continue;
      const glm::vec2 sizeCanvas = glm::vec2(float(t->w) * stretch, float(t->h)) / cs;
      const eng::Rect& r = item.rect;
      float left = r.centre().x - sizeCanvas.x / 2;
      if (lineAlign(label->alignment) == LineAlign::Left) left = r.min.x;
      if (lineAlign(label->alignment) == LineAlign::Right) left = r.max().x - sizeCanvas.x;
      float top = r.centre().y + sizeCanvas.y / 2;
      if (rowOf(label->alignment) == 0) top = r.max().y;
      if (rowOf(label->alignment) == 2) top = r.min.y + sizeCanvas.y;
      copy(*t, {left, top - sizeCanvas.y}, {left + sizeCanvas.x, top}, item.flipX);
    }
  }
}

void Painter::drawOverlay(Frame& f) {
  if (noting_) return;
  for (const eng::OverlayLabel& l : f.engine.overlay.labels()) {
    if (l.text.empty() || l.fontSize <= 0 || l.color.a <= 0.f) continue;
    const Texture* t = texts_.get(l.text, float(l.fontSize), false, std::max(0, int(l.w)),
                                  l.anchorUpperLeft ? LineAlign::Left : LineAlign::Centre);
    if (!t) continue;
    // Overlay rectangles are measured from the top left of the game area.
    float x = float(f.area.x) + l.x, y = float(f.area.y) + l.y;
    if (!l.anchorUpperLeft) {
      x += (l.w - float(t->w)) / 2;
      y += (l.h - float(t->h)) / 2;
    }
    const SDL_FRect dst{x, y, float(t->w), float(t->h)};
    tint(t->texture, l.color);
    SDL_RenderCopyF(renderer_, t->texture, nullptr, &dst);
  }
}

}  // namespace sdlfront
