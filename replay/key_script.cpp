/*
 * Turns the text of a key script into the inputs it stands for, or into the position of the first
 * token it cannot read. ParseKeyScript walks the text once, skipping separators and comments and
 * remembering where the current line starts; it offers a token first to KeyForToken and then to
 * PressForToken. A token that both refuse ends the parse, and Describe makes a one-line message of
 * the resulting error.
 */
#include "replay/key_script.h"

#include <array>
#include <utility>

#include "platform/keys.h"
#include "platform/screen.h"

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
    // Names are tried first, then single characters. A lone `#` is refused because in a script it
    // starts a comment.
    if (token.size() == 1 && IsPrintable(token[0]) && token[0] != '#') return std::string(token);
    return std::nullopt;
}

std::optional<PointerPress> PressForToken(std::string_view token) {
    PointerPress press;
    constexpr std::string_view kClick = "Click:";
    constexpr std::string_view kRightClick = "RightClick:";
    if (token.starts_with(kClick)) {
        token.remove_prefix(kClick.size());
    } else if (token.starts_with(kRightClick)) {
        token.remove_prefix(kRightClick.size());
        press.secondary = true;
    } else {
        return std::nullopt;
    }
    // A number of 1 to 3 digits below limit; the rest of the text after it.
    const auto number = [&token](int limit, int& value) {
        std::size_t digits = 0;
        value = 0;
        while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') {
            // A fourth digit fails before it is added, so value stays at most 999 and cannot
            // overflow: 007 passes as 7, 0007 does not.
            if (digits == 3) return false;
            value = value * 10 + (token[digits] - '0');
            ++digits;
        }
        token.remove_prefix(digits);
        return digits > 0 && value < limit;
    };
    if (!number(Screen::kWidth, press.x)) return std::nullopt;
    if (!token.starts_with(',')) return std::nullopt;
    token.remove_prefix(1);
    // Text left after Y fails the token: Click:639,349 passes, Click:5,5x does not.
    if (!number(Screen::kHeight, press.y) || !token.empty()) return std::nullopt;
    return press;
}

std::string Describe(const KeyScriptError& error) {
    std::string shown;
    for (const char c : error.token) {
        if (IsPrintable(c) && c != '"' && c != '\\') {
            shown += c;
        } else {
            // \xHH by hand: no printf in the browser's build for one byte.
            constexpr char kHex[] = "0123456789ABCDEF";
            // Unsigned, so that a byte from 0x80 up gives a table index of 8 to 15 and not a
            // negative one: 0xE9 is shown as \xE9.
            const auto byte = static_cast<unsigned char>(c);
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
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
            // Stops at the newline without taking it, so that the first branch still counts the
            // line.
            while (i < text.size() && text[i] != '\n')
                ++i;
        } else {
            const std::size_t start = i;
            // A `#` ends a token even without a space before it: `a#b` is the token `a` and a
            // comment.
            while (i < text.size() && !IsSeparator(text[i]) && text[i] != '#')
                ++i;
            const std::string_view token = text.substr(start, i - start);
            std::optional<Input> input;
            if (std::optional<std::string> key = KeyForToken(token)) {
                input = std::move(*key);
            } else if (std::optional<PointerPress> press = PressForToken(token)) {
                input = *press;
            } else {
                // Columns count bytes from line_start: in `a b F11` the third token starts at
                // offset 4, so column 5.
                return KeyScriptError{std::string(token),
                                      static_cast<int>(script.tokens.size()) + 1, line,
                                      static_cast<int>(start - line_start) + 1};
            }
            script.tokens.emplace_back(token);
            script.inputs.push_back(std::move(*input));
        }
    }
    return script;
}

}  // namespace chess
