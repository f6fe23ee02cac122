#pragma once
// The phone's share: Android's send intent, offered through the system's share chooser.
#ifdef __ANDROID__
#include "engine/platform/Platform.h"

namespace eng {
class Log;
}

namespace androidfront {

// Builds an ACTION_SEND intent of the intent's MIME type with its subject and body, wraps it in a
// chooser under its title and starts that from the running activity. Main thread of the game.
eng::ShareOutcome openShareChooser(const eng::ShareIntent& intent, eng::Log& log);

// Makes the platform's shares open the chooser. The engine must outlive the hook or clear it.
void installShare(eng::Platform& platform, eng::Log& log);

}  // namespace androidfront
#endif
