/*
 * Composes a tiled layer over a backdrop, then repaints just what a moved layer alters. update()
 * compares its input with last_: different art sends every row through composeRow, while moved
 * rows mostly go through changedColumns. The picture, column lists and row-pair cache all belong
 * to the art in last_, and a mirror must keep its pixels between calls, since unchanged ones are
 * not written again.
 */
#include "platform/sdl/LayeredBackdrop.h"

#include <algorithm>

namespace sdlfront {

Uint32 blendOver(Uint32 under, Uint32 texel) {
  const int a = int(texel >> 24);
  if (a == 0) return under | 0xff000000u;
  // The formula below would lose a level here: 255 * 255 >> 8 is 254.
  if (a == 255) return texel;
  // The renderer's straight blend, each product rounded down on its own (checked against SDL 2.26
  // for every alpha, texel and pixel value): it must match to the level, or the composed picture
  // would show a faint edge where it meets frames that blend.
  Uint32 out = 0xff000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const int d = int(under >> shift & 0xffu), s = int(texel >> shift & 0xffu);
    // For s 200, a 128 and d 100 this is 100 + 49 = 149. The sum never passes 254, so no channel
    // carries into the next.
    out |= Uint32((s * a >> 8) + (d * (255 - a) >> 8)) << shift;
  }
  return out;
}

void LayerComposer::reset() {
  valid_ = false;
  changed_.clear();
  columnsOfTexel_.clear();
}

void LayerComposer::composeRow(const Layers& in, int y, Uint32* mirror, int mirrorPitch) {
  const Uint32* back = in.back + size_t(y + in.backY) * size_t(in.backStride) + size_t(in.backX);
  Uint32* out = picture_.data() + size_t(y) * size_t(in.w);
  const int r = in.rows[size_t(y)];
  if (r < 0) {
    for (int x = 0; x < in.w; ++x) out[x] = back[x] | 0xff000000u;
  } else {
    const Uint32* texels = in.tile + size_t(r) * size_t(in.tileW);
    for (int x = 0; x < in.w; ++x) {
      const int c = in.cols[size_t(x)];
      out[x] = c < 0 ? back[x] | 0xff000000u : blendOver(back[x], texels[c]);
    }
  }
  if (mirror)
    std::copy(out, out + in.w, reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(mirror) + size_t(y) * size_t(mirrorPitch)));
}

const std::vector<int>& LayerComposer::changedColumns(const Layers& in, int rowWas, int rowNow) {
  const auto key = std::make_pair(rowWas, rowNow);
  if (auto it = changed_.find(key); it != changed_.end()) return it->second;
  // The entry is created even when the rows are alike, so an empty result is remembered too.
  std::vector<int>& xs = changed_[key];
  const Uint32* was = in.tile + size_t(rowWas) * size_t(in.tileW);
  const Uint32* now = in.tile + size_t(rowNow) * size_t(in.tileW);
  for (int c = 0; c < in.tileW; ++c)
    if (was[c] != now[c]) xs.insert(xs.end(), columnsOfTexel_[size_t(c)].begin(), columnsOfTexel_[size_t(c)].end());
  return xs;
}

std::pair<int, int> LayerComposer::update(const Layers& in, Uint32* mirror, int mirrorPitch) {
  if (in.w <= 0 || in.h <= 0 || int(in.cols.size()) != in.w || int(in.rows.size()) != in.h) return {0, 0};
  // Pointers are compared, not pixels: art rewritten in place needs reset() first. Rows are left
  // out because the loop below patches them; a sideways move changes cols and composes everything.
  const bool sameArt = valid_ && in.w == last_.w && in.h == last_.h && in.back == last_.back &&
                       in.backStride == last_.backStride && in.backX == last_.backX && in.backY == last_.backY &&
                       in.tile == last_.tile && in.tileW == last_.tileW && in.tileH == last_.tileH &&
                       in.cols == last_.cols;
  if (!sameArt) {
    reset();
    picture_.assign(size_t(in.w) * size_t(in.h), 0);
    columnsOfTexel_.assign(size_t(std::max(in.tileW, 0)), {});
    for (int x = 0; x < in.w; ++x)
      if (const int c = in.cols[size_t(x)]; c >= 0 && c < in.tileW) columnsOfTexel_[size_t(c)].push_back(x);
    for (int y = 0; y < in.h; ++y) composeRow(in, y, mirror, mirrorPitch);
    last_ = in;
    valid_ = true;
    return {0, in.h};
  }

  // These values stay crossed when no row changes. If rows 3 and 7 change, the result is [3, 8),
  // with the untouched rows between included.
  int first = in.h, last = 0;
  for (int y = 0; y < in.h; ++y) {
    const int was = last_.rows[size_t(y)], now = in.rows[size_t(y)];
    if (was == now) continue;
    first = std::min(first, y);
    last = y + 1;
    // With no layer on one side there are no two texel rows to compare.
    if (was < 0 || now < 0) {
      composeRow(in, y, mirror, mirrorPitch);
      continue;
    }
    const Uint32* back = in.back + size_t(y + in.backY) * size_t(in.backStride) + size_t(in.backX);
    const Uint32* texels = in.tile + size_t(now) * size_t(in.tileW);
    Uint32* out = picture_.data() + size_t(y) * size_t(in.w);
    Uint32* copy = mirror ? reinterpret_cast<Uint32*>(reinterpret_cast<Uint8*>(mirror) + size_t(y) * size_t(mirrorPitch))
                          : nullptr;
    for (const int x : changedColumns(in, was, now)) {
      // Blended from the backdrop, not from out[x], which already holds the layer's old texel.
      out[x] = blendOver(back[x], texels[in.cols[size_t(x)]]);
      if (copy) copy[x] = out[x];
    }
  }
  last_.rows = in.rows;
  return first < last ? std::make_pair(first, last) : std::make_pair(0, 0);
}

}  // namespace sdlfront
