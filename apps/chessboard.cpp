// chessboard: the game in a window on the desktop.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "control/chessboard_options.h"
#include "control/main_loop.h"
#include "model/game.h"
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
    chess::sdl::SdlKeyboard keyboard(screen, window);
    chess::Game game(screen, keyboard);
    try {
        chess::MainLoop(game);
    } catch (const chess::ProgramExit& exit) {
        return exit.status;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = chess::ParseChessboardArgs(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto* message = std::get_if<std::string>(&parsed)) {
        std::fprintf(stderr, "chessboard: %s (see chessboard --help)\n", message->c_str());
        return 2;
    }
    const auto& options = std::get<chess::ChessboardOptions>(parsed);
    if (options.help) {
        std::fwrite(chess::kChessboardUsage.data(), 1, chess::kChessboardUsage.size(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    chess::sdl::BlockQuitSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Software drawing through the window's surface: no GPU context.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A board waiting for the next move may let the screen saver run.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    chess::sdl::TolerateEventsToVanishedWindows();
    if (const auto error = chess::sdl::StartVideo()) {
        std::fprintf(stderr, "%s\n", error->c_str());
        SDL_Quit();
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
    SDL_Quit();
    return status;
}
