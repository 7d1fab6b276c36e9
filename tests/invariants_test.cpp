// The invariants themselves: quiet on sound games, and each rule caught
// when a game is broken on purpose.
#include "checks/invariants.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>

#include "tests/game_fixture.h"
#include "tests/support/checked_game.h"

namespace chess::test {
namespace {

// Drives a real game through the fixture's keys, then hands its state and screen to the invariant
// check and compares the fault lines as joined text. Sound positions must give an empty string,
// and each deliberate breakage must give a line holding an expected phrase. The check takes a
// point: in a wait it lets pass some faults that it reports after a refresh, so the same broken
// state can be quiet at one and loud at the other. The last tests run whole scripted games under
// the same rules, and one with a keyboard that spoils the screen.
class InvariantsTest : public GameTest {
protected:
    // Reads the fixture's current state and screen, so a test can change either and call again.
    // The default is the stricter point, AfterRefresh.
    std::vector<std::string> Check(CheckPoint point = CheckPoint::AfterRefresh) const {
        return CheckInvariants(state, screen, point);
    }
};

TEST_F(InvariantsTest, HoldAtStartUpAndWithAPieceInHand) {
    StartAndWait();
    EXPECT_EQ(Joined(Check()), "");
    Keys("Down Down Down Space Up F2 F1");  // a white pawn in hand, circles on, board turned
    // Proves that the keys really left a piece in hand; without it the quiet check below could
    // pass on a plain position.
    ASSERT_EQ(state.SelectionState, 1);
    EXPECT_EQ(Joined(Check()), "");
}

// One row of the table below. The breakage is applied to a sound game, and the check at the given
// point must then mention the phrase.
struct Breakage {
    const char* name;
    std::function<void(GameState&, Screen&)> apply;
    CheckPoint point;
    const char* caught;  // part of the fault line
};

TEST_F(InvariantsTest, EveryRuleCatchesItsBreakage) {
    const Breakage cases[] = {
        {"two pieces on a square",
         [](GameState& s, Screen&) {
             // Only the two table entries change. The map is left behind as well, but the case
             // looks for the phrase about 5,5, so further faults do no harm.
             s.WhitePieces[Pawn][1] = {AliveValue, 5, 5};
             s.WhitePieces[Pawn][2] = {AliveValue, 5, 5};
         },
         CheckPoint::InWait, "two alive pieces on 5,5"},
        {"alive off the board", [](GameState& s, Screen&) { s.BlackPieces[Rook][1][Column] = 9; },
         CheckPoint::InWait, "alive off the board"},
        {"Alive neither alive nor dead",
         [](GameState& s, Screen&) { s.BlackPieces[Queen][2][Alive] = 2; }, CheckPoint::InWait,
         "has Alive 2"},
        {"dead piece left on its square",
         [](GameState& s, Screen&) { s.BlackPieces[Knight][1][Alive] = DeadValue; },
         CheckPoint::AfterRefresh, "dead but not parked"},
        {"map behind the tables", [](GameState& s, Screen&) { s.WhitePieces[Pawn][1][Row] = 5; },
         CheckPoint::AfterRefresh, "but the tables say"},
        {"map cell off the board written",
         [](GameState& s, Screen&) { s.BoardMap.at(9, 4, PlaneSide) = EmptyCode; },
         CheckPoint::InWait, "off the board holds 100"},
        {"margin far out written",
         [](GameState& s, Screen&) { s.BoardMap.at(-10, 20, PlaneInstance) = 3; },
         CheckPoint::InWait, "map cell -10,20"},
        {"hover not the piece under the cursor", [](GameState& s, Screen&) { s.HoverKind = Queen; },
         CheckPoint::AfterRefresh, "hovered piece"},
        {"target slot past the kind's last",
         [](GameState& s, Screen&) {
             // The cursor is over a pawn, kind 1, so slot 5 lies past its last. The row and column
             // are on the board; the slot number alone is wrong.
             s.TargetRows[5] = 3;
             s.TargetCols[5] = 3;
         },
         CheckPoint::InWait, "target slot 5 written for kind 1"},
        {"target slot 0 written", [](GameState& s, Screen&) { s.TargetRows[0] = 1; },
         CheckPoint::InWait, "target slot 0"},
        {"one square in two slots",
         [](GameState& s, Screen&) {
             // Both slots are in use for this pawn, so copying row and column of slot 1 over slot
             // 4 gives one square twice with both slot numbers in range.
             s.TargetRows[4] = s.TargetRows[1];
             s.TargetCols[4] = s.TargetCols[1];
         },
         CheckPoint::InWait, "in slots 1 and 4"},
        {"counter past the last instance", [](GameState& s, Screen&) { s.KnightCount = 11; },
         CheckPoint::InWait, "KnightCount is 11"},
        {"counter below its start", [](GameState& s, Screen&) { s.RookCount = 7; },
         CheckPoint::InWait, "RookCount is 7"},
        {"cursor off the board", [](GameState& s, Screen&) { s.CursorCol = 9; }, CheckPoint::InWait,
         "cursor off"},
        {"selection state", [](GameState& s, Screen&) { s.SelectionState = 2; }, CheckPoint::InWait,
         "SelectionState is 2"},
        {"circles flag", [](GameState& s, Screen&) { s.ShowMoves = -1; }, CheckPoint::InWait,
         "ShowMoves is -1"},
        {"side to move", [](GameState& s, Screen&) { s.SideToMove = 1; }, CheckPoint::InWait,
         "SideToMove is 1"},
        {"turn offset", [](GameState& s, Screen&) { s.FlipOffset = 8; }, CheckPoint::InWait,
         "FlipOffset is 8"},
        {"keys of the other board way", [](GameState& s, Screen&) { s.FlipOffset = 9; },
         CheckPoint::InWait, "turned board"},
        {"one key swapped", [](GameState& s, Screen&) { s.NextColKey = "K"; }, CheckPoint::InWait,
         "upright board"},
        {"foreign colour on the board",
         [](GameState&, Screen& shown) { shown.SetPixel(320, 320, 12); }, CheckPoint::InWait,
         "colour 12 at pixel 320,320 on the board"},
        {"board colour beside the board",
         [](GameState&, Screen& shown) { shown.SetPixel(321, 5, DarkColour); }, CheckPoint::InWait,
         "colour 6 at pixel 321,5 beside it"},
        {"marker colour in the panel",
         [](GameState&, Screen& shown) { shown.SetPixel(639, 349, MarkerColour); },
         CheckPoint::InWait, "colour 14 at pixel 639,349"},
    };
    for (const Breakage& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh game and screen, or a breakage from the case before would
        // still show.
        state = GameState{};
        screen = Screen{};
        StartAndWait();
        Keys("Down Down Down");  // over a white pawn, whose targets fill slots 1 and 4
        // The position must be quiet at the same point first, so that the fault found afterwards
        // comes from the breakage.
        ASSERT_EQ(Joined(Check(c.point)), "");
        c.apply(state, screen);
        const std::string faults = Joined(Check(c.point));
        EXPECT_NE(faults.find(c.caught), std::string::npos) << faults;
    }
}

// A capture leaves its victim on the square and the map as it was until the
// next cycle: inside the command that is no fault, after the refresh it is.
TEST_F(InvariantsTest, WaitsAllowWhatTheNextRefreshPutsRight) {
    StartAndWait();
    // Two faults at once: a dead piece not parked, and a table row the map does not follow.
    state.BlackPieces[Pawn][3][Alive] = DeadValue;
    state.WhitePieces[Pawn][1][Row] = 5;
    EXPECT_EQ(Joined(Check(CheckPoint::InWait)), "");
    EXPECT_NE(Joined(Check(CheckPoint::AfterRefresh)), "");
    // Lets the game go through its next cycle with no key pressed; the strict check that failed
    // just above must then be quiet.
    NeedCycle();
    Keys("");
    EXPECT_EQ(Joined(Check(CheckPoint::AfterRefresh)), "");
}

// The colours the board's pixels may have: those the game paints it with
// (model/game_state.h); the panel's text is colour 15 on 0.
TEST_F(InvariantsTest, PictureRuleSpansTheWholeScreen) {
    constexpr std::array kBoardColours{OutlineColour, DarkColour,   LightColour,      WhiteCode,
                                       BlackCode,     MarkerColour, HeldCursorColour, CursorColour};
    const auto on_board = [&](int colour) {
        return std::find(kBoardColours.begin(), kBoardColours.end(), colour) != kBoardColours.end();
    };
    Screen blank;
    blank.SetScreenMode(ScreenMode::GraphicsMode);
    EXPECT_TRUE(CheckPictureColours(blank.picture()).empty());
    for (int x : {0, 7, 8, 319, 320}) {
        for (int colour = 0; colour < 256; ++colour) {
            // A pixel of the board's first row or of its last: the rule
            // for the board, whatever the panel beside it holds.
            Screen::Picture picture{};
            picture[static_cast<std::size_t>(x)] = static_cast<std::uint8_t>(colour);
            const std::vector<std::string> faults = CheckPictureColours(picture);
            EXPECT_EQ(faults.empty(), on_board(colour))
                << "board pixel " << x << ",0 in colour " << colour << " is "
                << (on_board(colour) ? "one the game paints the board with, yet the rule says: "
                                     : "no board colour, yet the rule found nothing")
                << test::Joined(faults);
        }
    }
    for (int x : {321, 327, 328, 639}) {
        Screen s;
        s.SetScreenMode(ScreenMode::GraphicsMode);
        s.SetPixel(x, 100, 15);
        s.SetPixel(100, 349, 15);
        EXPECT_TRUE(CheckPictureColours(s.picture()).empty())
            << "panel pixel " << x << ",100 and pixel 100,349 in the text's colour 15: "
            << test::Joined(CheckPictureColours(s.picture()));
        s.SetPixel(x, 200, LightColour);
        EXPECT_FALSE(CheckPictureColours(s.picture()).empty())
            << "panel pixel " << x << ",200 in the board's colour " << LightColour
            << " is no text colour, yet the rule found nothing";
    }
}

// The scripted games, checked after every cycle and in every wait.
TEST(CheckedGameTest, ScriptedGamesKeepEveryRule) {
    for (const char* name : {"full_game.keys", "midgame.keys"}) {
        SCOPED_TRACE(name);
        const std::vector<std::string> keys =
            KeysFromScript(ReadTestFile(std::string("games/") + name));
        CheckedGame game;
        EXPECT_EQ(Joined(game.Play(keys)), "");
        EXPECT_EQ(game.keys_played(), keys.size());
        EXPECT_GT(game.cycles(), 50u);
    }
}

// A check that fails in a wait the game enters stops the game at that wait,
// before its first key, and says where.
TEST(CheckedGameTest, StopsAtTheFirstBrokenWait) {
    CheckedGame game;
    int asked = 0;
    const std::string faults = Joined(game.Play([&]() -> std::optional<std::string> {
        if (++asked > 1) return "x";
        game.game().screen.SetPixel(600, 300, DarkColour);
        return "\x1b";
    }));
    EXPECT_NE(faults.find("in the exit question of cycle 1"), std::string::npos) << faults;
    EXPECT_NE(faults.find("colour 6 at pixel 600,300"), std::string::npos) << faults;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(game.game().phase, Phase::ExitQuestion);
}

// The same in the promotion wait, and after a cycle: each check names the
// cycle it came in.
TEST(CheckedGameTest, NamesTheCycleOfTheBrokenCheck) {
    const std::vector<std::string> keys = KeysFromScript(GameScript("to_promotion.keys"));
    // Spoilt before the put-down that asks for the new piece: the promotion
    // wait's check finds it.
    CheckedGame promoting;
    std::size_t next = 0;
    const std::string in_wait = Joined(promoting.Play([&]() -> std::optional<std::string> {
        if (next == keys.size()) return std::nullopt;
        if (next + 1 == keys.size()) promoting.game().screen.SetPixel(600, 300, DarkColour);
        return keys[next++];
    }));
    EXPECT_NE(
        in_wait.find("in the promotion wait of cycle " + std::to_string(promoting.cycles()) + "\n"),
        std::string::npos)
        << in_wait;
    EXPECT_EQ(promoting.game().phase, Phase::Promotion);
    // Spoilt in the main wait: the check after the next cycle finds it (in
    // the builds that check the invariants, the game's own check at that
    // refresh stops the program first).
    const auto after_a_cycle = [] {
        CheckedGame moving;
        bool spoilt = false;
        return Joined(moving.Play([&]() -> std::optional<std::string> {
            if (spoilt) return std::nullopt;
            spoilt = true;
            moving.game().screen.SetPixel(600, 300, DarkColour);
            return ExtendedKey(kDownCode);
        }));
    };
    if (CHESS_CHECK_INVARIANTS) {
        EXPECT_DEATH(after_a_cycle(), "after cycle 2:\n.*colour 6 at pixel 600,300");
    } else {
        const std::string after = after_a_cycle();
        EXPECT_NE(after.find("after cycle 2\n"), std::string::npos) << after;
        EXPECT_NE(after.find("colour 6 at pixel 600,300"), std::string::npos) << after;
    }
}

}  // namespace
}  // namespace chess::test
