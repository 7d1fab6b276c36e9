/*
 * Reads, writes, moves and compares files through plain POSIX calls, reporting failure through
 * return values, often the errno itself with 0 for success. No state is kept between calls. A move
 * tries an exclusive rename first, then a hard link followed by an unlink, and falls to a copy
 * when the two names lie on different file systems. New contents are written and synced in order:
 * the data first, then the folder that holds the name.
 */
#include "platform/state_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace chess::state_files {

std::string Reason(int error) {
    return std::strerror(error);
}

// Makes each leading part in turn: for "/a/b" first "/a", then "/a/b". The search starts at 1, so
// a leading slash gives no empty part.
std::optional<std::string> MakeFolders(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return part + ": " + Reason(errno);
        }
        if (slash == std::string::npos) break;
    }
    // EEXIST also comes back when a plain file has the name, so the end result is checked here.
    // stat follows links: a link to a folder will do.
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return folder + ": " + Reason(errno);
    if (!S_ISDIR(info.st_mode)) return folder + ": " + Reason(ENOTDIR);
    return std::nullopt;
}

int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t wrote = write(fd, bytes.data(), bytes.size());
        if (wrote < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // Nothing written and no error would loop forever, so it counts as a failure.
        if (wrote == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

// On false, errno still holds fsync's error, and the callers here read it straight away.
bool Sync(int fd) {
    return fsync(fd) == 0 || errno == EINVAL;
}

// A new name lives in its folder, which syncing the file itself need not write out. Failure is
// ignored: the file is already in place.
void SyncFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

JournalStore::Existing ReadFile(const std::string& path, std::size_t max_bytes) {
    // O_NONBLOCK keeps the open from hanging on a pipe without a writer, and O_NOFOLLOW turns a
    // link at the name into ELOOP. Type and size are then asked of the open descriptor, so they
    // describe the very file that is read.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0 && errno == ENOENT) return {};
    if (fd < 0) return {std::nullopt, errno == ELOOP ? "a symbolic link" : Reason(errno)};
    JournalStore::Existing existing;
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        existing.problem = Reason(errno);
    } else if (!S_ISREG(info.st_mode)) {
        existing.problem = "not a regular file";
    } else if (static_cast<std::uintmax_t>(info.st_size) > max_bytes) {
        existing.problem = "too large for a journal (" + std::to_string(info.st_size) + " bytes)";
    } else {
        // The size is fixed here: what is appended later is left out, and a file that shrinks
        // meanwhile ends the loop early and gives the shorter text.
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

// linkat fails with EEXIST when the name is taken, so nothing is replaced. For a moment the file
// has both names; if the old one cannot go, the new one is taken back.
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
    // lstat, so that even a link pointing nowhere counts as taken.
    if (lstat(to.c_str(), &info) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// No name is looked up beforehand: `place` makes the attempt itself and must answer EEXIST for a
// taken one, as MoveWithoutReplacing does.
std::optional<std::string> OnFreeName(const std::string& base,
                                      const std::function<int(const std::string&)>& place) {
    for (int n = 1; n <= 1000; ++n) {
        std::string to = base;
        if (n > 1) to += '.' + std::to_string(n);
        const int error = place(to);
        if (error == 0) return to;
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::optional<std::string> MoveAside(const std::string& from, const std::string& base) {
    return OnFreeName(base,
                      [&from](const std::string& to) { return MoveWithoutReplacing(from, to); });
}

namespace {

// Closes its descriptor at the end of the scope, so it must not be copied: both copies would close
// it. A `return errno` reads the value before that close can change it.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

// Reads `size` bytes at `offset`: 0, or the error.
int ReadAt(int fd, char* into, std::size_t size, off_t offset) {
    // pread leaves the descriptor's own position alone. A file that ends before `size` bytes is
    // EIO, not a short success.
    while (size > 0) {
        const ssize_t got = pread(fd, into, size, offset);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return errno;
        if (got == 0) return EIO;
        into += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return 0;
}

// "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// `from` copied into place at `to`, through a temporary file beside `to`
// that only this program names; then `from` goes.
int CopyInto(const std::string& from, const std::string& to) {
    Fd in{open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK)};
    if (in.fd < 0) return errno;
    struct stat info {};
    if (fstat(in.fd, &info) != 0) return errno;
    if (!S_ISREG(info.st_mode)) return EINVAL;
    // Without a slash, npos + 1 wraps to 0 and the whole of `to` is the name. "/s/a" gives
    // "/s/.a.part": in the same folder, so the last move stays within one file system.
    const std::size_t slash = to.rfind('/') + 1;
    const std::string part = to.substr(0, slash) + "." + to.substr(slash) + ".part";
    unlink(part.c_str());  // one a copy cut short left
    int error = 0;
    {
        // The inner block closes the copy before it is moved to its name.
        Fd out{open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600)};
        if (out.fd < 0) return errno;
        std::string buffer(64 * 1024, '\0');
        // 150000 bytes go as 65536, 65536 and 18928. A source that shrinks meanwhile ends in EIO,
        // and the partial copy is removed.
        for (off_t at = 0; error == 0 && at < info.st_size;) {
            const std::size_t size = static_cast<std::size_t>(
                std::min<off_t>(static_cast<off_t>(buffer.size()), info.st_size - at));
            error = ReadAt(in.fd, buffer.data(), size, at);
            if (error == 0) error = WriteAll(out.fd, std::string_view(buffer.data(), size));
            at += static_cast<off_t>(size);
        }
        if (error == 0 && !Sync(out.fd)) error = errno;
    }
    if (error == 0) error = MoveWithoutReplacing(part, to);
    if (error != 0) {
        unlink(part.c_str());
        return error;
    }
    // The folder is synced before `from` goes, so that a crash between the two still leaves the
    // original.
    SyncFolder(FolderOf(to));
    return unlink(from.c_str()) == 0 ? 0 : errno;
}

}  // namespace

int MoveInto(const std::string& from, const std::string& to) {
    int error = 0;
#if defined(__GLIBC__) && defined(RENAME_NOREPLACE)
    // The check for a taken name and the move are one step in the kernel.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    error = errno;
    // A file system without the flag: linked, then unlinked.
    if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
        error = MoveWithoutReplacing(from, to);
#else
    error = MoveWithoutReplacing(from, to);
#endif
    // EXDEV can come from either way above, since neither a link nor a rename crosses file
    // systems.
    if (error == EXDEV) error = CopyInto(from, to);
    return error;
}

// With `bytes` 4, a file of 10 is read from offset 6 and is not whole; one of 3 is read from 0 and
// is. An empty file gives an empty, whole tail.
std::optional<Tail> ReadTail(int fd, std::uintmax_t size, std::size_t bytes) {
    Tail tail;
    tail.whole = size <= bytes;
    const std::size_t count = tail.whole ? static_cast<std::size_t>(size) : bytes;
    tail.bytes.assign(count, '\0');
    if (ReadAt(fd, tail.bytes.data(), count, static_cast<off_t>(size - count)) != 0)
        return std::nullopt;
    return tail;
}

std::optional<Tail> ReadTail(const std::string& path, std::size_t bytes) {
    Fd fd{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW)};
    struct stat info {};
    if (fd.fd < 0 || fstat(fd.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return ReadTail(fd.fd, static_cast<std::uintmax_t>(info.st_size), bytes);
}

// A failed read counts as a difference; a `size` of 0 is the same without reading.
bool SameBytes(int fd, int other, std::uintmax_t size) {
    std::string a(64 * 1024, '\0');
    std::string b(a.size(), '\0');
    for (std::uintmax_t at = 0; at < size;) {
        const std::size_t part =
            static_cast<std::size_t>(std::min<std::uintmax_t>(a.size(), size - at));
        if (ReadAt(fd, a.data(), part, static_cast<off_t>(at)) != 0 ||
            ReadAt(other, b.data(), part, static_cast<off_t>(at)) != 0 ||
            std::memcmp(a.data(), b.data(), part) != 0) {
            return false;
        }
        at += part;
    }
    return true;
}

bool SameFile(int fd, const std::string& path) {
    struct stat mine {};
    struct stat there {};
    // lstat, so a link at `path` does not count, even one that leads to this file.
    if (fstat(fd, &mine) != 0 || lstat(path.c_str(), &there) != 0 || !S_ISREG(there.st_mode))
        return false;
    // The same device and inode mean one file, a second hard link included, and nothing needs
    // reading.
    if (mine.st_dev == there.st_dev && mine.st_ino == there.st_ino) return true;
    // Besides sparing the reading, this gives SameBytes the equal lengths it relies on.
    if (mine.st_size != there.st_size) return false;
    Fd other{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW)};
    return other.fd >= 0 && SameBytes(fd, other.fd, static_cast<std::uintmax_t>(mine.st_size));
}

// A taken name fails at the open, before the unlink below, so only a file made here is ever
// removed.
int WriteNewFile(const std::string& path, std::string_view bytes) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    int error = WriteAll(fd, bytes);
    if (error == 0 && !Sync(fd)) error = errno;
    close(fd);
    if (error != 0) {
        unlink(path.c_str());
        return error;
    }
    SyncFolder(FolderOf(path));
    return 0;
}

std::vector<std::string> KeysFiles(const std::string& folder) {
    std::vector<std::string> names;
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Once fdopendir succeeds the descriptor belongs to `dir` and closedir closes it; after a
    // failure it is still ours to close.
    DIR* const dir = fd < 0 ? nullptr : fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        // ".keys" is five characters, so at least one must stand before it. Hidden names are
        // passed over.
        if (name.size() > 5 && name.ends_with(".keys") && name[0] != '.') names.emplace_back(name);
    }
    closedir(dir);
    // readdir gives the names in no set order.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace chess::state_files
