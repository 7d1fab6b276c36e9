#include "replay/replay.h"

#include <fcntl.h>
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
#include "platform/keys.h"
#include "platform/scripted_keyboard.h"
#include "replay/png_writer.h"
#include "replay/speech_writer.h"
#include "replay/state_json.h"

namespace chess {

Input ReplayInput::PollInput() {
    if (reader_ == nullptr) {
        if (read_ >= script_.inputs.size()) throw KeysExhausted{};
        return script_.inputs[read_++];
    }
    switch (reader_->Next()) {
        case KeyScriptReader::Status::Token:
            break;
        case KeyScriptReader::Status::End:
            throw KeysExhausted{};
        case KeyScriptReader::Status::BadToken:
        case KeyScriptReader::Status::ReadFailed:
            throw ScriptStopped{};
    }
    ++read_;
    return reader_->input();
}

std::string_view ReplayInput::token() const {
    if (reader_ == nullptr) return script_.tokens[read_ - 1];
    return reader_->token();
}

ReplaySession::ReplaySession(KeyScript script)
    : input_(std::move(script)), keyboard_(input_), game_(screen_, keyboard_) {
    keyboard_.Attach(game_);
}

ReplaySession::ReplaySession(KeyScriptReader& reader)
    : input_(reader), keyboard_(input_), game_(screen_, keyboard_) {
    keyboard_.Attach(game_);
}

bool ReplaySession::Run(const ReadHook& on_read) {
    keyboard_.SetKeyHook([this, &on_read](const std::string& key, const PointerPress* press) {
        if (!on_read) return;
        // The token of the input handed out last: the key's own, or the
        // press it came from.
        const std::string_view token = input_.token();
        if (press == nullptr) {
            on_read(game_, token, std::nullopt);
        } else if (key.empty()) {
            on_read(game_, std::nullopt, token);
        } else {
            const std::string name = KeyName(key);
            on_read(game_, std::string_view(name), token);
        }
    });
    bool complete = true;
    try {
        MainLoop(game_);
    } catch (const KeysExhausted&) {
        // The game stays in the wait that found no key.
    } catch (const ProgramExit&) {
        game_.phase = Phase::Exited;
    } catch (const ScriptStopped&) {
        complete = false;
    }
    keyboard_.SetKeyHook({});
    return complete;
}

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kProgram = "chessboard-replay: ";

std::string Reason(int error) {
    return std::strerror(error);
}

// Where a path's symbolic links lead, link after link; the path itself when
// it is none. An output is written where its link points, as a shell's
// redirection would write it.
fs::path ResolveLinks(const fs::path& path) {
    fs::path current = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(current, error))) return current;
        const fs::path target = fs::read_symlink(current, error);
        if (error) return current;
        current = target.is_absolute() ? target : current.parent_path() / target;
    }
    return current;  // a loop of links: opening it says so
}

// An output file, written to a temporary beside it and renamed over it only
// when every output is complete. A device or pipe (say /dev/stdout) is
// written directly. A symbolic link is followed: the file it leads to is
// replaced, the link stays.
class PendingFile {
public:
    explicit PendingFile(std::string path) : path_(std::move(path)), target_(Target(path_)) {}
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Discard(); }

    const std::string& path() const { return path_; }

    // Nothing, or the reason the file cannot be written.
    std::optional<std::string> Open() {
        struct stat info {};
        const bool exists = stat(target_.c_str(), &info) == 0;
        if (exists) {
            if (S_ISDIR(info.st_mode)) return Reason(EISDIR);
            if (!S_ISREG(info.st_mode)) {
                file_ = std::fopen(target_.c_str(), "wb");
                if (file_ == nullptr) return Reason(errno);
                return std::nullopt;
            }
            // A file the user may not write is not replaced behind their
            // back, as cp would not overwrite it.
            if (faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) return Reason(errno);
        } else if (errno != ENOENT) {
            return Reason(errno);
        }
        std::string name = target_.string() + ".tmp-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) return Reason(errno);
        temp_ = std::move(name);
        if (exists) {
            // The new file keeps the old one's permissions and, where we
            // may give it, its owner.
            fchmod(fd, info.st_mode & 07777);
            if (fchown(fd, info.st_uid, info.st_gid) != 0) {
                // Not ours to give: the file is ours now, as cp's would be.
            }
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(fd, 0666 & ~mask);
        }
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
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) return Reason(errno);
        temp_.clear();
        committed_ = true;
        return std::nullopt;
    }

    // Removes the file this run has put in place.
    void Revoke() {
        if (committed_) std::remove(target_.c_str());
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
    // The file to replace: where the links lead. A device or pipe, say
    // /dev/stdout, is opened by its own name.
    static fs::path Target(const std::string& path) {
        struct stat info {};
        if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return path;
        return ResolveLinks(path);
    }

    std::string path_;
    fs::path target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool committed_ = false;
};

