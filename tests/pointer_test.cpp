// Presses turned into keys: the mapping from a press and the state the game
// waits in, and the runner's stage that expands presses in order with typed
// keys.
#include "control/pointer.h"

#include <random>

#include "replay/state_json.h"
#include "tests/game_fixture.h"
#include "tests/support/checked_game.h"

namespace chess::test {
namespace {

// Key strings as tokens, one space apart ("Up Up Space"); "" for none.
std::string Tokens(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        if (!text.empty()) text += ' ';
        const std::string name = KeyName(key);
        text += name.empty() ? "?" : name;
    }
    return text;
}

PointerPress Primary(int x, int y) {
    return {x, y, false};
}
PointerPress Secondary(int x, int y) {
    return {x, y, true};
}

struct PressCase {
    const char* what;
    const char* setup;  // keys played from start-up before the press
    Phase phase;
    PointerPress press;
    const char* keys;  // what the press turns into
};

std::ostream& operator<<(std::ostream& out, const PressCase& c) {
    return out << c.what << ": press (" << c.press.x << ", " << c.press.y << ")"
               << (c.press.secondary ? " secondary" : "") << " after \"" << c.setup << "\"";
}

class PressMappingTest : public GameTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(PressMappingTest, GivesTheKeysAPlayerWouldType) {
    const PressCase& c = GetParam();
    ASSERT_EQ(Play(c.setup), Phase::Main);
    EXPECT_EQ(Tokens(KeysForPress(state, c.phase, c.press)), c.keys);
}

constexpr Phase kMain = Phase::Main;
// The cursor starts on (4, 4): x 120..159, y 120..159.
// "Down Down Down Space": White's pawn of column 4 in hand, cursor on (7, 4).
// "F1": the board turned, row 8 and column 8 at the top left.
INSTANTIATE_TEST_SUITE_P(
    Presses, PressMappingTest,
    ::testing::Values(
        // Browsing, unturned.
        PressCase{"top-left square", "", kMain, Primary(0, 0), "Up Up Up Left Left Left Space"},
        PressCase{"bottom-right square", "", kMain, Primary(300, 300),
                  "Down Down Down Down Right Right Right Right Space"},
        PressCase{"cursor already there", "", kMain, Primary(140, 140), "Space"},
        PressCase{"cursor square, first pixel", "", kMain, Primary(120, 120), "Space"},
        PressCase{"cursor square, last pixel", "", kMain, Primary(159, 159), "Space"},
        PressCase{"one row up", "", kMain, Primary(150, 119), "Up Space"},
        PressCase{"one column right", "", kMain, Primary(160, 150), "Right Space"},
        PressCase{"White's pawn", "", kMain, Primary(130, 250), "Down Down Down Space"},
        // Edges of the board: the line at 320 belongs to the last square,
        // the pixel after it is off the board.
        PressCase{"right edge of the board", "", kMain, Primary(320, 140),
                  "Right Right Right Right Space"},
        PressCase{"bottom edge of the board", "", kMain, Primary(140, 320),
                  "Down Down Down Down Space"},
        PressCase{"corner of the board", "", kMain, Primary(320, 320),
                  "Down Down Down Down Right Right Right Right Space"},
        PressCase{"right of the board", "", kMain, Primary(321, 140), ""},
        PressCase{"below the board", "", kMain, Primary(140, 321), ""},
        PressCase{"far corner from the far corner: 15 keys",
                  "Down Down Down Down Right Right "
                  "Right Right",
                  kMain, Primary(0, 0),
                  "Up Up Up Up Up Up Up Left Left Left Left Left Left Left Space"},
        // A piece in hand.
        PressCase{"target square", "Down Down Down Space", kMain, Primary(130, 170), "Up Up Space"},
        PressCase{"from-square", "Down Down Down Space", kMain, Primary(130, 250), "Space"},
        PressCase{"secondary in hand", "Down Down Down Space", kMain, Secondary(10, 10), "Esc"},
        PressCase{"secondary in hand, on the panel", "Down Down Down Space", kMain,
                  Secondary(500, 100), "Esc"},
        PressCase{"secondary in hand, corner pixel", "Down Down Down Space", kMain,
                  Secondary(639, 349), "Esc"},
        PressCase{"F1 row in hand", "Down Down Down Space", kMain, Primary(400, 105), "F1"},
        // Secondary while browsing: never the exit question.
        PressCase{"secondary browsing", "", kMain, Secondary(140, 140), ""},
        PressCase{"secondary browsing, panel", "", kMain, Secondary(400, 100), ""},
        // Turned board: the state's row and column keys, screen squares.
        PressCase{"turned: top-left is (8, 8)", "F1", kMain, Primary(0, 0),
                  "Up Up Up Up Left Left Left Left Space"},
        PressCase{"turned: bottom-right is (1, 1)", "F1", kMain, Primary(300, 300),
                  "Down Down Down Right Right Right Space"},
        PressCase{"turned: cursor's screen square", "F1", kMain, Primary(180, 180), "Space"},
        PressCase{"turned: (7, 4) holds White's pawn", "F1", kMain, Primary(180, 60),
                  "Up Up Up Space"},
        PressCase{"turned twice", "F1 F1", kMain, Primary(0, 0), "Up Up Up Left Left Left Space"},
        // The panel's rows: text rows 8 and 9 from column 45 to the edge.
        PressCase{"F1 row, first pixel", "", kMain, Primary(352, 98), "F1"},
        PressCase{"F1 row, last pixel", "", kMain, Primary(639, 111), "F1"},
        PressCase{"F2 row, first pixel", "", kMain, Primary(352, 112), "F2"},
        PressCase{"F2 row, last pixel", "", kMain, Primary(639, 125), "F2"},
        PressCase{"left of the F1 row", "", kMain, Primary(351, 105), ""},
        PressCase{"above the F1 row", "", kMain, Primary(400, 97), ""},
        PressCase{"below the F2 row", "", kMain, Primary(400, 126), ""},
        PressCase{"title row", "", kMain, Primary(400, 5), ""},
        PressCase{"exit question row", "", kMain, Primary(400, 200), ""},
        PressCase{"below the board, left", "", kMain, Primary(10, 340), ""},
        // Outside the picture.
        PressCase{"left of the picture", "", kMain, Primary(-1, 10), ""},
        PressCase{"above the picture", "", kMain, Primary(10, -1), ""},
        PressCase{"right of the picture", "", kMain, Primary(640, 100), ""},
        PressCase{"below the picture", "", kMain, Primary(10, 350), ""},
        PressCase{"secondary outside, in hand", "Down Down Down Space", kMain, Secondary(700, 10),
                  ""},
        // The waits that take no press.
        PressCase{"promotion wait, square", "", Phase::Promotion, Primary(0, 0), ""},
        PressCase{"promotion wait, panel", "", Phase::Promotion, Primary(400, 100), ""},
        PressCase{"promotion wait, secondary", "Down Down Down Space", Phase::Promotion,
                  Secondary(0, 0), ""},
        PressCase{"exit question, square", "", Phase::ExitQuestion, Primary(140, 140), ""},
        PressCase{"exit question, F2 row", "", Phase::ExitQuestion, Primary(400, 115), ""},
        PressCase{"exited", "", Phase::Exited, Primary(0, 0), ""}));

// A press from every cursor square to every square, on both boards, walks
// the cursor there through HandleKey and ends with Space on it.
TEST(PressMappingSweepTest, EveryPressBringsTheCursorToTheSquareUnderIt) {
    for (const int flip : {0, 9}) {
        Screen screen;
        Game game(screen);
        GameState& s = game.state;
        StartUp(game);
        if (flip == 9) FlipBoard(game);
        for (int from = 0; from < 64; ++from) {
            for (int to = 0; to < 64; ++to) {
                s.CursorRow = from / 8 + 1;
                s.CursorCol = from % 8 + 1;
                const Point corner = SquareCorner(flip, to / 8 + 1, to % 8 + 1);
                const std::vector<std::string> pressed =
                    KeysForPress(s, Phase::Main, Primary(corner.x + 39, corner.y));
                ASSERT_FALSE(pressed.empty());
                EXPECT_EQ(pressed.back(), " ");
                for (std::size_t i = 0; i + 1 < pressed.size(); ++i) {
                    s.LastKey = pressed[i];
                    HandleKey(game);
                }
                ASSERT_EQ((Square{s.CursorRow, s.CursorCol}), (Square{to / 8 + 1, to % 8 + 1}))
                    << "flip " << flip << " from square " << from << ": " << Tokens(pressed);
                const int distance =
                    std::abs(s.CursorRow - (from / 8 + 1)) + std::abs(s.CursorCol - (from % 8 + 1));
                EXPECT_EQ(pressed.size(), static_cast<std::size_t>(distance) + 1);
            }
        }
    }
}

// The runner's pointer stage, on a game the runner plays: each input in
// turn, a press turned into its keys only when its turn comes, against the
// state and wait the keys before it left.
class RunnerPressTest : public ::testing::Test {
protected:
    RunnerPressTest() {
        runner.SetKeyHook([this](const std::string& key, const PointerPress* press) {
            reported.push_back((key.empty() ? "" : Tokens({key})) +
                               (press != nullptr ? "@press" : ""));
        });
        runner.Start();
    }

