/*
 * Keeps one process-wide hook and runs it before ending the process without unwinding.
 */
#include "platform/sdl/display_lost.h"

#include <unistd.h>

#include <atomic>
#include <string>
#include <utility>

namespace chess::sdl {

namespace {

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

std::atomic<bool> ending{false};

}  // namespace

DisplayLostHook::DisplayLostHook(std::function<void()> keep) {
    Hook() = std::move(keep);
}

DisplayLostHook::~DisplayLostHook() {
    Hook() = nullptr;
}

void EndForLostDisplay() {
    // Only the first caller gets past the exchange; later ones loop because pause returns after
    // each handled signal.
    if (ending.exchange(true)) {
        for (;;)
            pause();
    }
    if (Hook()) Hook()();
    const std::string line = "chessboard: " + std::string(kDisplayLostLine) + "\n";
    // One write, unbuffered: nothing of the program runs after it.
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
    // _exit skips atexit handlers and static destructors, which could touch the dead connection.
    _exit(1);
}

}  // namespace chess::sdl
