// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Every key is journalled in the browser's storage, so that a
// reload comes back where the game was. Leaving a game (Esc Esc) shows the
// text screen it leaves until a fresh key or a tap starts the next one.
// One tab of the page plays the game; another shows it, and may take it over:
// the playing tab tells the others each key its game takes, and they play
// it into the game they show. A kept game chosen on the page is stepped
// through read-only, the game in progress untouched: a program of its own
// plays it (chessboard_web_record.cpp, which also makes a game's PGN and
// FEN; the page fetches it when a player first asks), and its pictures are
// shown here in place of the game's.
//
// Nothing here waits for the page: the tab is set up as the runtime starts
// (there is no main), and the page calls in with each event
// (platform/web/page.js). An event's
// inputs go into the key queue; a step then plays what waits there, one
// input after another, and shows the picture once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/game.h"
#include "control/runner.h"
#include "control/speech.h"
#include "control/window_title.h"
#include "journal/journal_reader.h"
#include "journal/journal_texts.h"
#include "journal/key_journal.h"
#include "journal/key_script.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/local_storage.h"
#include "platform/web/opened_keys.h"
#include "platform/web/spoken_text.h"
#include "platform/web/storage_journal.h"
#include "platform/web/tab_keeping.h"
#include "platform/web/tab_out.h"
#include "platform/web/web_input.h"

