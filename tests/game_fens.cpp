// For the PGN reader's test (pgn_reader_test.sh): the game's own position
// after each complete move of a key script, as FEN, one a line.
//   chess_game_fens SCRIPT.keys
// The positions are read off the game's state as it plays (the record's
// view of it), not worked out by standard chess's rules.
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "control/game_record.h"
#include "journal/key_script.h"
#include "replay/replay_session.h"

namespace {

// Hands each state on to the record, and prints the position whenever a
// move is complete.
class Printer {
public:
    void See(const chess::GameState& state) {
        record_.Follow(state);
        while (printed_ < record_.moves().size()) {
            ++printed_;
            std::cout << chess::Fen(record_.position()) << '\n';
        }
    }

private:
    chess::GameRecord record_;
    std::size_t printed_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: chess_game_fens SCRIPT.keys\n";
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        std::cerr << "chess_game_fens: cannot read " << argv[1] << '\n';
        return 1;
    }
    auto parsed = chess::ParseKeyScript(text.str());
    if (const auto* error = std::get_if<chess::KeyScriptError>(&parsed)) {
        std::cerr << "chess_game_fens: " << argv[1] << ": " << chess::Describe(*error) << '\n';
        return 2;
    }
    chess::ReplaySession session(std::move(std::get<chess::KeyScript>(parsed)));
    Printer printer;
    session.Run([&](const chess::Game& game, auto, auto) { printer.See(game.state); });
    printer.See(session.game().state);
    return 0;
}
