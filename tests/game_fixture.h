// Shared helpers for the game's tests: a Game played a key at a time, the
// runner played on a list of keys and presses, key scripts in the replay
// tool's token format, positions built by hand, and pixel checks against the
// piece pictures and the square colours.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "control/commands.h"
#include "control/game.h"
#include "control/main_loop.h"
#include "control/runner.h"
#include "display/board.h"
#include "display/markers.h"
#include "display/pieces.h"
#include "journal/key_script.h"
#include "model/board_map.h"
#include "model/castling.h"
#include "model/move_execution.h"
#include "model/move_generation.h"
#include "model/promotion.h"
#include "model/setup.h"
#include "platform/keys.h"
#include "platform/pointer.h"

namespace chess::test {

// The key string one script token stands for, as the replay tool reads it.
inline std::string KeyOfToken(std::string_view token) {
    std::optional<std::string> key = KeyForToken(token);
    if (!key) throw std::invalid_argument("unknown key token: " + std::string(token));
    return std::move(*key);
}

// A file of the test data, by its path under tests/.
inline std::string ReadTestFile(const std::string& relative_path) {
    const std::string path = std::string(CHESS_TEST_DATA_DIR) + "/" + relative_path;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The key script of a scripted game, by its name in tests/games/.
inline std::string GameScript(const std::string& name) {
    return ReadTestFile("games/" + name);
}

// Fault lines as one text, a line each; empty when there are none.
inline std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

// The keys of a script in the replay tool's token format (keys only, no
// presses).
inline std::vector<std::string> KeysFromScript(std::string_view script) {
    auto parsed = ParseKeyScript(script);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        throw std::invalid_argument(Describe(*error));
    }
    std::vector<std::string> keys;
    for (Input& input : std::get<KeyScript>(parsed).inputs) {
        auto* key = std::get_if<std::string>(&input);
        if (key == nullptr) throw std::invalid_argument("a press where keys were expected");
        keys.push_back(std::move(*key));
    }
    return keys;
}

// The keys and presses of a script in the replay tool's token format.
inline std::vector<Input> InputsFromScript(std::string_view script) {
    auto parsed = ParseKeyScript(script);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        throw std::invalid_argument(Describe(*error));
    }
    return std::move(std::get<KeyScript>(parsed).inputs);
}

// Hands the runner each input in turn, as a backend does, until one of them
// ends the program (Next::Exit, and the inputs after it are not played).
// Returns what the runner said after the last input played.
inline Next PlayInputs(GameRunner& runner, const std::vector<Input>& inputs) {
    Next next = Next::Play;
    for (const Input& input : inputs) {
        next = runner.Play(input);
        if (next == Next::Exit) break;
    }
    return next;
}

// A game from start-up, played by the runner with no journal on a script's
// keys and presses.
struct RunnerGame {
    explicit RunnerGame(AtGameEnd at_end = AtGameEnd::Return) : runner(screen, at_end) {}
    Next Play(std::string_view script) {
        runner.Start();
        return PlayInputs(runner, InputsFromScript(script));
    }
    const Game& game() const { return runner.game(); }

    Screen screen;
    GameRunner runner;
};

struct Square {
    int row = 0;
    int col = 0;
    bool operator==(const Square&) const = default;
};

// A piece in play: its side, kind, instance and square.
struct PieceAt {
    int side = 0;
    int kind = 0;
    int instance = 0;
    int row = 0;
    int col = 0;
};

inline std::ostream& operator<<(std::ostream& out, const Square& square) {
    return out << "(" << square.row << ", " << square.col << ")";
}

constexpr bool IsBoardSquare(Square square) {
    return square.row >= 1 && square.row <= 8 && square.col >= 1 && square.col <= 8;
}

// Colour of a board square on the screen, from its row and column alone.
constexpr int ExpectedSquareColour(int row, int col) {
    return (row + col) % 2 == 1 ? LightColour : DarkColour;
}

// Arrow tokens that take an unturned board's cursor from one square to another.
inline std::string CursorPath(Square from, Square to) {
    std::string path;
    for (int r = from.row; r > to.row; --r)
        path += "Up ";
    for (int r = from.row; r < to.row; ++r)
        path += "Down ";
    for (int c = from.col; c < to.col; ++c)
        path += "Right ";
    for (int c = from.col; c > to.col; --c)
        path += "Left ";
    return path;
}

class GameTest : public ::testing::Test {
protected:
    Screen screen;
    Game game{screen};
    GameState& state = game.state;

