/*
 * Flattens a share intent to plain text, hands it to SDL's clipboard, and logs and returns how
 * that went.
 */
#include "platform/sdl/ClipboardShare.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace sdlfront {

eng::ShareOutcome copyToClipboard(const eng::ShareIntent& intent, eng::Log& log) {
  const std::string text = intent.plainText();
  // SDL returns 0 on success, so any other value is a failure.
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    log.line(std::string("share: cannot put the text on the clipboard: ") + SDL_GetError());
    return eng::ShareOutcome::Failed;
  }
  log.line("share: the text is on the clipboard");
  return eng::ShareOutcome::Copied;
}

}  // namespace sdlfront
