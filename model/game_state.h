// The game's one record: every field the game shares, under its own name,
// with the value it holds when the main loop starts.
#pragma once

#include <array>
#include <string>

namespace chess {

// Fixed codes. They never change after start-up, so they are constants.
inline constexpr int Pawn = 1;
inline constexpr int King = 2;
inline constexpr int Queen = 3;
inline constexpr int Knight = 4;
inline constexpr int Bishop = 5;
inline constexpr int Rook = 6;
inline constexpr int Blank = 7;

// The side codes are also the colours the sides' pieces are drawn in (10
// light green, 0 black): a side's code goes to DrawPiece as its colour, as
// in DrawPiece(..., s.HoverSide, ...).
inline constexpr int WhiteCode = 10;
inline constexpr int BlackCode = 0;
inline constexpr int EmptyCode = 100;
inline constexpr int AliveValue = 1;
inline constexpr int DeadValue = 0;
inline constexpr int CastleOpenValue = 0;
inline constexpr int CastleLostValue = 1;

// PieceTable attributes and BoardMap planes.
inline constexpr int Alive = 0;
inline constexpr int Row = 1;
inline constexpr int Column = 2;
inline constexpr int PlaneSide = 0;
inline constexpr int PlaneKind = 1;
inline constexpr int PlaneInstance = 2;

inline constexpr int InstanceCount = 10;
inline constexpr int SquareSize = 40;
inline constexpr int BoardPixels = SquareSize * 8;
inline constexpr int OutlineColour = 0;
inline constexpr int CursorColour = 15;
inline constexpr int MarkerColour = 14;
inline constexpr int HeldCursorColour = 11;
inline constexpr int LightColour = 7;
inline constexpr int DarkColour = 6;

inline constexpr int TargetSlots = 64;

// Whether (kind, instance) names an entry of a PieceTable.
constexpr bool IsPiece(int kind, int instance) {
    return kind >= 1 && kind <= 6 && instance >= 1 && instance <= InstanceCount;
}

// kind 1..6 x instance 1..InstanceCount x attribute (Alive, Row, Column);
// index 0 of kind and instance is unused.
using PieceTable = std::array<std::array<std::array<int, 3>, InstanceCount + 1>, 7>;

// Rows and columns -10..20, three planes. Only the 64 board squares are
// ever written; the margin lets move generation look 8 steps past any
// square without bounds checks, and it reads as 0 (BlackCode).
class BoardMapGrid {
public:
    static constexpr int kLow = -10;
    static constexpr int kHigh = 20;
    static constexpr int kSpan = kHigh - kLow + 1;

    int& at(int row, int column, int plane) { return cells_[row - kLow][column - kLow][plane]; }
    int at(int row, int column, int plane) const {
        return cells_[row - kLow][column - kLow][plane];
    }
    bool operator==(const BoardMapGrid&) const = default;

private:
    std::array<std::array<std::array<int, 3>, kSpan>, kSpan> cells_{};
};

struct GameState {
    int CursorRow = 0;
    int CursorCol = 0;
    int FromRow = 0;
    int FromCol = 0;
    std::string LastKey;
    int SquareColour = 0;
    int OwnSide = 0;
    int EnemySide = 0;
    int SelectionState = 0;
    int HoverSide = 0;
    int HoverKind = 0;
    int HoverInstance = 0;
    int CastleLostBlack1 = 0;
    int CastleLostBlack8 = 0;
    int CastleLostWhite1 = 0;
    int CastleLostWhite8 = 0;
    int QueenCount = 0;
    int KnightCount = 0;
    int BishopCount = 0;
    int RookCount = 0;
    int FlipOffset = 0;
    std::string PrevRowKey;
    std::string NextRowKey;
    std::string NextColKey;
    std::string PrevColKey;
    int ShowMoves = 0;
    int SideToMove = 0;
    PieceTable WhitePieces{};
    PieceTable BlackPieces{};
    BoardMapGrid BoardMap{};
    std::array<int, TargetSlots + 1> TargetRows{};
    std::array<int, TargetSlots + 1> TargetCols{};

    // The table of a side, by its code.
    PieceTable& Pieces(int side) { return side == BlackCode ? BlackPieces : WhitePieces; }
    const PieceTable& Pieces(int side) const {
        return side == BlackCode ? BlackPieces : WhitePieces;
    }
};

}  // namespace chess