struct Outputs {
    std::unique_ptr<PendingFile> screen;
    std::unique_ptr<PendingFile> state;
    std::unique_ptr<PendingFile> trace;
    std::unique_ptr<PendingFile> speech;

    std::array<PendingFile*, 4> All() const {
        return {screen.get(), state.get(), trace.get(), speech.get()};
    }
};

// A source whose bytes are also kept in a file, for a second reading.
class KeptSource final : public KeySource {
public:
    KeptSource(KeySource& source, int copy) : source_(source), copy_(copy) {}

    std::optional<std::size_t> Read(std::span<char> buffer) override {
        const std::optional<std::size_t> count = source_.Read(buffer);
        if (!count) {
            error_ = source_.error();
            return std::nullopt;
        }
        std::size_t done = 0;
        while (done < *count) {
            const ssize_t written = write(copy_, buffer.data() + done, *count - done);
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                error_ = "cannot keep a copy of it in a temporary file: " +
                         Reason(written < 0 ? errno : ENOSPC);
                return std::nullopt;
            }
            done += static_cast<std::size_t>(written);
        }
        return count;
    }

private:
    KeySource& source_;
    int copy_;
};

// The keys, to be read twice: --keys TEXT, a keys file, or standard input
// as a stream or a file descriptor.
class KeysInput {
public:
    KeysInput() = default;
    KeysInput(const KeysInput&) = delete;
    KeysInput& operator=(const KeysInput&) = delete;
    ~KeysInput() {
        if (owned_fd_ >= 0) close(owned_fd_);
        if (copy_ >= 0) close(copy_);
    }

    // The name messages give it.
    std::string name;

    void SetText(std::string_view text) { text_ = text; }
    void SetStream(std::istream& in) { stream_ = &in; }
    void SetFd(int fd) {
        fd_ = fd;
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
            file_ = info;
            start_ = lseek(fd, 0, SEEK_CUR);
        }
    }
    // Nothing, or the reason the file cannot be opened.
    std::optional<std::string> Open(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Reason(errno);
        owned_fd_ = fd;
        SetFd(fd);
        return std::nullopt;
    }

    // The regular file the keys come from, if they do.
    const std::optional<struct stat>& file() const { return file_; }

    // The first reading's source, or the reason there is none.
    std::variant<KeySource*, std::string> First() {
        using Result = std::variant<KeySource*, std::string>;
        if (text_) return Result(&Make<TextKeySource>(*text_));
        KeySource* source = nullptr;
        if (stream_ != nullptr) {
            source = &Make<StreamKeySource>(*stream_);
        } else {
            source = &Make<FdKeySource>(fd_);
            if (file_ && start_ >= 0) return Result(source);  // read again from `start_`
        }
        // Neither seekable nor in memory: keep a copy while reading.
        const char* dir = std::getenv("TMPDIR");
        std::string path = std::string(dir != nullptr && dir[0] != '\0' ? dir : "/tmp") +
                           "/chessboard-replay-keys-XXXXXX";
        copy_ = mkstemp(path.data());
        if (copy_ < 0) {
            return Result("cannot keep a copy of it in a temporary file: " + Reason(errno));
        }
        unlink(path.c_str());
        return Result(&Make<KeptSource>(*source, copy_));
    }

    // The second reading's source, or the reason there is none.
    std::variant<KeySource*, std::string> Second() {
        using Result = std::variant<KeySource*, std::string>;
        if (text_) return Result(&Make<TextKeySource>(*text_));
        const int fd = copy_ >= 0 ? copy_ : fd_;
        const off_t start = copy_ >= 0 ? 0 : start_;
        if (lseek(fd, start, SEEK_SET) < 0) return Result(Reason(errno));
        return Result(&Make<FdKeySource>(fd));
    }

private:
    template <typename Source, typename... Args>
    KeySource& Make(Args&&... args) {
        sources_.push_back(std::make_unique<Source>(std::forward<Args>(args)...));
        return *sources_.back();
    }

    std::optional<std::string_view> text_;
    std::istream* stream_ = nullptr;
    int fd_ = -1;
    int owned_fd_ = -1;
    std::optional<struct stat> file_;
    off_t start_ = -1;
    int copy_ = -1;
    std::vector<std::unique_ptr<KeySource>> sources_;
};

