// The window's keyboard on SDL's dummy video driver (no display needed), and
// the real program started where there is no display.
#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/palette.h"
#include "platform/screen.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/video.h"
#include "platform/sdl/window_input.h"

namespace chess::sdl {
namespace {

// A NUL as a real character of the string, so that kNul + "H" has length 2 rather than ending
// before the H.
const std::string kNul(1, '\0');

// What the window's loop gets from one wait: the next key or press, or the
// empty key string when the wait found nothing to hand out.
Input Poll(WindowInput& input) {
    if (!input.Wait()) {
        ADD_FAILURE() << "the wait said the program ends";
        return std::string();
    }
    return input.Take().value_or(std::string());
}

class WindowInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before StartVideo, since SDL picks its driver when video starts. The 1
        // replaces a value already in the environment. Programs started later from this process
        // inherit the variable.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        // Leaves SIGINT and SIGTERM alone instead of having SDL turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        const auto error = StartVideo();
        // The message after the macro is evaluated only on failure, so the optional is
        // dereferenced only when it holds an error.
        ASSERT_FALSE(error.has_value()) << *error;
    }
    // Runs after the last test's fixture is destroyed, so the window is gone before SDL shuts
    // down.
    static void TearDownTestSuite() { SDL_Quit(); }

    void SetUp() override {
        // SDL's queue is shared by the whole process. SetUp runs after the members are built, so
        // this also discards events that opening the window queued, along with leftovers of an
        // earlier test.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        screen_.SetScreenMode(ScreenMode::GraphicsMode);
    }

    static void Key(SDL_Keycode key, SDL_Scancode scancode, Uint32 type = SDL_KEYDOWN,
                    Uint8 repeat = 0, Uint16 modifiers = KMOD_NONE) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat;
        event.key.keysym.sym = key;
        event.key.keysym.scancode = scancode;
        event.key.keysym.mod = modifiers;
        SDL_PushEvent(&event);
    }
    static void Text(const char* text) {
        SDL_Event event{};
        event.type = SDL_TEXTINPUT;
        SDL_strlcpy(event.text.text, text, sizeof(event.text.text));
        SDL_PushEvent(&event);
    }
    // Any event, so that a poll with nothing to hand out comes back.
    static void Nudge() {
        SDL_Event event{};
        event.type = SDL_USEREVENT;
        SDL_PushEvent(&event);
    }
    // The next key, with the picture presented first as the window's loop
    // does before it waits; empty when nothing came; a press fails the test.
    std::string NextKeyTaken() {
        keyboard_.Present();
        return KeyOf(Poll(keyboard_));
    }
    static std::string KeyOf(const Input& input) {
        const auto* key = std::get_if<std::string>(&input);
        if (key == nullptr) {
            ADD_FAILURE() << "a press where a key was expected";
            return "?";
        }
        return *key;
    }
    // Keys until the first empty poll.
    std::vector<std::string> Drain() {
        std::vector<std::string> keys;
        for (;;) {
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
                Nudge();
            }
            std::string key = NextKeyTaken();
            if (key.empty() || keys.size() > 100) break;
            keys.push_back(std::move(key));
        }
        return keys;
    }
    std::uint32_t SurfacePixel(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_.sdl_window());
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x];
    }
    // The last present handed the window system one rectangle: `area` of
    // the picture at the window's scale.
    void ExpectOneRectangleShown(SDL_Rect area, int scale) const {
        const std::vector<SDL_Rect>& shown = window_.presented();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].x, area.x * scale);
        EXPECT_EQ(shown[0].y, area.y * scale);
        EXPECT_EQ(shown[0].w, area.w * scale);
        EXPECT_EQ(shown[0].h, area.h * scale);
    }
    std::uint32_t Mapped(int colour) const {
        SDL_Surface* surface = SDL_GetWindowSurface(window_.sdl_window());
        const std::uint32_t rgb = kEgaPaletteRgb[static_cast<std::size_t>(colour)];
        return SDL_MapRGB(surface->format, static_cast<Uint8>(rgb >> 16),
                          static_cast<Uint8>(rgb >> 8), static_cast<Uint8>(rgb));
    }

    Screen screen_;
    GameWindow window_;
    // Declared last because it is built from the other two; members are created in this order and
    // destroyed in reverse.
    WindowInput keyboard_{screen_, window_};
};

