// The runner's contract with the backends: the wait the game is in between
// two inputs, what it says to do next, a press mapped when its turn comes,
// the journal written before the game acts, a resume in slices, and the
// words said for each key.
#include "control/runner.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/speech.h"
#include "replay/state_json.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// A journal in memory that notes, as each line comes and each time it is
// made durable, the game as the runner then has it.
class WatchingStore final : public JournalStore {
public:
    explicit WatchingStore(const GameRunner*& runner) : runner_(runner) {}

    struct Seen {
        std::string what;  // the line, or "Flush" / "Finish"
        Phase phase;
        int cursor_row;
        int selection;
        int side_to_move;
    };
    std::vector<Seen> seen;

    std::string Name() const override { return "watched"; }
    Existing Read() override { return {}; }
    std::optional<std::string> SetAside() override { return std::nullopt; }
    std::optional<std::string> Keep() override { return std::nullopt; }
    void Drop() override {}
    std::optional<std::string> Begin(std::string_view) override { return std::nullopt; }
    std::optional<std::string> Continue(std::size_t) override { return std::nullopt; }
    void Append(std::string_view line) override { Note(std::string(line)); }
    void Flush() override { Note("Flush"); }
    void Finish() override { Note("Finish"); }

private:
    void Note(std::string what) {
        const GameState& s = runner_->game().state;
        seen.push_back(
            {std::move(what), runner_->wait().phase, s.CursorRow, s.SelectionState, s.SideToMove});
    }
    const GameRunner*& runner_;
};

// Each input of a script in turn, with the wait the runner is left in and
// what it says to do next.
struct StepCase {
    const char* what;
    const char* before;  // played first
    const char* input;
    Phase phase;
    Next next;
};

TEST(RunnerTest, TheWaitBetweenTwoInputsIsData) {
    const std::string promotion = GameScript("to_promotion.keys");
    const std::string hold = "Down Down Down Space";
    const StepCase cases[] = {
        {"start-up", "", "", Phase::Main, Next::Play},
        {"a key the main wait ignores", "", "x", Phase::Main, Next::Play},
        {"Esc with nothing in hand asks", "", "Esc", Phase::ExitQuestion, Next::Play},
        {"the question stays on nothing", "Esc", "", Phase::ExitQuestion, Next::Play},
        {"the question stays on a press", "Esc", "Click:140,140", Phase::ExitQuestion, Next::Play},
        {"another key answers it", "Esc", "x", Phase::Main, Next::Play},
        {"F3 answers it too", "Esc", "F3", Phase::Main, Next::Play},
        {"Esc leaves the game", "Esc", "Esc", Phase::Exited, Next::Exit},
        {"Esc with a piece in hand puts it back", hold.c_str(), "Esc", Phase::Main, Next::Play},
        {"the put-down waits for a letter", "", promotion.c_str(), Phase::Promotion, Next::Play},
        {"lower case is dropped", promotion.c_str(), "q", Phase::Promotion, Next::Play},
        {"Esc is dropped", promotion.c_str(), "Esc", Phase::Promotion, Next::Play},
        {"an arrow is dropped", promotion.c_str(), "Up", Phase::Promotion, Next::Play},
        {"a press is nothing", promotion.c_str(), "Click:0,0", Phase::Promotion, Next::Play},
        {"a letter chooses", promotion.c_str(), "H", Phase::Main, Next::Play},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(c.what);
        RunnerGame played;
        ASSERT_EQ(played.Play(c.before), Next::Play);
        const std::vector<Input> inputs = InputsFromScript(c.input);
        const Next next =
            inputs.empty() ? played.runner.Play(std::string()) : PlayInputs(played.runner, inputs);
        EXPECT_EQ(played.runner.wait().phase, c.phase);
        EXPECT_EQ(played.game().phase, c.phase);
        EXPECT_EQ(played.runner.left(), c.phase == Phase::Exited);
        EXPECT_EQ(next, c.next);
    }
}

// After a promotion wait the next cycle runs with the choice: the chosen
// piece is on the square, and the next key plays on from there.
TEST(RunnerTest, TheKeyThatEndsAWaitRunsTheNextCycle) {
    RunnerGame played;
    played.Play(GameScript("to_promotion.keys") + " q Up Q");
    EXPECT_EQ(played.game().phase, Phase::Main);
    EXPECT_EQ(played.game().state.HoverKind, Queen);
    EXPECT_EQ(played.game().state.SideToMove, BlackCode);
    RunnerGame typed;
    typed.Play(GameScript("to_promotion.keys") + " Q");
    EXPECT_EQ(StateJson(played.game()), StateJson(typed.game()));
    EXPECT_TRUE(played.screen.picture() == typed.screen.picture());
}

