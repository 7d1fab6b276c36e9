// chessboard in a browser tab: the game on the page's canvas, one game
// after another. Leaving a game (Esc Esc) shows the text screen it leaves
// until a key or a tap starts the next one.
#include <memory>
#include <string>

#include "control/main_loop.h"
#include "control/pointer.h"
#include "control/window_title.h"
#include "model/game.h"
#include "platform/pointer.h"
#include "platform/screen.h"
#include "platform/web/web_input.h"

namespace {

// The window's title, and on the text screen of a game left what the tab
// does next.
std::string StatusLine(const chess::Game& game) {
    if (game.phase == chess::Phase::Exited) {
        return std::string(chess::kProgramTitle) +
               " \u2014 game over: press any key for a new game";
    }
    return std::string(chess::WindowTitle(game.state, game.phase));
}

}  // namespace

int main() {
    // One input for the whole visit: the page's events go to it.
    static chess::web::WebInput input;
    for (;;) {
        auto screen = std::make_unique<chess::Screen>();
        chess::PointerKeyboard keyboard(input);
        chess::Game game(*screen, keyboard);
        keyboard.Attach(game);
        input.Show(*screen, [&game] { return StatusLine(game); });
        try {
            chess::MainLoop(game);
        } catch (const chess::ProgramExit&) {
            game.phase = chess::Phase::Exited;
        }
        while (chess::IsNothing(input.PollInput())) {
        }
    }
}
