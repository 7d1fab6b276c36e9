/*
 * Turns the narrator's words into lines, with one Narrator kept from call to call.
 */
#include "replay/speech_writer.h"

#include "journal/key_script.h"

namespace chess {

std::string SpeechLines::AtRead(const Game& game, std::optional<std::string_view> token) {
    // Asked before the key is handed over, so the key can affect only later lines.
    std::string line = narrator_.AtKeyWait(game.state, game.phase);
    if (token) {
        if (const std::optional<std::string> key = KeyForToken(*token)) {
            narrator_.KeyHandedOut(*key);
        }
    }
    line += '\n';
    return line;
}

std::string SpeechLines::AtEnd(const Game& game) {
    return narrator_.AtKeyWait(game.state, game.phase) + '\n';
}

}  // namespace chess
