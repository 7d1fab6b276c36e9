// Files of a state folder (the journal's), read, written and moved without
// following a symbolic link at the file's own name, and never moved over
// anything already there.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/journal_store.h"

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
std::optional<std::string> MoveAside(const std::string& from, const std::string& base);

// The *.keys files in `folder` (not followed if a link), sorted by name.
std::vector<std::string> KeysFiles(const std::string& folder);

}  // namespace chess::state_files