// Seventeen events leave five keys. The order of the expected strings also shows that keys and
// text share one sequence.
TEST_F(WindowInputTest, KeysAndTextBecomeKeyStringsAndTheRestIsDropped) {
    Key(SDLK_UP, SDL_SCANCODE_UP);
    Key(SDLK_UP, SDL_SCANCODE_UP, SDL_KEYDOWN, 1);  // SDL's own repeat
    Key(SDLK_UP, SDL_SCANCODE_UP, SDL_KEYUP);
    Key(SDLK_F12, SDL_SCANCODE_F12);
    // Sent twice so that fullscreen is switched on and off again.
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYDOWN, 0, KMOD_LALT);
    Key(SDLK_RETURN, SDL_SCANCODE_RETURN, SDL_KEYDOWN, 0, KMOD_LALT);
    Key(SDLK_q, SDL_SCANCODE_Q, SDL_KEYDOWN, 0, KMOD_LSHIFT);
    Text("Q");
    Key(SDLK_q, SDL_SCANCODE_Q, SDL_KEYDOWN, 1, KMOD_LSHIFT);
    Text("Q");  // the text of SDL's repeat
    // Neither event of this pair gives a key: a letter key waits for its text, and the text is not
    // ASCII.
    Key(SDLK_e, SDL_SCANCODE_E);
    Text("\xc3\xa9");
    // The reverse of a letter: the key event gives the space and the text event is dropped, so one
    // space comes out and not two.
    Key(SDLK_SPACE, SDL_SCANCODE_SPACE);
    Text(" ");
    Key(SDLK_F1, SDL_SCANCODE_F1);
    Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE);
    Key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, SDL_KEYUP);
    const std::vector<std::string> expected = {kNul + "H", "Q", " ", kNul + ";", "\x1b"};
    EXPECT_EQ(Drain(), expected);
    // F12 gave the game no key but did reach the window: one toggle brought it to this look.
    EXPECT_EQ(window_.look(), PixelLook::Monitor4x3);
}

TEST_F(WindowInputTest, TypedAheadKeysStopAtTheBiosBufferSize) {
    // The repeat field stays 0, so these count as twenty separate presses even without releases
    // between them.
    for (int i = 0; i < 20; ++i) {
        Key(SDLK_SPACE, SDL_SCANCODE_SPACE);
    }
    // Without the release the key would count as held, and its own repeats could add to the number
    // drained.
    Key(SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KEYUP);
    EXPECT_EQ(Drain().size(), WindowInput::kBufferKeys);
    // Counts the keys that found no room as well, so came_in minus dropped is the number kept.
    EXPECT_EQ(keyboard_.type_ahead().came_in, 20u);
    EXPECT_EQ(keyboard_.type_ahead().dropped, 20u - WindowInput::kBufferKeys);
}

// The key poll sleeps until the held key's first repeat is due, then gives
// it; letting go ends the repeat.
TEST_F(WindowInputTest, HeldKeyRepeatsUntilReleased) {
    Key(SDLK_DOWN, SDL_SCANCODE_DOWN);
    EXPECT_EQ(NextKeyTaken(), kNul + "P");
    std::string repeated;
    for (int polls = 0; polls < 1000 && repeated.empty(); ++polls) {
        repeated = NextKeyTaken();
    }
    EXPECT_EQ(repeated, kNul + "P");
    Key(SDLK_DOWN, SDL_SCANCODE_DOWN, SDL_KEYUP);
    EXPECT_TRUE(Drain().empty());
}

