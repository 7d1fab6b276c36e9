// Stands in for a desktop's panel on an X display without a window manager:
// sets the root window's _NET_WORKAREA (what programs take for the usable
// part of the screen) to the screen less HEIGHT rows at its bottom, and
// keeps it set while it runs (the X server forgets it when its last client
// leaves). Usage: x11_panel HEIGHT
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: x11_panel HEIGHT\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "x11_panel: cannot open display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const long height = std::strtol(argv[1], nullptr, 10);
    const long area[4] = {0, 0, DisplayWidth(display, screen),
                          DisplayHeight(display, screen) - height};
    XChangeProperty(display, RootWindow(display, screen),
                    XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(area), 4);
    XSync(display, False);
    std::printf("ready\n");
    std::fflush(stdout);
    // Until the display ends (Xlib then ends the program) or it is ended.
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
    }
}
