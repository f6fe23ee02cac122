#include "game/ui/WordBarLayout.h"

#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace game {

void WordBarLayout::lateUpdate() {
  // The unused slots are the empty run at the right end: a gap before the last letter still counts.
  size_t used = slots.size();
  for (; used > 0; --used)
    if (const eng::Label* slot = slots[used - 1].get(); slot && !slot->text.empty()) break;
  const float shift = float(slots.size() - used) * pitch * 0.5f;
  if (shift == shift_) return;
  for (const eng::ObjectRef& layer : layers)
    if (layer) eng::rectOf(*layer).anchoredPosition.x += shift - shift_;
  shift_ = shift;
}

}  // namespace game
