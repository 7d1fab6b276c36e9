/*
 * Hands out two sources over the same script bytes, one for each reading. Text is simply read
 * twice, and a regular file is moved back to the offset it had when its descriptor was set. A
 * stream, pipe or other descriptor is copied to a temporary file as First's source is read, and
 * Second reads that copy, so there First must be called and its source read to the end before
 * Second is.
 */
#include "journal/key_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/state_files.h"

namespace chess {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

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
        // Written before the bytes are handed on, so a reading that succeeds leaves a whole copy;
        // a failed write ends it as a read error does.
        if (const int error =
                state_files::WriteAll(copy_, std::string_view(buffer.data(), *count))) {
            error_ = "cannot keep a copy of it in a temporary file: " + Reason(error);
            return std::nullopt;
        }
        return count;
    }

private:
    KeySource& source_;
    int copy_;
};

}  // namespace

KeysInput::~KeysInput() {
    if (owned_fd_ >= 0) close(owned_fd_);
    if (copy_ >= 0) close(copy_);
}

void KeysInput::SetFd(int fd) {
    fd_ = fd;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        // For a pipe or terminal start_ stays -1, which sends First on to the copying path.
        file_ = info;
        start_ = lseek(fd, 0, SEEK_CUR);
    }
}

std::optional<std::string> KeysInput::Open(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Reason(errno);
    owned_fd_ = fd;
    SetFd(fd);
    return std::nullopt;
}

std::variant<KeySource*, std::string> KeysInput::First() {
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
    // The open descriptor keeps the file alive without its name, so nothing is left behind even if
    // the process is killed.
    unlink(path.c_str());
    return Result(&Make<KeptSource>(*source, copy_));
}

std::variant<KeySource*, std::string> KeysInput::Second() {
    using Result = std::variant<KeySource*, std::string>;
    if (text_) return Result(&Make<TextKeySource>(*text_));
    const int fd = copy_ >= 0 ? copy_ : fd_;
    const off_t start = copy_ >= 0 ? 0 : start_;
    // The first reading moved the offset, by writing the copy or by reading the file, so it has to
    // be set back.
    if (lseek(fd, start, SEEK_SET) < 0) return Result(Reason(errno));
    return Result(&Make<FdKeySource>(fd));
}

KeyScriptReader::Status CheckScript(KeyScriptReader& reader) {
    KeyScriptReader::Status status = KeyScriptReader::Status::Token;
    while ((status = reader.Next()) == KeyScriptReader::Status::Token) {
    }
    return status;
}

}  // namespace chess
