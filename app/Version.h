/*
 * Holds the version text as a compile-time constant.
 */
#pragma once
namespace app {
/* Inline, so all includers share one pointer. */
inline constexpr const char* kVersion = "0.1.0";
}
