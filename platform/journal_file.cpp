/*
 * Keeps a game's journal as a file in a folder, under a lock held as long as the object lives.
 * Open takes the lock, Begin or Continue opens the file, Append and Flush write to it, and Finish
 * moves it to the kept games and links it as the last game. While fd_ is -1 no file is open and
 * these last three do nothing, so a failed write ends the journal but not the game. Links and
 * other odd things found at the expected paths are moved aside.
 */
#include "platform/journal_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>

#include "platform/state_files.h"

namespace chess {

using namespace state_files;

namespace {

// A null pointer counts as not absolute, so an unset variable falls through to the next choice.
bool IsAbsolute(const char* path) {
    return path != nullptr && path[0] == '/';
}

// The time now, as a kept game is named: 2026-12-25T183207Z.
std::string Stamp() {
    // UTC in fixed-width fields makes the names sort by time as plain text.
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, "%Y-%m-%dT%H%M%SZ", &utc);
    return text;
}

}  // namespace

// Tries XDG_STATE_HOME, then HOME, then the user's entry in the password database, and skips a
// relative path. With just HOME=/root set, the result is /root/.local/state/chessboard.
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
    // Starts without a lock descriptor, so an early return below destroys an object that has
    // nothing to close. Until lock_fd_ is set, fd must be closed by hand.
    std::unique_ptr<FileJournal> journal(new FileJournal(folder, -1, std::move(say)));
    journal->SetAsideOdd(kLock, false);
    const std::string lock = journal->Path(kLock);
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return "cannot write in the journal folder " + folder + ": " + Reason(errno);
    // LOCK_NB returns at once instead of waiting for the other holder. errno is saved first
    // because close may change it.
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) return "another chessboard is using the journal in " + folder;
        return "cannot lock " + lock + ": " + Reason(error);
    }
    journal->lock_fd_ = fd;
    return journal;
}

// Walks the names backwards to put the newest game first. It needs just the folder, not the lock.
std::vector<FileJournal::KeptGame> FileJournal::KeptGames(const std::string& folder) {
    const std::string games = folder + "/" + std::string(kGames);
    std::vector<KeptGame> kept;
    const std::vector<std::string> names = KeysFiles(games);
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        kept.push_back({*name, ReadFile(games + "/" + *name, kMaxBytes).text});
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

// Setting fd_ to -1 makes a second call harmless and turns later writes off.
void FileJournal::CloseFile() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

// Closing the file first makes later calls to Append return early, so the player is told once and
// not at each key.
void FileJournal::Fail(const std::string& what, int error) {
    CloseFile();
    if (say_) {
        say_("cannot " + what + " " + Name() + ": " + Reason(error) +
             "; the game goes on without a journal");
    }
}

// Does nothing when the path is missing or has the expected type. lstat looks at the link itself,
// so even a link to a proper file or folder is moved aside.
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
    std::vector<std::string> names = KeysFiles(games);
    // With a newest name ending in Z-002.keys and the same stamp, atoi reads 002, stops at the
    // dot, and n becomes 3.
    int n = 1;
    if (!names.empty() && names.back().starts_with(stamp + "-"))
        n = std::atoi(names.back().c_str() + stamp.size() + 1) + 1;
    // Starts as EEXIST to enter the loop. A taken name leads to the next number; success or
    // another error ends it. Past 999, EEXIST is what the caller gets.
    int error = EEXIST;
    for (; n <= 999 && error == EEXIST; ++n) {
        char suffix[24] = {};
        std::snprintf(suffix, sizeof suffix, "-%03d.keys", n);
        kept = games + "/" + stamp + suffix;
        error = MoveWithoutReplacing(Name(), kept);
    }
    if (error != 0) return error;
    // The move changed two folders, the one the name left and the one it entered, so both are
    // synced.
    SyncFolder(games);
    SyncFolder(folder_);
    names = KeysFiles(games);
    // Removes the oldest from the front. Adding to i, rather than subtracting from size(), avoids
    // unsigned wraparound when there are fewer than kKeptGames files.
    for (std::size_t i = 0; i + kKeptGames < names.size(); ++i)
        unlink((games + "/" + names[i]).c_str());
    return 0;
}

JournalStore::Existing FileJournal::Read() {
    return ReadFile(Name(), kMaxBytes);
}

// Returns the new path, or nullopt when nothing was moved.
std::optional<std::string> FileJournal::SetAside() {
    CloseFile();
    auto kept = MoveAside(Name(), Path(kBad));
    if (kept) SyncFolder(folder_);
    return kept;
}

// Here nullopt means success and a string is the error, the reverse of SetAside.
std::optional<std::string> FileJournal::Keep() {
    CloseFile();
    std::string kept;
    if (const int error = MoveToGames(kept); error != 0)
        return "cannot keep " + Name() + " in " + Path(kGames) + ": " + Reason(error);
    return std::nullopt;
}

void FileJournal::Drop() {
    CloseFile();
    unlink(Name().c_str());  // a link goes as a link
}

// A regular file already there is filed as a kept game, and anything else is set aside, so no
// earlier journal is overwritten. fd_ is set only once the header is written and synced, so a
// failed Begin leaves no file open.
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
    // O_EXCL makes this fail if something still stands at the path, for instance when SetAside
    // could not move it.
    const int fd =
        open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return "cannot make " + path + ": " + Reason(errno);
    std::string line(header);
    line += '\n';
    if (const int error = WriteAll(fd, line); error != 0 || !Sync(fd)) {
        // WriteAll returns its error, while a failed Sync leaves it in errno, which must be read
        // before close.
        const int reason = error != 0 ? error : errno;
        close(fd);
        return "cannot write " + path + ": " + Reason(reason);
    }
    fd_ = fd;
    SyncFolder(folder_);
    return std::nullopt;
}

// size is how many bytes of the file to keep; a file no longer than that is left as it is.
std::optional<std::string> FileJournal::Continue(std::size_t size) {
    CloseFile();
    const std::string path = Name();
    const int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return "cannot write " + path + ": " + Reason(errno);
    struct stat info {};
    // Checks the open descriptor, not the path, so the file tested is the one that will be
    // written.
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

// Writes the text as given, with no newline added, unlike the header in Begin.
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
    // A failed Flush has closed the file through Fail, and then the journal is not filed as a kept
    // game.
    if (fd_ < 0) return;
    CloseFile();
    std::string kept;
    if (const int error = MoveToGames(kept); error != 0) {
        if (say_) say_("cannot keep " + Name() + " in " + Path(kGames) + ": " + Reason(error));
        return;
    }
    // The last game: the kept file under a second name, put in place in one
    // rename.
    SetAsideOdd(kLast, false);
    const std::string last = Path(kLast);
    const std::string fresh = last + ".new";
    // A link left over from an interrupted run would make linkat fail with EEXIST. The detour
    // through this name is needed because linkat cannot replace an existing file, while rename
    // can.
    unlink(fresh.c_str());
    int error = linkat(AT_FDCWD, kept.c_str(), AT_FDCWD, fresh.c_str(), 0) == 0 ? 0 : errno;
    if (error == 0 && rename(fresh.c_str(), last.c_str()) != 0) error = errno;
    if (error != 0) {
        // The game itself is already kept by now; a failure here costs just the second name.
        unlink(fresh.c_str());
        if (say_) say_("cannot keep " + kept + " as " + last + ": " + Reason(error));
    }
    SyncFolder(folder_);
}

}  // namespace chess
