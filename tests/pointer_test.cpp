// Presses turned into keys: the mapping from a press and the state the game
// waits in, and the keyboard that expands presses in order with typed keys.
#include "control/pointer.h"

#include <random>

#include "platform/scripted_input.h"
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
    ASSERT_EQ(Play(c.setup), RunEnd::KeysExhausted);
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
        ScriptedKeyboard keys;
        Game game(screen, keys);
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

// A stand-in game for the keyboard: the state and phase a press is mapped
// against, set by hand.
class PointerKeyboardTest : public ::testing::Test {
protected:
    PointerKeyboardTest() {
        StartUp(game);
        game.state.CursorRow = 4;
        game.state.CursorCol = 4;
        keyboard.SetKeyHook([this](const std::string& key, const PointerPress* press) {
            reported.push_back((key.empty() ? "" : Tokens({key})) +
                               (press != nullptr ? "@press" : ""));
        });
    }

    // Every key the keyboard hands out until the inputs run out.
    std::vector<std::string> Drain() {
        std::vector<std::string> keys;
        try {
            for (;;)
                keys.push_back(Next());
        } catch (const KeysExhausted&) {
        }
        return keys;
    }

    // The next key, asked in the wait the game is in.
    std::string Next() { return keyboard.NextKey(KeyWait{game.state, game.phase}); }

    Screen screen;
    ScriptedInput input;
    PointerKeyboard keyboard{input};
    Game game{screen, keyboard};
    std::vector<std::string> reported;
};

TEST_F(PointerKeyboardTest, PressKeysComeWholeBeforeTheNextInput) {
    input.Push(ExtendedKey(kF2Code));
    input.Push(Primary(0, 0));  // (1, 1) from (4, 4)
    input.Push(std::string(" "));
    std::vector<std::string> keys;
    keys.push_back(Next());
    EXPECT_FALSE(keyboard.last_press().has_value());
    keys.push_back(Next());
    EXPECT_EQ(keyboard.last_press(), Primary(0, 0));
    EXPECT_EQ(keyboard.pending_keys(), 6u);
    // The rest of the press comes without asking the source again.
    EXPECT_EQ(input.inputs_read(), 2u);
    for (int i = 0; i < 6; ++i)
        keys.push_back(Next());
    EXPECT_EQ(input.inputs_read(), 2u);
    EXPECT_EQ(keyboard.pending_keys(), 0u);
    keys.push_back(Next());
    EXPECT_FALSE(keyboard.last_press().has_value());
    EXPECT_EQ(Tokens(keys), "F2 Up Up Up Left Left Left Space Space");
    EXPECT_EQ(reported,
              (std::vector<std::string>{"F2", "Up@press", "Up@press", "Up@press", "Left@press",
                                        "Left@press", "Left@press", "Space@press", "Space"}));
}

TEST_F(PointerKeyboardTest, PressIsMappedWhenItReachesTheFront) {
    input.Push(Primary(140, 20));  // (1, 4)
    input.Push(Primary(140, 20));
    // The first press's keys, then the state they would leave: the second
    // press finds the cursor already there.
    std::vector<std::string> first;
    for (int i = 0; i < 4; ++i)
        first.push_back(Next());
    EXPECT_EQ(Tokens(first), "Up Up Up Space");
    game.state.CursorRow = 1;
    EXPECT_EQ(Tokens(Drain()), "Space");
}

TEST_F(PointerKeyboardTest, PressThatGivesNothingIsDroppedAndTheNextInputFollows) {
    input.Push(Secondary(10, 10));  // browsing: nothing
    input.Push(Primary(500, 300));  // the panel's empty rows
    input.Push(std::string("x"));
    EXPECT_EQ(Next(), "x");
    EXPECT_EQ(input.inputs_read(), 3u);
    EXPECT_EQ(reported, (std::vector<std::string>{"@press", "@press", "x"}));
}

