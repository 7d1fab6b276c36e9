// The window's input: SDL's events translated for the type-ahead
// (platform/type_ahead.h), and the wait for them. The window's loop: Wait
// sleeps until SDL has an event (or a held key is due to repeat, or a held
// finger to become a long press), so a game that waits for a key costs no
// CPU; Take hands out each waiting key or press in turn; Present shows what
// changed of the picture once none is left. Mouse buttons and fingers on the
// picture are presses, in picture pixels; on the bars around it they are
// dropped. Closing the window, SIGINT and SIGTERM make Wait say the program
// ends (status 0); the display going away ends it from there with status 1
// (platform/sdl/display_lost.h).
#pragma once

#include <SDL_events.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/sdl/game_window.h"
#include "platform/type_ahead.h"

namespace chess::sdl {

class WindowInput {
public:
    static constexpr std::size_t kBufferKeys = chess::TypeAhead::kBufferKeys;

    WindowInput(Screen& screen, GameWindow& window);

    // Waits until something is waiting; false when the program is to end
    // (the window closed, a signal).
    bool Wait();
    // The next key or press waiting, nothing when none is.
    std::optional<Input> Take();
    // While the program is busy with something of its own (a resume, a
    // key script): takes the events that came in without waiting, and
    // keeps every key and press among them, in order and however many,
    // for Take (the type-ahead's 15 keys are for the game's own work);
    // false when the program is to end.
    bool Hold();
    // Shows what changed of the picture and the title, unless keys that
    // came in together are still waiting: those are all played first.
    void Present();

    // What the window's title should say now; asked at every poll, and the
    // title is set only when the answer changes.
    using TitleSource = std::function<std::string_view()>;
    void SetTitleSource(TitleSource source) { title_source_ = std::move(source); }

    // Called as any key goes down, a lone modifier too (not as it
    // repeats): where the words being said stop.
    void SetKeyDownHook(std::function<void()> hook) { key_down_ = std::move(hook); }

    // One event, as Wait handles it; exposed for tests.
    void Handle(const SDL_Event& event, std::uint64_t now_ms);
    bool quit() const { return quit_; }

    // Keys and presses that came in, and how many of them the full buffer
    // dropped (for benchmarks).
    chess::TypeAhead::Counts type_ahead() const { return type_ahead_.counts(); }

private:
    void PresentIfChanged();
    void RetitleIfChanged();
    void WaitForEvents();
    // The picture pixel under window point (x, y), nothing on the bars.
    std::optional<PicturePixel> PictureAt(int x, int y) const;
    std::optional<PicturePixel> PictureAtFinger(float x, float y) const;

    // Read, and told when the window has shown its changes.
    Screen& screen_;
    GameWindow& window_;
    chess::TypeAhead type_ahead_;
    // What Hold kept, handed out before anything else.
    std::deque<Input> held_;
    TitleSource title_source_;
    std::function<void()> key_down_;
    std::string shown_title_;
    bool reshow_ = false;
    // The text screen a game left is on show, drawn from the screen's text.
    bool on_text_screen_ = false;
    Screen::Picture text_picture_{};
    bool quit_ = false;
    // Set while the last key press was SDL's own repeat: its text is
    // dropped too, since our typematic repeats the key.
    bool text_from_repeat_ = false;
};

}  // namespace chess::sdl
