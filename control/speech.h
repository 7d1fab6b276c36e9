// The game in words, for a player who cannot see the board: after each key,
// one short English text from the states before and after it.
#pragma once

#include <string>
#include <string_view>

#include "control/game.h"
#include "model/game_state.h"

namespace chess {

// What a key said: `before` is the state at the key wait that handed out
// `key`, in `before_phase`; `after` is the state at the next key wait, in
// `after_phase` (Exited when the key ended the game). Empty when the key
// says nothing (a key the game ignores in its main wait).
// `last_move` is what the question of the last move says of it (empty
// before the first move).
std::string SpeechForKey(const GameState& before, Phase before_phase, const std::string& key,
                         const GameState& after, Phase after_phase,
                         std::string_view last_move = {});

// The move a put-down made, from the states before and after it: "knight
// g1 to f3, takes black pawn f3" (with the rook of a castling); empty when
// the piece was put back.
std::string MoveWords(const GameState& before, const GameState& after);
// What a promotion choice made: "queen on e8".
std::string PromotionWords(const GameState& after);
// The cursor's square and what stands there, as an arrow says it.
std::string SpeechForSquare(const GameState& state);

// The keys that ask about the board in the main key wait, which the game
// itself ignores there: o the cursor's square, l the last move, t whose
// turn it is, m where the piece under the cursor may go, K Q R B N P where
// the kings, queens, rooks, bishops, knights or pawns stand, r the cursor's
// rank and v its file square by square, ? the keys.
bool IsQuestionKey(char key);
std::string SpeechForQuestion(const GameState& state, char key, std::string_view last_move);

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
