// An output file of the replay tool, written to a temporary beside it and
// renamed over it only when every output is complete; the file it replaces
// is kept aside until every output is in place, so that a later output that
// fails puts it back. A device or pipe
// (say /dev/stdout) is written directly. A symbolic link is followed: the
// file it leads to is replaced, the link stays. The output "-" is standard
// output: its bytes wait in an unlinked temporary file until Deliver hands
// them on, once every other output is complete.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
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
    ~PendingFile() { static_cast<void>(Discard()); }

    // The path as given, or "standard output" for "-".
    const std::string& path() const { return path_; }
    bool standard_output() const { return standard_output_; }

    // Each step gives nothing, or why it failed: the reason of the step
    // that failed (an errno's text), after what that step was where it is
    // not the writing of the file itself ("cannot create a temporary file
    // in /proc: No such file or directory").
    std::optional<std::string> Open();
    void Write(std::string_view bytes);
    // Writes out what is buffered, makes a file's bytes safe on its disk,
    // and closes it; standard output's bytes are kept for Deliver.
    std::optional<std::string> Close();
    // Standard output's bytes, a piece at a time, to `sink`, which returns
    // what went wrong, if anything.
    using Sink = std::function<std::optional<std::string>(std::string_view)>;
    std::optional<std::string> Deliver(const Sink& sink);
    // Puts the file in place. A file it replaces is kept aside, under a
    // temporary name beside it, for Revoke or Settle.
    std::optional<std::string> Commit();
    // Undoes Commit: the file it replaced is put back, or the file this run
    // made is removed. Gives what could not be undone, if anything.
    std::optional<std::string> Revoke();
    // Every output is in place: the replaced file kept aside goes.
    void Settle();
    // Drops what is written and not yet in place. Gives why the temporary
    // stays, where it cannot be removed (its folder has become read-only).
    std::optional<std::string> Discard();

private:
    std::optional<std::string> OpenStandardOutput();
    std::optional<std::string> Replace();

    std::string path_;
    bool standard_output_ = false;
    std::filesystem::path target_;
    std::string temp_;
    // The file Commit replaced, under its temporary name, until Settle.
    std::string old_;
    std::FILE* file_ = nullptr;
    int error_ = 0;
    bool committed_ = false;
};

}  // namespace chess
