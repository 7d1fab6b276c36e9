/*
 * Puts 28x28 pictures onto squares, one pixel row at a time. All drawing ends in DrawSprite;
 * DrawPiece puts a check on SelectionState in front of it, and PaintOver goes through DrawPiece,
 * so it too draws nothing while a piece is in hand. DrawAllPieces and RedrawPiecesOn call
 * DrawSprite directly and take positions from the piece lists.
 */
#include "display/pieces.h"

#include "display/board.h"

namespace chess {

namespace {

// The picture covers x0+6..x0+33 and y0+7..y0+34 of its square.
void DrawSprite(const GameState& state, Screen& screen, int row, int column, int colour, int kind) {
    if (kind < 1 || kind > 7) return;
    const Sprite& sprite = SpriteTable[static_cast<std::size_t>(kind - 1)];
    const Point corner = SquareCorner(state.FlipOffset, row, column);
    // Cell (i, j) from 1 is pixel (x0 + 5 + j, y0 + 6 + i).
    for (int i = 1; i <= kSpriteSize; ++i) {
        // i starts at 1, so the first row lands on y0 + 7 and the last, i = 28, on y0 + 34.
        screen.SetPixelRow(corner.x + 6, corner.y + 6 + i, sprite[static_cast<std::size_t>(i - 1)],
                           colour);
    }
}

}  // namespace

void DrawPiece(const GameState& state, Screen& screen, int row, int column, int colour, int kind) {
    if (state.SelectionState != 0) return;
    DrawSprite(state, screen, row, column, colour, kind);
}

void PaintOver(GameState& state, Screen& screen, int row, int column) {
    // SquareColour changes even when DrawPiece then draws nothing. Square (1, 2) sums to 3, which
    // is odd, so it gets LightColour.
    SquareColourAt(state, row, column);
    DrawPiece(state, screen, row, column, state.SquareColour, Blank);
}

void DrawAllPieces(const GameState& state, Screen& screen) {
    for (int row = 1; row <= 8; ++row) {
        for (int column = 1; column <= 8; ++column) {
            for (int kind = 1; kind <= 6; ++kind) {
                for (int instance = 1; instance <= InstanceCount; ++instance) {
                    // Alive is not consulted here: a piece is drawn wherever its row and column
                    // name a square, unlike in RedrawPiecesOn.
                    const auto& black = state.BlackPieces[kind][instance];
                    if (black[Row] == row && black[Column] == column) {
                        DrawSprite(state, screen, row, column, BlackCode, kind);
                    }
                    const auto& white = state.WhitePieces[kind][instance];
                    if (white[Row] == row && white[Column] == column) {
                        DrawSprite(state, screen, row, column, WhiteCode, kind);
                    }
                }
            }
        }
    }
}

void RedrawPiecesOn(const GameState& state, Screen& screen, int row, int column) {
    // The lists are keyed by kind and instance, not by square, so finding what stands here means
    // going through them all.
    for (int kind = 1; kind <= 6; ++kind) {
        for (int instance = 1; instance <= InstanceCount; ++instance) {
            const auto& black = state.BlackPieces[kind][instance];
            if (black[Alive] == AliveValue && black[Row] == row && black[Column] == column) {
                DrawSprite(state, screen, row, column, BlackCode, kind);
            }
            const auto& white = state.WhitePieces[kind][instance];
            if (white[Alive] == AliveValue && white[Row] == row && white[Column] == column) {
                DrawSprite(state, screen, row, column, WhiteCode, kind);
            }
        }
    }
}

}  // namespace chess
