/*
 * Tries the text as a journal first and as a key script only when that yields no keys list, so a
 * text both readers accept counts as a journal.
 */
#include "platform/web/game_inputs.h"

#include <string>
#include <utility>
#include <variant>

#include "journal/journal_reader.h"
#include "journal/key_script.h"

namespace chess::web {

std::optional<std::vector<Input>> InputsOf(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::string whole(text);
    // An empty text stays empty; back() may not be called on it.
    if (!whole.empty() && whole.back() != '\n') whole += '\n';
    auto read = ReadJournal(whole);
    // The vector's range constructor turns each journal key into an Input.
    if (auto* keys = std::get_if<JournalKeys>(&read))
        return std::vector<Input>(keys->keys.begin(), keys->keys.end());
    auto parsed = ParseKeyScript(whole);
    if (auto* script = std::get_if<KeyScript>(&parsed)) return std::move(script->inputs);
    return std::nullopt;
}

}  // namespace chess::web
