#include "replay/same_file.h"

#include <cerrno>
#include <filesystem>
#include <optional>

#include "replay/pending_file.h"

namespace chess {

namespace fs = std::filesystem;

namespace {

// What two outputs on one inode share: a file or a pipe; a device is
// written by each as it comes.
Shared Kind(const struct stat& info) {
    if (S_ISREG(info.st_mode)) return Shared::File;
    if (S_ISFIFO(info.st_mode)) return Shared::Pipe;
    return Shared::Nothing;
}

bool SameInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Where an output that is not there yet would be made, or nothing when
// that cannot be told.
std::optional<fs::path> WouldBeMade(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(ResolveLinks(path), error);
    if (error) return std::nullopt;
    const fs::path full = fs::weakly_canonical(absolute, error);
    if (error) return std::nullopt;
    return full.lexically_normal();
}

}  // namespace

std::string_view Noun(Shared shared) {
    return shared == Shared::Pipe ? "pipe" : "file";
}

Shared SharedBy(const std::string& a, const std::string& b) {
    struct stat info_a {};
    struct stat info_b {};
    const bool a_exists = stat(a.c_str(), &info_a) == 0;
    const bool a_absent = !a_exists && errno == ENOENT;
    const bool b_exists = stat(b.c_str(), &info_b) == 0;
    const bool b_absent = !b_exists && errno == ENOENT;
    if (a_exists && b_exists) {
        return SameInode(info_a, info_b) ? Kind(info_a) : Shared::Nothing;
    }
    if (!a_absent || !b_absent) return Shared::Nothing;
    // Neither is there yet: where would each be made?
    const auto full_a = WouldBeMade(a);
    const auto full_b = WouldBeMade(b);
    return full_a && full_b && *full_a == *full_b ? Shared::File : Shared::Nothing;
}

Shared SharedWith(const std::string& path, const struct stat& open) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !SameInode(info, open)) return Shared::Nothing;
    return Kind(info);
}

bool IsFile(const std::string& path, const struct stat& keys) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return SameInode(info, keys);
}

}  // namespace chess
