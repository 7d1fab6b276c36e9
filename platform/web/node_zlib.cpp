#include "platform/web/node_zlib.h"

#include <emscripten.h>

#include <cstdlib>

// The stream in memory from malloc, its size in *size. zopfli's stream is
// taken only when it inflates back to the data; anything wrong with it (not
// installed, failed, a bad stream) leaves zlib's.
EM_JS(char*, chess_node_deflate, (const char* data, int size, int* out_size), {
    const zlib = require('zlib');
    const input = HEAPU8.slice(data, data + size);
    let stream = null;
    try {
        const fs = require('fs');
        const path = require('path');
        const dir = fs.mkdtempSync(path.join(require('os').tmpdir(), 'chessboard-zopfli-'));
        try {
            const file = path.join(dir, 'data');
            fs.writeFileSync(file, input);
            const quiet = {stdio : 'pipe', maxBuffer : 1 << 28};
            stream =
                require('child_process').execFileSync('zopfli', [ '--zlib', '-c', file ], quiet);
        } finally {
            fs.rmSync(dir, {recursive : true, force : true});
        }
        if (!zlib.inflateSync(stream).equals(Buffer.from(input))) stream = null;
    } catch (error) {
        stream = null;
    }
    if (!stream) stream = zlib.deflateSync(input, {level : 9, memLevel : 9});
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
