/*
 * Turns SDL's events into keys and presses for the game, and draws the screen and its title into
 * the window. Wait sleeps in WaitForEvents, Handle sorts what arrives into the type-ahead or into
 * flags, and Take empties the type-ahead one input at a time. The flags carry a request to a later
 * step: quit_ to the result of Wait and Hold, reshow_ to the next drawing. Present belongs after
 * Take has run dry, as it does nothing while the type-ahead has input waiting.
 */
#include "platform/sdl/window_input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "platform/sdl/display_lost.h"
#include "platform/sdl/key_translation.h"
#include "platform/sdl/x11_errors.h"
#include "platform/text_picture.h"

namespace chess::sdl {

// Both references are kept, so screen and window must outlive this object. SDL sends
// SDL_TEXTINPUT, the one source of printable characters here, only while text input is on.
WindowInput::WindowInput(Screen& screen, GameWindow& window) : screen_(screen), window_(window) {
    SDL_StartTextInput();
}

void WindowInput::Present() {
    // Keys that came in together are all played before the picture is
    // shown again: a window that falls behind catches up at once instead of
    // drawing every step on the way.
    if (!type_ahead_.empty()) return;
    PresentIfChanged();
    RetitleIfChanged();
}

// True does not promise an input: a mouse movement ends the wait too, so Take may give nothing and
// the caller waits again.
bool WindowInput::Wait() {
    if (!held_.empty() || !type_ahead_.empty()) return true;
    WaitForEvents();
    if (quit_ && WaylandConnectionLost(window_.sdl_window())) EndForLostDisplay();
    return !quit_;
}

bool WindowInput::Hold() {
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event) != 0) {
        Handle(event, SDL_GetTicks64());
        // Emptied after each event, not after the loop, so that a long run of keys never fills the
        // type-ahead's buffer and loses some.
        while (!type_ahead_.empty())
            held_.push_back(type_ahead_.TakeWaiting());
    }
    if (quit_ && WaylandConnectionLost(window_.sdl_window())) EndForLostDisplay();
    return !quit_;
}

std::optional<Input> WindowInput::Take() {
    if (!held_.empty()) {
        Input input = std::move(held_.front());
        held_.pop_front();
        return input;
    }
    if (!type_ahead_.empty()) return type_ahead_.TakeWaiting();
    // Nothing held down: no repeat or long press can be due.
    if (!type_ahead_.NextDueMs()) return std::nullopt;
    // The due time may still lie ahead, as when another event ended the wait early; the type-ahead
    // then gives an empty input, which becomes nullopt.
    Input input = type_ahead_.Take(SDL_GetTicks64());
    if (IsNothing(input)) return std::nullopt;
    return input;
}

std::optional<PicturePixel> WindowInput::PictureAt(int x, int y) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.sdl_window(), &w, &h);
    return PicturePixelAt(x, y, w, h, window_.look());
}

std::optional<PicturePixel> WindowInput::PictureAtFinger(float x, float y) const {
    int w = 0;
    int h = 0;
    SDL_GetWindowSize(window_.sdl_window(), &w, &h);
    // Fingers are given as fractions of the window, 0 to 1.
    const auto pixel = [](float fraction, int size) {
        // In a window 640 wide, 0.5 gives 320, and 1.0 gives 640, which is clamped to 639. The max
        // keeps the upper bound from falling below 0 for a size of 0, which std::clamp does not
        // allow.
        return std::clamp(static_cast<int>(fraction * static_cast<float>(size)), 0,
                          std::max(0, size - 1));
    };
    // Written as a negated "inside" test so that NaN, which fails every comparison, is refused too
    // before it is converted to int.
    if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f)) return std::nullopt;
    return PicturePixelAt(pixel(x, w), pixel(y, h), w, h, window_.look());
}

void WindowInput::PresentIfChanged() {
    if (screen_.mode() == ScreenMode::TextMode) {
        // The text screen of a game left: drawn whole, as it waits for a
        // key and changes no more.
        DrawTextScreen(screen_.text(), text_picture_);
        window_.Present(text_picture_);
        on_text_screen_ = true;
    } else if (on_text_screen_) {
        // The window still holds the text picture, so the recorded changes alone would leave parts
        // of it standing: the whole picture is drawn.
        window_.Present(screen_.picture());
        on_text_screen_ = false;
    } else {
        window_.PresentChanges(screen_.picture(), screen_.changes(), reshow_);
    }
    // Only after drawing, which reads the changes. Those made in text mode may be forgotten as
    // well, since leaving it draws everything.
    screen_.ForgetChanges();
    reshow_ = false;
}

