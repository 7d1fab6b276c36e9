// Node.js's zlib, for the programs that run when the tab is built.
#pragma once

#include <string>
#include <string_view>

namespace chess::web {

// `data` as a zlib stream: by zopfli where it is installed (a stream some
// 12% smaller for the page's first picture), else as hard as zlib can.
std::string NodeZlibCompress(std::string_view data);

}  // namespace chess::web
