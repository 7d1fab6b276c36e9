// What must hold of a game whenever it waits for a key, whatever keys came
// before. The tests, the soak and the key fuzzer all check the same list.
#pragma once

#include <string>
#include <vector>

#include "model/game_state.h"
#include "platform/screen.h"

namespace chess {

enum class CheckPoint {
    // A cycle's refresh has run: dead pieces are parked, the square map is
    // rebuilt and the targets belong to the hovered (or held) piece.
    AfterRefresh,
    // A promotion wait or the exit question, part way through a command:
    // the map and the parking may still lag behind the move just made.
    InWait,
};

// One line for every rule the game breaks; empty when it keeps them all.
std::vector<std::string> CheckInvariants(const GameState& state, const Screen& screen,
                                         CheckPoint point);
// Remembers the picture at the last check, so that the next one looks only
// at the rows that changed since. Most cycles change a few squares.
class PictureWatch {
public:
    // The colour rule over every row that differs from the last picture
    // seen (all rows the first time).
    std::vector<std::string> Check(const Screen::Picture& picture);

private:
    Screen::Picture seen_{};
    bool seen_any_ = false;
};

// The same, with the picture looked at through `watch`.
std::vector<std::string> CheckInvariants(const GameState& state, const Screen& screen,
                                         CheckPoint point, PictureWatch& watch);

// The colours a picture may show: the board area (the squares, x and y
// 0..320) any of 0, 6, 7, 10, 11, 14, 15; everywhere else, where only text
// is printed, 0 and 15. Cheap enough to run after every cycle. Nothing, or
// the first pixel that breaks the rule.
std::vector<std::string> CheckPictureColours(const Screen::Picture& picture);

// Highest TargetList slot a piece of this kind may write; 0 for no piece.
constexpr int LastTargetSlot(int kind) {
    switch (kind) {
        case Pawn:
            return 4;
        case King:
            return 10;
        case Queen:
            return 64;
        case Knight:
            return 8;
        case Bishop:
        case Rook:
            return 32;
        default:
            return 0;
    }
}

}  // namespace chess