// The tab's way: a game left shows its text screen; the next input of any
// kind starts the next game and is used up by it; that game plays on.
TEST(RunnerTest, AGameLeftWaitsAndTheNextInputStartsTheNextGame) {
    for (const char* next_input : {"x", "Esc", "Click:140,140", "RightClick:0,0", "Q"}) {
        SCOPED_TRACE(next_input);
        RunnerGame played(AtGameEnd::WaitAndStartAgain);
        EXPECT_EQ(played.Play("Down Esc Esc"), Next::GameLeft);
        EXPECT_TRUE(played.runner.left());
        EXPECT_EQ(played.screen.mode(), ScreenMode::TextMode);
        EXPECT_EQ(PlayInputs(played.runner, InputsFromScript(next_input)), Next::Play);
        EXPECT_FALSE(played.runner.left());
        RunnerGame fresh;
        fresh.Play("");
        EXPECT_EQ(StateJson(played.game()), StateJson(fresh.game())) << "a new game";
        EXPECT_TRUE(played.screen.picture() == fresh.screen.picture());
        EXPECT_EQ(played.runner.PlayKey(KeyOfToken("Up")), Next::Play);
        EXPECT_EQ(played.game().state.CursorRow, 3);
        // And it can be left again.
        EXPECT_EQ(PlayInputs(played.runner, InputsFromScript("Esc Esc")), Next::GameLeft);
    }
}

// The window's way: Esc Esc says Exit, and the runner is done with the game.
TEST(RunnerTest, AGameLeftWithReturnSaysExit) {
    RunnerGame played(AtGameEnd::Return);
    played.runner.Start();
    const std::vector<Input> inputs = InputsFromScript("Down Esc x Esc Esc");
    std::vector<Next> nexts;
    for (const Input& input : inputs)
        nexts.push_back(played.runner.Play(input));
    EXPECT_EQ(nexts,
              (std::vector<Next>{Next::Play, Next::Play, Next::Play, Next::Play, Next::Exit}));
    EXPECT_EQ(played.screen.mode(), ScreenMode::TextMode);
    EXPECT_EQ(played.game().state.CursorRow, 5);
}

// Each line of the journal is written before the game acts on its key, in
// the wait the key is read in; a put-down and a promotion choice are made
// durable then too, before the move is made.
TEST(RunnerTest, TheJournalIsWrittenBeforeTheGameActsAndMadeDurableAtPutDowns) {
    const GameRunner* watched = nullptr;
    WatchingStore store(watched);
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    watched = &runner;
    runner.SetJournal(&store, {}, {});
    runner.Start();
    PlayInputs(runner, InputsFromScript("Down Down Down Space Up Up Space Esc x"));
    ASSERT_EQ(store.seen.size(), 10u);
    // Down at row 4, 5, 6 (before each moves the cursor on).
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.seen[static_cast<std::size_t>(i)].what, "Down\n");
        EXPECT_EQ(store.seen[static_cast<std::size_t>(i)].cursor_row, 4 + i);
    }
    // The pick-up: written with nothing in hand yet, and not made durable.
    EXPECT_EQ(store.seen[3].what, "Space\n");
    EXPECT_EQ(store.seen[3].selection, 0);
    EXPECT_EQ(store.seen[4].what, "Up\n");
    EXPECT_EQ(store.seen[5].what, "Up\n");
    // The put-down: written and made durable with the pawn still in hand
    // and White still to move.
    EXPECT_EQ(store.seen[6].what, "Space\n");
    EXPECT_EQ(store.seen[7].what, "Flush");
    EXPECT_EQ(store.seen[7].selection, 1);
    EXPECT_EQ(store.seen[7].side_to_move, WhiteCode);
    // The answer to the exit question is read in the question.
    EXPECT_EQ(store.seen[8].what, "Esc\n");
    EXPECT_EQ(store.seen[8].phase, Phase::Main);
    EXPECT_EQ(store.seen[9].what, "x\n");
    EXPECT_EQ(store.seen[9].phase, Phase::ExitQuestion);
    EXPECT_EQ(runner.game().state.SideToMove, BlackCode);
    runner.Close();  // made durable as it stands: watched while the runner is there
    EXPECT_EQ(store.seen.back().what, "Flush");

    // A promotion: the letters the wait drops are written in the wait, the
    // choice is written and made durable there, before the new piece.
    WatchingStore promoting(watched);
    Screen promotion_screen;
    GameRunner promotion(promotion_screen, AtGameEnd::Return);
    watched = &promotion;
    promotion.SetJournal(&promoting, {}, {});
    promotion.Start();
    PlayInputs(promotion, InputsFromScript(GameScript("to_promotion.keys")));
    promoting.seen.clear();
    PlayInputs(promotion, InputsFromScript("q H"));
    ASSERT_EQ(promoting.seen.size(), 3u);
    EXPECT_EQ(promoting.seen[0].what, "q\n");
    EXPECT_EQ(promoting.seen[0].phase, Phase::Promotion);
    EXPECT_EQ(promoting.seen[1].what, "H\n");
    EXPECT_EQ(promoting.seen[2].what, "Flush");
    EXPECT_EQ(promoting.seen[2].phase, Phase::Promotion);
    EXPECT_EQ(promotion.wait().phase, Phase::Main);
}

