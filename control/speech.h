// The game in words, for a player who cannot see the board: after each key,
// one short English text from the states before and after it.
#pragma once

#include <string>

#include "control/game.h"
#include "model/game_state.h"

namespace chess {

// What a key said: `before` is the state at the key wait that handed out
// `key`, in `before_phase`; `after` is the state at the next key wait, in
// `after_phase` (Exited when the key ended the game). Empty when the key
// says nothing (a key the game ignores in its main wait).
std::string SpeechForKey(const GameState& before, Phase before_phase, const std::string& key,
                         const GameState& after, Phase after_phase);

// What a wait says with no key before it: at the start of a game, and after
// "game resumed, " when a game comes back. The side to move, the promotion
// prompt, the exit question, or "game over".
std::string SpeechForWait(const GameState& state, Phase phase);

// The whole position: each side's pieces by kind (kings, queens, rooks,
// bishops, knights, pawns), each kind by square name, then the side to move.
std::string SpeechForPosition(const GameState& state);

// A square's name, seen from White's side whatever the board's turn: the
// white King starts on d1.
std::string SquareName(int row, int column);

}  // namespace chess
