// The game in words: what each key says, from the states of real games
// before and after it, and the narrator that follows a game from wait to
// wait.
#include <cstddef>
#include <limits>
#include <vector>

#include "control/narrator.h"
#include "control/speech.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

// Holds the state by value, so a wait stays valid after the game and screen that produced it are
// gone, and a test may edit it freely.
struct Wait {
    GameState state;
    Phase phase = Phase::Main;
};

// Plays a script from start-up and returns the wait the game stops in: the
// key wait after its last key, or Exited.
Wait PlayTo(std::string_view script) {
    // Every call plays a new game from the start, so no case depends on what another one did.
    Screen screen;
    Game game(screen);
    Start(game);
    for (const std::string& key : KeysFromScript(script))
        PlayKey(game, key);
    return {game.state, game.phase};
}

// The lines of the full game before the one whose comment holds `marker`.
std::string FullGameBefore(std::string_view marker) {
    const std::string text = ReadTestFile("games/full_game.keys");
    const std::size_t at = text.find(marker);
    // The constants below call this while the program's globals are being set up, where an
    // exception ends the program. A marker that no longer matches the key file therefore stops the
    // whole test program before its first test.
    if (at == std::string::npos) throw std::invalid_argument("no line " + std::string(marker));
    // Cuts after the newline that precedes the marker, so the marker's own line is left out with
    // its keys. In "Up\nDown # 5." the marker is at 8 and the newline at 2, which leaves "Up\n".
    // With the marker on the first line rfind finds nothing, npos + 1 wraps to 0 and the result is
    // empty.
    return text.substr(0, text.rfind('\n', at) + 1);
}

// What `key` says after `script`.
std::string Said(const std::string& script, std::string_view key) {
    // The script is played twice, the second time with the key added, so the two waits come from
    // separate games. This relies on the same keys leading to the same state each time.
    const Wait before = PlayTo(script);
    // The newline keeps the key a token of its own, whatever the script ends with.
    const Wait after = PlayTo(script + "\n" + std::string(key));
    return SpeechForKey(before.state, before.phase, KeyOfToken(key), after.state, after.phase);
}

// One row of the table below: the script sets the scene in silence, and only the words for the
// single key after it are compared.
struct SpeechCase {
    const char* what;
    std::string script;  // played before the key
    const char* key;
    const char* text;
};

// GoogleTest prints a parameter through this operator, so a failure shows the description instead
// of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SpeechCase& c) {
    return out << c.what;
}

class SpeechTable : public ::testing::TestWithParam<SpeechCase> {};

TEST_P(SpeechTable, SaysWhatTheKeyDid) {
    const SpeechCase& c = GetParam();
    EXPECT_EQ(Said(c.script, c.key), c.text);
}

// The cursor starts on d5; White's pieces stand on ranks 1 and 2.
const std::string kHoldD2Pawn = "Down Down Down Space";
// Turning the board leaves the cursor on d5 but reverses the arrows: Down now leads to d6, and
// three Ups reach d2.
const std::string kTurned = "F1";
// The full game's keys up to the named move, with the cursor wherever they leave it. The arrows
// that the cases add count from that square, so changing earlier keys in the file can send them to
// the wrong piece.
const std::string kBeforeCastling = FullGameBefore("# 5. White castles");
const std::string kBeforeBlackCastles = FullGameBefore("# 5... Black castles");
const std::string kBeforeKnight = FullGameBefore("# 12... Black pawn 4 takes");
const std::string kBeforeQueen = FullGameBefore("# 13. White pawn 5 takes");
const std::string kBeforeRook = FullGameBefore("# 18... Black pawn 2 reaches");
const std::string kBeforeBishop = FullGameBefore("# 19. White pawn 8 reaches");

