/*
 * Tells when another program destroys the game's X11 window, so that the game quits instead of
 * dying on an X error or hanging. The window's id and the flags are shared by the whole file:
 * QuitWhenX11WindowDestroyed sets the id and clears the flags, the error handler or
 * IsWatchedWindowDestroyed marks the window gone, and BeforeDestroyingWindow acts on that mark.
 * Built without CHESS_WITH_X11, the functions do nothing and no window counts as destroyed.
 */
#include "platform/sdl/x11_errors.h"

#include "platform/sdl/display_lost.h"

#if defined(CHESS_WITH_X11)
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#endif

namespace chess::sdl {

#if defined(CHESS_WITH_X11)

namespace {

XErrorHandler previous_handler = nullptr;
XID watched_window = 0;
bool quit_posted = false;
bool watched_window_gone = false;

bool IsAboutWatchedWindow(const XErrorEvent& error) {
    // Id 0 means that no window is watched, so it must not match an error whose resource is 0.
    if (watched_window == 0 || error.resourceid != watched_window) return false;
    return error.error_code == BadWindow || error.error_code == BadDrawable;
}

int DropEventsToVanishedWindows(Display* display, XErrorEvent* error) {
    if (IsAboutWatchedWindow(*error)) {
        watched_window_gone = true;
        // One dead window can draw many errors; the first alone posts the quit, until another
        // window is watched.
        if (!quit_posted) {
            quit_posted = true;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        return 0;
    }
    // Here any window will do, watched or not: an event sent to a window already gone loses
    // nothing.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

bool IsWatchedWindowsEnd(const SDL_Event& event) {
    if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return false;
    const SDL_SysWMmsg& message = *event.syswm.msg;
    if (message.subsystem != SDL_SYSWM_X11) return false;
    const XEvent& x_event = message.msg.x11.event;
    return watched_window != 0 && x_event.type == DestroyNotify &&
           x_event.xdestroywindow.window == watched_window;
}

// Of the raw X events only the watched window's end is queued. SDL would
// queue one for every X event, and while the game waits it wakes itself
// for each queued event through the X server: a round trip every key.
int KeepOnlyTheWatchedWindowsEnd(void* /*unused*/, SDL_Event* event) {
    if (event->type != SDL_SYSWMEVENT) return 1;
    return IsWatchedWindowsEnd(*event) ? 1 : 0;
}

}  // namespace

void TolerateEventsToVanishedWindows() {
    const XErrorHandler current = XSetErrorHandler(DropEventsToVanishedWindows);
    // On a second call the handler found is this file's own; kept as the previous one, it would
    // call itself without end.
    if (current != DropEventsToVanishedWindows) previous_handler = current;
}

void QuitWhenDestroyed(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL reads the version to know which layout of the struct the caller was built with, and
    // fails without it.
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
    if (info.subsystem != SDL_SYSWM_X11) return;
    QuitWhenX11WindowDestroyed(info.info.x11.window);
    // Setting a filter drops what is queued: only the new window's first
    // notices, which the first present answers anyway.
    SDL_SetEventFilter(KeepOnlyTheWatchedWindowsEnd, nullptr);
    // Enabled last: by now the id is set and the filter is in place, so no other raw X event gets
    // into the queue.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

bool IsWatchedWindowDestroyed(const SDL_Event& event) {
    if (!IsWatchedWindowsEnd(event)) return false;
    // The notice may come without any X error, so the mark is set here too.
    watched_window_gone = true;
    return true;
}

void BeforeDestroyingWindow(SDL_Window* window) {
    if (!watched_window_gone || window == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
    if (info.info.x11.window != watched_window) return;
    XEvent unmapped{};
    unmapped.xunmap.type = UnmapNotify;
    unmapped.xunmap.display = info.info.x11.display;
    unmapped.xunmap.event = info.info.x11.window;
    unmapped.xunmap.window = info.info.x11.window;
    // Goes to the head of Xlib's own queue without asking the server, so SDL's wait finds it at
    // once.
    XPutBackEvent(info.info.x11.display, &unmapped);
}

namespace {

int EndForBrokenConnection(Display* /*display*/) {
    // Xlib exits by itself once an I/O error handler returns, so the program's own ending has to
    // happen within this call.
    EndForLostDisplay();
}

}  // namespace

void EndWhenXConnectionBreaks() {
    XSetIOErrorHandler(EndForBrokenConnection);
}

void QuitWhenX11WindowDestroyed(unsigned long window_id) {
    watched_window = window_id;
    quit_posted = false;
    watched_window_gone = false;
}

#else

void TolerateEventsToVanishedWindows() {}
void EndWhenXConnectionBreaks() {}
void QuitWhenDestroyed(SDL_Window*) {}
void QuitWhenX11WindowDestroyed(unsigned long) {}
bool IsWatchedWindowDestroyed(const SDL_Event&) {
    return false;
}
void BeforeDestroyingWindow(SDL_Window*) {}

#endif

}  // namespace chess::sdl
