/*
 * Runs one headless replay, from command-line arguments to exit status, and reads the keys twice.
 * The first pass checks every token before an output is opened. The second feeds the tokens to a
 * game session, whose hooks write trace and speech as it plays; record, state and picture follow
 * at its end. Regular files and standard output wait in temporaries until the game is finished,
 * then are handed on or renamed. Each step returns an exit status, its message already said, or
 * nothing to carry on: 2 for wrong arguments or tokens, 1 for a failure while running.
 */
#include "replay/replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "control/pgn.h"
#include "journal/key_input.h"
#include "platform/state_files.h"
#include "replay/game_export.h"
#include "replay/pending_file.h"
#include "replay/png_writer.h"
#include "replay/same_file.h"
#include "replay/state_json.h"

namespace chess {

namespace {

constexpr std::string_view kProgram = "chessboard-replay: ";

// Standard input for `--keys-file -`, and standard output for the output
// "-".
using StandardInput = std::variant<std::istream*, int>;
using StandardOutput = std::variant<std::ostream*, int>;

// An output not asked for stays null. Destroying this struct discards temporaries still pending,
// so an early return leaves none behind, but it does not revoke files already in place: that takes
// Undo.
struct Outputs {
    std::unique_ptr<PendingFile> screen;
    std::unique_ptr<PendingFile> state;
    std::unique_ptr<PendingFile> trace;
    std::unique_ptr<PendingFile> speech;
    std::unique_ptr<PendingFile> pgn;
    std::unique_ptr<PendingFile> fen;

    // Opening, closing, committing and undoing all loop over this list, in this order. A new
    // output must be added here and the array's size raised, or it would never be opened or put in
    // place.
    std::array<PendingFile*, 6> All() const {
        return {screen.get(), state.get(), trace.get(), speech.get(), pgn.get(), fen.get()};
    }
};

// Where messages go: the progress line is taken off the terminal before
// each.
class Messages {
public:
    // Messages and the progress line share one stream, which is why both are kept here: text
    // written past Say could land in the middle of the line on the terminal.
    Messages(std::ostream& err, const ProgressOptions& options)
        : err_(err), progress_(err, options) {}

