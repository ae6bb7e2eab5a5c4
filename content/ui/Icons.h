#pragma once

#include <string>

namespace content {

// The menus' icons, painted once from shapes into white pictures (tinted by the images that
// show them): where a word would be long, a shape says it at a glance.
namespace icons {
inline constexpr const char* kStar = "icon/star";
inline constexpr const char* kLock = "icon/lock";
inline constexpr const char* kFilm = "icon/film";  // a video for a reward
inline constexpr const char* kCoin = "icon/coin";
inline constexpr const char* kGear = "icon/gear";
inline constexpr const char* kPerson = "icon/person";
inline constexpr const char* kBack = "icon/back";
inline constexpr const char* kNext = "icon/next";
inline constexpr const char* kPause = "icon/pause";
inline constexpr const char* kClose = "icon/close";
inline constexpr const char* kGames = "icon/games";
inline constexpr const char* kPlay = "icon/play";
inline constexpr const char* kGhost = "icon/ghost";        // the game's own settings
inline constexpr const char* kSun = "icon/sun";            // brightness and the picture
inline constexpr const char* kKeyboard = "icon/keyboard";  // key bindings
inline constexpr const char* kGamepad = "icon/gamepad";    // controller bindings
}  // namespace icons

// Paints every icon that is not registered yet (cheap to call again).
void RegisterIcons();

}  // namespace content
