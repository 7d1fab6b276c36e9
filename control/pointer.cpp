/*
 * Translates a pointer press into the key strings that would do the same. KeysForPress drops
 * presses that mean nothing in the current phase or place, then maps pixels to screen lines,
 * screen lines to board lines, and the distance from the cursor to arrow keys. It changes no
 * state, so its keys fit only the state it was given.
 */
#include "control/pointer.h"

#include "platform/keys.h"
#include "platform/screen.h"

namespace chess {

namespace {

// The screen row or column (1..8) of a board pixel, or 0 off the board.
int ScreenLine(int pixel) {
    if (pixel < 0 || pixel > kPressBoardEnd) return 0;
    // Dividing would put this outline pixel on a ninth line.
    if (pixel == kPressBoardEnd) return 8;
    return pixel / SquareSize + 1;
}

// The board line (row or column) shown on screen line `screen`: the
// inverse of SquareCorner's |FlipOffset - line|.
int BoardLine(int flip_offset, int screen) {
    return flip_offset == 0 ? screen : flip_offset - screen;
}

void Repeat(std::vector<std::string>& keys, int count, const std::string& code) {
    for (int i = 0; i < count; ++i) {
        // The NUL is made by count, because a "\0" literal would convert to an empty string.
        keys.push_back(std::string(1, '\0') + code);
    }
}

bool OnPanelRow(PointerPress press, int top) {
    return press.x >= kPressPanelLeft && press.x < Screen::kWidth && press.y >= top &&
           press.y < top + kPressPanelRowHeight;
}

}  // namespace

std::vector<std::string> KeysForPress(const GameState& state, Phase phase, PointerPress press) {
    std::vector<std::string> keys;
    if (phase != Phase::Main) return keys;
    if (press.x < 0 || press.x >= Screen::kWidth || press.y < 0 || press.y >= Screen::kHeight) {
        return keys;
    }
    if (press.secondary) {
        // With nothing in hand, Esc would bring up the exit question instead.
        if (state.SelectionState == 1) keys.emplace_back(1, kEscChar);
        return keys;
    }
    if (OnPanelRow(press, kPressF1Top)) {
        keys.push_back(ExtendedKey(kF1Code));
        return keys;
    }
    if (OnPanelRow(press, kPressF2Top)) {
        keys.push_back(ExtendedKey(kF2Code));
        return keys;
    }
    const int screen_col = ScreenLine(press.x);
    const int screen_row = ScreenLine(press.y);
    if (screen_col == 0 || screen_row == 0) return keys;
    keys = KeysToSquare(state, BoardLine(state.FlipOffset, screen_row),
                        BoardLine(state.FlipOffset, screen_col));
    keys.emplace_back(1, kSpaceChar);
    return keys;
}

std::vector<std::string> KeysToSquare(const GameState& state, int row, int col) {
    std::vector<std::string> keys;
    // From row 8, column 1 to row 1, column 8 this gives seven PrevRowKey, then seven NextColKey.
    if (row < state.CursorRow) Repeat(keys, state.CursorRow - row, state.PrevRowKey);
    if (row > state.CursorRow) Repeat(keys, row - state.CursorRow, state.NextRowKey);
    if (col > state.CursorCol) Repeat(keys, col - state.CursorCol, state.NextColKey);
    if (col < state.CursorCol) Repeat(keys, state.CursorCol - col, state.PrevColKey);
    return keys;
}

}  // namespace chess
