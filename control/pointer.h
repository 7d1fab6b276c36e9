// Point and tap: a press does what the keys would. A press is turned into
// the key strings a player would have typed, from the state the game is in
// when it asks for its next key, and the game reads only those keys.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/game.h"
#include "platform/pointer.h"

namespace chess {

// Where a press counts, in picture pixels. The board: x and y 0..320, the
// outline at 320 belonging to the last square; a press on the line between
// two squares counts for the square to its right (below). The panel's "F1:"
// and "F2:" rows: text rows 8 and 9 (y 98..111 and 112..125), from the
// panel's first text column to the right edge (x 352..639).
inline constexpr int kPressBoardEnd = 320;  // last pixel of the board, both ways
inline constexpr int kPressPanelLeft = 352;
inline constexpr int kPressF1Top = 98;
inline constexpr int kPressF2Top = 112;
inline constexpr int kPressPanelRowHeight = 14;

// The keys a press turns into, given the state and the wait the game is in:
// - primary on a board square: the arrow keys (through the row and column
//   keys the state holds, so right on the turned board too) that bring the
//   cursor there, rows first, then Space; on the cursor's own square, Space;
// - secondary while a piece is in hand: Esc; otherwise nothing;
// - primary on the panel's "F1:" row: F1; on its "F2:" row: F2;
// - anywhere else, outside the picture, and at every press during the
//   promotion wait or the exit question: nothing.
// At most 15 keys (7 + 7 + Space).
std::vector<std::string> KeysForPress(const GameState& state, Phase phase, PointerPress press);

// The game's keys over a backend's InputSource. Typed keys are handed out
// as they come. A press is turned into its keys only when it reaches the
// front of the queue, against the wait the game asks in, so keys typed
// ahead of it act first and the mapping sees the state they leave; its keys
// are then handed out one an ask, all of them, before the source is asked
// for anything else. A press that turns into nothing is dropped and the
// next input is fetched at once.
class PointerKeyboard final : public GameKeys {
public:
    // Called just before NextKey hands out a key, with the press it came
    // from (nullptr for a typed key), and once with an empty key for a press
    // that turns into nothing, at the moment it is dropped. Asks that find
    // nothing waiting are not reported.
    using KeyHook = std::function<void(const std::string& key, const PointerPress* press)>;
    // Run before every time the source is asked, with the wait: where the
    // picture is shown.
    using PresentStep = std::function<void(const KeyWait& wait)>;

    explicit PointerKeyboard(InputSource& source) : source_(source) {}

    void SetPresent(PresentStep present) { present_ = std::move(present); }
    // Runs the present step, if there is one.
    void Present(const KeyWait& wait) {
        if (present_) present_(wait);
    }
    void SetKeyHook(KeyHook hook) { hook_ = std::move(hook); }

    std::string NextKey(const KeyWait& wait) override;

    // The press the key handed out last came from; nothing for a typed key
    // (or before the first key).
    const std::optional<PointerPress>& last_press() const { return last_press_; }
    // Keys of the current press not yet handed out.
    std::size_t pending_keys() const { return pending_.size() - next_; }

private:
    InputSource& source_;
    PresentStep present_;
    KeyHook hook_;
    std::vector<std::string> pending_;
    std::size_t next_ = 0;
    std::optional<PointerPress> last_press_;
    PointerPress current_press_;
};

}  // namespace chess
