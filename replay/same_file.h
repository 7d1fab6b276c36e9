// Whether two paths the replay tool is given name one file.
#pragma once

#include <sys/stat.h>
#include <optional>
#include <string>

namespace chess {

// Two outputs are the same file when one path names what the other does,
// through links or not; devices and pipes (say /dev/null twice) are not
// files to keep apart.
bool SameFile(const std::string& a, const std::string& b);

// Whether the output `path` is the file `keys` (as fstat gave it).
bool IsFile(const std::string& path, const struct stat& keys);

}  // namespace chess