// Scripts are read from the cursor's start on d5. In "Space that takes", three Downs and Space
// lift the d2 pawn and two Ups and Space put it on d4; three Ups and a Right reach e7, whose pawn
// goes to e5; Down Left returns to d4 for the white pawn, and Up Right stands on e5, where the
// tested Space takes. The promotion cases put lower-case letters, arrows or Esc before the capital
// to show that none of them ends the wait or makes a choice.
INSTANTIATE_TEST_SUITE_P(
    Keys, SpeechTable,
    ::testing::Values(
        SpeechCase{"arrow onto an empty square", "", "Down", "d4 empty"},
        SpeechCase{"arrow onto a piece", "Down Down", "Down", "d2 white pawn"},
        SpeechCase{"arrow against the edge says the square again", "Up Up Up", "Up",
                   "d8 black king, edge of the board"},
        SpeechCase{"arrow onto a target of the piece in hand", kHoldD2Pawn, "Up",
                   "d3 empty, target"},
        SpeechCase{"arrow off the targets of the piece in hand", kHoldD2Pawn + " Up Up", "Up",
                   "d5 empty"},
        SpeechCase{"arrow on the turned board", kTurned, "Down", "d6 empty"},
        SpeechCase{"arrow onto a target on the turned board", kTurned + " Up Up Up Space", "Down",
                   "d3 empty, target"},
        SpeechCase{"F1 turns the board", "", "F1", "board turned, black at the bottom"},
        SpeechCase{"F1 turns it back", kTurned, "F1", "board turned, white at the bottom"},
        SpeechCase{"F2 shows the targets", "", "F2", "targets shown"},
        SpeechCase{"F2 hides them", "F2", "F2", "targets hidden"},
        SpeechCase{"Space picks up a piece with targets", "Down Down Down Down Left Left", "Space",
                   "white knight picked up, targets a3 c3"},
        SpeechCase{"Space picks up a piece without targets", "Down Down Down Down Left Left Left",
                   "Space", "white rook picked up, no targets"},
        SpeechCase{"Space picks up on the turned board", kTurned + " Up Up Up", "Space",
                   "white pawn picked up, targets d3 d4"},
        SpeechCase{"Space on an empty square", "", "Space", "no white piece here"},
        SpeechCase{"Space on the other side's piece", kHoldD2Pawn + " Up Up Space", "Space",
                   "no black piece here"},
        SpeechCase{"Space on the square it came from", kHoldD2Pawn, "Space", "put back"},
        SpeechCase{"Space off the targets", kHoldD2Pawn + " Left", "Space", "put back"},
        SpeechCase{"Esc with a piece in hand", kHoldD2Pawn, "Esc", "put back"},
        SpeechCase{"Space that moves", kHoldD2Pawn + " Up Up", "Space",
                   "pawn d2 to d4, black to move"},
        SpeechCase{"Space that moves on the turned board", kTurned + " Up Up Up Space Down Down",
                   "Space", "pawn d2 to d4, black to move"},
        SpeechCase{"Space that takes",
                   "Down Down Down Space Up Up Space Up Up Up Right Space Down Down Space "
                   "Down Left Space Up Right",
                   "Space", "pawn d4 to e5, takes black pawn, black to move"},
        SpeechCase{"White castles toward the a file",
                   kBeforeCastling + "Down Down Down Down Down Space Left Left", "Space",
                   "king d1 to b1, rook a1 to c1, black to move"},
        SpeechCase{"Black castles toward the h file",
                   kBeforeBlackCastles + "Up Up Up Up Up Up Up Right Right Space Right Right",
                   "Space", "king d8 to f8, rook h8 to e8, white to move"},
        SpeechCase{"a put-down that waits for a promotion letter, taking",
                   kBeforeKnight + "Down Down Down Down Down Left Space Down Right", "Space",
                   "pawn d2 to e1, takes white queen, "
                   "choose Q queen, H knight, E bishop or F rook"},
        SpeechCase{"a lower-case letter in the promotion wait",
                   kBeforeKnight + "Down Down Down Down Down Left Space Down Right Space", "q",
                   "capital letters only: choose Q queen, H knight, E bishop or F rook"},
        SpeechCase{"an arrow in the promotion wait",
                   kBeforeKnight + "Down Down Down Down Down Left Space Down Right Space q", "Up",
                   "choose Q queen, H knight, E bishop or F rook"},
        SpeechCase{"Esc in the promotion wait",
                   kBeforeKnight + "Down Down Down Down Down Left Space Down Right Space", "Esc",
                   "choose Q queen, H knight, E bishop or F rook"},
        SpeechCase{"H promotes to a knight",
                   kBeforeKnight + "Down Down Down Down Down Left Space Down Right Space q Up h",
                   "H", "knight on e1, white to move"},
        SpeechCase{"Q promotes to a queen",
                   kBeforeQueen + "Up Up Up Up Up Up Space Up Right Space Esc q", "Q",
                   "queen on f8, black to move"},
        SpeechCase{"F promotes to a rook",
                   kBeforeRook +
                       "Down Down Down Down Down Left Left Left Left Left Left Space Down Space "
                       "f Enter",
                   "F", "rook on a1, white to move"},
        SpeechCase{"E promotes to a bishop",
                   kBeforeBishop +
                       "Up Up Up Up Up Up Right Right Right Right Right Right Space Up Space e "
                       "Space Down",
                   "E", "bishop on g8, black to move"},
        SpeechCase{"Esc asks to leave", "", "Esc",
                   "leave the game? Esc to leave, any other key to stay"},
        SpeechCase{"Esc at the exit question leaves", "Esc", "Esc", "game over"},
        SpeechCase{"another key at the exit question stays", "Esc", "x", "back to the game"},
        SpeechCase{"F3 at the exit question stays", "Esc", "F3", "back to the game"},
        SpeechCase{"a key the main wait ignores", "", "x", ""},
        SpeechCase{"a function key the main wait ignores", kHoldD2Pawn, "F4", ""}));

