#include "replay/pending_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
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
    std::string name = target_.string() + ".tmp-XXXXXX";
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        const int error = errno;
        // Making the file is what was asked; replacing one is done through
        // a new file beside it, which its folder may refuse.
        if (!exists) return Reason(error);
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
    if (std::rename(temp_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        return "cannot rename " + temp_ + " to it: " + Reason(error);
    }
    temp_.clear();
    committed_ = true;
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

void PendingFile::Revoke() {
    if (committed_) std::remove(target_.c_str());
    committed_ = false;
}

void PendingFile::Discard() {
    if (file_ != nullptr) {
        std::fclose(file_);
        file_ = nullptr;
    }
    if (!temp_.empty()) {
        std::remove(temp_.c_str());
        temp_.clear();
    }
}

}  // namespace chess
