// Starting SDL's video on a display someone can see.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace chess::sdl {

// Drivers that open windows no one can see or close: SDL falls back to them
// when there is no display, so they count only when asked for by name.
bool IsHeadlessDriver(std::string_view driver);

// Whether a Wayland connection can even be tried: libwayland needs
// XDG_RUNTIME_DIR unless WAYLAND_DISPLAY is an absolute path, and without it
// prints a complaint of its own before failing.
bool WaylandReachable(const char* xdg_runtime_dir, const char* wayland_display);

// The hints the program gives SDL before anything starts: no signal
// handlers of SDL's own, software drawing through the window's surface (no
// GPU context), and a board waiting for a move may let the screen saver run.
void SetStartHints();

// Starts SDL's video and events: on the driver SDL_VIDEODRIVER names if it
// is set, else on the first real display SDL can reach. Returns a one-line
// message for the user when there is none.
std::optional<std::string> StartVideo();
// Shuts down whatever of SDL has started.
void StopVideo();

}  // namespace chess::sdl
