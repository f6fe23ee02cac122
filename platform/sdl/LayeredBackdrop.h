#pragma once
// An opaque backdrop with a translucent repeating layer drifting over it (the dots over the
// kitchen), kept as one picture that the frame copies, where blending the layer over millions of
// pixels was the largest part of a software renderer's frame.
//
// The layer moves slowly, a whole pixel every few frames, and most of its tile is alike from one
// row to the next (inside and outside a dot), so when it moves only the pixels whose tile texel
// changed are blended again: those where the tile's old and new rows differ, found once for each
// pair of rows and kept. Anything else that changes (the backdrop, the tile, the columns) composes
// the whole picture afresh. Blending is the renderer's own formula for a straight copy, so the
// picture matches what blending the layer frame by frame shows, to the level, wherever the tile is
// copied at its own size; where a copy is a pixel longer or shorter than the tile (the repeats
// fall on fractions of pixels), the renderer filters the stretch and the picture takes the nearest
// texel instead, a difference of a few levels on the rims of the dots.
#include <SDL.h>

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace sdlfront {

// What one picture is made of: its size, where it reads the backdrop, and for each of its columns
// and rows the tile's column and row (-1 where the layer does not reach).
struct Layers {
  int w = 0, h = 0;
  const Uint32* back = nullptr;  // ARGB8888
  int backStride = 0;            // pixels from one backdrop row to the next
  int backX = 0, backY = 0;      // the backdrop pixel under the picture's top left
  const Uint32* tile = nullptr;  // ARGB8888, untinted copy (the tint baked in)
  int tileW = 0, tileH = 0;
  std::vector<int> cols, rows;
};

// The picture in memory, brought up to date by update().
class LayerComposer {
public:
  // Returns the rows [first, last) that changed, empty when none did. Every pixel written is also
  // written to `mirror` (rows `mirrorPitch` bytes apart) when given: a texture's own pixels.
  std::pair<int, int> update(const Layers& in, Uint32* mirror = nullptr, int mirrorPitch = 0);
  const std::vector<Uint32>& picture() const { return picture_; }
  // Forgets the picture: the next update composes it whole.
  void reset();

private:
  void composeRow(const Layers& in, int y, Uint32* mirror, int mirrorPitch);
  const std::vector<int>& changedColumns(const Layers& in, int rowWas, int rowNow);

  std::vector<Uint32> picture_;
  Layers last_;  // what the picture was made of (the pointers only identify the art)
  bool valid_ = false;
  // Picture columns showing each tile column, and per pair of tile rows the picture columns
  // whose texel differs between them.
  std::vector<std::vector<int>> columnsOfTexel_;
  std::map<std::pair<int, int>, std::vector<int>> changed_;
};

// A straight blend of an ARGB8888 texel over an opaque pixel, to the level as the renderer does it
// in a copy of equal sizes.
Uint32 blendOver(Uint32 under, Uint32 texel);

}  // namespace sdlfront
