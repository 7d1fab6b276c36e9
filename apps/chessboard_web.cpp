// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Every key is journalled in the browser's storage, so that a
// reload comes back where the game was. Leaving a game (Esc Esc) shows the
// text screen it leaves until a fresh key or a tap starts the next one.
// One tab of the page plays the game; another shows it, and may take it over.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/game.h"
#include "control/journal.h"
#include "control/main_loop.h"
#include "control/narrator.h"
#include "control/pointer.h"
#include "control/window_title.h"
#include "journal/journal_reader.h"
#include "journal/key_script.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/local_storage.h"
#include "platform/web/spoken_text.h"
#include "platform/web/storage_journal.h"
#include "platform/web/tab_keeping.h"
#include "platform/web/web_input.h"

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

// A keys file's text as a journal holds it: a byte order mark at the start
// goes, and the last token is whole though no line end follows it.
std::string AsJournal(std::string_view file) {
    if (file.substr(0, 3) == "\xEF\xBB\xBF") file.remove_prefix(3);
    std::string text(file);
    if (!text.empty() && text.back() != '\n') text += '\n';
    return text;
}

}  // namespace

// What main does between games: none of it waits for the page, so the build
// leaves it out of the waits' instrumentation (CHESS_NEVER_WAITING).
namespace tab {

std::optional<std::string> CheckKeysFile(std::string_view file) {
    auto parsed = chess::ParseKeyScript(AsJournal(file));
    if (auto* error = std::get_if<chess::KeyScriptError>(&parsed)) return chess::Describe(*error);
    return std::nullopt;
}

// The keys of the journal another tab writes, to show its game here.
std::vector<std::string> ShownKeys(chess::web::StorageJournal& journal) {
    journal.GiveAway();
    const auto existing = journal.Read();
    auto read = chess::ReadJournal(existing.text.value_or(std::string()));
    if (auto* keys = std::get_if<chess::JournalKeys>(&read)) return std::move(keys->keys);
    return {};
}

// The next game's journal: a new game, or the keys file opened. A file of
// keys is the journal as it stands, and is resumed; one with presses is
// played into a new journal, which gets the keys they are. Whether the game
// is journalled.
bool NextJournal(chess::web::StorageJournal& journal, const std::optional<std::string>& opened,
                 std::vector<std::string>& resume, chess::web::KeepingInput& input) {
    std::optional<std::string> problem;
    const std::string text = opened ? AsJournal(*opened) : std::string();
    auto read = chess::ReadJournal(text);
    if (auto* keys = opened ? std::get_if<chess::JournalKeys>(&read) : nullptr) {
        // The game played so far is kept with the finished ones.
        resume = std::move(keys->keys);
        problem = journal.BeginWith(text);
    } else {
        if (opened) {
            auto parsed = chess::ParseKeyScript(text);
            if (auto* script = std::get_if<chess::KeyScript>(&parsed))
                input.Script(std::move(script->inputs));
        }
        problem = journal.Begin(kJournalHeader);
    }
    if (problem) Say(*problem + "; this game is not journalled");
    return !problem;
}

}  // namespace tab

int main() {
    // One input and one journal for the whole visit: the page's events go to
    // the input.
    static chess::web::WebInput input;
    static chess::web::LocalStorage storage;
    static chess::web::StorageJournal journal(storage);
    static chess::web::TabKeeping keeping(journal, tab::CheckKeysFile);
    static chess::web::KeepingInput keeping_input(input, keeping);
    chess::JournalStart start;
    if (chess::web::HoldJournalLock()) {
        start = chess::StartJournal(journal, false, kJournalHeader);
    } else {
        // Another tab plays this game: it is only shown here.
        keeping_input.SetReadOnly(true);
        start.resume = tab::ShownKeys(journal);
    }
    for (const std::string& line : start.messages)
        Say(line);
    bool journalled = start.journalled;
    bool from_file = false;
    std::vector<std::string> resume = std::move(start.resume);
    for (;;) {
        auto screen = std::make_unique<chess::Screen>();
        chess::PointerKeyboard pointer(keeping_input);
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
        input.Show(*screen, [&game] {
            if (!keeping.note().empty()) return keeping.note();
            return journal.Status().value_or(StatusLine(game));
        });
        // A journal that holds a game ended by Esc Esc (the tab went away
        // while it was being put by) starts the next game at once.
        bool left_here = true;
        std::optional<std::string> opened;
        try {
            chess::MainLoop(game);
        } catch (const chess::ProgramExit&) {
            game.phase = chess::Phase::Exited;
            // An opened file that ends its game shows the end, as the
            // replay tool does.
            left_here = !keyboard.last_key_resumed() || from_file;
            keeping_input.DropScript();
        } catch (const chess::web::KeysOpened&) {
            opened = keeping.TakeOpened();
        }
        keyboard.Close();
        if (!opened && left_here) {
            // The key held for the Esc Esc (and its repeats) is no answer.
            input.queue().AwaitFreshPress();
            try {
                while (chess::IsNothing(keeping_input.PollInput())) {
                }
            } catch (const chess::web::KeysOpened&) {
                opened = keeping.TakeOpened();
            }
        }
        from_file = opened.has_value();
        journalled = tab::NextJournal(journal, opened, resume, keeping_input);
    }
}