    // Start-up, then a script's keys as Keys() plays them. Returns the
    // phase the game is left in.
    Phase Play(std::string_view script) {
        Start();
        return Keys(script);
    }

    // Start-up only; the first cycle has not run yet.
    void Start() {
        game.check.reset();
        StartUp(game);
        waiting_ = false;
    }

    // Plays a script's keys from where the game stands: after Start() or a
    // hand-made change it first completes a cycle; then each key goes to
    // the wait the game is in (PlayKey), with the next cycle when the key
    // ends that wait. Returns the phase the game is left in. Keys after the
    // game is left are handed over too (they do nothing), but not counted
    // as taken.
    Phase Keys(std::string_view script) {
        if (!waiting_) RefreshBoard(game);
        waiting_ = true;
        for (const std::string& key : KeysFromScript(script)) {
            if (game.phase != Phase::Exited) ++keys_taken_;
            PlayKey(game, key);
        }
        return game.phase;
    }

    // The state when the game first waits for a key.
    void StartAndWait() {
        Start();
        Keys("");
    }

    // After a hand-made change: the next Keys() runs a full cycle first.
    void NeedCycle() { waiting_ = false; }

    // One key straight through HandleKey, as the main key wait hands it
    // over; a key that ends the wait there makes the next Keys() run the
    // cycle that follows. A key that leaves the game in the promotion wait
    // or the exit question leaves the cycle to the key that ends that wait.
    void HandleNow(std::string_view token) {
        state.LastKey = KeyOfToken(token);
        HandleKey(game);
        if (game.phase == Phase::Main && !state.LastKey.empty()) NeedCycle();
    }

    // Keys the game took: every key Keys() handed over before the game was
    // left.
    std::size_t keys_taken() const { return keys_taken_; }

    // Every piece off the board.
    void ClearPieces() {
        for (int side : {BlackCode, WhiteCode}) {
            for (int kind = 1; kind <= 6; ++kind) {
                for (int instance = 1; instance <= InstanceCount; ++instance) {
                    state.Pieces(side)[kind][instance] = {DeadValue, 0, 0};
                }
            }
        }
    }

    void Place(int side, int kind, int instance, int row, int col) {
        state.Pieces(side)[kind][instance] = {AliveValue, row, col};
    }

    // After placing pieces by hand: whose turn, where the cursor is, the
    // board and pieces drawn afresh, and the next Keys() runs a full cycle.
    void Ready(int side_to_move, Square cursor) {
        state.SideToMove = side_to_move;
        state.CursorRow = cursor.row;
        state.CursorCol = cursor.col;
        DrawBoardAndPanel(state, screen);
        DrawAllPieces(state, screen);
        NeedCycle();
    }

    void Rebuild() {
        ParkDeadPieces(state);
        RebuildBoardMap(state);
    }

    // The targets of what stands on (row, col), as a cycle computes them.
    void Hover(int row, int col) {
        state.CursorRow = row;
        state.CursorCol = col;
        Rebuild();
        FindHoveredPiece(state);
        GenerateTargets(state, state.HoverKind);
    }

    Square Slot(int slot) const { return {state.TargetRows[slot], state.TargetCols[slot]}; }

    // Every slot that names a board square, with its number.
    std::vector<std::pair<int, Square>> BoardSlots() const {
        std::vector<std::pair<int, Square>> slots;
        for (int i = 1; i <= TargetSlots; ++i) {
            if (IsBoardSquare(Slot(i))) slots.emplace_back(i, Slot(i));
        }
        return slots;
    }

    const std::array<int, 3>& Entry(int side, int kind, int instance) const {
        return state.Pieces(side)[kind][instance];
    }

    int Px(int x, int y) const { return screen.PixelAt(x, y); }
    Point Corner(int row, int col) const { return SquareCorner(state.FlipOffset, row, col); }

