#include "control/chessboard_options.h"

namespace chess {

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
        } else if (arg == "--keys-file") {
            if (options.keys_file) return std::string("--keys-file given twice");
            if (i + 1 >= args.size()) return std::string("--keys-file needs a FILE");
            options.keys_file = args[++i];
        } else if (arg.rfind("--keys-file=", 0) == 0) {
            if (options.keys_file) return std::string("--keys-file given twice");
            options.keys_file = arg.substr(sizeof "--keys-file=" - 1);
        } else {
            return "unknown argument \"" + arg + "\"";
        }
    }
    if (options.help) return ChessboardOptions{true, false, std::nullopt};
    if (options.keys_file && options.keys_file->empty()) {
        return std::string("--keys-file needs a FILE");
    }
    return options;
}

}  // namespace chess
