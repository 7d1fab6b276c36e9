#include "platform/journal_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <atomic>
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

// A line is stored through the mapping as one block of this many bytes:
// the line, then the spaces that were there.
constexpr std::size_t kBlockBytes = 16;
using Block = char __attribute__((vector_size(kBlockBytes)));
// A block anywhere in the file: stored unaligned, in one instruction.
struct __attribute__((packed, may_alias)) UnalignedBlock {
    Block bytes;
};

// One store where the line fits in a block (every key's line does), so a
// program killed while writing leaves all of the line or none of it.
void StoreLine(char* at, std::string_view line) {
    if (line.size() > kBlockBytes) {
        std::memcpy(at, line.data(), line.size());
        return;
    }
    Block block;
    std::memset(&block, ' ', sizeof block);
    std::memcpy(&block, line.data(), line.size());
    reinterpret_cast<UnalignedBlock*>(at)->bytes = block;
}

// The one mapping a bus error may hit: its file cut short under it by
// another program, or no room on the disk for a page of it.
std::atomic<char*> mapped_window{nullptr};
std::atomic<bool> mapped_window_lost{false};
struct sigaction bus_error_before {};

void OnBusError(int number, siginfo_t* info, void* context) {
    char* const window = mapped_window.load();
    char* const at = static_cast<char*>(info->si_addr);
    if (window != nullptr && at >= window && at < window + FileJournal::kMapBytes &&
        mmap(window, FileJournal::kMapBytes, PROT_READ | PROT_WRITE,
             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0) != MAP_FAILED) {
        // Memory of its own in the file's place: the store goes on, and the
        // journal stops at its next line.
        mapped_window_lost.store(true);
        return;
    }
    if ((bus_error_before.sa_flags & SA_SIGINFO) != 0) {
        bus_error_before.sa_sigaction(number, info, context);
    } else if (bus_error_before.sa_handler != SIG_DFL && bus_error_before.sa_handler != SIG_IGN) {
        bus_error_before.sa_handler(number);
    } else if (bus_error_before.sa_handler == SIG_IGN && info->si_code <= 0) {
        // Sent by a program, and ignored as before.
    } else {
        // Not the journal's: it ends the program as it would have.
        struct sigaction plain {};
        plain.sa_handler = SIG_DFL;
        sigemptyset(&plain.sa_mask);
        sigaction(SIGBUS, &plain, nullptr);
        raise(number);
    }
}

bool CatchBusErrors() {
    static const bool caught = [] {
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &bus_error_before) == 0;
    }();
    return caught;
}

// File systems where a page of a file written through a mapping needs no
// new room on the disk once it was written: elsewhere (copy-on-write file
// systems, network ones) a full disk would be a bus error, so lines go on
// as one write() each.
bool MapsSafely([[maybe_unused]] int fd) {
#ifdef __linux__
    struct statfs info {};
    if (fstatfs(fd, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
        case 0xEF53:      // ext2, ext3, ext4
        case 0x58465342:  // xfs
        case 0x01021994:  // tmpfs
            return true;
        default:
            return false;
    }
#else
    return false;
#endif
}

std::size_t PageBytes() {
    static const std::size_t bytes = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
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
                                                                          Say say, Lines lines) {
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
    return std::unique_ptr<FileJournal>(new FileJournal(folder, fd, std::move(say), lines));
}

FileJournal::FileJournal(std::string folder, int lock_fd, Say say, Lines lines)
    : folder_(std::move(folder)), lock_fd_(lock_fd), lines_(lines), say_(std::move(say)) {}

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
    if (map_ != nullptr) Unmap();
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

void FileJournal::Map(std::size_t used) {
    used_ = reserved_ = synced_ = used;
    if (lines_ == Lines::OneWriteEach || mapped_window.load() != nullptr || !MapsSafely(fd_) ||
        !CatchBusErrors())
        return;
    void* const at = mmap(nullptr, kMapBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (at == MAP_FAILED) return;
    map_ = static_cast<char*>(at);
    mapped_window_lost.store(false);
    mapped_window.store(map_);
    // No room ahead: lines go on as one write() each, which say so if they
    // fail too.
    if (Reserve(used_ + kBlockBytes) != 0) Unmap();
}

int FileJournal::Reserve(std::size_t end) {
    static const std::string spaces(kReserveBytes, ' ');
    while (reserved_ < end) {
        const std::size_t bytes = std::min(kReserveBytes, kMapBytes - reserved_);
        if (bytes == 0) return EFBIG;
        // Appended: the file ends where the room does.
        if (const int error = WriteAll(fd_, std::string_view(spaces).substr(0, bytes)); error != 0)
            return error;
        reserved_ += bytes;
    }
    return 0;
}

bool FileJournal::Unmap() {
    mapped_window.store(nullptr);
    munmap(map_, kMapBytes);
    map_ = nullptr;
    // A file cut short under the mapping keeps what is left of it, and
    // one another program wrote anew keeps what it wrote.
    if (mapped_window_lost.exchange(false)) return false;
    struct stat info {};
    if (fstat(fd_, &info) != 0 || static_cast<std::uintmax_t>(info.st_size) != reserved_)
        return false;
    // The room reserved ahead goes: the file is its lines.
    if (ftruncate(fd_, static_cast<off_t>(used_)) != 0) return false;
    reserved_ = used_;
    return true;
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
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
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
    Map(line.size());
    return std::nullopt;
}

std::optional<std::string> FileJournal::Continue(std::size_t size) {
    CloseFile();
    const std::string path = Name();
    const int fd = open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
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
    Map(std::min(size, static_cast<std::size_t>(info.st_size)));
    return std::nullopt;
}

void FileJournal::Append(std::string_view line) {
    if (fd_ < 0) return;
    const std::size_t room = std::max(kBlockBytes, line.size());
    // A journal that outgrew its mapping goes on with one write() a line.
    if (map_ != nullptr && used_ + room > kMapBytes && !Unmap()) {
        Fail("write", EIO);
        return;
    }
    if (map_ == nullptr) {
        if (const int error = WriteAll(fd_, line); error != 0) Fail("write", error);
        return;
    }
    if (used_ + room > reserved_) {
        if (const int error = Reserve(used_ + room); error != 0) {
            Fail("write", error);
            return;
        }
    }
    StoreLine(map_ + used_, line);
    if (mapped_window_lost.load()) {
        Fail("write", EIO);
        return;
    }
    used_ += line.size();
}

void FileJournal::Flush() {
    if (fd_ < 0) return;
    if (map_ == nullptr) {
        if (!Sync(fd_)) Fail("write", errno);
        return;
    }
    if (mapped_window_lost.load()) {
        Fail("write", EIO);
        return;
    }
    // From the page the last sync ended in, the room reserved ahead too: a
    // file whose size is durable reads as spaces after its lines, never
    // as bytes that were never written.
    const std::size_t from = synced_ / PageBytes() * PageBytes();
    if (reserved_ > from && msync(map_ + from, reserved_ - from, MS_SYNC) != 0) {
        Fail("write", errno);
        return;
    }
    synced_ = used_;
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
