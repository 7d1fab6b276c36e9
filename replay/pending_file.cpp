#include "replay/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace chess {

namespace fs = std::filesystem;

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

// The file to replace: where the links lead. A device or pipe, say
// /dev/stdout, is opened by its own name.
fs::path Target(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return path;
    return ResolveLinks(path);
}

// The folder a file is in, as a message names it.
std::string Folder(const fs::path& file) {
    const fs::path folder = file.parent_path();
    return folder.empty() ? "." : folder.string();
}

// A name for a temporary beside `file`, for mkstemp: the file's name and
// ".tmp-XXXXXX", the name cut short where the folder's limit on a name
// leaves no room for the ending (a name of 250 bytes is still written).
std::string TempPattern(const fs::path& file) {
    constexpr std::string_view kEnding = ".tmp-XXXXXX";
    const fs::path folder = file.parent_path();
    long limit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    if (limit <= 0) limit = NAME_MAX;
    const std::size_t room =
        static_cast<std::size_t>(limit) > kEnding.size() + 1 ? limit - kEnding.size() : 1;
    std::string name = file.filename().string();
    if (name.size() > room) {
        // Not in the middle of a UTF-8 character.
        std::size_t cut = room;
        while (cut > 1 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return (folder / name).string() + std::string(kEnding);
}

}  // namespace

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

PendingFile::PendingFile(std::string path)
    : path_(std::move(path)),
      standard_output_(path_ == "-"),
      target_(standard_output_ ? fs::path() : Target(path_)) {
    if (standard_output_) path_ = "standard output";
}

std::optional<std::string> PendingFile::Open() {
    if (standard_output_) return OpenStandardOutput();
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
    std::string name = TempPattern(target_);
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        // Making the file is what was asked; replacing one is done through
        // a new file beside it, which its folder may refuse. A name too
        // long is the temporary's, the file's own being short enough.
        if (!exists && error != ENAMETOOLONG) return Reason(error);
        return "cannot create a temporary file in " + Folder(target_) + ": " + Reason(error);
    }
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

void PendingFile::Write(std::string_view bytes) {
    if (file_ == nullptr || error_ != 0) return;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        error_ = errno != 0 ? errno : EIO;
    }
}

std::optional<std::string> PendingFile::Close() {
    if (file_ == nullptr) {
        if (error_ != 0) return Reason(error_);
        return std::nullopt;
    }
    if (std::fflush(file_) != 0 && error_ == 0) error_ = errno;
    if (error_ != 0) return Reason(error_);
    if (standard_output_) return std::nullopt;  // read back by Deliver
    if (!temp_.empty() && fsync(fileno(file_)) != 0) {
        const int error = errno;
        return "cannot make its bytes safe on disk (fsync): " + Reason(error);
    }
    const int closed = std::fclose(file_);
    file_ = nullptr;
    if (closed != 0) return Reason(errno);
    return std::nullopt;
}

std::optional<std::string> PendingFile::Deliver(const Sink& sink) {
    if (!standard_output_ || file_ == nullptr) return std::nullopt;
    const auto cannot_read = [] {
        const int error = errno;
        return "cannot read back its temporary file: " + Reason(error);
    };
    if (std::fseek(file_, 0, SEEK_SET) != 0) return cannot_read();
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const std::size_t count = std::fread(buffer.data(), 1, buffer.size(), file_);
        if (count == 0) break;
        if (auto problem = sink(std::string_view(buffer.data(), count))) return problem;
    }
    if (std::ferror(file_) != 0) return cannot_read();
    return std::nullopt;
}

std::optional<std::string> PendingFile::Commit() {
    if (temp_.empty()) return std::nullopt;
    if (auto problem = Replace()) return problem;
    committed_ = true;
    return std::nullopt;
}

// The temporary takes the target's place. A file there is exchanged with
// it in one step, so that the old file lives on whole under the temporary's
// name; where the file system has no exchange, the old file gets a second
// name of its own first.
std::optional<std::string> PendingFile::Replace() {
    const auto cannot_rename = [this](int error) {
        return "cannot rename " + temp_ + " to it: " + Reason(error);
    };
    struct stat info {};
    if (lstat(target_.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        // No file to keep: a new one, or a folder that rename refuses.
        if (std::rename(temp_.c_str(), target_.c_str()) != 0) return cannot_rename(errno);
        temp_.clear();
        return std::nullopt;
    }
    if (renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
        old_ = std::exchange(temp_, {});
        return std::nullopt;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return cannot_rename(errno);
    std::string aside = TempPattern(target_);
    const int fd = mkstemp(aside.data());
    if (fd < 0) {
        const int error = errno;
        return "cannot keep the old file aside in " + Folder(target_) + ": " + Reason(error);
    }
    close(fd);
    unlink(aside.c_str());
    if (link(target_.c_str(), aside.c_str()) != 0) {
        const int error = errno;
        return "cannot keep the old file aside (link): " + Reason(error);
    }
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        unlink(aside.c_str());
        return cannot_rename(error);
    }
    old_ = std::move(aside);
    temp_.clear();
    return std::nullopt;
}

std::optional<std::string> PendingFile::OpenStandardOutput() {
    const char* dir = std::getenv("TMPDIR");
    const std::string folder = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
    std::string name = folder + "/chessboard-replay-out-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        return "cannot create a temporary file in " + folder + ": " + Reason(error);
    }
    unlink(name.c_str());
    file_ = fdopen(fd, "w+b");
    if (file_ == nullptr) {
        const int error = errno;
        close(fd);
        return Reason(error);
    }
    return std::nullopt;
}

std::optional<std::string> PendingFile::Revoke() {
    if (!committed_) return std::nullopt;
    committed_ = false;
    if (!old_.empty()) {
        if (std::rename(old_.c_str(), target_.c_str()) != 0) {
            const int error = errno;
            return "its old file stays as " + old_ + ": " + Reason(error);
        }
        old_.clear();
        return std::nullopt;
    }
    if (unlink(target_.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        return "cannot remove it again: " + Reason(error);
    }
    return std::nullopt;
}

void PendingFile::Settle() {
    committed_ = false;
    if (old_.empty()) return;
    unlink(old_.c_str());
    old_.clear();
}

std::optional<std::string> PendingFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (temp_.empty()) return std::nullopt;
    const std::string temp = std::exchange(temp_, {});
    if (unlink(temp.c_str()) != 0 && errno != ENOENT) {
        const int error = errno;
        return "its temporary " + temp + " stays: " + Reason(error);
    }
    return std::nullopt;
}

}  // namespace chess