TEST_F(WindowInputTest, QuitAndCloseEndTheProgramWithStatusZero) {
    for (const bool close : {false, true}) {
        SDL_Event event{};
        if (close) {
            event.type = SDL_WINDOWEVENT;
            event.window.event = SDL_WINDOWEVENT_CLOSE;
        } else {
            event.type = SDL_QUIT;
        }
        SDL_PushEvent(&event);
        Screen screen;
        WindowInput keyboard(screen, window_);
        EXPECT_FALSE(keyboard.Wait()) << (close ? "close" : "quit");
        EXPECT_TRUE(keyboard.quit());
        EXPECT_FALSE(keyboard.Take().has_value());
    }
}

TEST_F(WindowInputTest, PresentsOnlyWhatChanged) {
    screen_.SetPixel(0, 0, 14);
    // Each poll in Drain is preceded by a present, so the new pixel is on the surface when it
    // returns.
    Drain();
    EXPECT_EQ(SurfacePixel(0, 0), Mapped(14));
    SDL_Surface* surface = SDL_GetWindowSurface(window_.sdl_window());
    // Scribble on the window: an unchanged picture is not drawn again ...
    SDL_FillRect(surface, nullptr, Mapped(1));
    // The fill went straight to the surface, without the window's knowledge. It survives wherever
    // the window does not draw, which makes any redrawing visible.
    Drain();
    EXPECT_EQ(SurfacePixel(0, 0), Mapped(1));
    // ... and of a changed one only what changed: a square of 41x41 pixels
    // (a cursor box) at (40, 80) is 41x41 blocks of the window's scale.
    const int scale = surface->w / Screen::kWidth;
    // The division would give 0 for a window narrower than the picture, and the coordinates below
    // would then all fall on pixel 0.
    ASSERT_GE(scale, 1);
    // Both ends are included: rows 80 to 120 and columns 40 to 80 make 41 by 41 pixels.
    for (int y = 80; y <= 120; ++y) {
        screen_.DrawLine(40, y, 80, y, 15);
    }
    Drain();
    EXPECT_EQ(SurfacePixel(0, 0), Mapped(1));
    EXPECT_EQ(SurfacePixel(40 * scale, 80 * scale), Mapped(15));
    // Picture pixel 80 covers window pixels 80 * scale to 81 * scale - 1. At scale 2 these are 160
    // and 161, so 162 is the first one outside, checked next.
    EXPECT_EQ(SurfacePixel(81 * scale - 1, 121 * scale - 1), Mapped(15));
    EXPECT_EQ(SurfacePixel(81 * scale, 121 * scale), Mapped(1));
    ExpectOneRectangleShown({40, 80, 41, 41}, scale);
}

// Keys that came in together are all taken before the picture is shown
// again: a window that fell behind catches up with one present. A moved
// box's thin sides go to the screen as the one rectangle around them.
TEST_F(WindowInputTest, KeysThatCameTogetherAreTakenBeforeThePictureIsShown) {
    Drain();
    Key(SDLK_DOWN, SDL_SCANCODE_DOWN);
    Key(SDLK_RIGHT, SDL_SCANCODE_RIGHT);
    Key(SDLK_UP, SDL_SCANCODE_UP);
    EXPECT_EQ(NextKeyTaken(), kNul + "P");
    screen_.DrawLine(40, 80, 80, 80, 14);
    screen_.DrawLine(40, 120, 80, 120, 14);
    screen_.DrawLine(40, 80, 40, 120, 14);
    screen_.DrawLine(80, 80, 80, 120, 14);
    EXPECT_EQ(NextKeyTaken(), kNul + "M");
    EXPECT_EQ(NextKeyTaken(), kNul + "H");
    SDL_Surface* surface = SDL_GetWindowSurface(window_.sdl_window());
    const int scale = surface->w / Screen::kWidth;
    ASSERT_GE(scale, 1);
    EXPECT_NE(SurfacePixel(40 * scale, 80 * scale), Mapped(14)) << "shown before the keys ran out";
    Nudge();
    EXPECT_EQ(NextKeyTaken(), "");
    EXPECT_EQ(SurfacePixel(40 * scale, 80 * scale), Mapped(14));
    EXPECT_EQ(SurfacePixel(80 * scale, 120 * scale), Mapped(14));
    ExpectOneRectangleShown({40, 80, 41, 41}, scale);
}

