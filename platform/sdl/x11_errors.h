// X11 errors that must not end the program.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace chess::sdl {

// Under X11, an event sent to a window that no longer exists is dropped
// instead of ending the program. SDL sends its wake-up events to the game's
// window on a second connection; when one crosses the window's destruction
// at exit, Xlib's default handler would end the program with status 1. Every
// other error goes on to the handler before. Call before the video subsystem
// starts: SDL goes back to the handler it found when it shuts down, which is
// when such an error is read.
void TolerateEventsToVanishedWindows();

// From now on, errors that say `window` is gone (another program destroyed
// it, as `xdotool windowclose` does) are dropped too, and the first one ends
// the game as the close button does: with a quit event. Nothing under other
// video drivers.
void QuitWhenDestroyed(SDL_Window* window);
// The same for an X11 window by its id (0: none); what QuitWhenDestroyed
// uses, open to tests.
void QuitWhenX11WindowDestroyed(unsigned long window_id);
// Whether `event` is the X server's word that the watched window was
// destroyed. Under a window manager a destroyed window may draw no error at
// all while the game waits, so QuitWhenDestroyed also asks SDL for the raw
// X events, and an event filter lets only this one of them into the queue.
bool IsWatchedWindowDestroyed(const SDL_Event& event);
// Call just before SDL_DestroyWindow. SDL 2.26 hides a window before it
// destroys it and, under X11, waits for the server's UnmapNotify; of a
// window another program has destroyed that may never come (the server
// answers the mapped-state question with an error), and the program would
// hang at exit. For a window known to be gone this queues that notice
// itself. Nothing for a window still there, or under other drivers.
void BeforeDestroyingWindow(SDL_Window* window);

}  // namespace chess::sdl
