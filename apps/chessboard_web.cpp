// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Every key is journalled in the browser's storage, so that a
// reload comes back where the game was. Leaving a game (Esc Esc) shows the
// text screen it leaves until a key or a tap starts the next one.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "control/game.h"
#include "control/journal.h"
#include "control/main_loop.h"
#include "control/narrator.h"
#include "control/pointer.h"
#include "control/window_title.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/local_storage.h"
#include "platform/web/spoken_text.h"
#include "platform/web/storage_journal.h"
#include "platform/web/web_input.h"
#include "journal/journal_reader.h"

namespace {

constexpr const char* kJournalHeader = "# chessboard " CHESS_VERSION " key journal";

// The window's title, and on the text screen of a game left what the tab
// does next.
std::string StatusLine(const chess::Game& game) {
    if (game.phase == chess::Phase::Exited) {
        return std::string(chess::kProgramTitle) +
               " \u2014 game over: press any key for a new game";
    }
    return std::string(chess::WindowTitle(game.state, game.phase));
}

void Say(const std::string& line) {
    chess::web::SayInConsole("chessboard: " + line);
}

}  // namespace

int main() {
    // One input and one journal for the whole visit: the page's events go to
    // the input.
    static chess::web::WebInput input;
    static chess::web::LocalStorage storage;
    static chess::web::StorageJournal journal(storage);
    chess::JournalStart start = chess::StartJournal(journal, false, kJournalHeader);
    for (const std::string& line : start.messages)
        Say(line);
    bool journalled = start.journalled;
    std::vector<std::string> resume = std::move(start.resume);
    for (;;) {
        auto screen = std::make_unique<chess::Screen>();
        chess::PointerKeyboard pointer(input);
        // Every key's words in the page's live region, for a screen reader;
        // a resumed game's keys pass above it, unspoken.
        chess::NarratingKeyboard narrating(pointer, chess::web::SayInLiveRegion);
        chess::JournalKeyboard keyboard(narrating);
        if (journalled) keyboard.SetStore(&journal);
        keyboard.Resume(std::exchange(resume, {}));
        chess::Game game(*screen, keyboard);
        pointer.Attach(game);
        narrating.Attach(game, keyboard.resuming());
        keyboard.Attach(game);
        input.Show(*screen, [&game] { return StatusLine(game); });
        // A journal that holds a game ended by Esc Esc (the tab went away
        // while it was being put by) starts the next game at once.
        bool left_here = true;
        try {
            chess::MainLoop(game);
        } catch (const chess::ProgramExit&) {
            game.phase = chess::Phase::Exited;
            left_here = !keyboard.last_key_resumed();
        }
        keyboard.Close();
        if (left_here) {
            while (chess::IsNothing(input.PollInput())) {
            }
        }
        const auto problem = journal.Begin(kJournalHeader);
        if (problem) Say(*problem + "; this game is not journalled");
        journalled = !problem;
    }
}