TEST(SpeechPosition, F3SaysTheWholeStartPosition) {
    // White is named first and each side goes by kind: king, queen, rooks, bishops, knights,
    // pawns, with pieces of one kind from the a file to the h file. This differs from the start
    // table, which has knights before bishops and rooks.
    EXPECT_EQ(Said("", "F3"),
              "white: king d1, queen e1, rook a1, rook h1, bishop c1, bishop f1, knight b1, "
              "knight g1, pawn a2, pawn b2, pawn c2, pawn d2, pawn e2, pawn f2, pawn g2, pawn h2; "
              "black: king d8, queen e8, rook a8, rook h8, bishop c8, bishop f8, knight b8, "
              "knight g8, pawn a7, pawn b7, pawn c7, pawn d7, pawn e7, pawn f7, pawn g7, pawn h7; "
              "white to move");
}

TEST(SpeechPosition, HashSaysWhatF3SaysAsTheJournalKeepsItAsF3) {
    const Wait start = PlayTo("");
    // Called directly rather than through Said, because # marks a comment in a script. The same
    // state serves as before and after, as saying the position changes nothing on the board.
    EXPECT_EQ(SpeechForKey(start.state, Phase::Main, "#", start.state, Phase::Main),
              Said("", "F3"));
}

TEST(SpeechPosition, ASideWithNothingLeftSaysNone) {
    // Works on a copy of the state and clears squares by hand, which gives a position without a
    // white king that play would not reach.
    GameState state = PlayTo("").state;
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            // Row 1, column 4 is d8, so the black king is the one piece spared.
            if (state.BoardMap.at(row, column, PlaneSide) == BlackCode &&
                !(row == 1 && column == 4)) {
                // Side, kind and instance are cleared together, so no square keeps half a piece.
                for (int plane : {PlaneSide, PlaneKind, PlaneInstance})
                    state.BoardMap.at(row, column, plane) = EmptyCode;
            }
            if (state.BoardMap.at(row, column, PlaneSide) == WhiteCode) {
                for (int plane : {PlaneSide, PlaneKind, PlaneInstance})
                    state.BoardMap.at(row, column, plane) = EmptyCode;
            }
        }
    }
    state.SideToMove = BlackCode;
    // Only BoardMap and SideToMove were changed, so these words can come from nowhere but the map
    // and the side to move.
    EXPECT_EQ(SpeechForPosition(state), "white: none; black: king d8; black to move");
}

