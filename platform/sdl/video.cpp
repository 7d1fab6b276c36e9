/*
 * Picks the video driver SDL starts on and words the message when none will do. A driver named in
 * the environment is the only one tried; otherwise StartVideo goes through SDL's drivers in order,
 * passing over headless ones and a Wayland that cannot be reached, and stops at the first that
 * starts. SetStartHints has to run before it, as SDL reads hints while starting.
 */
#include "platform/sdl/video.h"

#include <SDL.h>

#include <array>
#include <cstdlib>

namespace chess::sdl {

namespace {

constexpr char kNoDisplay[] =
    "chessboard: no display to open a window on (no X11 or Wayland session reachable: "
    "DISPLAY and WAYLAND_DISPLAY unset or not answering); start it from a desktop session, "
    "over ssh -X, or under xvfb-run";

}  // namespace

bool IsHeadlessDriver(std::string_view driver) {
    constexpr std::array<std::string_view, 3> kHeadless = {"offscreen", "dummy", "evdev"};
    for (const std::string_view name : kHeadless) {
        // The comparison ignores case and covers only the length of the name, so "dummy2" matches
        // "dummy" here and is turned away by the sizes.
        if (SDL_strncasecmp(name.data(), driver.data(), name.size()) == 0 &&
            driver.size() == name.size()) {
            return true;
        }
    }
    return false;
}

bool WaylandReachable(const char* xdg_runtime_dir, const char* wayland_display) {
    if (wayland_display != nullptr && wayland_display[0] == '/') return true;
    return xdg_runtime_dir != nullptr && xdg_runtime_dir[0] != '\0';
}

void SetStartHints() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
}

std::optional<std::string> StartVideo() {
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    if (requested != nullptr && requested[0] != '\0') {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::nullopt;
        // A named driver that fails is reported with SDL's reason, with no fallback to another.
        return std::string("chessboard: cannot open the video driver SDL_VIDEODRIVER names (\"") +
               requested + "\"): " + SDL_GetError();
    }
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const char* driver = SDL_GetVideoDriver(i);
        if (driver == nullptr || IsHeadlessDriver(driver)) continue;
        if (SDL_strcasecmp(driver, "wayland") == 0 &&
            !WaylandReachable(std::getenv("XDG_RUNTIME_DIR"), std::getenv("WAYLAND_DISPLAY"))) {
            continue;
        }
        // Without a driver named by the hint, SDL would choose by its own order.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return std::nullopt;
    }
    return std::string(kNoDisplay);
}

void StopVideo() {
    SDL_Quit();
}

}  // namespace chess::sdl
