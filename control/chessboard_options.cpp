/*
 * Turns command-line words into ChessboardOptions, and describes one kept game as a line of text.
 * The two jobs share no state. Parsing runs in two stages: a single pass over the words catches
 * repeated and unknown ones and missing values, then checks on the finished options catch
 * combinations that don't go together, so the order of the options doesn't matter to those checks.
 * The listing line replays a game's keys on a private board and reads the side to move from the
 * result.
 */
#include "control/chessboard_options.h"

#include <string>

#include "control/game.h"
#include "control/main_loop.h"
#include "journal/kept_games.h"

namespace chess {

namespace {

// 2026-12-25T183207Z-001.keys ended at 2026-12-25 18:32:07 UTC.
std::string EndTime(std::string_view file) {
    // A name that doesn't parse and a stamp that can't be made readable give the same placeholder,
    // so a stray file still gets its line.
    const auto name = kept_games::ParseFileName(file);
    if (!name) return "(unknown time)";
    return kept_games::ReadableTime(name->stamp).value_or("(unknown time)");
}

}  // namespace

std::string KeptGameLine(std::string_view file, const std::vector<std::string>* keys) {
    const std::size_t slash = file.rfind('/');
    std::string line = std::string(file) + "  ";
    line += EndTime(slash == std::string_view::npos ? file : file.substr(slash + 1)) + "  ";
    if (keys == nullptr) return line + "not a journal";
    // The keys played headless: cheap, and the only way to know the turn.
    Screen screen;
    Game game(screen);
    Start(game);
    for (const std::string& key : *keys) {
        // Keys after the exit are not played, though the count below still includes them.
        if (game.phase == Phase::Exited) break;
        PlayKey(game, key);
    }
    line += std::to_string(keys->size()) + (keys->size() == 1 ? " key  " : " keys  ");
    line += game.state.SideToMove == WhiteCode ? "White" : "Black";
    line += " to move";
    if (game.phase == Phase::Exited) line += ", ended";
    return line;
}

// The first fault found is returned at once, so a later one goes unreported.
std::variant<ChessboardOptions, std::string> ParseChessboardArgs(
    const std::vector<std::string>& args) {
    ChessboardOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--new") {
            if (options.new_game) return std::string("--new given twice");
            options.new_game = true;
        } else if (arg == "--speak") {
            if (options.speak) return std::string("--speak given twice");
            options.speak = true;
        } else if (arg == "--games") {
            if (options.games) return std::string("--games given twice");
            options.games = true;
        } else if (arg == "--pgn" || arg.rfind("--pgn=", 0) == 0) {
            if (options.pgn) return std::string("--pgn given twice");
            options.pgn = true;
            if (arg != "--pgn") {
                // sizeof counts the closing zero, hence the - 1: "--pgn=" is 6 characters, so
                // "--pgn=a.keys" leaves "a.keys".
                options.pgn_game = arg.substr(sizeof "--pgn=" - 1);
                if (options.pgn_game->empty()) return std::string("--pgn= needs a GAME");
            } else if (i + 1 < args.size() &&
                       (args[i + 1] == "-" || args[i + 1].rfind('-', 0) != 0)) {
                // The game is optional: what follows is it unless an option.
                options.pgn_game = args[++i];
                // An empty word doesn't begin with "-", so it was taken as the GAME above and has
                // to be refused here.
                if (options.pgn_game->empty())
                    return std::string("--pgn needs a GAME, not an empty name");
            }
        } else if (arg == "--review" || arg.rfind("--review=", 0) == 0) {
            if (options.review) return std::string("--review given twice");
            options.review = true;
            if (arg != "--review") {
                options.review_game = arg.substr(sizeof "--review=" - 1);
                if (options.review_game->empty()) return std::string("--review= needs a GAME");
            } else if (i + 1 < args.size() && args[i + 1].rfind('-', 0) != 0) {
                // Unlike after --pgn, a lone "-" is not taken as the GAME: "--review -" ends as an
                // unknown argument.
                options.review_game = args[++i];
                if (options.review_game->empty())
                    return std::string("--review needs a GAME, not an empty name");
            }
        } else if (arg == "--keys-file") {
            if (options.keys_file) return std::string("--keys-file given twice");
            if (i + 1 >= args.size()) return std::string("--keys-file needs a FILE");
            // The next word is taken whatever it looks like: "--keys-file --new" names a file
            // "--new".
            options.keys_file = args[++i];
        } else if (arg.rfind("--keys-file=", 0) == 0) {
            if (options.keys_file) return std::string("--keys-file given twice");
            options.keys_file = arg.substr(sizeof "--keys-file=" - 1);
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    // Help drops the other options and skips the checks below, but a fault met in the loop has
    // already won: "--help --bogus" is still an error.
    if (options.help) {
        ChessboardOptions help;
        help.help = true;
        return help;
    }
    // --games with --pgn or --review is left to the next two checks, whose messages it then gets.
    if (options.games && (options.new_game || options.keys_file)) {
        return std::string("--games lists the kept games and takes no other option");
    }
    if (options.pgn && (options.new_game || options.keys_file || options.games || options.speak)) {
        return std::string("--pgn writes a game's PGN and takes no other option");
    }
    if (options.review && (options.new_game || options.keys_file || options.games || options.pgn)) {
        return std::string("--review steps through a game and takes no other option but --speak");
    }
    // Catches both spellings, "--keys-file=" and an empty following word.
    if (options.keys_file && options.keys_file->empty()) {
        return std::string("--keys-file needs a FILE");
    }
    // --keys-file alone leaves new_game false, so whoever reads the options has to look at
    // keys_file too.
    return options;
}

}  // namespace chess
