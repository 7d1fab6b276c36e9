#include "platform/sdl/quit_signals.h"

#include <SDL_events.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace chess::sdl {

namespace {

// Held while a quit event is posted, so SDL cannot be shut down under it.
std::mutex posting;
bool posting_allowed = true;
// Set once a signal has been taken: SDL drops queued events when a window
// sets its event filter, the quit event among them.
std::atomic<bool> signalled{false};

void PostQuit() {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

sigset_t QuitSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    return signals;
}

}  // namespace

void BlockQuitSignals() {
    // A shell starts background jobs with SIGINT ignored; an ignored signal
    // would never reach the waiting thread.
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    const sigset_t signals = QuitSignals();
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

void PostQuitSignalsToSdl() {
    std::thread([] {
        const sigset_t signals = QuitSignals();
        for (;;) {
            int signal_number = 0;
            if (sigwait(&signals, &signal_number) != 0) continue;
            const std::lock_guard<std::mutex> lock(posting);
            if (!posting_allowed) return;
            signalled = true;
            PostQuit();
        }
    }).detach();
}

void StopPostingQuitSignals() {
    const std::lock_guard<std::mutex> lock(posting);
    posting_allowed = false;
}

void PostQuitAgainIfSignalled() {
    const std::lock_guard<std::mutex> lock(posting);
    if (signalled && posting_allowed) PostQuit();
}

}  // namespace chess::sdl
