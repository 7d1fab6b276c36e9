// The keyboard commands.
#pragma once

#include <string>

#include "control/game.h"

namespace chess {

// Acts on LastKey; empties it for a key it does not know. A put-down of a
// pawn on the far row leaves the game in the promotion wait, Esc with
// nothing in hand in the exit question: the wait's key goes to the function
// below.
void HandleKey(Game& game);
// The promotion wait, handed a key: a letter PromotionKind accepts puts the
// new piece in the pawn's place (true); anything else is dropped (false),
// since there is no way out of the wait but a choice.
bool ChoosePromotion(Game& game, const std::string& key);
// The exit question, answered: Esc leaves the game (Phase::Exited, the
// screen back in text mode); any other key blanks the question.
void AnswerExitQuestion(Game& game, const std::string& answer);
void FlipBoard(Game& game);

// The exit question and its blank, text row 15 from column 45.
inline constexpr char kExitQuestion[] = "ARE YOU SHURE?(Press ESC to Exit)";
inline constexpr int kExitQuestionRow = 15;

}  // namespace chess
