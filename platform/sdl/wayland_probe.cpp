/*
 * Checks on the Wayland connection at two moments. Before SDL starts, WaylandUnusable opens a
 * short connection of its own, listens for a seat among the announced globals, and closes it
 * again. Later, WaylandConnectionLost asks the connection SDL itself holds whether it has failed.
 * Built without CHESS_WITH_WAYLAND, both report no trouble.
 */
#include "platform/sdl/wayland_probe.h"

#include <cstdlib>

#include "platform/sdl/display_lost.h"

#ifdef CHESS_WITH_WAYLAND
#include <SDL_syswm.h>
#include <wayland-client.h>

#include <cstdint>
#include <cstring>
#endif

namespace chess::sdl {

#ifdef CHESS_WITH_WAYLAND

namespace {

// Runs once for each announced global, with `data` pointing at the caller's seat flag. The flag is
// only ever set, so the order of globals does not matter.
void OnGlobal(void* data, wl_registry* /*registry*/, std::uint32_t /*name*/, const char* interface,
              std::uint32_t /*version*/) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0) *static_cast<bool*>(data) = true;
}

// libwayland aborts on an event whose listener entry is null, so this must exist though it has
// nothing to do.
void OnGlobalRemove(void* /*data*/, wl_registry* /*registry*/, std::uint32_t /*name*/) {}

constexpr wl_registry_listener kListener = {OnGlobal, OnGlobalRemove};

}  // namespace

std::optional<std::string> WaylandUnusable() {
    const char* name = std::getenv("WAYLAND_DISPLAY");
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) about the
    // same text built with operator+ on a string literal.
    std::string where = "WAYLAND_DISPLAY ";
    if (name != nullptr && name[0] != '\0') {
        where.append("\"").append(name).append("\"");
    } else {
        where.append("unset, so wayland-0");
    }
    // Without XDG_RUNTIME_DIR libwayland finds no socket, and says so itself.
    const char* runtime_dir = std::getenv("XDG_RUNTIME_DIR");
    // An absolute path in WAYLAND_DISPLAY needs no runtime directory, so it passes even with
    // XDG_RUNTIME_DIR unset.
    if ((name == nullptr || name[0] != '/') && (runtime_dir == nullptr || runtime_dir[0] == '\0')) {
        return "no Wayland compositor can be reached: XDG_RUNTIME_DIR is unset";
    }
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return "no Wayland compositor answers (" + where + ")";
    bool seat = false;
    wl_registry* registry = wl_display_get_registry(display);
    // The round trip delivers the globals to OnGlobal before it returns; without it the seat flag
    // would still be false.
    const bool answered = registry != nullptr &&
                          wl_registry_add_listener(registry, &kListener, &seat) == 0 &&
                          wl_display_roundtrip(display) >= 0;
    // The registry belongs to the display, so it goes first. Both are released before the answers
    // are judged, which covers each return below.
    if (registry != nullptr) wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // Judged before the seat, since a missing seat means nothing when no answer came.
    if (!answered) return "the Wayland compositor does not answer (" + where + ")";
    if (!seat) {
        return "the Wayland compositor offers no seat, no keyboard to play with (" + where + ")";
    }
    return std::nullopt;
}

#else

std::optional<std::string> WaylandUnusable() {
    return std::nullopt;  // built without libwayland: SDL finds out for itself
}

#endif

#ifdef CHESS_WITH_WAYLAND

bool WaylandConnectionLost(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version from the caller to know which layout of the structure to fill.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    // `info.info` is a union: its Wayland member may be read only once the subsystem is known to
    // be Wayland.
    if (info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr) return false;
    return wl_display_get_error(info.info.wl.display) != 0;
}

#else

bool WaylandConnectionLost(SDL_Window* /*window*/) {
    return false;
}

#endif

}  // namespace chess::sdl
