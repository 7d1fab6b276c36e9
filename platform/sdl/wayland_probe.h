// A look at the Wayland compositor before SDL's Wayland driver starts on it.
#pragma once

#include <optional>
#include <string>

namespace chess::sdl {

// Why a window cannot be opened on the compositor WAYLAND_DISPLAY names (or
// wayland-0), as a phrase for the user; nothing when it can. SDL 2.26's
// Wayland driver crashes on a compositor that offers no seat (no keyboard
// or pointer, as Weston's headless backend), so that counts as unusable.
std::optional<std::string> WaylandUnusable();

}  // namespace chess::sdl
