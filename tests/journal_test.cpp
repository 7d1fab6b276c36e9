// The key journal as the runner writes it, and its start: what is written
// when, and what a journal read back gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/game.h"
#include "control/main_loop.h"
#include "control/pointer.h"
#include "control/runner.h"
#include "journal/journal_reader.h"
#include "journal/journal_store.h"
#include "journal/key_journal.h"
#include "journal/key_script.h"
#include "journal/script_input.h"
#include "replay/replay.h"
#include "tests/game_fixture.h"

namespace chess {
namespace {

// A journal in memory that logs what it is asked to do.
class MemoryStore final : public JournalStore {
public:
    std::optional<std::string> text;     // the journal there is
    std::optional<std::string> problem;  // why it cannot be read
    bool can_set_aside = true;
    bool can_write = true;
    std::vector<std::string> calls;  // "Begin", "Continue 12", "Flush", "Finish", "SetAside"
    std::string written;             // the journal as it stands
    std::vector<std::string> kept;   // the games Keep kept

    std::string Name() const override { return "mem/game.keys"; }
    Existing Read() override { return {text, problem}; }
    std::optional<std::string> SetAside() override {
        calls.push_back("SetAside");
        if (!can_set_aside) return std::nullopt;
        text.reset();
        problem.reset();
        return "mem/game.keys.bad";
    }
    std::optional<std::string> Keep() override {
        calls.push_back("Keep");
        if (!can_write) return std::string("mem is read-only");
        kept.push_back(*text);
        text.reset();
        return std::nullopt;
    }
    void Drop() override {
        calls.push_back("Drop");
        text.reset();
    }
    std::optional<std::string> Begin(std::string_view header) override {
        calls.push_back("Begin");
        if (!can_write) return std::string("mem is read-only");
        written = std::string(header) + "\n";
        return std::nullopt;
    }
    std::optional<std::string> Continue(std::size_t size) override {
        calls.push_back("Continue " + std::to_string(size));
        if (!can_write) return std::string("mem is read-only");
        written = text->substr(0, size);
        return std::nullopt;
    }
    void Append(std::string_view line) override { written += line; }
    void Flush() override { calls.push_back("Flush after " + LastLine()); }
    void Finish() override { calls.push_back("Finish"); }

private:
    std::string LastLine() const {
        const std::size_t end = written.size() - 1;
        const std::size_t start = written.rfind('\n', end - 1);
        return written.substr(start == std::string::npos ? 0 : start + 1, end - start - 1);
    }
};

// White's pawn of column 1 walks up to row 1 while Black's of column 8 walks
// down, with the target markers shown; the last Space puts the pawn down for
// promotion.
std::string_view ToPromotion() {
    static const std::string keys = "F2\n" + test::GameScript("to_promotion.keys");
    return keys;
}

std::vector<std::string> Tokens(std::string_view script) {
    auto parsed = ParseKeyScript(script);
    return std::get<KeyScript>(parsed).tokens;
}

// A game played by the runner with the journal on `store`, from start-up on
// a script's keys and presses.
struct JournalledGame {
    JournalledGame(std::string_view script, JournalStore* store,
                   std::vector<std::string> resume = {})
        : inputs(test::InputsFromScript(script)) {
        runner.SetJournal(store, std::move(resume), {});
    }
    Next Play() {
        runner.Start();
        return test::PlayInputs(runner, inputs);
    }
    std::vector<Input> inputs;
    Screen screen;
    GameRunner runner{screen, AtGameEnd::Return};
};

TEST(JournalTest, EveryKeyReadIsOneLineAndPutDownsAreMadeDurable) {
    MemoryStore store;
    ASSERT_EQ(StartJournal(store, false, "# header").messages.size(), 0u);
    // Unknown keys are read too (and journalled); the promotion wait drops
    // q and Up before Q chooses.
    const std::string script = std::string(ToPromotion()) + " q Up Q F3 x Space";
    JournalledGame played(script, &store);
    played.Play();

    std::string expected = "# header\n";
    for (const std::string& token : Tokens(script))
        expected += token + "\n";
    EXPECT_EQ(store.written, expected);
    // Flushed on each of the nine put-downs (not the pick-ups), on the
    // promotion letters, and nowhere else.
    std::vector<std::string> flushes;
    for (const std::string& call : store.calls) {
        if (call.rfind("Flush", 0) == 0) flushes.push_back(call);
    }
    std::vector<std::string> want(9, "Flush after Space");
    want.push_back("Flush after Q");
    EXPECT_EQ(flushes, want);

    // The journal replays to the same game.
    auto read = ReadJournal(store.written);
    ASSERT_TRUE(std::holds_alternative<JournalKeys>(read)) << std::get<std::string>(read);
    EXPECT_EQ(std::get<JournalKeys>(read).keys, test::KeysFromScript(script));
    ReplaySession replay(std::get<KeyScript>(ParseKeyScript(store.written)));
    replay.Run();
    EXPECT_TRUE(replay.screen().picture() == played.screen.picture());
}

TEST(JournalTest, ResumedKeysAreNotWrittenAgainAndPlayBeforeTheLiveKeys) {
    MemoryStore store;
    store.text = "# header\nDown\nDown\nDown\nSpace\n";
    const JournalStart start = StartJournal(store, false, "# header");
    EXPECT_EQ(store.calls, std::vector<std::string>{"Continue 30"});
    ASSERT_EQ(start.resume.size(), 4u);

    // Two live keys: the put-down of the pawn picked up in the journal. The
    // first of them comes before the journal's keys were resumed: they are
    // played first.
    JournalledGame played("Up Space", &store, start.resume);
    played.runner.Start();
    EXPECT_TRUE(played.runner.resuming());
    EXPECT_EQ(played.runner.game().state.CursorRow, 4) << "no resumed key played yet";
    test::PlayInputs(played.runner, played.inputs);
    EXPECT_FALSE(played.runner.resuming());
    EXPECT_EQ(store.written, "# header\nDown\nDown\nDown\nSpace\nUp\nSpace\n");
    EXPECT_EQ(store.calls.back(), "Flush after Space");
    EXPECT_EQ(played.runner.game().state.SideToMove, 0) << "the pawn moved: Black to move";
}

TEST(JournalTest, AScriptAndClicksAreJournalledAsTheKeysTheGameReads) {
    MemoryStore store;
    StartJournal(store, true, "# header");
    // A script played first, then the player's input, through the runner's
    // pointer stage: a click on (7, 4), White's pawn, is the cursor keys to
    // it and Space; one on the far side of the picture is nothing at all.
    TextKeySource script("F2 Click:150,270 Click:600,340");
    KeyScriptReader reader(script);
    ScriptInput input(reader);
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    runner.SetJournal(&store, {}, {});
    runner.Start();
    while (const std::optional<Input> next = input.Next())
        runner.Play(*next);
    EXPECT_TRUE(input.done());
    EXPECT_FALSE(input.stopped());
    test::PlayInputs(runner, test::InputsFromScript("Up Space"));
    EXPECT_EQ(store.written, "# header\nF2\nDown\nDown\nDown\nSpace\nUp\nSpace\n");
    EXPECT_EQ(runner.game().state.SideToMove, 0) << "the pawn moved: Black to move";
}

TEST(JournalTest, ClosingFinishesOnlyAGameThatEndedByEscEsc) {
    struct Case {
        std::string_view script;
        std::string last_call;
    };
    const Case cases[] = {
        {"Esc", "Flush after Esc"},                     // killed at the exit question
        {"Esc Up", "Flush after Up"},                   // the question answered "no"
        {ToPromotion(), "Flush after Space"},           // in the promotion wait
        {"Down Down Down Space", "Flush after Space"},  // a piece in hand
    };
    for (const Case& c : cases) {
        MemoryStore store;
        StartJournal(store, true, "# header");
        JournalledGame played(c.script, &store);
        EXPECT_EQ(played.Play(), Next::Play) << c.script;
        store.calls.clear();
        played.runner.Close();
        ASSERT_EQ(store.calls.size(), 1u) << c.script;
        EXPECT_EQ(store.calls.back(), c.last_call) << c.script;
        played.runner.Close();
        EXPECT_EQ(store.calls.size(), 1u) << "closed once: " << c.script;
    }
    // A game left by Esc Esc is finished as it is left; closing the program
    // then adds nothing.
    MemoryStore store;
    StartJournal(store, true, "# header");
    JournalledGame played("Esc Esc", &store);
    EXPECT_EQ(played.Play(), Next::Exit);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Begin", "Finish"}));
    played.runner.Close();
    EXPECT_EQ(store.calls.size(), 2u);
}

TEST(JournalTest, AJournalOfAGameThatHadEndedIsTheLastGameAndANewOneStarts) {
    // Killed after the second Esc was journalled, before the journal could
    // be kept as the last game.
    MemoryStore store;
    store.text = "# header\nDown\nEsc\nEsc\nLeft\n";
    const JournalStart start = StartJournal(store, false, "# header");
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    std::vector<std::string> said;
    runner.SetJournal(&store, start.resume,
                      [&said](const std::string& line) { said.push_back(line); });
    runner.Start();
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Up")), Next::Play);
    EXPECT_FALSE(runner.left());
    runner.Close();
    // The new game is closed with the program: flushed, as at any end.
    EXPECT_EQ(store.calls,
              (std::vector<std::string>{"Continue 27", "Finish", "Begin", "Flush after Up"}));
    EXPECT_EQ(store.written, std::string(kJournalHeader) + "\nUp\n")
        << "the new game's keys, the old ones dropped";
    EXPECT_TRUE(said.empty());
    // The game played is a new one, on its first key.
    ReplaySession fresh(std::get<KeyScript>(ParseKeyScript("Up")));
    fresh.Run();
    EXPECT_TRUE(screen.picture() == fresh.screen().picture());
    EXPECT_EQ(runner.game().state.CursorRow, fresh.game().state.CursorRow);
}

TEST(JournalTest, PlayingToEscEscFinishesTheJournalAndSaysExit) {
    MemoryStore store;
    StartJournal(store, true, "# header");
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    runner.SetJournal(&store, {}, {});
    runner.Start();
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Down")), Next::Play);
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Esc")), Next::Play);
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Esc")), Next::Exit);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Begin", "Finish"}));
    EXPECT_EQ(store.written, "# header\nDown\nEsc\nEsc\n");
}