    // Starts a message with the program's name; the caller adds the rest and the line's end.
    std::ostream& Say() {
        progress_.Clear();
        return err_ << kProgram;
    }
    ProgressLine& progress() { return progress_; }

private:
    std::ostream& err_;
    ProgressLine progress_;
};

// For arguments that cannot be carried out: the problem, then the usage text. It writes to the
// stream directly, so it is for use before the progress line exists.
int Usage(std::ostream& err, const std::string& problem) {
    err << kProgram << problem << '\n' << kReplayUsage;
    return 2;
}

// `again` goes between name and reason and tells the second reading from the first: "cannot read
// keys file standard input again: ...".
int CannotRead(Messages& say, const KeysInput& input, const std::string& reason,
               std::string_view again = "") {
    say.Say() << "cannot read keys file " << input.name << again << ": " << reason << '\n';
    return 1;
}

// Drops every output not yet in place and puts back what those in place
// replaced, saying what could not be undone.
void Undo(Messages& say, const Outputs& outputs) {
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        // The braces evaluate left to right, so both steps have run before either problem is
        // printed. At most one has work on a file: before Commit there is nothing to revoke, and
        // after it no temporary is left to discard. If the third file cannot be put in place, the
        // first two are revoked and the rest discarded.
        for (const auto& problem : {output->Discard(), output->Revoke()}) {
            if (problem) say.Say() << output->path() << ": " << *problem << '\n';
        }
    }
}

// Says why, then undoes all outputs, not just the failed one, so callers only have to return its
// status.
int CannotWrite(Messages& say, const PendingFile& file, const std::string& reason,
                const Outputs& outputs) {
    say.Say() << "cannot write " << file.path() << ": " << reason << '\n';
    Undo(say, outputs);
    return 1;
}

// What stopped a reading of the keys: its message and exit status.
int ReadingStopped(Messages& say, const KeysInput& input, KeyScriptReader& reader) {
    // The callers have already seen the reading stop and ask once more to learn how, so this
    // relies on the reader repeating its last status. Whatever is not a bad token is reported as a
    // read error.
    if (reader.Next() == KeyScriptReader::Status::BadToken) {
        say.Say() << Describe(reader.bad_token()) << '\n';
        return 2;
    }
    return CannotRead(say, input, reader.read_error());
}

// Where the keys come from; the exit status after saying why not.
std::optional<int> OpenKeys(const ReplayOptions& options, StandardInput standard_input,
                            KeysInput& input, Messages& say) {
    // One of `keys` and `keys_file` must be set: the second is dereferenced below without a test.
    // Requests for help or the version never get this far.
    if (options.keys) {
        input.name = "--keys";
        input.SetText(*options.keys);
    } else if (*options.keys_file == "-") {
        input.name = "standard input";
        if (auto* const* stream = std::get_if<std::istream*>(&standard_input)) {
            input.SetStream(**stream);
        } else {
            input.SetFd(std::get<int>(standard_input));
        }
    } else {
        input.name = *options.keys_file;
        if (auto reason = input.Open(*options.keys_file)) return CannotRead(say, input, *reason);
    }
    return std::nullopt;
}

// Whether the file descriptor is open on the regular file `keys`.
bool IsOpenOn(int fd, const struct stat& keys) {
    struct stat info {};
    // Device and inode together identify a file, so another name or a hard link for the keys file
    // is found as well. A closed descriptor (-1) matches nothing.
    return fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
           info.st_dev == keys.st_dev && info.st_ino == keys.st_ino;
}

// An output must not overwrite the script it plays: the exit status if one
// would.
std::optional<int> CheckOutputsSpareKeys(const ReplayOptions& options, const KeysInput& input,
                                         const StandardOutput& standard_output, Messages& say) {
    const auto& keys_file = input.file();
    // With no file behind the keys there is nothing an output could overwrite.
    if (!keys_file) return std::nullopt;
    for (const std::optional<std::string>* output : OutputOptions(options)) {
        if (!output->has_value()) continue;
        // For "-" only a descriptor can be compared; a stream does not tell what it writes to, so
        // it passes.
        const bool is_keys = **output == "-"
                                 ? std::holds_alternative<int>(standard_output) &&
                                       IsOpenOn(std::get<int>(standard_output), *keys_file)
                                 : IsFile(**output, *keys_file);
        if (is_keys) {
            say.Say() << "the output " << (**output == "-" ? "standard output" : **output)
                      << " is the keys file " << input.name << "; nothing written\n";
            return 2;
        }
    }
    return std::nullopt;
}

// Standard output on a file or pipe that is also another output: one would
// write over the other, or into the middle of it. The exit status if it is.
std::optional<int> CheckStandardOutputIsItsOwn(const ReplayOptions& options,
                                               const StandardOutput& standard_output,
                                               std::ostream& err) {
    const auto* fd = std::get_if<int>(&standard_output);
    struct stat info {};
    // A stream, a closed descriptor or one that cannot be examined gives nothing to compare. A
    // closed one is reported later, when the outputs are opened.
    if (fd == nullptr || *fd < 0 || fstat(*fd, &info) != 0) return std::nullopt;
    for (const std::optional<std::string>* output : OutputOptions(options)) {
        // Outputs given as "-" are standard output itself, so only the named ones are compared
        // with it.
        if (!output->has_value() || **output == "-") continue;
        const Shared shared = SharedWith(**output, info);
        if (shared != Shared::Nothing) {
            return Usage(err, "the same " + std::string(Noun(shared)) + " " + **output +
                                  " for two outputs (one of them -)");
        }
    }
    return std::nullopt;
}

// The first reading: every token is checked before anything is written.
// `total` is then the number of tokens.
std::optional<int> CheckKeys(KeysInput& input, Messages& say, std::int64_t& total) {
    auto first = input.First();
    if (const auto* reason = std::get_if<std::string>(&first))
        return CannotRead(say, input, *reason);
    MarkSkippingSource source(*std::get<KeySource*>(first));
    KeyScriptReader reader(source);
    KeyScriptReader::Status status = KeyScriptReader::Status::Token;
    while ((status = reader.Next()) == KeyScriptReader::Status::Token) {
        // The clock is looked at now and then: a token takes a few bytes.
        if (reader.tokens_read() % 4096 == 0) say.progress().Checking(reader.tokens_read());
    }
    if (status != KeyScriptReader::Status::End) return ReadingStopped(say, input, reader);
    // Set only when the whole script was read; Play uses it as the total of the progress line.
    total = reader.tokens_read();
    return std::nullopt;
}

std::optional<int> OpenOutputs(const ReplayOptions& options, const StandardOutput& standard_output,
                               Outputs& outputs, Messages& say) {
    if (options.screen) outputs.screen = std::make_unique<PendingFile>(*options.screen);
    if (options.state) outputs.state = std::make_unique<PendingFile>(*options.state);
    if (options.trace) outputs.trace = std::make_unique<PendingFile>(*options.trace);
    if (options.speech) outputs.speech = std::make_unique<PendingFile>(*options.speech);
    if (options.pgn) outputs.pgn = std::make_unique<PendingFile>(*options.pgn);
    if (options.fen) outputs.fen = std::make_unique<PendingFile>(*options.fen);
    // All outputs are constructed before the first is opened, so a failure at any of them can be
    // undone through the same list.
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (output->standard_output()) {
            const auto* fd = std::get_if<int>(&standard_output);
            // Standard output's bytes go to a temporary first, so Open would succeed even with the
            // descriptor closed, and the failure would show only after the whole game. It is
            // refused here instead.
            if (fd != nullptr && *fd < 0) {
                return CannotWrite(say, *output, std::strerror(EBADF), outputs);
            }
        }
        if (auto reason = output->Open()) return CannotWrite(say, *output, *reason, outputs);
    }
    return std::nullopt;
}