namespace {

// A step that plays a journal's keys or an opened file's goes on for this
// long, so that the page shows the picture and takes its events between two
// of them; the keys are played this many at a time between two looks at
// the clock.
constexpr std::uint64_t kStepMs = 60;
constexpr std::uint64_t kResumeStepMs = 85;
constexpr std::size_t kKeysAtATime = 512;
// A resume that takes longer than this says how far it is.
constexpr std::uint64_t kProgressAfterMs = 1000;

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

// One screen, one journal and one game runner for the whole visit.
struct Tab {
    chess::Screen screen;
    chess::web::WebInput input{screen};
    chess::web::LocalStorage storage;
    chess::web::StorageJournal journal{storage};
    chess::web::TabKeeping keeping{journal};
    chess::GameRunner runner{screen, chess::AtGameEnd::WaitAndStartAgain};
    // A keys file opened on the page, read as it is played; what the status
    // line says of it until the next input.
    chess::web::OpenedKeys opened;
    std::string open_note;
    // The journal's keys being resumed: how many, how many played, and when
    // the resume began.
    std::size_t resume_total = 0;
    std::size_t resumed = 0;
    std::uint64_t resume_began = 0;
    bool started = false;
    // What this tab's game took in a step, told to the tabs that show it
    // read-only at the step's end (platform/web/tab_out.h).
    std::string told;
    // The game was replaced (a file opened): the tabs that follow are sent
    // its journal whole instead.
    bool tell_journal = false;
    // A kept game stepped through: the page's program of the record plays
    // it (chessboard_web_record.cpp) and hands in its picture and title.
    bool reviewing = false;
    std::string review_title;
    std::unique_ptr<chess::Screen::Picture> review_picture;
    // A text the page hands in (another tab's lines, a game's keys), and
    // one handed back (a PGN, a FEN).
    std::string from_page;
    std::string to_page;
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

// The input played; the tabs that follow are told when it started the next
// game (that input is no key of it).
chess::Next PlayInput(const chess::Input& input) {
    const bool was_left = tab.runner.left();
    const chess::Next next = tab.runner.Play(input);
    if (was_left) tab.told += "n\n";
    return next;
}

// The game shown here while another tab plays it, from these keys.
void StartShown(std::vector<std::string> keys) {
    tab.runner.SetJournal(nullptr, std::move(keys), Say);
    tab.runner.Start();
}

// The lines the playing tab told (TellFollowers), played into the game
// shown here; only while this tab does not play the game itself. In the
// playing tab, a tab that has just begun to follow asking for the game
// whole ("?": keys told before it listened are not in what it read).
void Follow(std::string_view lines) {
    if (tab.keeping.takes_input()) {
        if (lines == "?") tab.tell_journal = true;
        return;
    }
    if (lines.starts_with("j\n")) {
        auto read = chess::ReadJournal(lines.substr(2));
        if (auto* keys = std::get_if<chess::JournalKeys>(&read)) StartShown(std::move(keys->keys));
        return;
    }
    while (!lines.empty()) {
        const std::size_t end = std::min(lines.find('\n'), lines.size());
        const std::string_view line = lines.substr(0, end);
        lines.remove_prefix(std::min(end + 1, lines.size()));
        if (line == "n") {
            StartShown({});
        } else if (line.starts_with("k ")) {
            const auto key = chess::KeyForToken(line.substr(2));
            if (!key) continue;
            if (tab.runner.left()) StartShown({});
            tab.runner.PlayKey(*key);
        }
    }
}

void LeaveReview() {
    tab.reviewing = false;
    tab.input.ShowPicture(nullptr);
    chess::web::ReviewShown(false);
    const chess::Game& game = tab.runner.game();
    chess::web::SayInLiveRegion("review left, " + chess::SpeechForWait(game.state, game.phase));
}

// A key while a kept game is stepped through: the review's, never the
// game's, handed to the page as its command; presses do nothing.
void Reviewed(const chess::Input& input) {
    const auto* key = std::get_if<std::string>(&input);
    if (key == nullptr || key->empty()) return;
    using chess::web::ReviewCommand;
    ReviewCommand command = ReviewCommand::Other;
    if (*key == std::string(1, chess::kEscChar)) command = ReviewCommand::Leave;
    if (chess::IsExtendedKey(*key, chess::kLeftCode)) command = ReviewCommand::Back;
    if (chess::IsExtendedKey(*key, chess::kRightCode)) command = ReviewCommand::On;
    if (chess::IsExtendedKey(*key, chess::kHomeCode)) command = ReviewCommand::Start;
    if (chess::IsExtendedKey(*key, chess::kEndCode)) command = ReviewCommand::End;
    chess::web::ReviewKey(command);
}

// A game was left and its text screen shows: only a fresh press starts the
// next (the key held for the Esc Esc, and its repeats, are no answer).
void GameLeft() {
    tab.input.queue().AwaitFreshPress();
}

void Present() {
    if (tab.reviewing) {
        tab.input.Present(std::string(chess::kProgramTitle) + " \u2014 " + tab.review_title, false);
        return;
    }
    const chess::Game& game = tab.runner.game();
    std::string note = tab.open_note;
    if (tab.opened.pass() == chess::web::OpenedKeys::Pass::Checking) {
        note = "Open keys: reading the file, " + std::to_string(tab.opened.percent()) +
               "% (Esc stops)";
    } else if (tab.opened.pass() == chess::web::OpenedKeys::Pass::Playing) {
        note = "Open keys: playing the file, " + std::to_string(tab.opened.percent()) +
               "% (Esc stops)";
    } else if (tab.runner.resuming() &&
               chess::web::PageNowMs() - tab.resume_began >= kProgressAfterMs) {
        note = "Resuming the game: " + std::to_string(tab.resumed) + " of " +
               std::to_string(tab.resume_total) + " keys";
    }
    tab.input.Present(
        note.empty() ? tab.journal.Status().value_or(StatusLine(game.state, game.phase)) : note,
        game.phase == chess::Phase::Promotion);
}

// The opened file's second pass: the game being played makes way for the
// file's, played key by key into a new journal as if typed (so that a
// reload in the middle finds what was read); its game is shown left when
// its keys end it, as the replay tool does.
void BeginPlayingOpened() {
    tab.runner.Close();
    const auto problem = tab.journal.Begin(chess::kJournalHeader);
    if (problem) Say(*problem + std::string(chess::kNotJournalled));
    tab.runner.SetJournal(problem ? nullptr : &tab.journal, {}, Say);
    tab.runner.ShowResumedEnd(true);
    // Nothing said key by key: the position, once it has played.
    tab.runner.SetSpeech(nullptr);
    tab.runner.Start();
    tab.opened.StartPlaying();
}

// The file played, stopped or its game left: the tabs that follow are sent
// the game it made, and its last words are said.
void EndOpened() {
    tab.opened.Stop();
    tab.tell_journal = true;
    tab.runner.SetSpeech(chess::web::SayInLiveRegion);
    const chess::Game& game = tab.runner.game();
    chess::web::SayInLiveRegion(chess::SpeechForWait(game.state, game.phase));
}

enum class Slice { Done, More, Waiting };

// Reads and plays the opened file until `until`.
Slice PlayOpenedSlice(std::uint64_t until) {
    using Pass = chess::web::OpenedKeys::Pass;
    using Token = chess::web::OpenedKeys::Next;
    if (tab.opened.pass() == Pass::None) return Slice::Done;
    if (!tab.keeping.takes_input()) {
        tab.open_note = "Open keys: " + std::string(chess::web::kOpenElsewhere);
        tab.opened.Stop();
        return Slice::Done;
    }
    if (tab.opened.TakeCancel()) {
        if (tab.opened.pass() == Pass::Playing) {
            tab.open_note = "Open keys: stopped at " + std::to_string(tab.opened.percent()) +
                            "%; the game goes on from there";
            EndOpened();
        } else {
            tab.open_note = "Open keys: stopped; nothing changed";
            tab.opened.Stop();
        }
        return Slice::Done;
    }
    for (std::size_t count = 1;; ++count) {
        if (count % kKeysAtATime == 0 && chess::web::PageNowMs() >= until) return Slice::More;
        switch (tab.opened.NextToken()) {
            case Token::Token:
                if (tab.opened.pass() == Pass::Playing &&
                    PlayInput(tab.opened.input()) == chess::Next::GameLeft) {
                    EndOpened();
                    GameLeft();
                    return Slice::Done;
                }
                break;
            case Token::Waiting:
                return Slice::Waiting;
            case Token::End:
                if (tab.opened.pass() == Pass::Checking) {
                    BeginPlayingOpened();
                    break;
                }
                EndOpened();
                return Slice::Done;
            case Token::Bad:
                tab.open_note = "Open keys: " + tab.opened.problem();
                tab.opened.Stop();
                return Slice::Done;
        }
    }
}

// Plays a journal's keys or an opened file's inputs for a step's time.
Slice PlaySlice() {
    const std::uint64_t until = chess::web::PageNowMs() + kStepMs;
    if (tab.runner.resuming()) {
        // A resume's steps are longer: nothing else waits for them but the
        // keys typed ahead.
        const std::uint64_t resume_until = chess::web::PageNowMs() + kResumeStepMs;
        while (tab.runner.Resume(kKeysAtATime)) {
            tab.resumed += kKeysAtATime;
            if (chess::web::PageNowMs() >= resume_until) return Slice::More;
        }
        tab.resumed = tab.resume_total;
        if (tab.runner.left()) GameLeft();
    }
    return PlayOpenedSlice(until);
}

// The lines for the tabs that follow, at a step's end.
void Tell() {
    const std::string* journal = tab.keeping.CurrentText();
    if (std::exchange(tab.tell_journal, false) && journal != nullptr) {
        // What was told in the step is in it.
        tab.told.clear();
        chess::web::TellFollowers("j\n" + *journal);
    }
    if (tab.told.empty()) return;
    chess::web::TellFollowers(tab.told);
    tab.told.clear();
}

// What the page's events left in the key queue, played; then the picture.
int Step() {
    if (!tab.started) return kNoStepDue;
    const bool opening = tab.opened.pass() != chess::web::OpenedKeys::Pass::None;
    if (const Slice slice = PlaySlice(); slice != Slice::Done) {
        // The keys typed meanwhile wait for the journal's or the file's;
        // the file's next slice, once read, calls the next step.
        tab.journal.Store();
        Present();
        Tell();
        return slice == Slice::More ? kStepAgain : kNoStepDue;
    }
    chess::web::KeyQueue& queue = tab.input.queue();
    const std::uint64_t now = chess::web::PageNowMs();
    for (;;) {
        const chess::Input input = queue.Take(now);
        if (chess::IsNothing(input)) break;
        tab.open_note.clear();
        if (tab.reviewing) {
            Reviewed(input);
            continue;
        }
        // Another tab has the game: what the player does here goes nowhere.
        if (!tab.keeping.takes_input()) continue;
        if (PlayInput(input) == chess::Next::GameLeft) GameLeft();
    }
    tab.journal.Store();
    Present();
    if (opening && tab.tell_journal) {
        // The file's game, told whole to the tabs that follow, in a step of
        // its own: the file's last slice took this one's time, and a long
        // file's game takes a good part of a step to tell.
        return kStepAgain;
    }
    Tell();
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
    // Written once a step, however many keys it played.
    tab.journal.DeferWrites();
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
    tab.resume_total = start.resume.size();
    tab.resume_began = chess::web::PageNowMs();
    tab.runner.SetJournal(&tab.journal, std::move(start.resume), Say);
    if (!start.journalled) tab.runner.StopJournalling();
    // Each key the game takes, for the tabs that show it; not while a file
    // plays (they read its game once it is done).
    tab.runner.SetKeyHook([](const std::string& key, const chess::PointerPress*) {
        if (!key.empty() && tab.keeping.takes_input() &&
            tab.opened.pass() == chess::web::OpenedKeys::Pass::None)
            tab.told += "k " + chess::JournalToken(key) + "\n";
    });
    // Every key's words in the page's live region, for a screen reader.
    tab.runner.SetSpeech(chess::web::SayInLiveRegion);
    tab.runner.Start();
    return Step();
}

int chess_step() {
    return Step();
}

// What the page's database made of the writes it had taken: 0 all stored,
// else the StorageTrouble; `game` when a finished game was among them.
void chess_storage_trouble(int trouble, int game) {
    tab.journal.Written(static_cast<chess::web::StorageTrouble>(trouble), game != 0);
}

// Room for `size` bytes of UTF-8 from the page, for the calls below.
char* chess_page_buffer(int size) {
    tab.from_page.assign(static_cast<std::size_t>(size < 0 ? 0 : size) + 1, '\0');
    return tab.from_page.data();
}

// The playing tab's lines (`size` bytes in the page's buffer), played into
// the game shown here.
int chess_follow(int size) {
    if (!tab.started) return kNoStepDue;
    Follow(std::string_view(tab.from_page).substr(0, static_cast<std::size_t>(size)));
    return Step();
}

// A kept game stepped through: the buffer its picture goes in, and then
// it is shown, with the title whose `size` bytes are in the page's buffer.
std::uint8_t* chess_review_frame() {
    if (!tab.review_picture) tab.review_picture = std::make_unique<chess::Screen::Picture>();
    return tab.review_picture->data();
}

void chess_review_show(int size) {
    if (!tab.started || !tab.review_picture) return;
    tab.review_title = tab.from_page.substr(0, static_cast<std::size_t>(size));
    if (!tab.reviewing) chess::web::ReviewShown(true);
    tab.reviewing = true;
    tab.input.ShowPicture(tab.review_picture.get());
    Present();
}

// The review is left from the page (another game chosen, or this one, or
// its Esc).
void chess_review_leave() {
    if (tab.reviewing) LeaveReview();
    Present();
}

}  // extern "C"
