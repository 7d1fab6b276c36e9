#include "replay/replay.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <memory>
#include <utility>

#include "control/main_loop.h"
#include "replay/png_writer.h"
#include "replay/state_json.h"

namespace chess {

ReplaySession::ReplaySession(KeyScript script)
    : script_(std::move(script)),
      input_(script_.inputs),
      keyboard_(input_),
      game_(screen_, keyboard_) {
    keyboard_.Attach(game_);
}

void ReplaySession::Run(const ReadHook& on_read) {
    keyboard_.SetKeyHook([this, &on_read](const std::string& key, const PointerPress* press) {
        if (!on_read) return;
        // The token of the input the source handed out last.
        const std::string_view token = script_.tokens[input_.inputs_read() - 1];
        if (press == nullptr) {
            on_read(game_, token, std::nullopt);
        } else if (key.empty()) {
            on_read(game_, std::nullopt, token);
        } else {
            const std::string name = KeyName(key);
            on_read(game_, std::string_view(name), token);
        }
    });
    try {
        MainLoop(game_);
    } catch (const KeysExhausted&) {
        // The game stays in the wait that found no key.
    } catch (const ProgramExit&) {
        game_.phase = Phase::Exited;
    }
    keyboard_.SetKeyHook({});
}

namespace {

constexpr std::string_view kProgram = "chessboard-replay: ";

std::string Reason(int error) {
    return std::strerror(error);
}

// An output file, written to a temporary beside it and renamed over it only
// when every output is complete. A device or pipe (say /dev/stdout) is
// written directly.
class PendingFile {
public:
    explicit PendingFile(std::string path) : path_(std::move(path)) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Discard(); }

    const std::string& path() const { return path_; }

    // Nothing, or the reason the file cannot be written.
    std::optional<std::string> Open() {
        struct stat info {};
        if (stat(path_.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
            if (!S_ISREG(info.st_mode)) {
                file_ = std::fopen(path_.c_str(), "wb");
                if (file_ == nullptr) return Reason(errno);
                return std::nullopt;
            }
        } else if (errno != ENOENT) {
            return Reason(errno);
        }
        std::string name = path_ + ".tmp-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) return Reason(errno);
        temp_ = std::move(name);
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        file_ = fdopen(fd, "wb");
        if (file_ == nullptr) {
            const int error = errno;
            close(fd);
            return Reason(error);
        }
        return std::nullopt;
    }

    void Write(std::string_view bytes) {
        if (file_ == nullptr || error_ != 0) return;
        if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            error_ = errno != 0 ? errno : EIO;
        }
    }

    // Writes out what is buffered and closes the file.
    std::optional<std::string> Close() {
        if (file_ != nullptr) {
            if (std::fflush(file_) != 0 && error_ == 0) error_ = errno;
            if (std::fclose(file_) != 0 && error_ == 0) error_ = errno;
            file_ = nullptr;
        }
        if (error_ != 0) return Reason(error_);
        return std::nullopt;
    }

    std::optional<std::string> Commit() {
        if (temp_.empty()) return std::nullopt;
        if (std::rename(temp_.c_str(), path_.c_str()) != 0) return Reason(errno);
        temp_.clear();
        committed_ = true;
        return std::nullopt;
    }

    // Removes the file this run has put in place.
    void Revoke() {
        if (committed_) std::remove(path_.c_str());
        committed_ = false;
    }

    void Discard() {
        if (file_ != nullptr) {
            std::fclose(file_);
            file_ = nullptr;
        }
        if (!temp_.empty()) {
            std::remove(temp_.c_str());
            temp_.clear();
        }
    }

private:
    std::string path_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool committed_ = false;
};

struct Outputs {
    std::unique_ptr<PendingFile> screen;
    std::unique_ptr<PendingFile> state;
    std::unique_ptr<PendingFile> trace;

    std::array<PendingFile*, 3> All() const { return {screen.get(), state.get(), trace.get()}; }
};

// Reads the whole keys file; the reason on failure.
std::variant<std::string, std::string> ReadKeysFile(const std::string& path, std::istream& in) {
    using Result = std::variant<std::string, std::string>;
    if (path == "-") {
        std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) return Result(std::in_place_index<1>, "read error");
        return Result(std::in_place_index<0>, std::move(text));
    }
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return Result(std::in_place_index<1>, Reason(errno));
    std::string text;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        text.append(buffer.data(), count);
    }
    const int error = std::ferror(file) != 0 ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(file);
    if (error != 0) return Result(std::in_place_index<1>, Reason(error));
    return Result(std::in_place_index<0>, std::move(text));
}

bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::equivalent(a, b, error)) return true;
    return fs::absolute(a, error).lexically_normal() == fs::absolute(b, error).lexically_normal();
}

int Usage(std::ostream& err, const std::string& problem) {
    err << kProgram << problem << '\n' << kReplayUsage;
    return 2;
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

}  // namespace

std::variant<ReplayOptions, std::string> ParseReplayArgs(const std::vector<std::string>& args) {
    using Result = std::variant<ReplayOptions, std::string>;
    ReplayOptions options;
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 5> valued{{
        {"--keys", &options.keys},
        {"--keys-file", &options.keys_file},
        {"--screen", &options.screen},
        {"--state", &options.state},
        {"--trace", &options.trace},
    }};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            options.help = true;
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
        if (i + 1 == args.size()) return Result("option " + arg + " needs a value");
        if (target->has_value()) return Result("option " + arg + " given twice");
        *target = args[++i];
        if (target != &options.keys && (*target)->empty()) {
            return Result("option " + arg + " needs a file name");
        }
    }
    if (options.help) return options;
    if (options.keys.has_value() == options.keys_file.has_value()) {
        return Result("give exactly one of --keys and --keys-file");
    }
    const std::array<const std::optional<std::string>*, 3> outputs{&options.screen, &options.state,
                                                                   &options.trace};
    for (std::size_t a = 0; a < outputs.size(); ++a) {
        for (std::size_t b = a + 1; b < outputs.size(); ++b) {
            if (outputs[a]->has_value() && outputs[b]->has_value() &&
                SameFile(**outputs[a], **outputs[b])) {
                return Result("the same file " + **outputs[b] + " for two outputs");
            }
        }
    }
    return options;
}

int RunReplay(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
              std::ostream& err) {
    const auto parsed = ParseReplayArgs(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) return Usage(err, *problem);
    const ReplayOptions& options = std::get<ReplayOptions>(parsed);
    if (options.help) {
        out << kReplayUsage << kReplayTokens;
        return 0;
    }

    std::string text;
    if (options.keys) {
        text = *options.keys;
    } else {
        auto read = ReadKeysFile(*options.keys_file, in);
        if (read.index() == 1) {
            const std::string name =
                *options.keys_file == "-" ? "standard input" : *options.keys_file;
            err << kProgram << "cannot read keys file " << name << ": " << std::get<1>(read)
                << '\n';
            return 1;
        }
        text = std::move(std::get<0>(read));
    }

    auto script = ParseKeyScript(text);
    if (const auto* error = std::get_if<KeyScriptError>(&script)) {
        err << kProgram << Describe(*error) << '\n';
        return 2;
    }

    Outputs outputs;
    if (options.screen) outputs.screen = std::make_unique<PendingFile>(*options.screen);
    if (options.state) outputs.state = std::make_unique<PendingFile>(*options.state);
    if (options.trace) outputs.trace = std::make_unique<PendingFile>(*options.trace);
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Open()) return CannotWrite(err, *output, *reason, outputs);
    }

    ReplaySession session(std::move(std::get<KeyScript>(script)));
    try {
        if (outputs.trace) {
            PendingFile& trace = *outputs.trace;
            session.Run([&trace](const Game& game, std::optional<std::string_view> token,
                                 std::optional<std::string_view> press) {
                trace.Write(TraceLine(game, token, press));
            });
            trace.Write(TraceLine(session.game(), std::nullopt));
        } else {
            session.Run();
        }
    } catch (const std::exception& failure) {
        err << kProgram << "the game failed: " << failure.what() << '\n';
        for (PendingFile* output : outputs.All()) {
            if (output != nullptr) output->Discard();
        }
        return 1;
    }

    if (outputs.state) outputs.state->Write(StateJson(session.game()));
    if (outputs.screen) {
        const std::string png = EncodePalettePng(session.screen().picture());
        if (png.empty()) return CannotWrite(err, *outputs.screen, "PNG encoding failed", outputs);
        outputs.screen->Write(png);
    }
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

}  // namespace chess
