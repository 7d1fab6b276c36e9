#include "platform/journal_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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

// The user a file belongs to, by name where the system knows one.
std::string Owner(uid_t uid) {
    const passwd* user = getpwuid(uid);
    if (user != nullptr && user->pw_name != nullptr) return user->pw_name;
    return "user " + std::to_string(uid);
}

// Why `path` could not be opened or made (`error`), told with whose it is
// (or the folder it would be in) where that is not this user's.
std::string Refused(const std::string& what, const std::string& path, int error) {
    struct stat info {};
    std::string whose = path;
    if (lstat(path.c_str(), &info) != 0) {
        whose = path.substr(0, std::max<std::size_t>(path.find_last_of('/'), 1));
        if (lstat(whose.c_str(), &info) != 0) whose.clear();
    }
    if (error == EACCES && !whose.empty() && info.st_uid != geteuid()) {
        return what + " " + path + ": " + (whose == path ? "it" : whose) + " belongs to " +
               Owner(info.st_uid) + ", not to " + Owner(geteuid()) + " (" + Reason(error) + ")";
    }
    return what + " " + path + ": " + Reason(error);
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// The program's own kept games in `games`.
std::vector<kept_games::OwnGame> OwnGames(const std::string& games,
                                          const std::vector<std::string>& files) {
    std::vector<kept_games::OwnGame> own;
    for (const std::string& file : files) {
        const auto name = kept_games::ParseFileName(file);
        if (!name) continue;
        const auto tail = ReadTail(games + "/" + file, kept_games::kMarkBytes);
        if (!tail) continue;
        if (const auto mark = kept_games::OwnMark(file, tail->bytes, tail->whole))
            own.push_back({file, mark->stamp, name->number});
    }
    return own;
}

// Whether `path` is one of the program's own kept games (named `file`)
// that holds the game of the first `size` bytes of `fd` (a journal without
// its mark): the same bytes, up to its own mark.
bool HoldsSameGame(int fd, std::uintmax_t size, const std::string& path, std::string_view file) {
    if (!kept_games::ParseFileName(file)) return false;
    Fd kept{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW)};
    struct stat info {};
    if (kept.fd < 0 || fstat(kept.fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    const auto length = static_cast<std::uintmax_t>(info.st_size);
    if (length <= size) return false;
    const auto tail = ReadTail(kept.fd, length, kept_games::kMarkBytes);
    if (!tail) return false;
    const auto found = kept_games::FindMark(tail->bytes, tail->whole);
    if (!found || found->mark.file != file || length - tail->bytes.size() + found->at != size)
        return false;
    return SameBytes(fd, kept.fd, size);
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
    // The folder it is in: the user's base folder of state ($XDG_STATE_HOME),
    // made as needed, and never a link.
    const std::size_t slash = folder.find_last_of('/');
    const std::string parent = slash == 0 ? "/" : folder.substr(0, slash);
    if (const auto error = MakeFolders(parent))
        return "cannot make the journal folder " + folder + ": " + *error;
    struct stat info {};
    if (lstat(parent.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        return "the journal folder's parent " + parent +
               " is a symbolic link, which the journal does not follow";
    }
    std::unique_ptr<FileJournal> journal(new FileJournal(folder, -1, std::move(say)));
    // A link (or anything else) at the folder's own name is set aside.
    if (lstat(folder.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
        const char* what = S_ISLNK(info.st_mode) ? "a symbolic link" : "not a folder";
        const auto kept = MoveAside(folder, folder + ".bad");
        if (!kept) return "the journal folder " + folder + " is " + what + " and cannot be moved";
        if (journal->say_) journal->say_(folder + ": " + what + "; kept as " + *kept);
    }
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return Refused("cannot make the journal folder", folder, errno);
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return "cannot make the journal folder " + folder + ": " + Reason(ENOTDIR);
    journal->SetAsideOdd(kLock, false);
    const std::string lock = journal->Path(kLock);
    int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    // A lock that is there but not this user's to write: a lock still,
    // where it can be read.
    if (fd < 0 && errno == EACCES) fd = open(lock.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        const int error = errno;
        if (lstat(lock.c_str(), &info) == 0) return Refused("cannot open the lock", lock, error);
        return Refused("cannot write in the journal folder", folder, error);
    }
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
    const std::vector<std::string> files = KeysFiles(games);
    std::vector<kept_games::OwnGame> listed = OwnGames(games, files);
    std::vector<std::string> own;
    for (const auto& game : listed)
        own.push_back(game.file);
    std::sort(own.begin(), own.end());
    // Kept by an earlier build: no mark, the time in the name.
    for (const std::string& file : files) {
        const auto name = kept_games::ParseFileName(file);
        if (name && !std::binary_search(own.begin(), own.end(), file))
            listed.push_back({file, name->stamp, name->number});
    }
    kept_games::SortNewestFirst(listed);
    std::vector<KeptGame> kept;
    for (const auto& game : listed)
        kept.push_back({game.file, ReadFile(games + "/" + game.file, kMaxBytes).text});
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

void FileJournal::Tell(const std::string& line) {
    problem_ = line;
    if (say_) say_(line);
}

void FileJournal::Fail(const std::string& what, int error) {
    CloseFile();
    Tell("cannot " + what + " " + Name() + ": " + Reason(error) +
         "; the game goes on without a journal");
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

std::optional<kept_games::Mark> FileJournal::JournalMark() const {
    Fd fd{open(Name().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW)};
    struct stat info {};
    if (fd.fd < 0 || fstat(fd.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    const auto tail =
        ReadTail(fd.fd, static_cast<std::uintmax_t>(info.st_size), kept_games::kMarkBytes);
    if (!tail) return std::nullopt;
    auto found = kept_games::FindMark(tail->bytes, tail->whole);
    if (!found) return std::nullopt;
    return std::move(found->mark);
}

void FileJournal::MakeLast(const std::string& from) {
    SetAsideOdd(kLast, false);
    const std::string last = Path(kLast);
    const std::string fresh = last + ".new";
    unlink(fresh.c_str());
    // The last game already (kept once, played again): a rename between
    // two links of one file would do nothing and leave the new link.
    struct stat made {};
    struct stat game {};
    if (lstat(last.c_str(), &made) == 0 && stat(from.c_str(), &game) == 0 &&
        made.st_dev == game.st_dev && made.st_ino == game.st_ino) {
        return;
    }
    int error = linkat(AT_FDCWD, from.c_str(), AT_FDCWD, fresh.c_str(), 0) == 0 ? 0 : errno;
    if (error != 0 && error != ENOENT) {
        // No hard links here: a copy.
        const auto text = ReadFile(from, kMaxBytes);
        error = text.text ? WriteNewFile(fresh, *text.text) : EIO;
    }
    if (error == 0 && rename(fresh.c_str(), last.c_str()) != 0) error = errno;
    if (error != 0) {
        unlink(fresh.c_str());
        Tell("cannot make " + last + " of " + from + ": " + Reason(error));
    }
    SyncFolder(folder_);
}

void FileJournal::Trim(const std::string& just_kept) {
    const std::string games = Path(kGames);
    for (const std::string& file :
         kept_games::ToTrim(OwnGames(games, KeysFiles(games)), just_kept, kKeptGames))
        unlink((games + "/" + file).c_str());
}

int FileJournal::KeepGame(kept_games::Ending ending, std::string& kept) {
    SetAsideOdd(kGames, true);
    const std::string games = Path(kGames);
    if (mkdir(games.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    const std::string game = Name();
    constexpr int kFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;
    Fd fd{open(game.c_str(), O_RDWR | O_APPEND | kFlags)};
    // A journal the user may not write (another user's) is moved without
    // a mark.
    const bool writable = fd.fd >= 0;
    if (!writable && (errno == EACCES || errno == EPERM))
        fd.fd = open(game.c_str(), O_RDONLY | kFlags);
    if (fd.fd < 0) return errno;
    struct stat info {};
    if (fstat(fd.fd, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    const auto tail = ReadTail(fd.fd, size, kept_games::kMarkBytes);
    if (!tail) return EIO;
    // The journal's size without a mark.
    std::uintmax_t unmarked = size;
    std::optional<kept_games::Mark> mark;
    const auto unmark = [&] {
        if (!mark) return;
        mark.reset();
        if (ftruncate(fd.fd, static_cast<off_t>(unmarked)) == 0) Sync(fd.fd);
    };
    // The journal's game is in games/ as `file`: the journal goes.
    const auto kept_already = [&](const std::string& file) {
        if (ending == kept_games::Ending::EscEsc) MakeLast(games + "/" + file);
        if (unlink(game.c_str()) != 0) return errno;
        SyncFolder(folder_);
        Trim(file);
        return 0;
    };
    if (auto found = kept_games::FindMark(tail->bytes, tail->whole)) {
        mark = std::move(found->mark);
        unmarked = size - tail->bytes.size() + found->at;
        if (mark->ending == kept_games::Ending::EscEsc) ending = kept_games::Ending::EscEsc;
        kept = games + "/" + mark->file;
        // Moved already, the program killed before the journal went; or
        // the same game was there already.
        if (SameFile(fd.fd, kept) || HoldsSameGame(fd.fd, unmarked, kept, mark->file))
            return kept_already(mark->file);
        // Its name taken by another file since: marked anew.
        struct stat there {};
        if (lstat(kept.c_str(), &there) == 0) unmark();
    }
    // Whether the text ends a line: if not, the mark starts one.
    char last = '\n';
    if (unmarked > 0 && pread(fd.fd, &last, 1, static_cast<off_t>(unmarked - 1)) != 1) return EIO;
    std::vector<std::string> files = KeysFiles(games);
    // A game kept already (a key script played again, say) is not kept
    // twice: the journal is marked as that one and goes.
    if (!mark) {
        for (const std::string& file : files) {
            if (!HoldsSameGame(fd.fd, unmarked, games + "/" + file, file)) continue;
            kept = games + "/" + file;
            if (writable) {
                std::string line;
                if (last != '\n' && last != '\r') line += '\n';
                line +=
                    kept_games::MarkLine({file, kept_games::StampOf(std::time(nullptr)), ending});
                if (WriteAll(fd.fd, line) != 0 || !Sync(fd.fd)) {
                    if (ftruncate(fd.fd, static_cast<off_t>(unmarked)) != 0) return errno;
                }
            }
            return kept_already(file);
        }
    }
    std::string file;
    int error = EEXIST;
    while (error == EEXIST) {
        if (mark) {
            file = mark->file;
        } else {
            const std::string stamp = kept_games::StampOf(std::time(nullptr));
            const int number = kept_games::NextNumber(files, stamp);
            if (number > kept_games::kLastNumber) return EEXIST;
            file = kept_games::FileName({stamp, number});
            std::string line;
            if (last != '\n' && last != '\r') line += '\n';
            line += kept_games::MarkLine({file, stamp, ending});
            // Where the mark cannot be written (a full disk), the game is
            // kept without it: never trimmed then, but kept.
            if (writable) {
                if (WriteAll(fd.fd, line) == 0 && Sync(fd.fd)) {
                    mark = kept_games::Mark{file, stamp, ending};
                } else if (ftruncate(fd.fd, static_cast<off_t>(unmarked)) != 0) {
                    return errno;
                }
            }
        }
        kept = games + "/" + file;
        // The last game before the move: a kill after it finds it made.
        if (ending == kept_games::Ending::EscEsc) MakeLast(game);
        error = MoveInto(game, kept);
        if (error == EEXIST) {
            files.push_back(file);
            unmark();
        }
    }
    if (error != 0) {
        // A game that made way stays as it was, to be resumed; one that
        // ended keeps its mark, and is moved at the next start that can.
        if (ending == kept_games::Ending::MadeWay) unmark();
        return error;
    }
    SyncFolder(games);
    SyncFolder(folder_);
    Trim(file);
    return 0;
}

JournalStore::Existing FileJournal::Read() {
    // A journal that ends with a mark was being kept when the program
    // stopped: the keep is finished, and there is no journal to resume.
    // (Where it cannot be, the journal stays, and the new game's Begin says
    // why.)
    if (JournalMark()) {
        std::string kept;
        KeepGame(kept_games::Ending::MadeWay, kept);
        return {};
    }
    return ReadFile(Name(), kMaxBytes);
}

// Returns the new path, or nullopt when nothing was moved.
std::optional<std::string> FileJournal::SetAside() {
    CloseFile();
    auto kept = MoveAside(Name(), Path(kBad));
    if (kept) SyncFolder(folder_);
    return kept;
}

std::optional<std::string> FileJournal::SetAsideTail(std::size_t size) {
    CloseFile();
    const auto text = ReadFile(Name(), kMaxBytes);
    if (!text.text || text.text->size() <= size) return std::nullopt;
    const std::string_view tail = std::string_view(*text.text).substr(size);
    return OnFreeName(Path(kBad), [tail](const std::string& to) { return WriteNewFile(to, tail); });
}

std::optional<std::string> FileJournal::Keep() {
    CloseFile();
    std::string kept;
    if (const int error = KeepGame(kept_games::Ending::MadeWay, kept); error != 0) {
        return "cannot keep the game before in " + Path(kGames) + ": " + Reason(error) +
               "; it stays in " + Name();
    }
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
    if (fd_ < 0) return;
    CloseFile();
    std::string kept;
    if (const int error = KeepGame(kept_games::Ending::EscEsc, kept); error != 0) {
        Tell("cannot keep this game in " + Path(kGames) + ": " + Reason(error) + "; it stays in " +
             Name());
    }
}

}  // namespace chess
