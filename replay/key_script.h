// Key scripts: white-space separated key tokens, `#` comments to the end of
// a line, each token naming the key string one keyboard poll returns.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pointer.h"

namespace chess {

// The key string for one token, or nothing for a token that names no key.
std::optional<std::string> KeyForToken(std::string_view token);

// The press for a press token, `Click:X,Y` or `RightClick:X,Y` with X 0..639
// and Y 0..349 in decimal digits; nothing for any other token.
std::optional<PointerPress> PressForToken(std::string_view token);

struct KeyScript {
    std::vector<std::string> tokens;  // as written
    std::vector<Input> inputs;        // the key string or press of each token
};

// A token that names no key and no press, and where it stands (all counted from 1).
struct KeyScriptError {
    std::string token;
    int token_number = 0;
    int line = 0;
    int column = 0;
};

// "unknown key token "F11" (token 3, line 1, column 9)"; bytes outside
// printable ASCII are shown as \xHH.
std::string Describe(const KeyScriptError& error);

std::variant<KeyScript, KeyScriptError> ParseKeyScript(std::string_view text);

}  // namespace chess
