/*
 * Turns SDL's events into key strings, handed out one per poll, and shows the picture and title
 * before each. PollKey takes from the queue first and waits for SDL only when it is empty. Handle
 * does the translating: it fills the queue, keeps the typematic informed, and sets the quit and
 * reshow flags that PollKey and PresentIfChanged act on later.
 */
#include "platform/sdl/sdl_keyboard.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <utility>

#include "platform/sdl/key_translation.h"

namespace chess::sdl {

SdlKeyboard::SdlKeyboard(Screen& screen, GameWindow& window) : screen_(screen), window_(window) {
    // Characters reach the queue only as SDL_TEXTINPUT events, which SDL sends while text input is
    // on.
    SDL_StartTextInput();
}

std::string SdlKeyboard::PollKey() {
    PresentIfChanged();
    RetitleIfChanged();
    if (!queue_.empty()) return Pop();
    WaitForEvents();
    // Tested before the queue, so a quit wins over keys that came in with it.
    if (quit_) throw ProgramExit{0};
    // The wait can end with nothing queued, by its timeout or by an event that gives no key; the
    // typematic is then asked for a repeat.
    if (queue_.empty()) return typematic_.Take(SDL_GetTicks64());
    return Pop();
}

void SdlKeyboard::PresentIfChanged() {
    // An unscaled window is presented at each poll. A scaled one is presented only when the
    // picture changed, and a mere exposure is met by Reshow.
    if (!window_.scaled() || !screen_.changes().empty()) {
        window_.PresentChanges(screen_.picture(), screen_.changes(), reshow_);
        screen_.ForgetChanges();
        reshow_ = false;
    } else if (reshow_) {
        window_.Reshow();
        reshow_ = false;
    }
}

void SdlKeyboard::RetitleIfChanged() {
    if (!title_source_) return;
    const std::string_view title = title_source_();
    if (title == shown_title_) return;
    shown_title_ = title;
    window_.SetTitle(shown_title_);
}

void SdlKeyboard::WaitForEvents() {
    SDL_Event event;
    int got = 0;
    if (const auto due = typematic_.NextDueMs()) {
        const std::uint64_t now = SDL_GetTicks64();
        // Due at 1500 with the clock at 1480 waits 20 ms. A time already past waits 0, as the
        // unsigned subtraction would wrap to a huge wait.
        const std::uint64_t wait_ms = *due > now ? *due - now : 0;
        got = SDL_WaitEventTimeout(&event,
                                   static_cast<int>(std::min<std::uint64_t>(wait_ms, INT_MAX)));
    } else {
        got = SDL_WaitEvent(&event);
        if (got == 0) SDL_Delay(10);  // SDL failed to wait: do not spin
    }
    if (got == 0) return;
    Handle(event, SDL_GetTicks64());
    // Empties SDL's queue before returning, so a burst of keys is buffered together.
    while (SDL_PollEvent(&event) != 0) {
        Handle(event, SDL_GetTicks64());
    }
}

void SdlKeyboard::Handle(const SDL_Event& event, std::uint64_t now_ms) {
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            break;
        case SDL_WINDOWEVENT:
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
                    typematic_.Stop();
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN: {
            const SDL_Keysym& keysym = event.key.keysym;
            // The flag outlasts this event: the text a repeat types arrives as a separate
            // SDL_TEXTINPUT, which is dropped by it.
            text_from_repeat_ = event.key.repeat != 0;
            if (text_from_repeat_) break;  // we repeat keys ourselves
            const WindowCommand command = WindowCommandFor(keysym.sym, keysym.mod);
            if (command == WindowCommand::ToggleFullscreen) window_.ToggleFullscreen();
            if (command == WindowCommand::ToggleLook) window_.ToggleLook();
            std::string key;
            if (command == WindowCommand::None)
                key = KeyStringForKey(keysym.scancode, keysym.sym, keysym.mod);
            // Every press, modifiers included, takes over the repeat.
            typematic_.Press(keysym.scancode, key, now_ms);
            if (!key.empty()) Queue(std::move(key));
            break;
        }
        case SDL_KEYUP:
            typematic_.Release(event.key.keysym.scancode);
            break;
        case SDL_TEXTINPUT: {
            if (text_from_repeat_) break;
            std::string key =
                KeyStringForText(event.text.text, static_cast<Uint16>(SDL_GetModState()));
            if (key.empty()) break;
            // The press of a character key gave the typematic an empty string; its text, arriving
            // afterwards, supplies what to repeat.
            typematic_.SetKey(key);
            Queue(std::move(key));
            break;
        }
        default:
            break;
    }
}

void SdlKeyboard::Queue(std::string key) {
    // When the buffer is full the newest key is dropped and the older ones keep their order.
    if (queue_.size() < kBufferKeys) queue_.push_back(std::move(key));
}

// The queue must not be empty; PollKey checks that before both calls.
std::string SdlKeyboard::Pop() {
    std::string key = std::move(queue_.front());
    queue_.pop_front();
    return key;
}

}  // namespace chess::sdl