// What a game left by Esc Esc leads to, as the window and the replay tool
// (the runner says Exit) and the tab (the left game's text screen until the
// player does anything, then a new game) have it. The input that ends the
// text screen is not journalled, nor played in the new game.
TEST(GameRunnerTest, AtTheEndOfAGameSaysExitOrWaitsAndStartsAgain) {
    {
        MemoryStore store;
        StartJournal(store, true, kJournalHeader);
        Screen screen;
        GameRunner runner(screen, AtGameEnd::Return);
        runner.SetJournal(&store, {}, {});
        runner.Start();
        EXPECT_EQ(test::PlayInputs(runner, test::InputsFromScript("Down Esc Esc")), Next::Exit);
        EXPECT_EQ(store.calls, (std::vector<std::string>{"Begin", "Finish"}));
        EXPECT_EQ(store.written, std::string(kJournalHeader) + "\nDown\nEsc\nEsc\n");
    }
    MemoryStore store;
    StartJournal(store, true, kJournalHeader);
    Screen screen;
    GameRunner runner(screen, AtGameEnd::WaitAndStartAgain);
    runner.SetJournal(&store, {}, {});
    runner.Start();
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Esc")), Next::Play);
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Esc")), Next::GameLeft);
    EXPECT_TRUE(runner.left());
    EXPECT_EQ(runner.wait().phase, Phase::Exited);
    EXPECT_EQ(screen.mode(), ScreenMode::TextMode);
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Begin", "Finish"}));
    // Nothing (an empty key) is no input: the text screen stays.
    EXPECT_EQ(runner.Play(std::string()), Next::Play);
    EXPECT_TRUE(runner.left());
    EXPECT_EQ(screen.mode(), ScreenMode::TextMode);
    // Anything else starts the next game, and is used up by it.
    EXPECT_EQ(runner.PlayKey("x"), Next::Play);
    EXPECT_FALSE(runner.left());
    EXPECT_EQ(runner.wait().phase, Phase::Main);
    EXPECT_EQ(screen.mode(), ScreenMode::GraphicsMode);
    EXPECT_EQ(runner.PlayKey(test::KeyOfToken("Up")), Next::Play);
    runner.Close();
    EXPECT_EQ(store.calls,
              (std::vector<std::string>{"Begin", "Finish", "Begin", "Flush after Up"}));
    EXPECT_EQ(store.written, std::string(kJournalHeader) + "\nUp\n");
    EXPECT_EQ(runner.game().state.CursorRow, 3) << "a new game, on its first key";
}

