// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Every key is journalled in the browser's storage, so that a
// reload comes back where the game was. Leaving a game (Esc Esc) shows the
// text screen it leaves until a fresh key or a tap starts the next one.
// One tab of the page plays the game; another shows it, and may take it over.
//
// Nothing here waits for the page: main sets the tab up and returns, and
// the page calls in with each event (platform/web/page.js). An event's
// inputs go into the key queue; a step then plays what waits there, one
// input after another, and shows the picture once.
#include <cstddef>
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
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/local_storage.h"
#include "platform/web/spoken_text.h"
#include "platform/web/storage_journal.h"
#include "platform/web/tab_keeping.h"
#include "platform/web/web_input.h"

namespace {

// Keys of a journal (or inputs of an opened file) played in one step; the
// page shows the picture and takes its events between two such steps.
constexpr std::size_t kKeysAStep = 20000;

// What a step tells the page: call the next step at once (the page's
// events first), or none is due; else it is due in that many milliseconds.
constexpr int kStepAgain = -2;
constexpr int kNoStepDue = -1;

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

std::optional<std::string> CheckKeysFile(std::string_view file) {
    auto parsed = chess::ParseKeyScript(AsJournal(file));
    if (auto* error = std::get_if<chess::KeyScriptError>(&parsed)) return chess::Describe(*error);
    return std::nullopt;
}

// One screen, one journal and one game runner for the whole visit.
struct Tab {
    chess::Screen screen;
    chess::web::WebInput input{screen};
    chess::web::LocalStorage storage;
    chess::web::StorageJournal journal{storage};
    chess::web::TabKeeping keeping{journal, CheckKeysFile};
    chess::GameRunner runner{screen, chess::AtGameEnd::WaitAndStartAgain};
    // The inputs of an opened file of presses, played as if typed; the
    // next to play.
    std::vector<chess::Input> script;
    std::size_t next_in_script = 0;
    bool started = false;
};

Tab tab;

// The keys of the journal another tab writes, to show its game here.
std::vector<std::string> ShownKeys(chess::web::StorageJournal& journal) {
    journal.GiveAway();
    const auto existing = journal.Read();
    auto read = chess::ReadJournal(existing.text.value_or(std::string()));
    if (auto* keys = std::get_if<chess::JournalKeys>(&read)) return std::move(keys->keys);
    return {};
}

void DropScript() {
    std::vector<chess::Input>().swap(tab.script);
    tab.next_in_script = 0;
}

// A game was left and its text screen shows: only a fresh press starts the
// next (the key held for the Esc Esc, and its repeats, are no answer).
void GameLeft() {
    DropScript();
    tab.input.queue().AwaitFreshPress();
}

// The file opened on the page: the game being played makes way for it. A
// file of keys is the journal as it stands, and is resumed; one with
// presses is played into a new journal, which gets the keys they are; its
// game is shown left when its keys end it, as the replay tool does.
void PlayOpened(const std::string& opened) {
    tab.runner.Close();
    DropScript();
    const std::string text = AsJournal(opened);
    std::vector<std::string> resume;
    std::optional<std::string> problem;
    auto read = chess::ReadJournal(text);
    if (auto* keys = std::get_if<chess::JournalKeys>(&read)) {
        // The game played so far is kept with the finished ones.
        resume = std::move(keys->keys);
        problem = tab.journal.BeginWith(text);
    } else {
        auto parsed = chess::ParseKeyScript(text);
        if (auto* script = std::get_if<chess::KeyScript>(&parsed))
            tab.script = std::move(script->inputs);
        problem = tab.journal.Begin(chess::kJournalHeader);
    }
    if (problem) Say(*problem + std::string(chess::kNotJournalled));
    tab.runner.SetJournal(problem ? nullptr : &tab.journal, std::move(resume), Say);
    tab.runner.ShowResumedEnd(true);
    tab.runner.Start();
}

void Present() {
    const chess::Game& game = tab.runner.game();
    const std::string& note = tab.keeping.note();
    tab.input.Present(
        note.empty() ? tab.journal.Status().value_or(StatusLine(game.state, game.phase)) : note,
        game.phase == chess::Phase::Promotion);
}

// Plays a journal's keys or an opened file's inputs, kKeysAStep of them;
// whether more remain.
bool PlaySlice() {
    if (tab.runner.resuming()) {
        if (tab.runner.Resume(kKeysAStep)) return true;
        if (tab.runner.left()) GameLeft();
    }
    for (std::size_t played = 0; tab.next_in_script < tab.script.size(); ++played) {
        if (played == kKeysAStep) return true;
        const chess::Input& input = tab.script[tab.next_in_script++];
        if (tab.runner.Play(input) == chess::Next::GameLeft) GameLeft();
    }
    DropScript();
    return false;
}

// What the page's events left in the key queue, played; then the picture.
int Step() {
    if (!tab.started) return kNoStepDue;
    if (auto opened = tab.keeping.TakeOpened()) PlayOpened(*opened);
    if (PlaySlice()) {
        Present();
        return kStepAgain;
    }
    chess::web::KeyQueue& queue = tab.input.queue();
    const std::uint64_t now = chess::web::PageNowMs();
    for (;;) {
        const chess::Input input = queue.Take(now);
        if (chess::IsNothing(input)) break;
        tab.keeping.ClearNote();
        // Another tab has the game: what the player does here goes nowhere.
        if (!tab.keeping.takes_input()) continue;
        if (tab.runner.Play(input) == chess::Next::GameLeft) GameLeft();
    }
    Present();
    return tab.input.NextDueInMs().value_or(kNoStepDue);
}

}  // namespace

// What the page calls, besides the events (platform/web/web_input.cpp,
// tab_keeping.cpp): once, with whether this tab holds the journal's lock,
// and then after its events and whenever the step before said.
extern "C" {

int chess_start(int lock_held) {
    if (tab.started) return kNoStepDue;
    tab.started = true;
    chess::JournalStart start;
    if (lock_held != 0) {
        start = chess::StartJournal(tab.journal, false, chess::kJournalHeader);
    } else {
        // Another tab plays this game: it is only shown here.
        tab.keeping.SetReadOnly();
        start.resume = ShownKeys(tab.journal);
    }
    for (const std::string& line : start.messages)
        Say(line);
    tab.runner.SetJournal(&tab.journal, std::move(start.resume), Say);
    if (!start.journalled) tab.runner.StopJournalling();
    // Every key's words in the page's live region, for a screen reader.
    tab.runner.SetSpeech(chess::web::SayInLiveRegion);
    tab.runner.Start();
    return Step();
}

int chess_step() {
    return Step();
}

}  // extern "C"

int main() {
    chess::web::TellPageReady();
    return 0;
}
