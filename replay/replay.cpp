#include "replay/replay.h"

#include <array>
#include <exception>
#include <iostream>
#include <memory>
#include <utility>

#include "journal/key_input.h"
#include "replay/pending_file.h"
#include "replay/png_writer.h"
#include "replay/same_file.h"
#include "replay/speech_writer.h"
#include "replay/state_json.h"

namespace chess {

namespace {

constexpr std::string_view kProgram = "chessboard-replay: ";

// Standard input for `--keys-file -`.
using StandardInput = std::variant<std::istream*, int>;

struct Outputs {
    std::unique_ptr<PendingFile> screen;
    std::unique_ptr<PendingFile> state;
    std::unique_ptr<PendingFile> trace;
    std::unique_ptr<PendingFile> speech;

    std::array<PendingFile*, 4> All() const {
        return {screen.get(), state.get(), trace.get(), speech.get()};
    }
};

int Usage(std::ostream& err, const std::string& problem) {
    err << kProgram << problem << '\n' << kReplayUsage;
    return 2;
}

int CannotRead(std::ostream& err, const KeysInput& input, const std::string& reason,
               std::string_view again = "") {
    err << kProgram << "cannot read keys file " << input.name << again << ": " << reason << '\n';
    return 1;
}

int CannotWrite(std::ostream& err, const PendingFile& file, const std::string& reason,
                const Outputs& outputs) {
    err << kProgram << "cannot write " << file.path() << ": " << reason << '\n';
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        output->Discard();
        output->Revoke();
    }
    return 1;
}

void DiscardAll(const Outputs& outputs) {
    for (PendingFile* output : outputs.All()) {
        if (output != nullptr) output->Discard();
    }
}

// What stopped a reading of the keys: its message and exit status.
int ReadingStopped(std::ostream& err, const KeysInput& input, KeyScriptReader& reader) {
    if (reader.Next() == KeyScriptReader::Status::BadToken) {
        err << kProgram << Describe(reader.bad_token()) << '\n';
        return 2;
    }
    return CannotRead(err, input, reader.read_error());
}

// Where the keys come from; the exit status after saying why not.
std::optional<int> OpenKeys(const ReplayOptions& options, StandardInput standard_input,
                            KeysInput& input, std::ostream& err) {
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
        if (auto reason = input.Open(*options.keys_file)) return CannotRead(err, input, *reason);
    }
    return std::nullopt;
}

// An output must not overwrite the script it plays: the exit status if one
// would.
std::optional<int> CheckOutputsSpareKeys(const ReplayOptions& options, const KeysInput& input,
                                         std::ostream& err) {
    const auto& keys_file = input.file();
    if (!keys_file) return std::nullopt;
    for (const std::optional<std::string>* output :
         {&options.screen, &options.state, &options.trace, &options.speech}) {
        if (output->has_value() && IsFile(**output, *keys_file)) {
            err << kProgram << "the output " << **output << " is the keys file " << input.name
                << "; nothing written\n";
            return 2;
        }
    }
    return std::nullopt;
}

// The first reading: every token is checked before anything is written.
std::optional<int> CheckKeys(KeysInput& input, std::ostream& err) {
    auto first = input.First();
    if (const auto* reason = std::get_if<std::string>(&first))
        return CannotRead(err, input, *reason);
    KeyScriptReader reader(*std::get<KeySource*>(first));
    if (CheckScript(reader) != KeyScriptReader::Status::End) {
        return ReadingStopped(err, input, reader);
    }
    return std::nullopt;
}

std::optional<int> OpenOutputs(const ReplayOptions& options, Outputs& outputs, std::ostream& err) {
    if (options.screen) outputs.screen = std::make_unique<PendingFile>(*options.screen);
    if (options.state) outputs.state = std::make_unique<PendingFile>(*options.state);
    if (options.trace) outputs.trace = std::make_unique<PendingFile>(*options.trace);
    if (options.speech) outputs.speech = std::make_unique<PendingFile>(*options.speech);
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Open()) return CannotWrite(err, *output, *reason, outputs);
    }
    return std::nullopt;
}

// The second reading: the game reads the tokens as it asks for keys, and
// the trace is written as it goes; then the picture and the state.
std::optional<int> Play(KeysInput& input, const Outputs& outputs, std::ostream& err) {
    auto second = input.Second();
    if (const auto* reason = std::get_if<std::string>(&second)) {
        DiscardAll(outputs);
        return CannotRead(err, input, *reason, " again");
    }
    KeyScriptReader reader(*std::get<KeySource*>(second));
    ReplaySession session(reader);
    try {
        bool complete = true;
        if (outputs.trace || outputs.speech) {
            PendingFile* const trace = outputs.trace.get();
            PendingFile* const speech = outputs.speech.get();
            SpeechLines words;
            complete = session.Run([&](const Game& game, std::optional<std::string_view> token,
                                       std::optional<std::string_view> press) {
                if (trace != nullptr) trace->Write(TraceLine(game, token, press));
                if (speech != nullptr) speech->Write(words.AtRead(game, token));
            });
            if (trace != nullptr) trace->Write(TraceLine(session.game(), std::nullopt));
            if (speech != nullptr) speech->Write(words.AtEnd(session.game()));
        } else {
            complete = session.Run();
        }
        if (!complete) {
            // The file changed between the readings.
            DiscardAll(outputs);
            return ReadingStopped(err, input, reader);
        }
    } catch (const std::exception& failure) {
        err << kProgram << "the game failed: " << failure.what() << '\n';
        DiscardAll(outputs);
        return 1;
    }
    if (outputs.state) outputs.state->Write(StateJson(session.game()));
    if (outputs.screen) {
        const std::string png = EncodePalettePng(session.screen().picture());
        if (png.empty()) return CannotWrite(err, *outputs.screen, "PNG encoding failed", outputs);
        outputs.screen->Write(png);
    }
    return std::nullopt;
}

// Every output complete, then every output in place; none if one fails.
int Commit(const Outputs& outputs, std::ostream& err) {
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Close()) return CannotWrite(err, *output, *reason, outputs);
    }
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Commit()) return CannotWrite(err, *output, *reason, outputs);
    }
    return 0;
}

int Replay(const std::vector<std::string>& args, StandardInput standard_input, std::ostream& out,
           std::ostream& err) {
    const auto parsed = ParseReplayArgs(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return Usage(err, *problem);
    const ReplayOptions& options = std::get<ReplayOptions>(parsed);
    if (options.help) {
        out << kReplayUsage << '\n' << ReplayHelp();
        return 0;
    }
    KeysInput input;
    if (const auto status = OpenKeys(options, standard_input, input, err)) return *status;
    if (const auto status = CheckOutputsSpareKeys(options, input, err)) return *status;
    if (const auto status = CheckKeys(input, err)) return *status;
    Outputs outputs;
    if (const auto status = OpenOutputs(options, outputs, err)) return *status;
    if (const auto status = Play(input, outputs, err)) return *status;
    return Commit(outputs, err);
}

}  // namespace

int RunReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err) {
    return Replay(args, &in, out, err);
}

int RunReplay(const std::vector<std::string>& args, int in_fd, std::ostream& out,
              std::ostream& err) {
    return Replay(args, in_fd, out, err);
}

}  // namespace chess
