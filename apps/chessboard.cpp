// chessboard: the game in a window on the desktop.
#include <cstdio>

#include "control/game.h"
#include "control/main_loop.h"
#include "control/pointer.h"
#include "control/window_title.h"
#include "platform/screen.h"
#include "platform/sdl/game_window.h"
#include "platform/sdl/quit_signals.h"
#include "platform/sdl/sdl_keyboard.h"
#include "platform/sdl/video.h"
#include "platform/sdl/x11_errors.h"

namespace {

int Run() {
    chess::Screen screen;
    chess::sdl::GameWindow window;
    chess::sdl::SdlKeyboard input(screen, window);
    chess::PointerKeyboard keyboard(input);
    chess::Game game(screen, keyboard);
    keyboard.Attach(game);
    input.SetTitleSource([&game] { return chess::WindowTitle(game.state, game.phase); });
    try {
        chess::MainLoop(game);
    } catch (const chess::ProgramExit& exit) {
        return exit.status;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::fprintf(stderr, "chessboard: takes no arguments (\"%s\" given)\n", argv[1]);
        return 2;
    }
    chess::sdl::BlockQuitSignals();
    chess::sdl::SetStartHints();
    chess::sdl::TolerateEventsToVanishedWindows();
    if (const auto error = chess::sdl::StartVideo()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        chess::sdl::StopVideo();
        return 1;
    }
    chess::sdl::PostQuitSignalsToSdl();
    int status = 1;
    try {
        status = Run();
    } catch (const chess::sdl::WindowError& error) {
        std::fprintf(stderr, "%s\n", error.message.c_str());
    }
    chess::sdl::StopPostingQuitSignals();
    chess::sdl::StopVideo();
    return status;
}