// A new size, a new look, or an uncovered window: the whole picture.
TEST_F(WindowInputTest, ANewSizeOrLookRedrawsTheWholePicture) {
    screen_.SetPixel(0, 0, 14);
    Drain();
    // Covers the surface with a colour the picture does not have in its middle, and fetches the
    // surface anew since a round may have replaced it.
    const auto scribble = [&] {
        SDL_Surface* surface = SDL_GetWindowSurface(window_.sdl_window());
        SDL_FillRect(surface, nullptr, Mapped(1));
        return surface;
    };
    for (const char* what : {"size", "look", "exposure"}) {
        SDL_Surface* surface = scribble();
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        if (std::string(what) == "size") {
            event.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
        } else if (std::string(what) == "look") {
            // Replaces the window event type set above; SDL_Event is a union, so the type decides
            // which fields are read.
            event.type = SDL_KEYDOWN;
            event.key.keysym.sym = SDLK_F12;
            event.key.keysym.scancode = SDL_SCANCODE_F12;
        } else {
            event.window.event = SDL_WINDOWEVENT_EXPOSED;
        }
        SDL_PushEvent(&event);
        screen_.SetPixel(639, 349, 10);  // and a change
        Drain();                         // shows the change, then handles the event
        Drain();                         // the next poll shows what the event asks for
        surface = SDL_GetWindowSurface(window_.sdl_window());
        // An exposure hands the whole surface over again without painting it, so the scribble
        // stays in the middle. A new size or look paints the picture over it.
        const bool redrawn = std::string(what) != "exposure";
        EXPECT_EQ(SurfacePixel(surface->w / 2, surface->h / 2) != Mapped(1), redrawn) << what;
        ASSERT_EQ(window_.presented().size(), 1u) << what;
        // The rectangle must cover the full surface even though a single pixel of the picture
        // changed.
        EXPECT_EQ(window_.presented()[0].w, surface->w) << what;
        EXPECT_EQ(window_.presented()[0].h, surface->h) << what;
        // Puts the pixel back, so that setting it to 10 in the next round is a change again.
        screen_.SetPixel(639, 349, 0);
        Drain();
    }
}

// The window never gets smaller than one window pixel a picture pixel of
// its look.
TEST_F(WindowInputTest, SmallestWindowShowsEveryPicturePixel) {
    struct Case {
        PixelLook look;
        int w;
        int h;
    };
    for (const Case c : {Case{PixelLook::Square, 640, 350}, Case{PixelLook::Monitor4x3, 640, 480},
                         Case{PixelLook::Square, 640, 350}}) {
        // Toggles only when needed, so the test does not depend on the starting look. Square comes
        // twice in the list to check that the smaller minimum returns after Monitor4x3 raised it
        // to 480 rows.
        if (window_.look() != c.look) window_.ToggleLook();
        int w = 0;
        int h = 0;
        SDL_GetWindowMinimumSize(window_.sdl_window(), &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        // Far below the minimum on purpose: SDL must raise the request to the limit set for the
        // look.
        SDL_SetWindowSize(window_.sdl_window(), 100, 100);
        SDL_GetWindowSize(window_.sdl_window(), &w, &h);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }
}

// Queues a button press at a position in window pixels. SDL marks mouse events it makes out of
// touches with a special id in which; the default 0 stands for a real mouse.
void MouseButton(int x, int y, Uint8 button, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEBUTTONDOWN;
    event.button.which = which;
    event.button.button = button;
    event.button.state = SDL_PRESSED;
    event.button.clicks = 1;
    event.button.x = x;
    event.button.y = y;
    SDL_PushEvent(&event);
}

// Queues a touch event. SDL gives finger positions as fractions of the window from 0 to 1, not as
// pixels. The touch id tells real fingers from those SDL makes out of mouse events.
void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = touch;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
}

// Inputs until the first empty poll.
std::vector<Input> DrainInputs(WindowInput& keyboard) {
    std::vector<Input> inputs;
    for (;;) {
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 0) {
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            SDL_PushEvent(&event);
        }
        Input input = Poll(keyboard);
        if (IsNothing(input) || inputs.size() > 100) break;
        inputs.push_back(std::move(input));
    }
    return inputs;
}