// A resume of many keys runs in slices, the player's input waiting; a
// program that ends between two slices leaves the journal as it was.
TEST(GameRunnerTest, ALongResumeRunsInSlicesAndCanBeEndedBetweenThem) {
    std::string journal = "# header\n";
    for (int i = 0; i < 25000; ++i)
        journal += "x\n";
    for (const bool end_after_first_slice : {false, true}) {
        MemoryStore store;
        store.text = journal;
        JournalStart start = StartJournal(store, false, "# header");
        ASSERT_EQ(start.resume.size(), 25000u);
        Screen screen;
        GameRunner runner(screen, AtGameEnd::Return);
        runner.SetJournal(&store, std::move(start.resume), {});
        runner.Start();
        int slices = 1;
        if (end_after_first_slice) {
            EXPECT_TRUE(runner.Resume(10000));
            EXPECT_TRUE(runner.resuming());
        } else {
            while (runner.Resume(10000))
                ++slices;
            EXPECT_EQ(slices, 3);
            EXPECT_FALSE(runner.resuming());
        }
        runner.Close();
        EXPECT_EQ(store.written, journal) << "the journal as it was";
        EXPECT_EQ(store.calls.back(), "Flush after x");
    }
}

// A journal stops at its limit, so that it never grows past what the next
// start takes; it says so once.
TEST(LimitedStoreTest, TheLineThatWouldPassTheLimitAndAllAfterItAreNotWritten) {
    MemoryStore store;
    std::vector<std::string> said;
    LimitedStore limited(store, 10, [&said](const std::string& line) { said.push_back(line); });
    ASSERT_FALSE(limited.Begin("# h"));  // 4 bytes
    for (const char* line : {"Up\n", "Up\n", "Up\n", "x\n"})
        limited.Append(line);
    EXPECT_EQ(store.written, "# h\nUp\nUp\n");
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0],
              "mem/game.keys is full (10 bytes): the keys from here on are not journalled");
    EXPECT_EQ(store.calls, (std::vector<std::string>{"Begin", "Flush after Up"}));
    // A journal continued is counted from what it keeps.
    store.text = "# h\nUp\n";
    ASSERT_FALSE(limited.Continue(7));
    limited.Append("Up\n");
    limited.Append("Up\n");
    EXPECT_EQ(store.written, "# h\nUp\nUp\n");
    EXPECT_EQ(said.size(), 2u);
}