void WindowInput::RetitleIfChanged() {
    if (!title_source_) return;
    const std::string_view title = title_source_();
    // shown_title_ starts empty, so an empty first answer leaves the title the window was made
    // with.
    if (title == shown_title_) return;
    shown_title_ = title;
    window_.SetTitle(shown_title_);
}

void WindowInput::WaitForEvents() {
    SDL_Event event;
    int got = 0;
    if (const auto due = type_ahead_.NextDueMs()) {
        const std::uint64_t now = SDL_GetTicks64();
        // The times are unsigned, so a due time already past must not be subtracted: due 1500 at
        // 1380 waits 120 ms, due 1300 at 1380 waits 0.
        const std::uint64_t wait_ms = *due > now ? *due - now : 0;
        got = SDL_WaitEventTimeout(&event,
                                   static_cast<int>(std::min<std::uint64_t>(wait_ms, INT_MAX)));
    } else {
        got = SDL_WaitEvent(&event);
        if (got == 0) SDL_Delay(10);  // SDL failed to wait: do not spin
    }
    // On a timeout there is no event to handle; Take collects the repeat or long press that fell
    // due.
    if (got == 0) return;
    const std::uint64_t now = SDL_GetTicks64();
    Handle(event, now);
    // The rest of what the wait brought in, without asking the display
    // again: each ask costs more than the key it brings.
    std::array<SDL_Event, 16> more;
    for (;;) {
        const int count = SDL_PeepEvents(more.data(), static_cast<int>(more.size()), SDL_GETEVENT,
                                         SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < count; ++i)
            Handle(more[static_cast<std::size_t>(i)], now);
        // A batch that is not full means the queue is empty: 20 events come as 16 and 4. An error,
        // -1, ends the loop here too.
        if (count < static_cast<int>(more.size())) break;
    }
}

void WindowInput::Handle(const SDL_Event& event, std::uint64_t now_ms) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_SYSWMEVENT:
            if (IsWatchedWindowDestroyed(event)) quit_ = true;
            break;
        case SDL_WINDOWEVENT:
            window_.FitFrame();
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    quit_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window_.Invalidate();
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                    reshow_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    type_ahead_.Stop();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& keysym = event.key.keysym;
            // Noted before anything else, for fresh presses too, because the text event that
            // follows does not say whether it comes from a repeat.
            text_from_repeat_ = event.key.repeat != 0;
            if (text_from_repeat_) break;  // we repeat keys ourselves
            if (key_down_) key_down_();
            const WindowCommand command = WindowCommandFor(keysym.sym, keysym.mod);
            if (command == WindowCommand::ToggleFullscreen) window_.ToggleFullscreen();
            if (command == WindowCommand::ToggleLook) window_.ToggleLook();
            std::string key;
            if (command == WindowCommand::None)
                key = KeyStringForKey(keysym.scancode, keysym.sym, keysym.mod);
            // Told of keys with an empty string too. For the letter e, KeyStringForKey gives
            // nothing, and the character follows through Text, which passes neither scancode nor
            // time.
            type_ahead_.Press(keysym.scancode, std::move(key), now_ms);
            break;
        }
        case SDL_KEYUP:
            type_ahead_.Release(event.key.keysym.scancode);
            break;
        case SDL_MOUSEBUTTONDOWN: {
            // SDL's stand-in mouse for a finger: the finger itself counts.
            if (event.button.which == SDL_TOUCH_MOUSEID) break;
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
                break;
            if (const auto at = PictureAt(event.button.x, event.button.y)) {
                type_ahead_.Push(
                    PointerPress{at->x, at->y, event.button.button == SDL_BUTTON_RIGHT});
            }
            break;
        }
        case SDL_FINGERDOWN:
            // SDL's stand-in finger for a mouse: the mouse itself counts.
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            // Unlike a mouse press, a finger on the bars is still reported, with no pixel, so the
            // type-ahead decides what becomes of it.
            type_ahead_.TouchDown(event.tfinger.fingerId,
                                  PictureAtFinger(event.tfinger.x, event.tfinger.y), now_ms);
            break;
        case SDL_FINGERMOTION:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            type_ahead_.TouchMove(event.tfinger.fingerId,
                                  PictureAtFinger(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
            type_ahead_.TouchUp(event.tfinger.fingerId, now_ms);
            break;
        case SDL_TEXTINPUT: {
            if (text_from_repeat_) break;
            std::string key =
                KeyStringForText(event.text.text, static_cast<Uint16>(SDL_GetModState()));
            if (key.empty()) break;
            type_ahead_.Text(std::move(key));
            break;
        }
        default:
            break;
    }
}

}  // namespace chess::sdl
