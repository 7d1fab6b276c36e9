/*
 * Wraps the POSIX file calls so that failures come back as values, an errno number or a text, and
 * none throws for them. Reading checks the opened descriptor rather than the path, so what was
 * checked is what is read. Moving builds on hard links, which refuse a name already taken.
 */
#include "platform/state_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace chess::state_files {

std::string Reason(int error) {
    return std::strerror(error);
}

std::optional<std::string> MakeFolders(const std::string& folder) {
    // For "/a/b" this makes "/a", then "/a/b". The search starts at 1 to pass over the root's
    // slash, and at the end npos makes substr take the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return part + ": " + Reason(errno);
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // mkdir says EEXIST for a plain file too, so the result is checked to be a folder. An empty
    // path also fails here.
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
        // A write that takes nothing without an error would loop forever, so it counts as an I/O
        // error.
        if (wrote == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return 0;
}

bool Sync(int fd) {
    return fsync(fd) == 0 || errno == EINVAL;
}

void SyncFolder(const std::string& folder) {
    // A folder's own fsync is what makes new or moved names in it last through a crash. Failures
    // are not reported.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

JournalStore::Existing ReadFile(const std::string& path, std::size_t max_bytes) {
    // O_NONBLOCK keeps the open from waiting on a FIFO without a writer; O_NOFOLLOW turns a link
    // at the last name into ELOOP.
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
        std::string text(static_cast<std::size_t>(info.st_size), '\0');
        std::size_t got = 0;
        // Reads no further than the size found above. A file that shrinks meanwhile ends the loop
        // early and gives the shorter text.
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

int MoveWithoutReplacing(const std::string& from, const std::string& to) {
    // Linking fails with EEXIST if the name is taken, in one step with making it. Flag 0 links a
    // symbolic link itself, not its target.
    if (linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0) {
        if (unlink(from.c_str()) == 0) return 0;
        const int error = errno;
        // The old name could not be removed, so the new one goes again and the file keeps a single
        // name.
        unlink(to.c_str());
        return error;
    }
    if (errno == EEXIST || errno == ENOENT) return errno;
    // No hard links here (or a folder): rename what does not exist yet.
    struct stat info {};
    // rename would replace a file there. lstat also sees a link that points nowhere.
    if (lstat(to.c_str(), &info) == 0) return EEXIST;
    return rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

std::optional<std::string> MoveAside(const std::string& from, const std::string& base) {
    for (int n = 1; n <= 1000; ++n) {
        std::string to = base;
        if (n > 1) to += '.' + std::to_string(n);
        const int error = MoveWithoutReplacing(from, to);
        if (error == 0) return to;
        // Only a taken name is worth another try; any other error would meet the next number as
        // well.
        if (error != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> KeysFiles(const std::string& folder) {
    std::vector<std::string> names;
    // opendir would follow a link, so the folder is opened by hand. After fdopendir the descriptor
    // belongs to dir, and closedir closes it.
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DIR* const dir = fd < 0 ? nullptr : fdopendir(fd);
    if (dir == nullptr) {
        if (fd >= 0) close(fd);
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name = entry->d_name;
        // More than 5 characters: a bare ".keys" has no name before its ending.
        if (name.size() > 5 && name.ends_with(".keys") && name[0] != '.') names.emplace_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace chess::state_files