// A journal whose keys leave the game: kept as the last game, and a new
// game starts at once; or, shown (a key file opened in the tab), the left
// game's screen until the next input, which starts the next game.
TEST(RunnerTest, AResumedJournalThatEndsTheGameIsKeptAndANewGameStarts) {
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        const GameRunner* watched = nullptr;
        WatchingStore store(watched);
        Screen screen;
        GameRunner runner(screen, AtGameEnd::WaitAndStartAgain);
        watched = &runner;
        runner.ShowResumedEnd(shown);
        runner.SetJournal(&store, KeysFromScript("Down Esc Esc Left Left"), {});
        runner.Start();
        EXPECT_FALSE(runner.Resume(std::numeric_limits<std::size_t>::max()));
        EXPECT_FALSE(runner.resuming()) << "the keys after the end are dropped";
        ASSERT_FALSE(store.seen.empty());
        EXPECT_EQ(store.seen[0].what, "Finish") << "kept as the last game, nothing written";
        EXPECT_EQ(runner.left(), shown);
        EXPECT_EQ(screen.mode(), shown ? ScreenMode::TextMode : ScreenMode::GraphicsMode);
        if (shown) {
            EXPECT_EQ(store.seen.size(), 1u);
            EXPECT_EQ(runner.PlayKey("x"), Next::Play);  // starts the next game, used up
            EXPECT_FALSE(runner.left());
        }
        EXPECT_EQ(runner.game().state.CursorRow, 4) << "a new game";
        EXPECT_EQ(runner.PlayKey(KeyOfToken("Up")), Next::Play);
        EXPECT_EQ(store.seen.back().what, "Up\n") << "journalled in the new game";
    }
}

// The same journal resumed all at once and in slices of any size: the same
// game, the same picture, and the player's keys after it play the same.
TEST(RunnerTest, AResumeInSlicesLeavesWhatAResumeAllAtOnceLeaves) {
    std::vector<std::string> keys = KeysFromScript(GameScript("full_game.keys"));
    keys.resize(keys.size() - 2);  // not its Esc Esc
    const auto resume = [&keys](std::size_t slice, Screen& screen) {
        auto runner = std::make_unique<GameRunner>(screen, AtGameEnd::Return);
        runner->SetJournal(nullptr, keys, {});
        runner->Start();
        std::size_t slices = 1;
        while (runner->Resume(slice))
            ++slices;
        EXPECT_EQ(slices, (keys.size() + slice - 1) / slice) << "slice " << slice;
        EXPECT_FALSE(runner->resuming());
        runner->PlayKey(KeyOfToken("Up"));
        return runner;
    };
    Screen whole_screen;
    const auto whole = resume(keys.size() + 1, whole_screen);
    for (const std::size_t slice : {std::size_t{1}, std::size_t{7}, std::size_t{100}}) {
        Screen screen;
        const auto sliced = resume(slice, screen);
        EXPECT_EQ(StateJson(sliced->game()), StateJson(whole->game())) << "slice " << slice;
        EXPECT_TRUE(screen.picture() == whole_screen.picture()) << "slice " << slice;
    }
    // Resumed, the keys play as typed keys do.
    Screen typed_screen;
    GameRunner by_hand(typed_screen, AtGameEnd::Return);
    by_hand.Start();
    for (const std::string& key : keys)
        by_hand.PlayKey(key);
    by_hand.PlayKey(KeyOfToken("Up"));
    EXPECT_EQ(StateJson(by_hand.game()), StateJson(whole->game()));
    EXPECT_TRUE(typed_screen.picture() == whole_screen.picture());
}

// The words the runner says for each key of a whole game are what
// SpeechForKey makes of the waits before and after it, one text a key at
// most, in the order of the keys.
TEST(RunnerTest, TheWordsOfEachKeyAreThoseOfItsTwoWaits) {
    const std::vector<std::string> keys = KeysFromScript(GameScript("full_game.keys"));
    std::vector<std::string> said;
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    runner.SetSpeech([&said](const std::string& text) { said.push_back(text); });
    runner.Start();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], SpeechForWait(runner.game().state, Phase::Main));

    Screen shadow_screen;
    Game shadow(shadow_screen);
    Start(shadow);
    int compared = 0;
    for (const std::string& key : keys) {
        const GameState before = shadow.state;
        const Phase before_phase = shadow.phase;
        PlayKey(shadow, key);
        const std::string expected =
            SpeechForKey(before, before_phase, key, shadow.state, shadow.phase);
        said.clear();
        runner.PlayKey(key);
        ASSERT_LE(said.size(), 1u) << KeyName(key);
        EXPECT_EQ(said.empty() ? std::string() : said[0], expected)
            << "key " << compared << " " << KeyName(key);
        ++compared;
    }
    EXPECT_EQ(runner.game().phase, Phase::Exited);
    EXPECT_EQ(compared, static_cast<int>(keys.size()));
}

}  // namespace
}  // namespace chess::test
