// The program's exits in the tab, which is built without C++ exceptions
// (their run time was a good part of its download). Whenever the game waits
// for the page, asyncify unwinds its stack to the page and rewinds it when
// the page's event comes. An exit unwinds it the same way, but only as far
// as the innermost RunUntilExit, and the frames it left are never rewound:
// RunUntilExit goes on as a catch of ProgramExit would. As with an
// exception that nothing on the way catches, nothing in those frames runs
// again, and what they hold on the heap stays behind.
//
// The tab's build takes these in place of platform/exit.cpp.
#include <emscripten.h>

#include <cstdint>
#include <optional>

#include "platform/keyboard.h"

extern "C" {
// The wasm's own stack pointer (emscripten's run time).
std::uintptr_t stackSave();
void stackRestore(std::uintptr_t stack);
}

namespace {

using Body = void (*)(void*);

bool g_exiting = false;
int g_exit_status = 0;

// clang-format off
// Starts unwinding the stack as a wait does, for good.
EM_JS(void, chess_unwind_for_exit, (), {
    Asyncify.handleSleep(function() {});
});

// Calls body(data) from the page, so that an unwinding stack stops here:
// one of an exit (*exiting) is ended, one of a wait goes on to the page.
EM_JS(void, chess_call_until_exit, (Body body, void* data, bool* exiting), {
    wasmTable.get(body)(data);
    if (HEAP8[exiting] && Asyncify.state === Asyncify.State.Unwinding) {
        Module["_asyncify_stop_unwind"]();
        Asyncify.state = Asyncify.State.Normal;
        _free(Asyncify.currData);
        Asyncify.currData = null;
    }
});
// clang-format on

}  // namespace

namespace chess {

void ExitProgram() {
    g_exit_status = 0;
    g_exiting = true;
    chess_unwind_for_exit();
    // Not reached: asyncify returns from here only as it unwinds.
    __builtin_unreachable();
}

std::optional<int> RunUntilExit(void (*body)(void*), void* data) {
    const std::uintptr_t stack = stackSave();
    chess_call_until_exit(body, data, &g_exiting);
    if (!g_exiting) return std::nullopt;
    g_exiting = false;
    // The frames left behind give their stack back.
    stackRestore(stack);
    return g_exit_status;
}

}  // namespace chess
