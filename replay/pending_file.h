// An output file of the replay tool, written to a temporary beside it and
// renamed over it only when every output is complete. A device or pipe
// (say /dev/stdout) is written directly. A symbolic link is followed: the
// file it leads to is replaced, the link stays.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace chess {

// Where a path's symbolic links lead, link after link; the path itself when
// it is none. An output is written where its link points, as a shell's
// redirection would write it.
std::filesystem::path ResolveLinks(const std::filesystem::path& path);

class PendingFile {
public:
    explicit PendingFile(std::string path);
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    ~PendingFile() { Discard(); }

    const std::string& path() const { return path_; }

    // Nothing, or the reason the file cannot be written.
    std::optional<std::string> Open();
    void Write(std::string_view bytes);
    // Writes out what is buffered and closes the file.
    std::optional<std::string> Close();
    // Puts the file in place.
    std::optional<std::string> Commit();
    // Removes the file this run has put in place.
    void Revoke();
    // Drops what is written and not yet in place.
    void Discard();

private:
    std::string path_;
    std::filesystem::path target_;
    std::string temp_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace chess