    const GameState& state() const { return runner.game().state; }
    Square cursor() const { return {state().CursorRow, state().CursorCol}; }

    Screen screen;
    GameRunner runner{screen, AtGameEnd::Return};
    std::vector<std::string> reported;
};

TEST_F(RunnerPressTest, APressHandsTheGameAllItsKeysBeforeTheNextInput) {
    EXPECT_EQ(runner.Play(ExtendedKey(kF2Code)), Next::Play);
    EXPECT_EQ(runner.Play(Primary(0, 0)), Next::Play);  // (1, 1) from (4, 4)
    EXPECT_EQ(cursor(), (Square{1, 1}));
    EXPECT_EQ(state().SelectionState, 0);  // Space on Black's rook: nothing
    EXPECT_EQ(runner.PlayKey(" "), Next::Play);
    EXPECT_EQ(reported,
              (std::vector<std::string>{"F2", "Up@press", "Up@press", "Up@press", "Left@press",
                                        "Left@press", "Left@press", "Space@press", "Space"}));
}

TEST_F(RunnerPressTest, APressIsMappedAgainstTheStateTheKeysBeforeItLeft) {
    // Typed ahead: the cursor moves to (5, 4) before the press on (1, 4)
    // is mapped, so the press takes four Up arrows, not three.
    runner.PlayKey(ExtendedKey(kDownCode));
    runner.Play(Primary(140, 20));
    EXPECT_EQ(cursor(), (Square{1, 4}));
    EXPECT_EQ(reported, (std::vector<std::string>{"Down", "Up@press", "Up@press", "Up@press",
                                                  "Up@press", "Space@press"}));
    // The same press again finds the cursor there: Space alone.
    reported.clear();
    runner.Play(Primary(140, 20));
    EXPECT_EQ(reported, (std::vector<std::string>{"Space@press"}));
}

TEST_F(RunnerPressTest, APressThatGivesNothingIsReportedOnceAndChangesNothing) {
    const Screen::Picture before = screen.picture();
    EXPECT_EQ(runner.Play(Secondary(10, 10)), Next::Play);  // browsing: nothing
    EXPECT_EQ(runner.Play(Primary(500, 300)), Next::Play);  // the panel's empty rows
    EXPECT_TRUE(screen.picture() == before);
    EXPECT_EQ(runner.PlayKey("x"), Next::Play);
    EXPECT_EQ(reported, (std::vector<std::string>{"@press", "@press", "x"}));
    // An empty key is nothing at all: not reported, not played.
    EXPECT_EQ(runner.Play(std::string()), Next::Play);
    EXPECT_EQ(reported.size(), 3u);
}

TEST_F(RunnerPressTest, PressesFollowTheWaitTheGameIsIn) {
    // In the exit question a press is nothing; the question stays.
    runner.PlayKey("\x1b");
    ASSERT_EQ(runner.wait().phase, Phase::ExitQuestion);
    runner.Play(Primary(140, 140));
    EXPECT_EQ(runner.wait().phase, Phase::ExitQuestion);
    runner.PlayKey("x");
    ASSERT_EQ(runner.wait().phase, Phase::Main);
    // With a piece in hand a secondary press is Esc: the piece put back.
    runner.Play(Primary(130, 250));  // White's pawn (7, 4), picked up
    ASSERT_EQ(state().SelectionState, 1);
    reported.clear();
    runner.Play(Secondary(0, 0));
    EXPECT_EQ(reported, (std::vector<std::string>{"Esc@press"}));
    EXPECT_EQ(state().SelectionState, 0);
    EXPECT_EQ(runner.wait().phase, Phase::Main);
}

TEST_F(RunnerPressTest, InThePromotionWaitAPressIsNothingAndTheLetterStillChooses) {
    PlayInputs(runner, InputsFromScript(GameScript("to_promotion.keys")));
    ASSERT_EQ(runner.wait().phase, Phase::Promotion);
    reported.clear();
    runner.Play(Primary(0, 0));
    runner.Play(Secondary(0, 0));
    EXPECT_EQ(runner.wait().phase, Phase::Promotion);
    EXPECT_EQ(reported, (std::vector<std::string>{"@press", "@press"}));
    runner.PlayKey("Q");
    EXPECT_EQ(runner.wait().phase, Phase::Main);
}

// The game itself on presses mixed with typed keys: the same as the keys a
// player would have typed.
TEST(PointerGameTest, MixedKeysAndPressesPlayLikeTheirKeys) {
    const auto play = [](const std::vector<Input>& inputs, GameState& out) {
        Screen screen;
        GameRunner runner(screen, AtGameEnd::Return);
        runner.Start();
        PlayInputs(runner, inputs);
        out = runner.game().state;
        return screen.picture();
    };
    const auto key = [](const char* token) { return Input(KeyOfToken(token)); };
    // Typed ahead: the pawn of column 4 is picked up by keys; the press on
    // (5, 4) must see the cursor on (7, 4) to move it two squares.
    GameState pressed;
    const Screen::Picture pressed_picture =
        play({key("Down"), key("Down"), key("Down"), key("Space"), Primary(130, 170), key("Up"),
              Primary(170, 50), Primary(170, 130), key("F2"), Secondary(0, 0)},
             pressed);
    GameState typed;
    const Screen::Picture typed_picture =
        play({key("Down"), key("Down"), key("Down"), key("Space"), key("Up"), key("Up"),
              key("Space"), key("Up"), key("Up"), key("Up"), key("Right"), key("Space"),
              key("Down"), key("Down"), key("Space"), key("F2")},
             typed);
    EXPECT_EQ(pressed.WhitePieces, typed.WhitePieces);
    EXPECT_EQ(pressed.BlackPieces, typed.BlackPieces);
    EXPECT_EQ(pressed.SideToMove, WhiteCode);
    EXPECT_EQ(pressed.BlackPieces[Pawn][5], (std::array<int, 3>{AliveValue, 4, 5}));
    EXPECT_EQ((Square{pressed.CursorRow, pressed.CursorCol}), (Square{4, 5}));
    EXPECT_EQ((Square{typed.CursorRow, typed.CursorCol}), (Square{4, 5}));
    EXPECT_EQ(pressed.ShowMoves, typed.ShowMoves);
    EXPECT_EQ(pressed_picture, typed_picture);
}

// Seeded games of mostly presses (on squares, the panel rows, anywhere and
// off the picture, secondary ones) among typed keys, played by the runner:
// the keys its pointer stage handed the game, typed, play the same game to
// the same state and picture, and that game keeps every rule in every cycle.
class PressSoakTest : public ::testing::TestWithParam<std::uint64_t> {};

std::vector<Input> RandomInputs(std::uint64_t seed, int count) {
    std::mt19937_64 random(seed);
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<std::uint64_t>(n));
    };
    const std::vector<std::string> typed = {ExtendedKey(kUpCode),
                                            ExtendedKey(kDownCode),
                                            ExtendedKey(kLeftCode),
                                            ExtendedKey(kRightCode),
                                            " ",
                                            "Q",
                                            "H",
                                            "E",
                                            "F",
                                            "x"};
    std::vector<Input> inputs;
    for (int i = 0; i < count; ++i) {
        const int roll = below(100);
        if (roll < 60) {
            inputs.emplace_back(PointerPress{below(321), below(321), false});
        } else if (roll < 64) {
            inputs.emplace_back(PointerPress{352 + below(288), 98 + below(28), false});
        } else if (roll < 70) {
            inputs.emplace_back(PointerPress{below(640), below(350), true});
        } else if (roll < 75) {
            inputs.emplace_back(PointerPress{below(760) - 60, below(470) - 60, below(2) == 1});
        } else if (roll < 76) {
            // The exit question, answered so that the game goes on.
            inputs.emplace_back(std::string(1, kEscChar));
            inputs.emplace_back(std::string("x"));
        } else {
            inputs.emplace_back(
                typed[static_cast<std::size_t>(below(static_cast<int>(typed.size())))]);
        }
    }
    return inputs;
}

