// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Every key is journalled in the browser's storage, so that a
// reload comes back where the game was. Leaving a game (Esc Esc) shows the
// text screen it leaves until a key or a tap starts the next one.
#include <string>
#include <utility>

#include "control/game.h"
#include "control/runner.h"
#include "control/window_title.h"
#include "journal/journal_reader.h"
#include "journal/journal_texts.h"
#include "platform/screen.h"
#include "platform/web/local_storage.h"
#include "platform/web/storage_journal.h"
#include "platform/web/web_input.h"

namespace {

// The window's title, and on the text screen of a game left what the tab
// does next.
std::string StatusLine(const chess::GameState& state, chess::Phase phase) {
    if (phase == chess::Phase::Exited) {
        return std::string(chess::kProgramTitle) +
               " \u2014 game over: press any key for a new game";
    }
    return std::string(chess::WindowTitle(state, phase));
}

void Say(const std::string& line) {
    chess::web::SayInConsole("chessboard: " + line);
}

}  // namespace

int main() {
    // One input, one screen and one journal for the whole visit: the page's
    // events go to the input.
    static chess::web::WebInput input;
    static chess::web::LocalStorage storage;
    static chess::web::StorageJournal journal(storage);
    static chess::Screen screen;
    chess::JournalStart start = chess::StartJournal(journal, false, chess::kJournalHeader);
    for (const std::string& line : start.messages)
        Say(line);
    // Never destroyed: the tab plays until the page goes.
    chess::GameRunner& runner = *new chess::GameRunner(screen, input);
    runner.SetJournal(&journal, std::move(start.resume),
                      [](const std::string& line) { Say(line); });
    if (!start.journalled) runner.keys().SetStore(nullptr);
    // The wait shown: the status line says what it waits for.
    static const chess::GameState* state = &runner.game().state;
    static chess::Phase phase = chess::Phase::Main;
    input.Show(screen, [] { return StatusLine(*state, phase); });
    runner.SetPresent([](const chess::KeyWait& wait) {
        state = &wait.state;
        phase = wait.phase;
        input.Present();
    });
    runner.Play(chess::AtGameEnd::WaitAndStartAgain);
}
