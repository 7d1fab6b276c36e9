// The one game runner of the window, the tab and the replay tool: plays a
// game after another on a screen. A backend hands it what the player did, a
// key or a press, one at a time; each passes through the runner's stages in
// order: a press becomes the keys a player would type, against the wait the
// game is in (control/pointer.h); each key is journalled before the game
// acts on it (journal/key_journal.h), handed to the game (control/main_loop.h),
// and then said in words (control/narrator.h). In the main wait, a file
// letter a..h and then a rank digit 1..8 (keys the game ignores there) bring
// the cursor to that square as the arrow keys would; the journal keeps the
// two keys as typed, and a resumed game plays them the same way. Nothing here waits: the
// runner returns what the backend is to do next, and the backend shows the
// picture when nothing more is waiting.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/game.h"
#include "control/narrator.h"
#include "journal/journal_store.h"
#include "journal/key_journal.h"
#include "platform/pointer.h"
#include "platform/screen.h"

namespace chess {

// What a game left by Esc Esc leads to.
enum class AtGameEnd {
    // The program ends (the runner says Exit).
    Return,
    // The text screen it leaves stays until the player does anything; then
    // the next game starts.
    WaitAndStartAgain,
};

// What the backend does after an input.
enum class Next {
    // Goes on: shows the picture once nothing more waits, then waits for
    // the player.
    Play,
    // The game was left just now and its text screen shows: the next input
    // (a fresh one, not what was typed ahead) starts the next game.
    GameLeft,
    // The program ends, with status 0.
    Exit,
};

class GameRunner {
public:
    using Say = std::function<void(const std::string& line)>;
    // Told just before a key is handed to the game (not the journal's own
    // keys), with the press it came from (nullptr for a typed key), and
    // once with an empty key for a press that turns into nothing.
    using KeyHook = std::function<void(const std::string& key, const PointerPress* press)>;

    GameRunner(Screen& screen, AtGameEnd at_end);
    ~GameRunner();
    GameRunner(const GameRunner&) = delete;
    GameRunner& operator=(const GameRunner&) = delete;

    // The journal written (null for none), the keys it holds that are
    // played first (by Resume), and where the runner's lines go. Before
    // Start.
    void SetJournal(JournalStore* store, std::vector<std::string> resume, Say say);
    // Where the words said as the game is played go (the spoken board);
    // none by default. A resumed game's keys are not spoken.
    void SetSpeech(Say say) { speech_ = std::move(say); }
    void SetKeyHook(KeyHook hook) { hook_ = std::move(hook); }
    // Whether a game that its resumed keys leave is shown left (a key file
    // opened in the tab), instead of the next game starting at once.
    void ShowResumedEnd(bool show) { show_resumed_end_ = show; }
    // What a game left by Esc Esc leads to from now on.
    void SetAtGameEnd(AtGameEnd at_end) { at_end_ = at_end; }

    // A game from start-up to its first key wait. The journal's keys, if
    // any, wait for Resume.
    void Start();
    // Plays up to `max_keys` more of the journal's keys, unspoken and not
    // journalled again; returns whether any remain. A journal that turns
    // out to hold a game that had ended by Esc Esc (the program was killed
    // before it could keep it as the last game) is kept as the last game
    // now, and a new game starts at once (unless ShowResumedEnd: then it
    // shows left, and the next input starts the next game).
    bool Resume(std::size_t max_keys);
    bool resuming() const { return next_resumed_ < resume_.size(); }

    // What the player did. Keys of the journal still to be resumed are
    // played first.
    Next Play(const Input& input);
    // A key the player typed; never empty.
    Next PlayKey(const std::string& key) { return Play(Input(key)); }

    // The program ends with the game where it is: its journal is made
    // durable, or kept as the last game if the game was left. Once.
    void Close();

    // The game being played, or left.
    const Game& game() const { return game_; }
    KeyWait wait() const { return game_.wait(); }
    // Whether the text screen of a game left waits for the next input.
    bool left() const { return game_.phase == Phase::Exited; }
    bool journalled() const { return journal_.journalled(); }
    // Stops journalling the game being played (a journal of another tab's).
    void StopJournalling() { journal_.SetStore(nullptr); }

private:
    Next Key(const std::string& key, const PointerPress* press);
    // The game's step for a key, then what a typed square makes of it
    // (true when the key completed one: the cursor went there).
    bool Advance(const std::string& key);
    Next GameEnded();
    void StartNext();
    void NewJournal();
    void Speak(const std::string& text) const {
        if (!text.empty() && speech_) speech_(text);
    }

    AtGameEnd at_end_;
    Game game_;
    KeyJournal journal_;
    Narrator narrator_;
    LastMove last_move_;
    // The file (1..8) of a letter a..h read last in the main wait, or 0.
    int typed_file_ = 0;
    JournalStore* store_ = nullptr;
    Say say_;
    Say speech_;
    KeyHook hook_;
    std::vector<std::string> resume_;
    std::size_t next_resumed_ = 0;
    bool show_resumed_end_ = false;
    bool closed_ = false;
};

}  // namespace chess
