#pragma once
// Where the game sends a player outside itself, and what it says when it is shared: one place to
// change them, for a new application identifier, store or mailbox. The rating link uses the store
// application's own scheme, so the phone opens the store rather than a browser; the shared text
// carries the web page instead, since whoever receives it may not have the store application.
#include <string>
#include <string_view>

namespace scenes::links {

// The application identifiers: the one whose page is shared and the one to be rated. They are
// the same today; a paid edition, say, could be rated under its own.
inline constexpr std::string_view kShareAppId = "com.tamblor.game";
inline constexpr std::string_view kRateAppId = "com.tamblor.game";

// The store page to rate the game on.
inline const std::string kStorePage = "market://details?id=" + std::string(kRateAppId);
// A mail draft to us, with its subject.
inline const std::string kMailToUs = "mailto:hello@tamblor.game?subject=Tamblor%20feedback";

// The privacy policy the free-knife run's menu opens in the browser.
inline const std::string kPrivacyPolicy = "https://tamblor.game/privacy";

// The shared text: the game's title as the subject, its store web page as the body.
inline const std::string kShareSubject = "Tamblor";
inline const std::string kShareBody = "https://play.google.com/store/apps/details?id=" + std::string(kShareAppId);

}  // namespace scenes::links
