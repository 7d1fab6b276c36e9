#include "platform/journal_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace chess {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// mkdir -p, new folders private to the user. Nothing, or why not.
std::optional<std::string> MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return part + ": " + Reason(errno);
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return folder + ": " + Reason(errno);
    if (!S_ISDIR(info.st_mode)) return folder + ": " + Reason(ENOTDIR);
    return std::nullopt;
}

// Writes all of `bytes`: one write() unless the system takes fewer.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (wrote == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

// fsync, where the file system can: one that cannot (EINVAL) keeps the
// file as well as it is able to.
bool Sync(int fd) {
    return fsync(fd) == 0 || errno == EINVAL;
}

// Moves `from` to `to` unless `to` exists. 0, or the error.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return 0;
        const int error = errno;
        unlink(to.c_str());
        return error;
    }
    if (errno == EEXIST) return EEXIST;
    // No hard links here (or a folder): rename what does not exist yet.
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0) return EEXIST;
    if (rename(from.c_str(), to.c_str()) != 0) return errno;
    return 0;
}

}  // namespace

std::optional<std::string> FileJournal::DefaultFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (IsAbsolute(state)) return std::string(state) + "/chessboard";
    const char* home = std::getenv("HOME");
    if (!IsAbsolute(home)) {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (!IsAbsolute(home)) return std::nullopt;
    return std::string(home) + "/.local/state/chessboard";
}

std::variant<std::unique_ptr<FileJournal>, std::string> FileJournal::Open(const std::string& folder,
                                                                          Say say) {
    if (folder.empty() || folder[0] != '/')
        return "the journal folder \"" + folder + "\" is not absolute";
    if (const auto error = MakeFolders(folder)) return "cannot make the journal folder " + *error;
    const std::string lock = folder + "/" + std::string(kLock);
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return "cannot write in the journal folder " + folder + ": " + Reason(errno);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return "another chessboard is using the journal in " + folder;
        return "cannot lock " + lock + ": " + Reason(error);
    }
    return std::unique_ptr<FileJournal>(new FileJournal(folder, fd, std::move(say)));
}

FileJournal::FileJournal(std::string folder, int lock_fd, Say say)
    : folder_(std::move(folder)), lock_fd_(lock_fd), say_(std::move(say)) {}

FileJournal::~FileJournal() {
    CloseFile();
    if (lock_fd_ >= 0) close(lock_fd_);  // and the lock goes with it
}

std::string FileJournal::Path(std::string_view name) const {
    return folder_ + "/" + std::string(name);
}

void FileJournal::SyncFolder() {
    const int fd = open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

void FileJournal::CloseFile() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void FileJournal::Fail(const std::string& what, int error) {
    CloseFile();
    if (say_) {
        say_("cannot " + what + " " + Name() + ": " + Reason(error) +
             "; the game goes on without a journal");
    }
}

JournalStore::Existing FileJournal::Read() {
    const std::string path = Name();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        return {std::nullopt, Reason(errno)};
    }
    Existing existing;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        existing.problem = Reason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        existing.problem = "not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > kMaxBytes) {
        existing.problem = "too large for a journal (" + std::to_string(info.st_size) + " bytes)";
    } else {
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                existing.problem = Reason(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (!existing.problem) existing.text = std::move(text);
    }
    close(fd);
    return existing;
}

std::optional<std::string> FileJournal::SetAside() {
    const std::string from = Name();
    for (int n = 1; n <= 1000; ++n) {
        const std::string to = Path(kBad) + (n == 1 ? "" : "." + std::to_string(n));
        const int error = MoveWithoutReplacing(from, to);
        if (error == 0) {
            SyncFolder();
            return to;
        }
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> FileJournal::Begin(std::string_view header) {
    CloseFile();
    const std::string path = Name();
    if (rename(path.c_str(), Path(kLast).c_str()) != 0 && errno != ENOENT) {
        return "cannot keep " + path + " as " + std::string(kLast) + ": " + Reason(errno);
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot make " + path + ": " + Reason(errno);
    std::string line(header);
    line += '\n';
    if (const int error = WriteAll(fd, line); error != 0 || !Sync(fd)) {
        const int reason = error != 0 ? error : errno;
        close(fd);
        return "cannot write " + path + ": " + Reason(reason);
    }
    fd_ = fd;
    SyncFolder();
    return std::nullopt;
}

std::optional<std::string> FileJournal::Continue(std::size_t size) {
    CloseFile();
    const std::string path = Name();
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    if (fd < 0) return "cannot write " + path + ": " + Reason(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return "cannot write " + path + ": not a regular file";
    }
    if (static_cast<std::uintmax_t>(info.st_size) > size) {
        // The cut last token goes, or the next key would be glued to it.
        if (ftruncate(fd, static_cast<off_t>(size)) != 0 || !Sync(fd)) {
            const int error = errno;
            close(fd);
            return "cannot write " + path + ": " + Reason(error);
        }
    }
    fd_ = fd;
    return std::nullopt;
}

void FileJournal::Append(std::string_view line) {
    if (fd_ < 0) return;
    if (const int error = WriteAll(fd_, line); error != 0) Fail("write", error);
}

void FileJournal::Flush() {
    if (fd_ < 0) return;
    if (!Sync(fd_)) Fail("write", errno);
}

void FileJournal::Finish() {
    if (fd_ < 0) return;
    Flush();
    if (fd_ < 0) return;
    CloseFile();
    const std::string path = Name();
    if (rename(path.c_str(), Path(kLast).c_str()) != 0) {
        if (say_) {
            say_("cannot keep " + path + " as " + std::string(kLast) + ": " + Reason(errno));
        }
        return;
    }
    SyncFolder();
}

}  // namespace chess
