#pragma once
// The desktop's share: a desktop has no share chooser, so the text goes on the clipboard for the
// player to paste wherever they like. Needs SDL's video subsystem (the clipboard belongs to it).
#include "engine/platform/Platform.h"

namespace eng {
class Log;
}

namespace sdlfront {

eng::ShareOutcome copyToClipboard(const eng::ShareIntent& intent, eng::Log& log);

}  // namespace sdlfront