TEST_F(WindowInputTest, MouseButtonsArePressesInPicturePixelsInOrderWithKeys) {
    for (const auto& [w, h] : {std::pair{640, 350}, std::pair{1280, 700}, std::pair{1000, 800}}) {
        SDL_SetWindowSize(window_.sdl_window(), w, h);
        int real_w = 0;
        int real_h = 0;
        // Read back because the window may not get the size asked for: in the 4:3 look the minimum
        // height of 480 turns 640x350 into 640x480.
        SDL_GetWindowSize(window_.sdl_window(), &real_w, &real_h);
        // Where the picture lies inside the window; what is left over around it is bars.
        const Rect rect = FitPicture(real_w, real_h, window_.look());
        const auto at = [&](int px, int py) {
            // value() throws for a point outside the picture, so a wrong corner fails the test
            // instead of giving a made-up pixel.
            return PicturePixelAt(px, py, real_w, real_h, window_.look()).value();
        };
        Key(SDLK_DOWN, SDL_SCANCODE_DOWN);
        MouseButton(rect.x, rect.y, SDL_BUTTON_LEFT);
        MouseButton(rect.x + rect.w - 1, rect.y + rect.h - 1, SDL_BUTTON_RIGHT);
        MouseButton(rect.x + 5, rect.y + 5, SDL_BUTTON_MIDDLE);                   // not a press
        MouseButton(rect.x + 5, rect.y + 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // a finger's
        if (rect.y > 0) MouseButton(rect.x + 5, rect.y - 1, SDL_BUTTON_LEFT);     // on the bar
        Key(SDLK_UP, SDL_SCANCODE_UP);
        Key(SDLK_UP, SDL_SCANCODE_UP, SDL_KEYUP);
        const PicturePixel first = at(rect.x, rect.y);
        const PicturePixel last = at(rect.x + rect.w - 1, rect.y + rect.h - 1);
        // Whatever the scale, the outermost window pixels of the picture must map to its outermost
        // picture pixels.
        EXPECT_EQ(first, (PicturePixel{0, 0}));
        EXPECT_EQ(last, (PicturePixel{639, 349}));
        // The flag is false for the left button and true for the right. The middle button, the
        // touch's mouse event and the bar leave no trace.
        const std::vector<Input> expected = {kNul + "P", PointerPress{0, 0, false},
                                             PointerPress{639, 349, true}, kNul + "H"};
        EXPECT_EQ(DrainInputs(keyboard_), expected) << real_w << "x" << real_h;
    }
}

TEST_F(WindowInputTest, APressTakesOnePlaceInTheTypeAheadBuffer) {
    // Fills all places but one, so the first press takes the last and the second finds none.
    for (std::size_t i = 0; i + 1 < WindowInput::kBufferKeys; ++i) {
        Key(SDLK_SPACE, SDL_SCANCODE_SPACE);
    }
    MouseButton(0, 0, SDL_BUTTON_LEFT);
    MouseButton(0, 0, SDL_BUTTON_LEFT);  // the buffer is full
    Key(SDLK_SPACE, SDL_SCANCODE_SPACE, SDL_KEYUP);
    const std::vector<Input> inputs = DrainInputs(keyboard_);
    ASSERT_EQ(inputs.size(), WindowInput::kBufferKeys);
    // With the size checked above, this shows that the press was kept in its place behind the
    // spaces.
    EXPECT_TRUE(std::holds_alternative<PointerPress>(inputs.back()));
}

TEST_F(WindowInputTest, TapIsAPressOnLiftAndAHeldFingerAPressWhenDue) {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.sdl_window(), &w, &h);
    const auto pixel = [&](float fx, float fy) {
        return PicturePixelAt(static_cast<int>(fx * static_cast<float>(w)),
                              static_cast<int>(fy * static_cast<float>(h)), w, h, window_.look())
            .value();
    };
    // A tap, and a finger SDL made up from the mouse.
    Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    Finger(SDL_FINGERUP, 1, 0.25f, 0.5f);
    Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f, SDL_MOUSE_TOUCHID);
    Finger(SDL_FINGERUP, 2, 0.75f, 0.5f, SDL_MOUSE_TOUCHID);
    const PicturePixel tap = pixel(0.25f, 0.5f);
    EXPECT_EQ(DrainInputs(keyboard_), (std::vector<Input>{PointerPress{tap.x, tap.y, false}}));

    // Held: the poll sleeps until the long press is due and hands it out
    // while the finger is still down; the lift adds nothing.
    Finger(SDL_FINGERDOWN, 3, 0.5f, 0.25f);
    Input held;
    for (int polls = 0; polls < 1000 && IsNothing(held); ++polls) {
        held = Poll(keyboard_);
    }
    const PicturePixel at = pixel(0.5f, 0.25f);
    EXPECT_EQ(held, Input(PointerPress{at.x, at.y, true}));
    Finger(SDL_FINGERUP, 3, 0.5f, 0.25f);
    EXPECT_TRUE(DrainInputs(keyboard_).empty());

    // Swiped away: no press.
    Finger(SDL_FINGERDOWN, 4, 0.5f, 0.5f);
    Finger(SDL_FINGERMOTION, 4, 0.9f, 0.5f);
    Finger(SDL_FINGERUP, 4, 0.9f, 0.5f);
    EXPECT_TRUE(DrainInputs(keyboard_).empty());
}