TEST(JournalTest, TokensOfEveryKeyTheGameCanReadReadBackToTheKey) {
    std::vector<std::string> keys;
    for (const NamedKey& named : kNamedKeys)
        keys.push_back(named.KeyString());
    for (char c = '!'; c <= '~'; ++c)
        keys.emplace_back(1, c);
    for (const std::string& key : keys) {
        const std::string token = JournalToken(key);
        if (key == "#") {
            // No token of its own; F3 does the same in every wait.
            EXPECT_EQ(token, "F3");
            continue;
        }
        EXPECT_EQ(KeyForToken(token), key) << token;
    }
}

// Every cut of a real journal (a program killed after any of its bytes),
// with each kind of line end, then one key typed: the next start resumes
// the keys whose line end was written, then the key typed.
TEST(JournalTest, EveryCutOfAJournalThenAKeyResumesTheKeptKeysAndTheKey) {
    const std::vector<std::string> tokens = Tokens(ToPromotion());
    const std::vector<std::string> keys = test::KeysFromScript(std::string(ToPromotion()));
    for (const std::string line_end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(testing::PrintToString(line_end));
        std::string journal = "# chessboard 2.3.4 key journal" + line_end;
        std::vector<std::size_t> ends;  // where each key's line end starts
        for (const std::string& token : tokens) {
            journal += token;
            ends.push_back(journal.size());
            journal += line_end;
        }
        int failed = 0;
        for (std::size_t cut = 0; cut <= journal.size() && failed < 3; ++cut) {
            MemoryStore store;
            store.text = journal.substr(0, cut);
            const JournalStart start = StartJournal(store, false, "# h");
            {
                Screen screen;
                GameRunner runner(screen, AtGameEnd::Return);
                runner.SetJournal(&store, start.resume, {});
                runner.Start();
                runner.PlayKey("Q");
            }

            MemoryStore next;
            next.text = store.written;
            const JournalStart again = StartJournal(next, false, "# h");
            std::vector<std::string> want(
                keys.begin(),
                keys.begin() + (std::lower_bound(ends.begin(), ends.end(), cut) - ends.begin()));
            const bool resumed = start.messages.empty() && start.resume == want;
            want.push_back("Q");
            if (!resumed || !again.messages.empty() || again.resume != want) {
                ++failed;
                ADD_FAILURE() << "cut at " << cut << " of " << journal.size() << ": journal "
                              << testing::PrintToString(store.written);
            }
        }
    }
}

