/*
 * Ends the program from any call depth by an exception, which RunUntilExit turns into a status;
 * nullopt means body returned normally.
 */
#include "platform/keyboard.h"

namespace chess {

void ExitProgram() {
    throw ProgramExit{0};
}

std::optional<int> RunUntilExit(void (*body)(void*), void* data) {
    try {
        body(data);
    } catch (const ProgramExit& exit) {
        return exit.status;
    }
    return std::nullopt;
}

}  // namespace chess