// The title is asked for at every poll and set only when it changes.
TEST_F(WindowInputTest, TitleFollowsItsSourceAndIsSetOnlyOnAChange) {
    std::string_view wanted = "Chess Program — White to move";
    int asked = 0;
    // Captures by reference, so assigning to wanted later changes the answer at the next poll.
    keyboard_.SetTitleSource([&] {
        ++asked;
        return wanted;
    });
    Drain();
    EXPECT_GT(asked, 0);
    EXPECT_STREQ(SDL_GetWindowTitle(window_.sdl_window()), "Chess Program — White to move");
    // Someone else's title stays while the source's answer does not change.
    SDL_SetWindowTitle(window_.sdl_window(), "elsewhere");
    Drain();
    // Shows that the new answer is compared with the previous answer and not with the title the
    // window has now.
    EXPECT_STREQ(SDL_GetWindowTitle(window_.sdl_window()), "elsewhere");
    wanted = "Chess Program — Esc again to leave";
    Drain();
    EXPECT_STREQ(SDL_GetWindowTitle(window_.sdl_window()), "Chess Program — Esc again to leave");
}

// The environment's values are passed as arguments, so the cases need no changes to the real
// environment.
TEST(VideoTest, NoDisplayMessageNamesWhatWasTried) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* runtime_dir;
        std::string tried;
    };
    // An empty variable counts as unset. With a runtime folder but no WAYLAND_DISPLAY the message
    // names the default "wayland-0". A line break inside a value becomes '?', which keeps the
    // message on one line.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "(DISPLAY unset, WAYLAND_DISPLAY unset)"},
        {"", "", "", "(DISPLAY unset, WAYLAND_DISPLAY unset)"},
        {":5999", nullptr, nullptr, "(DISPLAY=\":5999\" not answering, WAYLAND_DISPLAY unset)"},
        {nullptr, nullptr, "/run/user/1000",
         "(DISPLAY unset, WAYLAND_DISPLAY unset and \"wayland-0\" not answering)"},
        {nullptr, "wayland-1", "/run/user/1000",
         "(DISPLAY unset, WAYLAND_DISPLAY=\"wayland-1\" not answering)"},
        {nullptr, "wayland-1", nullptr,
         "(DISPLAY unset, WAYLAND_DISPLAY=\"wayland-1\" not reachable without XDG_RUNTIME_DIR)"},
        {"a\nb", nullptr, nullptr, "(DISPLAY=\"a?b\" not answering, WAYLAND_DISPLAY unset)"},
    };
    for (const Case& c : cases) {
        const std::string message = NoDisplayMessage(c.display, c.wayland, c.runtime_dir);
        // rfind with start position 0 can match only at the beginning, so this tests the prefix.
        EXPECT_EQ(message.rfind("chessboard: no display to open a window on ", 0), 0u) << message;
        EXPECT_NE(message.find(c.tried), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        EXPECT_NE(message.find("xvfb-run"), std::string::npos) << message;
    }
}

