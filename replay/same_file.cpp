/*
 * Compares two paths by device and inode when stat finds both, and by their resolved, normalised
 * spelling when neither exists yet.
 */
#include "replay/same_file.h"

#include <filesystem>

#include "replay/pending_file.h"

namespace chess {

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    struct stat info_a {};
    struct stat info_b {};
    // stat follows links, so a link and its target report the same inode.
    const bool a_exists = stat(a.c_str(), &info_a) == 0;
    const bool b_exists = stat(b.c_str(), &info_b) == 0;
    if (a_exists && b_exists) {
        return S_ISREG(info_a.st_mode) && info_a.st_dev == info_b.st_dev &&
               info_a.st_ino == info_b.st_ino;
    }
    if (a_exists != b_exists) return false;
    // Neither is there yet: where would each be made?
    std::error_code error;
    // Made absolute before the comparison, so that a relative and a full spelling of one place can
    // match.
    const fs::path full_a = fs::weakly_canonical(fs::absolute(ResolveLinks(a), error), error);
    const fs::path full_b = fs::weakly_canonical(fs::absolute(ResolveLinks(b), error), error);
    return full_a.lexically_normal() == full_b.lexically_normal();
}

bool IsFile(const std::string& path, const struct stat& keys) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return false;
    return info.st_dev == keys.st_dev && info.st_ino == keys.st_ino;
}

}  // namespace chess
