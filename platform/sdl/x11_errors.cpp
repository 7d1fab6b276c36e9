#include "platform/sdl/x11_errors.h"

#if defined(CHESS_WITH_X11)
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace chess::sdl {

#if defined(CHESS_WITH_X11)

namespace {

XErrorHandler previous_handler = nullptr;

int DropEventsToVanishedWindows(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void TolerateEventsToVanishedWindows() {
    if (previous_handler != nullptr) return;
    previous_handler = XSetErrorHandler(DropEventsToVanishedWindows);
}

#else

void TolerateEventsToVanishedWindows() {}

#endif

}  // namespace chess::sdl