TEST_P(PressSoakTest, PressesKeepEveryRuleAndPlayAsTheirKeys) {
    constexpr int kInputs = 4000;
    Screen screen;
    GameRunner pressed(screen, AtGameEnd::Return);
    std::vector<std::string> handed_out;
    std::size_t from_presses = 0;
    pressed.SetKeyHook([&](const std::string& key, const PointerPress* press) {
        if (key.empty()) return;
        handed_out.push_back(key);
        if (press != nullptr) ++from_presses;
    });
    pressed.Start();
    ASSERT_EQ(PlayInputs(pressed, RandomInputs(GetParam(), kInputs)), Next::Play);

    CheckedGame typed;
    ASSERT_EQ(Joined(typed.Play(handed_out)), "") << "seed " << GetParam();
    EXPECT_EQ(typed.keys_played(), handed_out.size());
    EXPECT_EQ(StateJson(pressed.game()), StateJson(typed.game()));
    EXPECT_TRUE(screen.picture() == typed.screen().picture());
    EXPECT_EQ(pressed.game().phase, typed.game().phase);
    // The presses did move the game on: pieces left their starting squares.
    Screen start_screen;
    Game start(start_screen);
    StartUp(start);
    EXPECT_NE(pressed.game().state.WhitePieces, start.state.WhitePieces);
    EXPECT_NE(pressed.game().state.BlackPieces, start.state.BlackPieces);
    EXPECT_GT(from_presses, static_cast<std::size_t>(kInputs));
    EXPECT_GT(typed.cycles(), static_cast<std::uint64_t>(kInputs));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PressSoakTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace chess::test
