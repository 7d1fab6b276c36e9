/*
 * Writes a window's title straight into its X properties, past SDL. True means that the requests
 * were sent, not that the server accepted them, since Xlib reports errors later.
 */
#include "platform/sdl/x11_title.h"

#if defined(CHESS_WITH_X11)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace chess::sdl {

#if defined(CHESS_WITH_X11)

bool SetUtf8TitleX11(SDL_Window* window, const std::string& title) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return false;
    if (info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
    const int length = static_cast<int>(title.size());
    for (const Atom property : {XInternAtom(display, "_NET_WM_NAME", False), Atom{XA_WM_NAME}}) {
        // Format 8 makes the length a count of bytes, not of characters: "é" counts as 2.
        XChangeProperty(display, xwindow, property, utf8, 8, PropModeReplace, bytes, length);
    }
    // Xlib buffers requests; without the flush the title could wait there until some later call.
    XFlush(display);
    return true;
}

#else

bool SetUtf8TitleX11(SDL_Window*, const std::string&) {
    return false;
}

#endif

}  // namespace chess::sdl
