// The tab's own start without the page: built by em++ as the tab is (-Oz,
// link-time optimisation) and run by Node.js, once a process, so
// that every function runs freshly compiled as on a page's first load.
// Prints milliseconds of each part (bench/web/start.sh runs it and takes
// medians):
//   floor    writing every byte of one picture (the bare floor)
//   journal  the journal read back, parsed and continued, on a storage in
//            memory (the browser's storage itself is not in it)
//   screen   a new screen (and the game on it)
//   startup  the game's start: the board, the panel and the pieces drawn
//   refresh  the rest of the way to its first wait: the square outlines,
//            the cursor and any markers
//   palette  the whole picture through the palette into RGBA
// Argument: how many keys the journal holds (default 0: a header only).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "control/game.h"
#include "control/main_loop.h"
#include "journal/journal_reader.h"
#include "platform/screen.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/storage_journal.h"
#include "tests/support/memory_storage.h"

namespace {

using chess::test::MemoryStorage;

double NowMs() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const long keys = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
    static chess::Screen::Picture floor_picture;
    static chess::web::CanvasFrame frame;
    static MemoryStorage storage;
    std::string text = "# chessboard key journal\n";
    // Cursor moves round the board: every key is a redraw, none a move.
    for (long i = 0; i < keys; ++i)
        text += i % 14 < 7 ? "Right\n" : "Left\n";
    storage.texts[std::string(chess::web::kJournalGame)] = text;

    const double t0 = NowMs();
    std::uint8_t* floor_pixel = floor_picture.data();
    for (std::size_t i = 0; i < floor_picture.size(); ++i)
        floor_pixel[i] = static_cast<std::uint8_t>(i);
    const double t1 = NowMs();

    static chess::web::StorageJournal journal(storage);
    chess::JournalStart start = chess::StartJournal(journal, false, "# chessboard key journal");
    const double t2 = NowMs();

    auto screen = std::make_unique<chess::Screen>();
    chess::Game game(*screen);
    const double t3 = NowMs();
    // The game's start, to its first wait.
    chess::StartUp(game);
    const double t4 = NowMs();
    chess::RefreshBoard(game);
    const double t5 = NowMs();

    const bool converted = frame.Update(screen->picture(), nullptr).has_value();
    const double t6 = NowMs();

    std::printf(
        "floor %.3f journal %.3f screen %.3f startup %.3f refresh %.3f palette %.3f "
        "(%zu keys resumed%s; check=%d)\n",
        t1 - t0, t2 - t1, t3 - t2, t4 - t3, t5 - t4, t6 - t5, start.resume.size(),
        start.journalled ? "" : ", not journalled",
        floor_picture[1000] + frame.rgba()[1000] + (converted ? 1 : 0));
    return 0;
}
