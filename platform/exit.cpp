#include "platform/keyboard.h"

namespace chess {

void ExitProgram() {
    throw ProgramExit{0};
}

}  // namespace chess
