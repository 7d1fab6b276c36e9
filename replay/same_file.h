// Whether two paths the replay tool is given name one file or one pipe.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

namespace chess {

// What two outputs would both write: nothing, one file, or one pipe.
enum class Shared { Nothing, File, Pipe };

// "file" or "pipe", as a message names what is shared.
std::string_view Noun(Shared shared);

// Two outputs share a file when one path names what the other does,
// through links or not, and a pipe when both reach one FIFO or one pipe
// (/dev/stdout twice on a pipe). Devices (say /dev/null twice) are not
// kept apart. A path that cannot be looked up for another reason than its
// absence (a name too long, a file taken for a folder) shares nothing:
// opening it says why.
Shared SharedBy(const std::string& a, const std::string& b);

// What the output `path` shares with an open file or pipe (as fstat gave
// it).
Shared SharedWith(const std::string& path, const struct stat& open);

// Whether the output `path` is the file `keys` (as fstat gave it).
bool IsFile(const std::string& path, const struct stat& keys);

}  // namespace chess
