// Where keys come from. A key string is empty (no key waiting), one
// character, or NUL followed by the scan-code character of a function or
// cursor key, as a DOS keyboard gives it.
#pragma once

#include <optional>
#include <string>

#include "platform/keys.h"

namespace chess {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Returns the waiting key, or the empty string when none is waiting. The
    // game does nothing between polls, so a backend may sleep in here until
    // something happens instead of spinning.
    virtual std::string PollKey() = 0;
};

// Thrown by ExitProgram, and by a backend that must end the program (a
// closed window, a signal): caught at the entry point.
struct ProgramExit {
    int status = 0;
};

// Ends the program with status 0 by unwinding to the entry point.
[[noreturn]] void ExitProgram();

// Runs body(data) until ExitProgram or a backend's ProgramExit ends it, and
// returns that status; nothing when body returns. Anything else that body
// throws goes on to the caller.
std::optional<int> RunUntilExit(void (*body)(void*), void* data);

}  // namespace chess