TEST(JournalTest, StartingFromEachKindOfJournal) {
    struct Case {
        std::string name;
        std::optional<std::string> text;
        std::optional<std::string> problem;
        bool new_game;
        std::vector<std::string> resume;  // as tokens
        std::vector<std::string> calls;
        std::string message;  // empty: none
    };
    const std::string header = "# chessboard key journal\n";
    const Case cases[] = {
        {"none", std::nullopt, std::nullopt, false, {}, {"Begin"}, ""},
        {"empty", "", std::nullopt, false, {}, {"Continue 0"}, ""},
        {"whole", header + "Up\nF10\n", std::nullopt, false, {"Up", "F10"}, {"Continue 32"}, ""},
        {"cut last token", header + "Up\nF1", std::nullopt, false, {"Up"}, {"Continue 28"}, ""},
        {"cut unknown token",
         header + "Up\nBana",
         std::nullopt,
         false,
         {"Up"},
         {"Continue 28"},
         ""},
        {"cut header", "# chessb", std::nullopt, false, {}, {"Continue 8"}, ""},
        {"old Mac line ends",
         "# h\rUp\rF10\r",
         std::nullopt,
         false,
         {"Up", "F10"},
         {"Continue 11"},
         ""},
        {"a long cut comment",
         "# " + std::string(100, 'x'),
         std::nullopt,
         false,
         {},
         {"Continue 102"},
         ""},
        {"a tail as long as a key token",
         header + "Up\nBackspac",
         std::nullopt,
         false,
         {"Up"},
         {"Continue 28"},
         ""},
        // A store that keeps no part of a journal (the tab's) sets it aside
        // whole; the file store keeps the tail alone (journal_file_test).
        {"a tail longer than any key token",
         header + "Up\n" + std::string(5000, '\0'),
         std::nullopt,
         false,
         {},
         {"SetAside", "Begin"},
         "mem/game.keys: the last 5000 bytes are no key token and were not cut off from one; "
         "kept as mem/game.keys.bad, a new game starts"},
        {"new game over one with keys",
         header + "Up\n",
         std::nullopt,
         true,
         {},
         {"Keep", "Begin"},
         ""},
        {"new game over one of no key", header, std::nullopt, true, {}, {"Drop", "Begin"}, ""},
        // The cut token goes before the game is kept, or the keep's end
        // would make a whole token of it.
        {"new game over one with a cut last token",
         header + "Up\nDo",
         std::nullopt,
         true,
         {},
         {"Continue 28", "Keep", "Begin"},
         ""},
        {"new game over a bad one",
         header + "Banana\n",
         std::nullopt,
         true,
         {},
         {"SetAside", "Begin"},
         "mem/game.keys: unknown key token \"Banana\" (token 1, line 2, column 1); kept as "
         "mem/game.keys.bad, a new game starts"},
        {"unknown token",
         header + "Up\nBanana\nDown\n",
         std::nullopt,
         false,
         {},
         {"SetAside", "Begin"},
         "mem/game.keys: unknown key token \"Banana\" (token 2, line 3, column 1); kept as "
         "mem/game.keys.bad, a new game starts"},
        {"binary garbage",
         std::string("\x7f"
                     "ELF\x02\x01\x00\x00\n",
                     9),
         std::nullopt,
         false,
         {},
         {"SetAside", "Begin"},
         "mem/game.keys: unknown key token \"\\x7FELF\\x02\\x01\\x00\\x00\" (token 1, line 1, "
         "column 1); kept as mem/game.keys.bad, a new game starts"},
        {"a press token",
         header + "Up\nClick:10,10\n",
         std::nullopt,
         false,
         {},
         {"SetAside", "Begin"},
         "mem/game.keys: press token \"Click:10,10\" (token 2) where a journal holds keys "
         "only; kept as mem/game.keys.bad, a new game starts"},
        {"unreadable",
         std::nullopt,
         "Permission denied",
         false,
         {},
         {"SetAside", "Begin"},
         "mem/game.keys: Permission denied; kept as mem/game.keys.bad, a new game starts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryStore store;
        store.text = c.text;
        store.problem = c.problem;
        const JournalStart start = StartJournal(store, c.new_game, "# h");
        std::vector<std::string> resumed;
        for (const std::string& key : start.resume)
            resumed.push_back(JournalToken(key));
        EXPECT_EQ(resumed, c.resume);
        EXPECT_EQ(store.calls, c.calls);
        EXPECT_TRUE(start.journalled);
        EXPECT_EQ(start.messages.size(), c.message.empty() ? 0u : 1u);
        if (!c.message.empty() && !start.messages.empty()) {
            EXPECT_EQ(start.messages[0], c.message);
        }
    }
}

TEST(JournalTest, AStoreThatCannotBeWrittenLeavesTheGameUnjournalledAndSaysSoOnce) {
    {
        MemoryStore store;
        store.can_write = false;
        const JournalStart start = StartJournal(store, false, "# h");
        EXPECT_FALSE(start.journalled);
        EXPECT_EQ(start.messages,
                  std::vector<std::string>{"mem is read-only; this game is not journalled"});
    }
    {
        // A bad journal that cannot be moved aside is left as it is.
        MemoryStore store;
        store.text = "Banana\n";
        store.can_set_aside = false;
        const JournalStart start = StartJournal(store, false, "# h");
        EXPECT_FALSE(start.journalled);
        EXPECT_EQ(store.calls, std::vector<std::string>{"SetAside"});
        EXPECT_EQ(start.messages,
                  std::vector<std::string>{"mem/game.keys: unknown key token \"Banana\" (token 1, "
                                           "line 1, column 1), and it cannot be moved aside; this "
                                           "game is not journalled"});
        EXPECT_EQ(store.text, "Banana\n");
    }
}

}  // namespace
}  // namespace chess
