// Run by Node.js when the tab is built: plays the game from start-up to its
// first key wait, as the tab does, and writes the page's part for the first
// picture with that picture and that title in it. The part's template comes
// on standard input, the part goes to standard output.
#include <iostream>
#include <iterator>
#include <memory>
#include <string>

#include "control/game.h"
#include "control/main_loop.h"
#include "control/window_title.h"
#include "platform/screen.h"
#include "platform/web/first_picture.h"
#include "platform/web/node_zlib.h"
#include "platform/web/storage_journal.h"

int main() {
    const std::string html_template{std::istreambuf_iterator<char>(std::cin),
                                    std::istreambuf_iterator<char>()};
    auto screen = std::make_unique<chess::Screen>();
    chess::Game game(*screen);
    // Start-up and the first cycle, up to its key wait.
    chess::Start(game);
    const std::string png =
        chess::web::FirstPicturePng(screen->picture(), chess::web::NodeZlibCompress);
    const auto html = chess::web::FirstPictureHtml(
        html_template, png, chess::WindowTitle(game.state, game.phase), chess::web::kJournalGame);
    if (!html) {
        std::cerr << "chessboard_web_first_picture: the template lacks a placeholder\n";
        return 1;
    }
    std::cout << *html;
    return std::cout.flush() ? 0 : 1;
}
