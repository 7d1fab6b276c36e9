// The record of a game for the tab's Save PGN and Copy FEN, and a kept game
// stepped through, a program of its own: the page fetches it the first time
// a player asks for any of them, so that a first visit does not download
// it. The page hands it a game's text (its journal, a kept game) and takes
// back the PGN or the FEN, or the review's picture, title and words after
// each of its keys (the tab shows the picture in place of its game's).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "control/game_record.h"
#include "control/pgn.h"
#include "control/review.h"
#include "control/runner.h"
#include "platform/keys.h"
#include "platform/screen.h"
#include "platform/web/game_inputs.h"

namespace {

std::string g_in;
std::string g_out;
std::unique_ptr<chess::Screen> g_screen;
std::unique_ptr<chess::Review> g_review;

// The record of a game's inputs, played as the tab plays them.
chess::GameRecord RecordOf(const std::vector<chess::Input>& inputs) {
    const auto screen = std::make_unique<chess::Screen>();
    chess::GameRunner runner(*screen, chess::AtGameEnd::Return);
    runner.Start();
    chess::GameRecord record;
    record.Follow(runner.game().state);
    for (const chess::Input& input : inputs) {
        const chess::Next next = runner.Play(input);
        record.Follow(runner.game().state);
        if (next == chess::Next::Exit) break;
    }
    return record;
}

}  // namespace

extern "C" {

// Room for `size` bytes of UTF-8: the game's text.
char* chess_record_buffer(int size) {
    g_in.assign(static_cast<std::size_t>(size < 0 ? 0 : size) + 1, '\0');
    return g_in.data();
}

// The PGN (fen 0) or the FEN (fen 1) of the game in the buffer, or null for
// a text that holds no game.
const char* chess_record(int size, int fen) {
    const auto inputs =
        chess::web::InputsOf(std::string_view(g_in).substr(0, static_cast<std::size_t>(size)));
    if (!inputs) return nullptr;
    const chess::GameRecord record = RecordOf(*inputs);
    g_out = fen != 0 ? chess::FenLine(record) : chess::Pgn(record);
    return g_out.c_str();
}

// The game in the buffer stepped through, shown at its end: how many moves
// it has, or -1 for a text that holds no game.
int chess_review_open(int size) {
    auto inputs =
        chess::web::InputsOf(std::string_view(g_in).substr(0, static_cast<std::size_t>(size)));
    g_review.reset();
    if (!inputs) return -1;
    if (!g_screen) g_screen = std::make_unique<chess::Screen>();
    g_review = std::make_unique<chess::Review>(*g_screen, std::move(*inputs));
    return static_cast<int>(g_review->moves());
}

// A key of the review: 1 a move back, 2 on, 3 the start, 4 the end, 5 Esc;
// anything else changes nothing. 0 once the review is left.
int chess_review_key(int command) {
    if (!g_review) return 0;
    const std::string keys[] = {std::string(),
                                chess::ExtendedKey(chess::kLeftCode),
                                chess::ExtendedKey(chess::kRightCode),
                                chess::ExtendedKey(chess::kHomeCode),
                                chess::ExtendedKey(chess::kEndCode),
                                std::string(1, chess::kEscChar)};
    if (command < 1 || command > 5) return 1;
    if (g_review->Key(keys[command])) return 1;
    g_review.reset();
    return 0;
}

// The review's picture (640x350 colour indices), its title and its words.
const std::uint8_t* chess_review_picture() {
    return g_screen ? g_screen->picture().data() : nullptr;
}

const char* chess_review_title() {
    g_out = g_review ? g_review->Title() : std::string();
    return g_out.c_str();
}

const char* chess_review_words() {
    g_out = g_review ? g_review->Words() : std::string();
    return g_out.c_str();
}

}  // extern "C"

int main() {
    return 0;
}
