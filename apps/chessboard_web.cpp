// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Every key is journalled in the browser's storage, so that a
// reload comes back where the game was. Leaving a game (Esc Esc) shows the
// text screen it leaves until a fresh key or a tap starts the next one.
// One tab of the page plays the game; another shows it, and may take it over.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/game.h"
#include "control/runner.h"
#include "control/window_title.h"
#include "journal/journal_reader.h"
#include "journal/journal_texts.h"
#include "journal/key_script.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/web/local_storage.h"
#include "platform/web/spoken_text.h"
#include "platform/web/storage_journal.h"
#include "platform/web/tab_keeping.h"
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
        problem = journal.Begin(chess::kJournalHeader);
    }
    if (problem) Say(*problem + std::string(chess::kNotJournalled));
    return !problem;
}

}  // namespace tab

int main() {
    // One input, one screen and one journal for the whole visit: the page's
    // events go to the input.
    static chess::web::WebInput input;
    static chess::web::LocalStorage storage;
    static chess::web::StorageJournal journal(storage);
    static chess::Screen screen;
    static chess::web::TabKeeping keeping(journal, tab::CheckKeysFile);
    static chess::web::KeepingInput keeping_input(input, keeping);
    chess::JournalStart start;
    if (chess::web::HoldJournalLock()) {
        start = chess::StartJournal(journal, false, chess::kJournalHeader);
    } else {
        // Another tab plays this game: it is only shown here.
        keeping_input.SetReadOnly(true);
        start.resume = tab::ShownKeys(journal);
    }
    for (const std::string& line : start.messages)
        Say(line);
    // Never destroyed: the tab plays until the page goes.
    chess::GameRunner& runner = *new chess::GameRunner(screen, keeping_input);
    runner.SetJournal(&journal, std::move(start.resume), Say);
    if (!start.journalled) runner.keys().SetStore(nullptr);
    // Every key's words in the page's live region, for a screen reader.
    runner.SetSpeech(chess::web::SayInLiveRegion);
    // The wait shown: the status line says what it waits for, or what the
    // tab's keeping of the game has to say.
    static const chess::GameState* state = &runner.game().state;
    static chess::Phase phase = chess::Phase::Main;
    input.Show(screen, [] {
        if (!keeping.note().empty()) return keeping.note();
        return journal.Status().value_or(StatusLine(*state, phase));
    });
    runner.SetPresent([](const chess::KeyWait& wait) {
        state = &wait.state;
        phase = wait.phase;
        input.Present();
    });
    runner.SetGameLeft([](bool shown) {
        keeping_input.DropScript();
        // The key held for the Esc Esc (and its repeats) is no answer.
        if (shown) input.queue().AwaitFreshPress();
    });
    for (;;) {
        // The game ends here only for a file opened on the page (mid-game
        // Play returns; on the text screen of a game left the exit comes
        // out of it).
        chess::RunUntilExit(
            [](void* played) {
                static_cast<chess::GameRunner*>(played)->Play(chess::AtGameEnd::WaitAndStartAgain);
            },
            &runner);
        const std::optional<std::string> opened = keeping.TakeOpened();
        // A file opened: its game is played next, and shown left when its
        // keys end it, as the replay tool does.
        std::vector<std::string> resume;
        const bool journalled = tab::NextJournal(journal, opened, resume, keeping_input);
        runner.SetJournal(journalled ? &journal : nullptr, std::move(resume), Say);
        runner.ShowResumedEnd(opened.has_value());
    }
}
