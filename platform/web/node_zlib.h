// Node.js's zlib, for the programs that run when the tab is built.
#pragma once

#include <string>
#include <string_view>

namespace chess::web {

// `data` as a zlib stream, compressed as hard as zlib can.
std::string NodeZlibCompress(std::string_view data);

}  // namespace chess::web
