/*
 * Turns the command line into a ReplayOptions or a message, and builds the long help text.
 * Arguments are matched against a table that ties an option's name to its field, so a value is
 * stored through a pointer to that field. The checks across options run once the arguments are all
 * taken: one source of keys, at most one output on standard output, no two outputs on one file or
 * pipe. That last check asks the file system, so its answer depends on what exists at that moment.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "platform/keys.h"
#include "replay/replay.h"
#include "replay/same_file.h"

namespace chess {

std::string ReplayHelp() {
    std::string names;
    for (const NamedKey& named : kNamedKeys) {
        // Breaks the line once it is long enough. With no newline yet, rfind gives npos and the
        // unsigned subtraction wraps round to the size plus one: 59 characters give 60 and a
        // space, 60 give 61 and a break. The test comes before the name is added, so a line can
        // run past the limit by that name.
        if (!names.empty()) names += names.size() - names.rfind('\n') > 60 ? "\n    " : " ";
        names += named.name;
    }
    return "Runs the chess board from start-up on a script of keys, headless, and writes\n"
           "what it shows and holds at the end.\n"
           "\n"
           "  --keys TEXT          the keys, as tokens separated by white space\n"
           "  --keys-file FILE     the keys from FILE (- for standard input)\n"
           "  --screen OUT.png     the 640x350 picture, a PNG in the 16 EGA colours\n"
           "  --state OUT.json     the game's state as one JSON object\n"
           "  --trace OUT.jsonl    one JSON line per key as the game reads it\n"
           "  --speech OUT.txt     a line for each trace line: the words the game said\n"
           "                       just before it (empty when it said nothing)\n"
           "  --pgn OUT.pgn        the game's moves as PGN, for other chess programs (the\n"
           "                       board as drawn is standard chess seen in a mirror)\n"
           "  --fen OUT.fen        the position at the end as one FEN line\n"
           "  --help               this text\n"
           "  --version            the version\n"
           "\n"
           "An output of - is standard output, for one output at most (./- is a file\n"
           "named -); it gets its bytes once the run has succeeded and every output\n"
           "file is complete, and the files are put in place after it.\n"
           "A UTF-8 byte order mark at the start of the keys is skipped.\n"
           "A run of more than 2 s shows how far it is on standard error, when that is\n"
           "a terminal, in a line it rewrites and clears at the end.\n"
           "\n"
           "Tokens: one printable character but space and # (as typed: Q and q differ),\nor one "
           "of\n    " +
           names +
           "\n"
           "# starts a comment that runs to the end of the line.\n"
           "Click:X,Y and RightClick:X,Y press the left or right button on picture pixel\n"
           "X (0..639), Y (0..349), turned into keys as the window does when the game\n"
           "reads its next key; each of those keys gets a trace line with \"Press\".\n"
           "\n"
           "Exit status: 0 after a run; 1 when the keys cannot be read or an output cannot\n"
           "be written (the message names the file and the reason); 2 for a usage error,\n"
           "an unknown key token, a press outside the picture or an output that is the\n"
           "keys file or that shares a file or pipe with another. On any failure no\n"
           "output file is written or changed.\n"
           "The tokens, the outputs and every field of the state: docs/REPLAY.md in the\n"
           "sources.\n";
}

// The pointers reach into `options`, so the list is valid only while that object lives. Unset
// outputs are listed too, as empty optionals, so a caller must test one before reading its name.
std::vector<const std::optional<std::string>*> OutputOptions(const ReplayOptions& options) {
    return {&options.screen, &options.state, &options.trace,
            &options.speech, &options.pgn,   &options.fen};
}

std::variant<ReplayOptions, std::string> ParseReplayArgs(const std::vector<std::string>& args) {
    using Result = std::variant<ReplayOptions, std::string>;
    ReplayOptions options;
    // A new option with a value needs a row here and a larger array size; one that names an output
    // must also go into OutputOptions, or the checks on outputs below pass it by.
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 8> valued{{
        {"--keys", &options.keys},
        {"--keys-file", &options.keys_file},
        {"--screen", &options.screen},
        {"--state", &options.state},
        {"--trace", &options.trace},
        {"--speech", &options.speech},
        {"--pgn", &options.pgn},
        {"--fen", &options.fen},
    }};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Does not end the parsing: an error in a later argument is still returned in place of the
        // options.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            continue;
        }
        if (arg == "--version") {
            options.version = true;
            continue;
        }
        std::optional<std::string>* target = nullptr;
        for (const auto& [name, field] : valued) {
            if (arg == name) target = field;
        }
        if (target == nullptr) {
            if (!arg.empty() && arg[0] == '-') return Result("unknown option " + arg);
            return Result("unexpected argument " + arg);
        }
        // The next argument is the value whatever it looks like: `--keys --help` sets the keys to
        // "--help" and asks for no help.
        if (i + 1 == args.size()) return Result("option " + arg + " needs a value");
        if (target->has_value()) return Result("option " + arg + " given twice");
        *target = args[++i];
        // An empty --keys is accepted, as a script without keys.
        if (target != &options.keys && (*target)->empty()) {
            return Result("option " + arg + " needs a file name");
        }
    }
    // Comes before the checks below so that --help works without any keys.
    if (options.help || options.version) return options;
    // Equal means that both were given or neither.
    if (options.keys.has_value() == options.keys_file.has_value()) {
        return Result("give exactly one of --keys and --keys-file");
    }
    const auto outputs = OutputOptions(options);
    // An unset optional compares unequal to "-", so outputs not asked for are not counted.
    const auto standard_outputs =
        std::count_if(outputs.begin(), outputs.end(),
                      [](const std::optional<std::string>* output) { return *output == "-"; });
    if (standard_outputs > 1) {
        return Result("only one output may be - (standard output)");
    }
    // Takes each pair once, 15 pairs for six outputs. An existing a.json given as a.json and
    // ./a.json is caught, since files are compared and not spellings.
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            if (!outputs[a]->has_value() || !outputs[b]->has_value() || *outputs[a] == "-" ||
                *outputs[b] == "-") {
                continue;
            }
            const Shared shared = SharedBy(**outputs[a], **outputs[b]);
            if (shared != Shared::Nothing) {
                return Result("the same " + std::string(Noun(shared)) + " " + **outputs[b] +
                              " for two outputs");
            }
        }
    }
    return options;
}

}  // namespace chess