    // The 28x28 picture area of (row, col) shows picture kind in colour over
    // the square's own colour; kind 0 means the area is plain square colour.
    ::testing::AssertionResult PictureIs(int row, int col, int kind, int colour) const {
        const Point corner = Corner(row, col);
        const int ground = ExpectedSquareColour(row, col);
        for (int i = 0; i < kSpriteSize; ++i) {
            for (int j = 0; j < kSpriteSize; ++j) {
                const bool set =
                    kind != 0 &&
                    SpriteTable[static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(i)]
                               [static_cast<std::size_t>(j)] != 0;
                const int want = set ? colour : ground;
                const int x = corner.x + 6 + j;
                const int y = corner.y + 7 + i;
                if (Px(x, y) != want) {
                    return ::testing::AssertionFailure()
                           << "square (" << row << ", " << col << ") kind " << kind << " colour "
                           << colour << ": pixel (" << x << ", " << y << ") is " << Px(x, y)
                           << ", expected " << want;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The inside of the square (everything but its outline) shows only the
    // square colour and, when kind is not 0, that picture: no circle, no
    // leftovers.
    ::testing::AssertionResult InteriorIs(int row, int col, int kind, int colour) const {
        const ::testing::AssertionResult picture = PictureIs(row, col, kind, colour);
        if (!picture) return picture;
        const Point corner = Corner(row, col);
        const int ground = ExpectedSquareColour(row, col);
        for (int y = corner.y + 1; y < corner.y + SquareSize; ++y) {
            for (int x = corner.x + 1; x < corner.x + SquareSize; ++x) {
                const bool in_picture = x >= corner.x + 6 && x <= corner.x + 33 &&
                                        y >= corner.y + 7 && y <= corner.y + 34;
                if (!in_picture && Px(x, y) != ground) {
                    return ::testing::AssertionFailure()
                           << "square (" << row << ", " << col << "): pixel (" << x << ", " << y
                           << ") is " << Px(x, y) << ", expected " << ground;
                }
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The pixels the radius-19 circle of (row, col) covers.
    std::vector<Point> CirclePixels(int row, int col) const {
        Screen reference;
        reference.SetScreenMode(ScreenMode::GraphicsMode);
        const Point corner = Corner(row, col);
        reference.DrawCircle(corner.x + SquareSize / 2, corner.y + SquareSize / 2,
                             SquareSize / 2 - 1, 1);
        std::vector<Point> pixels;
        for (int y = corner.y; y <= corner.y + SquareSize; ++y) {
            for (int x = corner.x; x <= corner.x + SquareSize; ++x) {
                if (reference.PixelAt(x, y) == 1) pixels.push_back({x, y});
            }
        }
        return pixels;
    }

    // Every pixel of the circle of (row, col) is in colour.
    ::testing::AssertionResult CircleIs(int row, int col, int colour) const {
        const std::vector<Point> pixels = CirclePixels(row, col);
        if (pixels.empty()) return ::testing::AssertionFailure() << "no circle pixels";
        for (const Point& p : pixels) {
            if (Px(p.x, p.y) != colour) {
                return ::testing::AssertionFailure()
                       << "circle of (" << row << ", " << col << "): pixel (" << p.x << ", " << p.y
                       << ") is " << Px(p.x, p.y) << ", expected " << colour;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Every pixel of the outline of (row, col) is in colour.
    ::testing::AssertionResult OutlineIs(int row, int col, int colour) const {
        for (const Point& p : OutlinePoints(row, col)) {
            if (Px(p.x, p.y) != colour) {
                return ::testing::AssertionFailure()
                       << "outline of (" << row << ", " << col << "): pixel (" << p.x << ", " << p.y
                       << ") is " << Px(p.x, p.y) << ", expected " << colour;
            }
        }
        return ::testing::AssertionSuccess();
    }

    // The pixels of the outline of (row, col): its four 41-pixel edges.
    std::vector<Point> OutlinePoints(int row, int col) const {
        const Point c = Corner(row, col);
        std::vector<Point> points;
        for (int k = 0; k <= SquareSize; ++k) {
            points.insert(points.end(), {{c.x, c.y + k},
                                         {c.x + k, c.y},
                                         {c.x + SquareSize, c.y + k},
                                         {c.x + k, c.y + SquareSize}});
        }
        return points;
    }

    // The piece tables hold exactly these pieces in play; every other entry
    // is out of play at row 0, column 0.
    void ExpectTablesHoldOnly(const std::vector<PieceAt>& alive) const {
        for (int side : {BlackCode, WhiteCode}) {
            for (int kind = 1; kind <= 6; ++kind) {
                for (int instance = 1; instance <= InstanceCount; ++instance) {
                    std::array<int, 3> want{DeadValue, 0, 0};
                    for (const PieceAt& p : alive) {
                        if (p.side == side && p.kind == kind && p.instance == instance) {
                            want = {AliveValue, p.row, p.col};
                        }
                    }
                    EXPECT_EQ(Entry(side, kind, instance), want)
                        << (side == WhiteCode ? "White" : "Black") << " kind " << kind
                        << " instance " << instance;
                }
            }
        }
    }

private:
    bool waiting_ = false;
    std::size_t keys_taken_ = 0;
};

}  // namespace chess::test
