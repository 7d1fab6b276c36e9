// The X11 error handler: only an event sent to a vanished window is dropped;
// every other error reaches the handler that was there before.
#include "platform/sdl/x11_errors.h"

#include <SDL.h>
#include <gtest/gtest.h>

// After gtest: Xlib defines macros (None, Bool) that gtest's names collide with.
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace chess::sdl {
namespace {

int g_passed_on = 0;
int CountingHandler(Display*, XErrorEvent*) {
    ++g_passed_on;
    return 0;
}

TEST(X11ErrorsTest, DropsOnlyEventsToVanishedWindows) {
    const XErrorHandler original = XSetErrorHandler(CountingHandler);
    TolerateEventsToVanishedWindows();
    // Read back what is installed now, and put it back.
    const XErrorHandler installed = XSetErrorHandler(CountingHandler);
    XSetErrorHandler(installed);
    ASSERT_NE(installed, CountingHandler);

    struct Case {
        unsigned char error_code;
        unsigned char request_code;
        int passed_on;
    };
    const Case cases[] = {
        {BadWindow, X_SendEvent, 0},
        {BadWindow, X_ChangeProperty, 1},
        {BadValue, X_SendEvent, 1},
        {BadMatch, X_CreateWindow, 1},
    };
    for (const Case& c : cases) {
        g_passed_on = 0;
        XErrorEvent error{};
        error.type = 0;
        error.error_code = c.error_code;
        error.request_code = c.request_code;
        installed(nullptr, &error);
        EXPECT_EQ(g_passed_on, c.passed_on)
            << int{c.error_code} << " on request " << int{c.request_code};
    }
    XSetErrorHandler(original);
}

// Once the game's window is watched, errors saying it is gone are dropped
// and the first ends the game as the close button does, with a quit event;
// the same errors about any other window still reach the handler before.
TEST(X11ErrorsTest, ErrorsAboutTheDestroyedGameWindowQuitOnce) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    const XErrorHandler original = XSetErrorHandler(CountingHandler);
    TolerateEventsToVanishedWindows();
    const XErrorHandler installed = XSetErrorHandler(CountingHandler);
    XSetErrorHandler(installed);
    constexpr unsigned long kGameWindow = 0x200002;
    constexpr unsigned char kXInputExtension = 131;
    QuitWhenX11WindowDestroyed(kGameWindow);

    struct Case {
        unsigned char error_code;
        unsigned char request_code;
        unsigned long resource;
        int passed_on;
    };
    const Case cases[] = {
        {BadWindow, kXInputExtension, kGameWindow, 0},
        {BadWindow, X_ChangeProperty, kGameWindow, 0},
        {BadDrawable, X_PutImage, kGameWindow, 0},
        {BadWindow, X_DestroyWindow, kGameWindow, 0},
        {BadWindow, kXInputExtension, 0x300001, 1},
        {BadValue, X_ChangeProperty, kGameWindow, 1},
    };
    for (const Case& c : cases) {
        g_passed_on = 0;
        XErrorEvent error{};
        error.error_code = c.error_code;
        error.request_code = c.request_code;
        error.resourceid = c.resource;
        installed(nullptr, &error);
        EXPECT_EQ(g_passed_on, c.passed_on) << int{c.error_code} << " on request "
                                            << int{c.request_code} << " about " << c.resource;
    }
    // One quit event, however many errors came.
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_QUIT, SDL_QUIT), 1);
    QuitWhenX11WindowDestroyed(0);
    XSetErrorHandler(original);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace chess::sdl