// Two outputs are the same file when one path names what the other does,
// through links or not; devices and pipes (say /dev/null twice) are not
// files to keep apart.
bool SameFile(const std::string& a, const std::string& b) {
    struct stat info_a {};
    struct stat info_b {};
    const bool a_exists = stat(a.c_str(), &info_a) == 0;
    const bool b_exists = stat(b.c_str(), &info_b) == 0;
    if (a_exists && b_exists) {
        return S_ISREG(info_a.st_mode) && info_a.st_dev == info_b.st_dev &&
               info_a.st_ino == info_b.st_ino;
    }
    if (a_exists != b_exists) return false;
    // Neither is there yet: where would each be made?
    std::error_code error;
    const fs::path full_a = fs::weakly_canonical(fs::absolute(ResolveLinks(a), error), error);
    const fs::path full_b = fs::weakly_canonical(fs::absolute(ResolveLinks(b), error), error);
    return full_a.lexically_normal() == full_b.lexically_normal();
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
    err << kProgram << "cannot read keys file " << input.name << ": " << reader.read_error()
        << '\n';
    return 1;
}

// Standard input for `--keys-file -`.
using StandardInput = std::variant<std::istream*, int>;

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
        if (auto reason = input.Open(*options.keys_file)) {
            err << kProgram << "cannot read keys file " << input.name << ": " << *reason << '\n';
            return 1;
        }
    }

    // An output must not overwrite the script it plays.
    if (const auto& keys_file = input.file()) {
        for (const std::optional<std::string>* output :
             {&options.screen, &options.state, &options.trace, &options.speech}) {
            struct stat info {};
            if (!output->has_value() || stat((*output)->c_str(), &info) != 0) continue;
            if (info.st_dev == keys_file->st_dev && info.st_ino == keys_file->st_ino) {
                err << kProgram << "the output " << **output << " is the keys file " << input.name
                    << "; nothing written\n";
                return 2;
            }
        }
    }

    // First reading: every token is checked before anything is written.
    {
        auto first = input.First();
        if (const auto* reason = std::get_if<std::string>(&first)) {
            err << kProgram << "cannot read keys file " << input.name << ": " << *reason << '\n';
            return 1;
        }
        KeyScriptReader reader(*std::get<KeySource*>(first));
        KeyScriptReader::Status status = KeyScriptReader::Status::Token;
        while ((status = reader.Next()) == KeyScriptReader::Status::Token) {
        }
        if (status != KeyScriptReader::Status::End) return ReadingStopped(err, input, reader);
    }

    Outputs outputs;
    if (options.screen) outputs.screen = std::make_unique<PendingFile>(*options.screen);
    if (options.state) outputs.state = std::make_unique<PendingFile>(*options.state);
    if (options.trace) outputs.trace = std::make_unique<PendingFile>(*options.trace);
    if (options.speech) outputs.speech = std::make_unique<PendingFile>(*options.speech);
    for (PendingFile* output : outputs.All()) {
        if (output == nullptr) continue;
        if (auto reason = output->Open()) return CannotWrite(err, *output, *reason, outputs);
    }

    // Second reading: the game reads the tokens as it asks for keys.
    auto second = input.Second();
    if (const auto* reason = std::get_if<std::string>(&second)) {
        err << kProgram << "cannot read keys file " << input.name << " again: " << *reason << '\n';
        DiscardAll(outputs);
        return 1;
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

}  // namespace

std::string ReplayHelp() {
    std::string names;
    for (const NamedKey& named : kNamedKeys) {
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
           "  --help               this text\n"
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
           "be written; 2 for a usage error, an unknown key token or an output that is the\n"
           "keys file. On any failure no output file is written.\n";
}

std::variant<ReplayOptions, std::string> ParseReplayArgs(const std::vector<std::string>& args) {
    using Result = std::variant<ReplayOptions, std::string>;
    ReplayOptions options;
    const std::array<std::pair<std::string_view, std::optional<std::string>*>, 6> valued{{
        {"--keys", &options.keys},
        {"--keys-file", &options.keys_file},
        {"--screen", &options.screen},
        {"--state", &options.state},
        {"--trace", &options.trace},
        {"--speech", &options.speech},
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
    const std::array<const std::optional<std::string>*, 4> outputs{&options.screen, &options.state,
                                                                   &options.trace, &options.speech};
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
    return Replay(args, &in, out, err);
}

int RunReplay(const std::vector<std::string>& args, int in_fd, std::ostream& out,
              std::ostream& err) {
    return Replay(args, in_fd, out, err);
}

}  // namespace chess
