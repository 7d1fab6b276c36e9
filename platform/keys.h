// The keys the game can be given, as a DOS keyboard gives them: a printable
// character, a control character, or NUL followed by the scan-code character
// of a function or cursor key. This is the one table of them; the window,
// the replay tool, the game's commands and the tests all name keys from here.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace chess {

// Scan-code characters that follow the NUL of an extended key.
inline constexpr char kUpCode = 'H';
inline constexpr char kDownCode = 'P';
inline constexpr char kRightCode = 'M';
inline constexpr char kLeftCode = 'K';
inline constexpr char kHomeCode = 'G';
inline constexpr char kEndCode = 'O';
inline constexpr char kPgUpCode = 'I';
inline constexpr char kPgDnCode = 'Q';
inline constexpr char kInsCode = 'R';
inline constexpr char kDelCode = 'S';
// F1..F10 follow one another: ';' '<' '=' '>' '?' '@' 'A' 'B' 'C' 'D'.
inline constexpr char kF1Code = ';';
inline constexpr char kF2Code = '<';
inline constexpr char kF10Code = 'D';

// One-character keys.
inline constexpr char kEscChar = 27;
inline constexpr char kSpaceChar = ' ';
inline constexpr char kEnterChar = 13;
inline constexpr char kTabChar = 9;
inline constexpr char kBackspaceChar = 8;

// The key string of an extended key.
inline std::string ExtendedKey(char code) {
    return std::string(1, '\0') + code;
}

// Whether `key` is the extended key with this scan-code character.
inline bool IsExtendedKey(std::string_view key, char code) {
    return key.size() == 2 && key[0] == '\0' && key[1] == code;
}

// The keys that have a name: the replay tool's tokens and the window's
// translation both follow this table. Any other key is one printable
// character, named by itself.
struct NamedKey {
    std::string_view name;
    char code = 0;          // scan-code character after NUL, or the character itself
    bool extended = false;  // NUL + code, or code alone

    std::string KeyString() const { return extended ? ExtendedKey(code) : std::string(1, code); }
};

inline constexpr std::array<NamedKey, 25> kNamedKeys{{
    {"Up", kUpCode, true},
    {"Down", kDownCode, true},
    {"Right", kRightCode, true},
    {"Left", kLeftCode, true},
    {"F1", ';', true},
    {"F2", '<', true},
    {"F3", '=', true},
    {"F4", '>', true},
    {"F5", '?', true},
    {"F6", '@', true},
    {"F7", 'A', true},
    {"F8", 'B', true},
    {"F9", 'C', true},
    {"F10", 'D', true},
    {"Home", kHomeCode, true},
    {"End", kEndCode, true},
    {"PgUp", kPgUpCode, true},
    {"PgDn", kPgDnCode, true},
    {"Ins", kInsCode, true},
    {"Del", kDelCode, true},
    {"Space", kSpaceChar, false},
    {"Esc", kEscChar, false},
    {"Enter", kEnterChar, false},
    {"Tab", kTabChar, false},
    {"Backspace", kBackspaceChar, false},
}};

// The name of a key string: its NamedKey's name, the character itself for a
// printable one, or empty for a key string that has no name.
inline std::string KeyName(std::string_view key) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.extended ? IsExtendedKey(key, named.code)
                           : key.size() == 1 && key[0] == named.code) {
            return std::string(named.name);
        }
    }
    if (key.size() == 1 && key[0] > ' ' && key[0] <= '~' && key[0] != '#') return std::string(key);
    return {};
}

}  // namespace chess
