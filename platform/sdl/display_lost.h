// The display going away under the window: the X server ending, or the
// Wayland compositor. Nothing can be shown or read any more, and SDL and
// Xlib cannot be shut down cleanly on a dead connection, so the program ends
// at once: first what the app hands in is done (it makes the journal
// durable), then one line is said and the program exits with status 1.
#pragma once

#include <functional>
#include <string_view>

struct SDL_Window;

namespace chess::sdl {

inline constexpr std::string_view kDisplayLostLine =
    "the display went away; the game is kept in the journal";

// While it lives, `keep` is run once before the program ends for a lost
// display. One at a time.
class DisplayLostHook {
public:
    explicit DisplayLostHook(std::function<void()> keep);
    ~DisplayLostHook();
    DisplayLostHook(const DisplayLostHook&) = delete;
    DisplayLostHook& operator=(const DisplayLostHook&) = delete;
};

// From now on a broken X connection ends the program as EndForLostDisplay
// does, not with Xlib's own message. Nothing without X11.
void EndWhenXConnectionBreaks();

// Whether the quit SDL reported was the Wayland compositor going away
// (SDL's Wayland driver reports a lost connection as a quit). False under
// other drivers.
bool WaylandConnectionLost(SDL_Window* window);

// Runs the hook, says kDisplayLostLine on standard error and exits with
// status 1 at once. The first thread to call it does this; any other waits
// for the exit.
[[noreturn]] void EndForLostDisplay();

}  // namespace chess::sdl
