#include "journal/journal_keys.h"

#include <cstddef>

#include "journal/key_script.h"

namespace chess {

std::variant<std::vector<std::string>, std::string> JournalKeysOf(std::string_view text) {
    using Result = std::variant<std::vector<std::string>, std::string>;
    // First through: every token checked and counted, so the keys are
    // stored once, in a vector of the right size.
    // A token that names nothing is said before a press token.
    std::size_t count = 0;
    std::string press;
    {
        TextKeySource source(text);
        KeyScriptReader reader(source);
        KeyScriptReader::Status status = KeyScriptReader::Status::Token;
        while ((status = reader.Next()) == KeyScriptReader::Status::Token) {
            ++count;
            if (press.empty() && std::holds_alternative<PointerPress>(reader.input())) {
                press = "press token \"" + std::string(reader.token()) + "\" (token " +
                        std::to_string(count) + ") where a journal holds keys only";
            }
        }
        if (status == KeyScriptReader::Status::BadToken)
            return Result(Describe(reader.bad_token()));
        if (!press.empty()) return Result(std::move(press));
    }
    std::vector<std::string> keys;
    keys.reserve(count);
    TextKeySource source(text);
    KeyScriptReader reader(source);
    while (reader.Next() == KeyScriptReader::Status::Token)
        keys.push_back(std::get<std::string>(reader.input()));
    return Result(std::move(keys));
}

}  // namespace chess