// The second reading: the game reads the tokens as it asks for keys, and
// the trace is written as it goes; then the picture, the state and the
// game's record. `date` is the PGN's Date.
std::optional<int> Play(KeysInput& input, std::int64_t total, const Outputs& outputs,
                        const std::string& date, Messages& say) {
    // The input has to supply the same keys once more, also when they came from standard input.
    auto second = input.Second();
    if (const auto* reason = std::get_if<std::string>(&second)) {
        const int status = CannotRead(say, input, *reason, " again");
        Undo(say, outputs);
        return status;
    }
    MarkSkippingSource source(*std::get<KeySource*>(second));
    KeyScriptReader reader(source);
    ReplaySession session(reader);
    try {
        PendingFile* const trace = outputs.trace.get();
        PendingFile* const speech = outputs.speech.get();
        ProgressLine& progress = say.progress();
        // The words said since the trace line before.
        std::string words;
        // The hook refers to `words`, which lives only inside the try block, so the session must
        // not be run on after it.
        if (speech != nullptr)
            session.SetSpeech([&words](const std::string& text) {
                if (!words.empty()) words += ' ';
                words += text;
            });
        // Takes the words gathered so far and empties the store. "check" and "mate" said between
        // two reads give the line "check mate"; silence gives an empty line, which keeps speech
        // lines in step with trace lines.
        const auto said = [&words] {
            std::string line = std::exchange(words, {});
            line += '\n';
            return line;
        };
        ReplaySession::ReadHook on_read;
        // With no trace, speech or terminal the hook stays empty and the game runs without it.
        if (trace != nullptr || speech != nullptr || progress.active()) {
            on_read = [&](const Game& game, std::optional<std::string_view> token,
                          std::optional<std::string_view> press) {
                // Write reports nothing: the pending file remembers its first error, and Close
                // gives it in Commit.
                if (trace != nullptr) trace->Write(TraceLine(game, token, press));
                if (speech != nullptr) speech->Write(said());
                progress.Playing(static_cast<std::int64_t>(session.tokens_read()), total);
            };
        }
        const bool recorded = outputs.pgn || outputs.fen;
        GameRecord record;
        const bool complete =
            recorded ? RunRecorded(session, record, on_read) : session.Run(on_read);
        // One line more than there were reads: the state after the last key, with no token. Speech
        // gets its matching line next, with what was said since the last read.
        if (trace != nullptr) trace->Write(TraceLine(session.game(), std::nullopt));
        if (speech != nullptr) speech->Write(said());
        if (!complete) {
            // The file changed between the readings.
            const int status = ReadingStopped(say, input, reader);
            Undo(say, outputs);
            return status;
        }
        if (outputs.pgn) outputs.pgn->Write(Pgn(record, date));
        if (outputs.fen) outputs.fen->Write(FenLine(record));
    } catch (const std::exception& failure) {
        say.Say() << "the game failed: " << failure.what() << '\n';
        Undo(say, outputs);
        return 1;
    }
    if (outputs.state) outputs.state->Write(StateJson(session.game()));
    if (outputs.screen) {
        const std::string png = EncodePalettePng(session.screen().picture());
        // A PNG is never empty, so an empty string can only mean that encoding failed.
        if (png.empty()) return CannotWrite(say, *outputs.screen, "PNG encoding failed", outputs);
        outputs.screen->Write(png);
    }
    return std::nullopt;
}