// Upper or lower case makes no difference, but the whole name must match: "dumm" and "offscreen2"
// are not headless drivers.
TEST(VideoTest, OffscreenAndDummyDriversAreNoDisplay) {
    for (const char* name : {"offscreen", "dummy", "evdev", "OFFSCREEN"}) {
        EXPECT_TRUE(IsHeadlessDriver(name)) << name;
    }
    for (const char* name : {"x11", "wayland", "KMSDRM", "dumm", "offscreen2"}) {
        EXPECT_FALSE(IsHeadlessDriver(name)) << name;
    }
}

// The runtime folder comes first here and the display second, the reverse of their order in
// NoDisplayMessage. A display given as an absolute path needs no folder.
TEST(VideoTest, WaylandNeedsARuntimeDirUnlessGivenAPath) {
    EXPECT_FALSE(WaylandReachable(nullptr, nullptr));
    EXPECT_FALSE(WaylandReachable("", "wayland-0"));
    EXPECT_TRUE(WaylandReachable("/run/user/1000", nullptr));
    EXPECT_TRUE(WaylandReachable(nullptr, "/run/user/1000/wayland-0"));
}

struct RunResult {
    // Stays -1 when the command could not be started, which no expected status equals.
    int status = -1;
    std::string output;
};

// Runs a shell command line, with its standard error in the output.
RunResult RunCommand(const std::string& command) {
    RunResult result;
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> buffer{};
    // Reads at most 511 characters at a time; a longer line arrives in pieces that are joined
    // again here.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        result.output += buffer.data();
    }
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code, so the code has to be extracted, and only
    // after a normal exit.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Counts line breaks, so an unfinished last line is not counted: "a\nb" gives 1. Expecting 1
// therefore also asks for the final line break.
int LineCount(const std::string& text) {
    int lines = 0;
    for (const char ch : text) {
        lines += ch == '\n' ? 1 : 0;
    }
    return lines;
}

// The program itself, where there is nothing to show a window on. timeout
// only keeps a hang from stopping the suite; it is no time limit.
TEST(NoDisplayTest, OneLineThatSaysSoAndStatusOne) {
    // timeout itself exits with 124 when it has to stop the program, so a hang fails the check for
    // status 1.
    const std::string program = std::string("timeout 20 ") + CHESSBOARD_EXE;
    // SDL_VIDEODRIVER must go as well: the window tests set it to dummy in this process, and a
    // child would inherit it and run without a display.
    const std::string base = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ";
    const std::string cases[] = {
        base + "-u XDG_RUNTIME_DIR " + program,
        base + "XDG_RUNTIME_DIR=/nonexistent " + program,
        base + "DISPLAY=:5999 XDG_RUNTIME_DIR=/nonexistent " + program,
    };
    for (const std::string& command : cases) {
        const RunResult result = RunCommand(command);
        EXPECT_EQ(result.status, 1) << command << "\n" << result.output;
        EXPECT_EQ(LineCount(result.output), 1) << command << "\n" << result.output;
        EXPECT_NE(result.output.find("no display"), std::string::npos) << result.output;
        EXPECT_NE(result.output.find("xvfb-run"), std::string::npos) << result.output;
    }
    const RunResult named = RunCommand(cases[2]);
    EXPECT_NE(named.output.find("DISPLAY=\":5999\" not answering"), std::string::npos)
        << named.output;
}

TEST(NoDisplayTest, AnUnknownDriverAskedForIsNamed) {
    // Set for this one command, it overrides whatever the process has in its environment.
    const RunResult result =
        RunCommand(std::string("SDL_VIDEODRIVER=nosuchdriver timeout 20 ") + CHESSBOARD_EXE);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(LineCount(result.output), 1) << result.output;
    EXPECT_NE(result.output.find("\"nosuchdriver\""), std::string::npos) << result.output;
}

