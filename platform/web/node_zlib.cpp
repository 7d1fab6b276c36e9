#include "platform/web/node_zlib.h"

#include <emscripten.h>

#include <cstdlib>

// The stream in memory from malloc, its size in *size.
EM_JS(char*, chess_node_deflate, (const char* data, int size, int* out_size), {
    const stream =
        require('zlib').deflateSync(HEAPU8.subarray(data, data + size), {level : 9, memLevel : 9});
    const out = _malloc(stream.length);
    HEAPU8.set(stream, out);
    HEAP32[out_size >> 2] = stream.length;
    return out;
});

namespace chess::web {

std::string NodeZlibCompress(std::string_view data) {
    int size = 0;
    char* stream = chess_node_deflate(data.data(), static_cast<int>(data.size()), &size);
    std::string out(stream, static_cast<std::size_t>(size));
    std::free(stream);
    return out;
}

}  // namespace chess::web