TEST(SpeechWait, EachWaitHasItsOpening) {
    EXPECT_EQ(SpeechForWait(PlayTo("").state, Phase::Main), "white to move, cursor d5 empty");
    // The cursor stays where the pawn was put down, so Black's turn opens on a white piece.
    EXPECT_EQ(SpeechForWait(PlayTo(kHoldD2Pawn + " Up Up Space").state, Phase::Main),
              "black to move, cursor d4 white pawn");
    // The state is that of an ordinary opening wait; the phase argument alone brings up the
    // promotion question.
    EXPECT_EQ(SpeechForWait(PlayTo("").state, Phase::Promotion),
              "choose Q queen, H knight, E bishop or F rook");
    EXPECT_EQ(SpeechForWait(PlayTo("Esc").state, Phase::ExitQuestion),
              "leave the game? Esc to leave, any other key to stay");
}

// A game played by the runner with its words on: every text said, in
// order. `resumed` keys come from a journal (not said) before the live ones;
// with `empty_inputs` every live key comes after two inputs of nothing.
std::vector<std::string> Narrated(std::string_view script, std::string_view resumed = {},
                                  bool empty_inputs = false) {
    // Declared before the runner, so it is destroyed after it: the speech callback holds a
    // reference to this list.
    std::vector<std::string> said;
    Screen screen;
    // With Return, the end of the game comes back to the loop below as Next::Exit.
    GameRunner runner(screen, AtGameEnd::Return);
    runner.SetJournal(nullptr, KeysFromScript(resumed), {});
    // Set before Start, so that the opening words are caught as well.
    runner.SetSpeech([&said](const std::string& text) { said.push_back(text); });
    runner.Start();
    // The largest possible value sets no practical limit, so the resumed keys are all played
    // before the first live one.
    runner.Resume(std::numeric_limits<std::size_t>::max());
    for (const std::string& key : KeysFromScript(script)) {
        if (empty_inputs) {
            runner.Play(std::string());
            runner.Play(std::string());
        }
        // Keys after the one that ends the game are not played.
        if (runner.PlayKey(key) == Next::Exit) break;
    }
    return said;
}

TEST(Narrator, SaysTheOpeningThenEachKeyOnceThenTheEnd) {
    // Six keys give five texts after the opening, because x says nothing in the main wait. Up
    // answers the exit question here, so it says "back to the game" and names no square.
    const std::vector<std::string> expected{"white to move, cursor d5 empty",
                                            "d4 empty",
                                            "leave the game? Esc to leave, any other key to stay",
                                            "back to the game",
                                            "leave the game? Esc to leave, any other key to stay",
                                            "game over"};
    EXPECT_EQ(Narrated("Down x Esc Up Esc Esc"), expected);
    // Inputs of nothing say nothing more.
    EXPECT_EQ(Narrated("Down x Esc Up Esc Esc", {}, true), expected);
}

TEST(Narrator, AResumedGameSaysSoWithItsWait) {
    // The resumed Down gets no text of its own; it shows only in the opening, which finds the
    // cursor on d4 instead of d5. The live Down then says d3.
    EXPECT_EQ(
        Narrated("Down", "Down"),
        (std::vector<std::string>{"game resumed, white to move, cursor d4 empty", "d3 empty"}));
    // Drives the narrator by hand, without a runner, in the order it expects: Resumed before the
    // first wait, then KeyHandedOut before each later one.
    Narrator narrator;
    narrator.Resumed();
    EXPECT_EQ(narrator.AtKeyWait(PlayTo("Esc").state, Phase::ExitQuestion),
              "game resumed, leave the game? Esc to leave, any other key to stay");
    narrator.KeyHandedOut(KeyOfToken("x"));
    // The resumed notice is said once: this second wait speaks only of the key x, judged against
    // the exit question that the wait before it had shown.
    EXPECT_EQ(narrator.AtKeyWait(PlayTo("Esc x").state, Phase::Main), "back to the game");
}

}  // namespace
}  // namespace chess::test