TEST(NoDisplayTest, ArgumentsAreRefused) {
    const RunResult result =
        RunCommand(std::string("timeout 20 ") + CHESSBOARD_EXE + " --fullscreen");
    // Status 2 stands for a command line that was refused, distinct from the 1 of a missing
    // display.
    EXPECT_EQ(result.status, 2);
    EXPECT_NE(result.output.find("--fullscreen"), std::string::npos) << result.output;
}

// The command line is read before any window, journal or display: --help
// and every refusal need none, and a refused --keys-file leaves the journal
// alone.
TEST(NoDisplayTest, CommandLineWithoutADisplay) {
    std::string state = "/tmp/window-test-state.XXXXXX";
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer; afterwards
    // state holds the real folder name.
    ASSERT_NE(mkdtemp(state.data()), nullptr);
    const std::string bad_keys = state + "/bad.keys";
    std::FILE* file = std::fopen(bad_keys.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("Down Down\nCastle\n", file);
    std::fclose(file);
    struct Case {
        std::string args;
        int status;
        std::string output;  // a part of it
        // A negative number leaves the line count unchecked, as for the help text.
        int lines;
    };
    const Case cases[] = {
        {"--help", 0, "--keys-file FILE", -1},
        {"--new --help", 0, "usage: chessboard", -1},
        {"--nwe", 2, "chessboard: unknown argument \"--nwe\" (see chessboard --help)", 1},
        {"--keys-file", 2, "--keys-file needs a FILE", 1},
        {"--keys-file " + state + "/missing.keys", 1, "missing.keys: No such file or directory", 1},
        {"--keys-file " + bad_keys, 2,
         "bad.keys: unknown key token \"Castle\" (token 3, line 2, column 1)", 1},
        {"--keys-file - < " + bad_keys, 2, "standard input: unknown key token \"Castle\"", 1},
    };
    for (const Case& c : cases) {
        // The line goes through the shell, so "< file" in a case's arguments becomes the program's
        // standard input. XDG_STATE_HOME points the journal at the temporary folder, where its
        // absence can be checked.
        const RunResult result =
            RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_STATE_HOME=" + state +
                       " timeout 20 " + CHESSBOARD_EXE + " " + c.args);
        EXPECT_EQ(result.status, c.status) << c.args << "\n" << result.output;
        EXPECT_NE(result.output.find(c.output), std::string::npos) << c.args << "\n"
                                                                   << result.output;
        if (c.lines >= 0) {
            EXPECT_EQ(LineCount(result.output), c.lines) << result.output;
        }
    }
    // test -e fails for a missing path, so a nonzero status is what is wanted, once for all the
    // cases above.
    EXPECT_NE(RunCommand("test -e " + state + "/chessboard").status, 0)
        << "no journal folder for a program that did not play";
    RunCommand("rm -rf " + state);
}

// On a driver the user asked for by name the game runs (in a window no one
// sees), and SIGINT or SIGTERM ends it with status 0 while it waits.
TEST(NoDisplayTest, DummyDriverOnRequestRunsAndEndsOnSignals) {
    // The key journal in a folder of this test's own.
    std::string state = "/tmp/window-test-state.XXXXXX";
    ASSERT_NE(mkdtemp(state.data()), nullptr);
    for (const char* signal : {"TERM", "INT"}) {
        // timeout sends the named signal after one second, and --preserve-status returns the
        // program's own status in place of 124. Zero therefore means the program caught the signal
        // and ended in order.
        const RunResult result = RunCommand("XDG_STATE_HOME=" + state +
                                            " SDL_VIDEODRIVER=dummy timeout --preserve-status -s " +
                                            signal + " 1 " + CHESSBOARD_EXE);
        EXPECT_EQ(result.status, 0) << signal << "\n" << result.output;
        // Standard error is part of the output, so not even a warning may be printed.
        EXPECT_EQ(result.output, "") << signal;
    }
    RunCommand("rm -rf " + state);
}

}  // namespace
}  // namespace chess::sdl
