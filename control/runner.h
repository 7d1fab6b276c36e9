// The one game runner of the window, the tab and the replay tool: plays a
// game after another on a screen and a backend's input, with the journal
// (if any) in front of the player's keys and presses turned into keys
// against the wait the game asks in. Before each time the input is asked,
// the app's present step shows the picture.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/game.h"
#include "control/journal.h"
#include "control/narrator.h"
#include "control/pointer.h"
#include "platform/journal_store.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace chess {

// What a game left by Esc Esc leads to.
enum class AtGameEnd {
    // Play returns the exit status.
    Return,
    // The text screen it leaves stays until the player does anything; then
    // the next game starts.
    WaitAndStartAgain,
};

class GameRunner {
public:
    using Say = std::function<void(const std::string& line)>;

    GameRunner(Screen& screen, InputSource& input);
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // Run before every time the input is asked, with the wait the game is
    // in (Exited while a left game's text screen waits): shows the picture.
    void SetPresent(PointerKeyboard::PresentStep present) {
        pointer_.SetPresent(std::move(present));
    }
    // See PointerKeyboard::KeyHook.
    void SetKeyHook(PointerKeyboard::KeyHook hook) { pointer_.SetKeyHook(std::move(hook)); }
    // The journal written (null for none), the keys it holds that are played
    // first, and where the runner's lines go.
    void SetJournal(JournalStore* store, std::vector<std::string> resume, Say say);
    // Where the words said as the game is played go (the spoken board);
    // none by default. A resumed game's keys are not spoken.
    void SetSpeech(NarratingKeys::Say say) { narrating_.SetSay(std::move(say)); }
    // Called when a game is left by Esc Esc, its journal closed: `shown`
    // when its text screen is to wait for the player now.
    void SetGameLeft(std::function<void(bool shown)> left) { left_ = std::move(left); }
    // Whether a game that its resumed keys leave is shown left too (a key
    // file opened in the tab), instead of the next game starting at once.
    void ShowResumedEnd(bool show) { show_resumed_end_ = show; }
    // Called every few thousand resumed keys; see JournalKeyboard.
    void SetResumeCheck(std::function<void()> check) { keys_.SetResumeCheck(std::move(check)); }

    // Plays until the program ends; returns its exit status. A journal that
    // turns out to hold a game that had ended by Esc Esc (the program was
    // killed before it could keep it as the last game) is kept as the last
    // game now, and a new game starts at once. The journal is closed
    // however the program ends; an exception of the input (KeysExhausted,
    // say) leaves the game where it waited and goes on to the caller.
    int Play(AtGameEnd at_end);

    // The game being played, or played last.
    const Game& game() const { return *game_; }
    JournalKeyboard& keys() { return keys_; }

private:
    void NewJournal();

    Screen& screen_;
    InputSource& input_;
    PointerKeyboard pointer_;
    NarratingKeys narrating_;
    JournalKeyboard keys_;
    JournalStore* store_ = nullptr;
    Say say_;
    std::function<void(bool shown)> left_;
    bool show_resumed_end_ = false;
    std::optional<Game> game_;
};

}  // namespace chess
