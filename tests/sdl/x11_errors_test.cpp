// The X11 error handler: only an event sent to a vanished window is dropped;
// every other error reaches the handler that was there before.
#include "platform/sdl/x11_errors.h"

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

}  // namespace
}  // namespace chess::sdl