// Hands bytes on to standard output: what went wrong, if anything.
PendingFile::Sink StandardOutputSink(const StandardOutput& standard_output) {
    if (auto* const* stream = std::get_if<std::ostream*>(&standard_output)) {
        std::ostream* out = *stream;
        return [out](std::string_view bytes) -> std::optional<std::string> {
            out->write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            // Flushed piece by piece, so that a failure still held in the stream's buffer shows
            // now, while the files can still be left untouched.
            out->flush();
            if (!*out) return "write error";
            return std::nullopt;
        };
    }
    const int fd = std::get<int>(standard_output);
    return [fd](std::string_view bytes) -> std::optional<std::string> {
        if (const int error = state_files::WriteAll(fd, bytes)) return std::strerror(error);
        return std::nullopt;
    };
}

// Every output complete, then standard output's bytes handed on, then every
// file in place; none if one fails.
int Commit(const Outputs& outputs, const StandardOutput& standard_output, Messages& say) {
    // Closing flushes and syncs, so errors from earlier writes come out here, before anything is
    // delivered or renamed.
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Close()) return CannotWrite(say, *output, *reason, outputs);
    }
    // Standard output may be the same terminal as the messages, so the progress line goes before
    // the first byte is delivered.
    say.progress().Clear();
    // Bytes handed on cannot be taken back, whereas a rename can. Delivery therefore comes first:
    // if it fails, no file has been replaced yet.
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr || !output->standard_output()) continue;
        if (auto reason = output->Deliver(StandardOutputSink(standard_output))) {
            return CannotWrite(say, *output, *reason, outputs);
        }
    }
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Commit()) return CannotWrite(say, *output, *reason, outputs);
    }
    // Settling removes the replaced files kept aside, after which Revoke can no longer restore
    // them, so it waits until the last output is in place.
    for (PendingFile* output : outputs.All()) {
        if (output != nullptr) output->Settle();
    }
    return 0;
}

int Replay(const std::vector<std::string>& args, StandardInput standard_input,
           const StandardOutput& standard_output, std::ostream& err,
           const ProgressOptions& progress) {
    const auto parsed = ParseReplayArgs(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return Usage(err, *problem);
    const ReplayOptions& options = std::get<ReplayOptions>(parsed);
    // Answered before keys or outputs are touched; when both are asked for, help wins.
    if (options.help || options.version) {
        const std::string text = options.help ? std::string(kReplayUsage) + '\n' + ReplayHelp()
                                              : "chessboard-replay " CHESS_VERSION "\n";
        if (auto problem = StandardOutputSink(standard_output)(text)) {
            err << kProgram << "cannot write the " << (options.help ? "help" : "version")
                << " to standard output: " << *problem << '\n';
            return 1;
        }
        return 0;
    }
    const auto named = OutputOptions(options);
    // An option that was not given is an empty optional, which never equals "-", so it needs no
    // test of its own.
    const bool to_standard_output =
        std::any_of(named.begin(), named.end(),
                    [](const std::optional<std::string>* output) { return *output == "-"; });
    if (to_standard_output) {
        if (const auto status = CheckStandardOutputIsItsOwn(options, standard_output, err)) {
            return *status;
        }
    }
    Messages say(err, progress);
    KeysInput input;
    if (const auto status = OpenKeys(options, standard_input, input, say)) return *status;
    // Must follow OpenKeys, which fills in the file compared here, and precede OpenOutputs, since
    // opening a device or pipe already writes to it directly.
    if (const auto status = CheckOutputsSpareKeys(options, input, standard_output, say)) {
        return *status;
    }
    std::int64_t total = 0;
    if (const auto status = CheckKeys(input, say, total)) return *status;
    Outputs outputs;
    if (const auto status = OpenOutputs(options, standard_output, outputs, say)) return *status;
    // A kept game's file names the time it ended.
    const std::string date =
        options.keys_file && *options.keys_file != "-"
            ? KeptGameDate(*options.keys_file).value_or(std::string(kUnknownPgnDate))
            : std::string(kUnknownPgnDate);
    if (const auto status = Play(input, total, outputs, date, say)) return *status;
    return Commit(outputs, standard_output, say);
}

}  // namespace

// With streams the checks that compare standard output with other files do not apply, as they need
// a descriptor. Only pointers are passed on, used until the call returns.
int RunReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err, const ProgressOptions& progress) {
    return Replay(args, &in, &out, err, progress);
}

// With descriptors, standard output is also checked against the keys file and the other outputs. A
// negative `out_fd` counts as closed and fails only if an output, the help or the version has to
// go there.
int RunReplay(const std::vector<std::string>& args, int in_fd, int out_fd, std::ostream& err,
              const ProgressOptions& progress) {
    return Replay(args, in_fd, out_fd, err, progress);
}

}  // namespace chess