TEST_F(PointerKeyboardTest, PressesFollowTheWaitTheGameIsIn) {
    game.phase = Phase::Promotion;
    input.Push(Primary(0, 0));
    input.Push(std::string("Q"));
    EXPECT_EQ(Tokens(Drain()), "Q");
    game.phase = Phase::Main;
    game.state.SelectionState = 1;
    input.Push(Secondary(0, 0));
    EXPECT_EQ(Tokens(Drain()), "Esc");
}

TEST_F(PointerKeyboardTest, EmptyPollsPassThroughAndAreNotReported) {
    input.Push(std::string());
    input.Push(Primary(140, 140));
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(Next(), " ");
    EXPECT_EQ(reported, (std::vector<std::string>{"Space@press"}));
}

TEST_F(PointerKeyboardTest, ThePictureIsPresentedBeforeEachAskOfTheSourceWithTheWait) {
    std::vector<std::string> presented;
    keyboard.SetPresent([&](const KeyWait& wait) {
        presented.push_back(std::to_string(static_cast<int>(wait.phase)) + "@" +
                            std::to_string(input.inputs_read()));
    });
    input.Push(std::string());
    input.Push(Primary(140, 20));  // (1, 4): Up Up Up Space
    input.Push(std::string("x"));
    EXPECT_EQ(Next(), "");
    EXPECT_EQ(Tokens({Next(), Next(), Next(), Next()}), "Up Up Up Space");
    game.phase = Phase::ExitQuestion;
    EXPECT_EQ(Next(), "x");
    // Not while a press's keys are handed out: the source is not asked.
    EXPECT_EQ(presented, (std::vector<std::string>{"0@0", "0@1", "2@2"}));
}

// The game itself on presses mixed with typed keys: the same as the keys a
// player would have typed.
TEST(PointerGameTest, MixedKeysAndPressesPlayLikeTheirKeys) {
    const auto play = [](std::vector<Input> inputs, GameState& out) {
        Screen screen;
        ScriptedInput input(std::move(inputs));
        PointerKeyboard keyboard(input);
        Game game(screen, keyboard);
        try {
            MainLoop(game);
        } catch (const KeysExhausted&) {
        }
        out = game.state;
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
// off the picture, secondary ones) among typed keys: every cycle keeps every
// rule, and the keys the pointer keyboard handed out, typed, play the same
// game to the same state and picture.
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
    ScriptedInput input(RandomInputs(GetParam(), kInputs));
    PointerKeyboard pointer(input);
    std::vector<std::string> handed_out;
    std::size_t from_presses = 0;
    pointer.SetKeyHook([&](const std::string& key, const PointerPress* press) {
        if (key.empty()) return;
        handed_out.push_back(key);
        if (press != nullptr) ++from_presses;
    });
    CheckedGame pressed(pointer);
    ASSERT_EQ(Joined(pressed.Play()), "") << "seed " << GetParam();

    ScriptedKeyboard keys(handed_out);
    CheckedGame typed(keys);
    ASSERT_EQ(Joined(typed.Play()), "") << "seed " << GetParam();
    EXPECT_EQ(StateJson(pressed.game()), StateJson(typed.game()));
    EXPECT_TRUE(pressed.screen().picture() == typed.screen().picture());
    EXPECT_EQ(pressed.game().phase, typed.game().phase);
    // The presses did move the game on: pieces left their starting squares.
    Screen start_screen;
    ScriptedKeyboard none;
    Game start(start_screen, none);
    StartUp(start);
    EXPECT_NE(pressed.game().state.WhitePieces, start.state.WhitePieces);
    EXPECT_NE(pressed.game().state.BlackPieces, start.state.BlackPieces);
    EXPECT_GT(from_presses, static_cast<std::size_t>(kInputs));
    EXPECT_GT(pressed.cycles(), static_cast<std::uint64_t>(kInputs));
}

INSTANTIATE_TEST_SUITE_P(Seeds, PressSoakTest, ::testing::Values(1u, 2u, 3u, 4u));

}  // namespace
}  // namespace chess::test
