#include "replay/key_script.h"

#include <array>
#include <cstdio>
#include <utility>

#include "platform/keys.h"

namespace chess {

namespace {

constexpr bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr bool IsPrintable(char c) {
    return c >= '!' && c <= '~';
}

}  // namespace

std::optional<std::string> KeyForToken(std::string_view token) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == token) return named.KeyString();
    }
    if (token.size() == 1 && IsPrintable(token[0]) && token[0] != '#') return std::string(token);
    return std::nullopt;
}

std::string Describe(const KeyScriptError& error) {
    std::string shown;
    for (const char c : error.token) {
        if (IsPrintable(c) && c != '"' && c != '\\') {
            shown += c;
        } else {
            std::array<char, 8> hex{};
            std::snprintf(hex.data(), hex.size(), "\\x%02X", static_cast<unsigned char>(c));
            shown += hex.data();
        }
    }
    return "unknown key token \"" + shown + "\" (token " + std::to_string(error.token_number) +
           ", line " + std::to_string(error.line) + ", column " + std::to_string(error.column) +
           ")";
}

std::variant<KeyScript, KeyScriptError> ParseKeyScript(std::string_view text) {
    KeyScript script;
    int line = 1;
    std::size_t line_start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            line_start = ++i;
        } else if (IsSeparator(c)) {
            ++i;
        } else if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else {
            const std::size_t start = i;
            while (i < text.size() && !IsSeparator(text[i]) && text[i] != '#')
                ++i;
            const std::string_view token = text.substr(start, i - start);
            std::optional<std::string> key = KeyForToken(token);
            if (!key) {
                return KeyScriptError{std::string(token),
                                      static_cast<int>(script.tokens.size()) + 1, line,
                                      static_cast<int>(start - line_start) + 1};
            }
            script.tokens.emplace_back(token);
            script.keys.push_back(std::move(*key));
        }
    }
    return script;
}

}  // namespace chess
