#include "platform/journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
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

void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A journal's text, read without following a link.
JournalStore::Existing ReadFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) return {};
    if (fd < 0) return {std::nullopt, errno == ELOOP ? "a symbolic link" : Reason(errno)};
    JournalStore::Existing existing;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        existing.problem = Reason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        existing.problem = "not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > FileJournal::kMaxBytes) {
        existing.problem = "too large for a journal (" + std::to_string(info.st_size) + " bytes)";
    } else {
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        while (got < text.size()) {
            const ssize_t n = read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) existing.problem = Reason(errno);
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        text.resize(got);
        if (!existing.problem) existing.text = std::move(text);
    }
    close(fd);
    return existing;
}

// Moves `from` to `to` unless something (a link included) is there. 0, or
// the error. A link is moved as the link.
int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
        if (unlink(from.c_str()) == 0) return 0;
        const int error = errno;
        unlink(to.c_str());
        return error;
    }
    if (errno == EEXIST || errno == ENOENT) return errno;
    // No hard links here (or a folder): rename what does not exist yet.
    struct stat info {};
    if (lstat(to.c_str(), &info) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `from` to `base`, or the first of `base`.2, .3, ... that is free.
std::optional<std::string> MoveAside(const std::string& from, const std::string& base) {
    for (int n = 1; n <= 1000; ++n) {
        const std::string to = base + (n == 1 ? "" : "." + std::to_string(n));
        const int error = MoveWithoutReplacing(from, to);
        if (error == 0) return to;
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

// The time now, as a kept game is named: 2026-12-25T183207Z.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H%M%SZ", &utc);
    return text;
}

// The kept games' names in `games`, oldest first.
std::vector<std::string> KeptNames(const std::string& games) {
    std::vector<std::string> names;
    const int fd = open(games.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* const dir = fd < 0 ? nullptr : fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name.size() > 5 && name.ends_with(".keys") && name[0] != '.') names.emplace_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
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
    std::unique_ptr<FileJournal> journal(new FileJournal(folder, -1, std::move(say)));
    journal->SetAsideOdd(kLock, false);
    const std::string lock = journal->Path(kLock);
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return "cannot write in the journal folder " + folder + ": " + Reason(errno);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return "another chessboard is using the journal in " + folder;
        return "cannot lock " + lock + ": " + Reason(error);
    }
    journal->lock_fd_ = fd;
    return journal;
}

std::vector<FileJournal::KeptGame> FileJournal::KeptGames(const std::string& folder) {
    const std::string games = folder + "/" + std::string(kGames);
    std::vector<KeptGame> kept;
    const std::vector<std::string> names = KeptNames(games);
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        kept.push_back({*name, ReadFile(games + "/" + *name).text});
    return kept;
}

FileJournal::FileJournal(std::string folder, int lock_fd, Say say)
    : folder_(std::move(folder)), lock_fd_(lock_fd), say_(std::move(say)) {}

FileJournal::~FileJournal() {
    CloseFile();
    if (lock_fd_ >= 0) close(lock_fd_);  // and the lock goes with it
}

std::string FileJournal::Path(std::string_view name) const {
    std::string path = folder_;
    path += '/';
    path += name;
    return path;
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

void FileJournal::SetAsideOdd(std::string_view name, bool folder) {
    const std::string path = Path(name);
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || (folder ? S_ISDIR(info.st_mode) : S_ISREG(info.st_mode)))
        return;
    const char* what = S_ISLNK(info.st_mode) ? "a symbolic link" : "not a regular file";
    if (folder && !S_ISLNK(info.st_mode)) what = "not a folder";
    const auto kept = MoveAside(path, path + ".bad");
    if (say_) say_(path + ": " + what + "; " + (kept ? "kept as " + *kept : "left as it is"));
}

int FileJournal::MoveToGames(std::string& kept) {
    SetAsideOdd(kGames, true);
    const std::string games = Path(kGames);
    if (mkdir(games.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    // Named after the newest of the same second, even one pruned since.
    const std::string stamp = Stamp();
    std::vector<std::string> names = KeptNames(games);
    int n = 1;
    if (!names.empty() && names.back().starts_with(stamp + "-"))
        n = std::atoi(names.back().c_str() + stamp.size() + 1) + 1;
    int error = EEXIST;
    for (; n <= 999 && error == EEXIST; ++n) {
        char suffix[24] = {};
        std::snprintf(suffix, sizeof suffix, "-%03d.keys", n);
        kept = games + "/" + stamp + suffix;
        error = MoveWithoutReplacing(Name(), kept);
    }
    if (error != 0) return error;
    SyncFolder(games);
    SyncFolder(folder_);
    names = KeptNames(games);
    for (std::size_t i = 0; i + kKeptGames < names.size(); ++i)
        unlink((games + "/" + names[i]).c_str());
    return 0;
}

JournalStore::Existing FileJournal::Read() {
    return ReadFile(Name());
}

std::optional<std::string> FileJournal::SetAside() {
    CloseFile();
    auto kept = MoveAside(Name(), Path(kBad));
    if (kept) SyncFolder(folder_);
    return kept;
}

std::optional<std::string> FileJournal::Keep() {
    CloseFile();
    std::string kept;
    if (const int error = MoveToGames(kept); error != 0)
        return "cannot keep " + Name() + " in " + Path(kGames) + ": " + Reason(error);
    return std::nullopt;
}

void FileJournal::Drop() {
    CloseFile();
    struct stat info {};
    if (lstat(Name().c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(Name().c_str());
}

std::optional<std::string> FileJournal::Begin(std::string_view header) {
    CloseFile();
    const std::string path = Name();
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) {
            if (auto error = Keep()) return error;
        } else if (auto kept = SetAside()) {
            if (say_) say_(path + ": not a journal; kept as " + *kept);
        }
    }
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return "cannot make " + path + ": " + Reason(errno);
    std::string line(header);
    line += '\n';
    if (const int error = WriteAll(fd, line); error != 0 || !Sync(fd)) {
        const int reason = error != 0 ? error : errno;
        close(fd);
        return "cannot write " + path + ": " + Reason(reason);
    }
    fd_ = fd;
    SyncFolder(folder_);
    return std::nullopt;
}

std::optional<std::string> FileJournal::Continue(std::size_t size) {
    CloseFile();
    const std::string path = Name();
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return "cannot write " + path + ": " + Reason(errno);
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return "cannot write " + path + ": not a regular file";
    }
    // The cut last token goes, or the next key would be glued to it.
    if (static_cast<std::uintmax_t>(info.st_size) > size &&
        (ftruncate(fd, static_cast<off_t>(size)) != 0 || !Sync(fd))) {
        const int error = errno;
        close(fd);
        return "cannot write " + path + ": " + Reason(error);
    }
    fd_ = fd;
    return std::nullopt;
}

void FileJournal::Append(std::string_view line) {
    if (fd_ < 0) return;
    if (const int error = WriteAll(fd_, line); error != 0) Fail("write", error);
}

void FileJournal::Flush() {
    if (fd_ >= 0 && !Sync(fd_)) Fail("write", errno);
}

void FileJournal::Finish() {
    if (fd_ < 0) return;
    Flush();
    if (fd_ < 0) return;
    CloseFile();
    const Existing text = ReadFile(Name());
    std::string kept;
    if (const int error = MoveToGames(kept); error != 0) {
        if (say_) say_("cannot keep " + Name() + " in " + Path(kGames) + ": " + Reason(error));
        return;
    }
    // The last game: a copy of the kept one, put in place in one rename.
    SetAsideOdd(kLast, false);
    const std::string last = Path(kLast);
    const std::string fresh = last + ".new";
    unlink(fresh.c_str());
    const int fd = open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    int error = fd < 0 ? errno : text.text ? WriteAll(fd, *text.text) : EIO;
    if (fd >= 0 && error == 0 && !Sync(fd)) error = errno;
    if (fd >= 0) close(fd);
    if (error == 0 && rename(fresh.c_str(), last.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(fresh.c_str());
        if (say_) say_("cannot keep " + kept + " as " + last + ": " + Reason(error));
    }
    SyncFolder(folder_);
}

}  // namespace chess
