// Files of a state folder (the journal's), read, written and moved without
// following a symbolic link at the file's own name, and never moved over
// anything already there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_store.h"

namespace chess::state_files {

std::string Reason(int error);  // strerror's text

// mkdir -p, new folders private to the user. Nothing, or why not.
std::optional<std::string> MakeFolders(const std::string& folder);

// Writes all of `bytes`: one write() unless the system takes fewer. 0, or
// the error.
int WriteAll(int fd, std::string_view bytes);

// fsync, where the file system can: one that cannot (EINVAL) keeps the
// file as well as it is able to.
bool Sync(int fd);
void SyncFolder(const std::string& folder);

// A regular file's text of at most `max_bytes`; a link, anything else or a
// larger file is a problem. Nothing of either where there is no file.
JournalStore::Existing ReadFile(const std::string& path, std::size_t max_bytes);

// Moves `from` to `to` unless something (a link included) is there; a link
// moves as the link. 0, or the error.
int MoveWithoutReplacing(const std::string& from, const std::string& to);
// Moves `from` to `base`, or the first of `base`.2, .3, ... that is free.
// Calls `place` with base, then base.2, base.3 ... base.1000 for as long as
// it answers EEXIST (the name is taken): the name it then took (`place`
// answered 0), or nothing for another error or when all are taken.
std::optional<std::string> OnFreeName(const std::string& base,
                                      const std::function<int(const std::string&)>& place);
std::optional<std::string> MoveAside(const std::string& from, const std::string& base);

// Moves `from` (a regular file) to `to` unless something is there, in one
// step where the file system can (rename without replacing); into a folder
// of another file system (EXDEV) by a copy put in place whole, then `from`
// removed. 0, or the error.
int MoveInto(const std::string& from, const std::string& to);

// The last `bytes` of the regular file `fd` of `size` bytes, and whether
// that is all of it. Nothing when it cannot be read.
struct Tail {
    std::string bytes;
    bool whole = false;
};
std::optional<Tail> ReadTail(int fd, std::uintmax_t size, std::size_t bytes);
// The same of a file by its name (not followed if a link; only a regular
// file).
std::optional<Tail> ReadTail(const std::string& path, std::size_t bytes);

// Whether the files open as `fd` and `other` begin with the same `size`
// bytes (both at least that long).
bool SameBytes(int fd, int other, std::uintmax_t size);
// Whether `path` is the file open as `fd`, or a regular file of the same
// bytes.
bool SameFile(int fd, const std::string& path);

// Writes `bytes` into a new file (never over anything) and makes it
// durable. 0, or the error (and no file).
int WriteNewFile(const std::string& path, std::string_view bytes);

// The *.keys files in `folder` (not followed if a link), sorted by name.
std::vector<std::string> KeysFiles(const std::string& folder);

}  // namespace chess::state_files
