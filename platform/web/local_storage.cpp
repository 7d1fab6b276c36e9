#include "platform/web/local_storage.h"

#include <emscripten.h>

namespace {

// clang-format off
// The byte length of the text under `name`, or -1 when there is none.
EM_JS(int, chess_storage_length, (const char* name), {
    return chessPage.storageLength(UTF8ToString(name));
});

// The text whose length was asked for last.
EM_JS(void, chess_storage_copy, (char* out, int size), {
    chessPage.storageCopy(out, size);
});

EM_JS(int, chess_storage_set, (const char* name, const char* text, int size), {
    return chessPage.storageSet(UTF8ToString(name), UTF8ToString(text, size)) ? 1 : 0;
});

EM_JS(void, chess_storage_remove, (const char* name), {
    chessPage.storageRemove(UTF8ToString(name));
});
// clang-format on

}  // namespace

namespace chess::web {

std::optional<std::string> LocalStorage::Get(std::string_view name) {
    const std::string key(name);
    const int length = chess_storage_length(key.c_str());
    if (length < 0) return std::nullopt;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    chess_storage_copy(text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

bool LocalStorage::Set(std::string_view name, std::string_view text) {
    const std::string key(name);
    const std::string value(text);
    return chess_storage_set(key.c_str(), value.c_str(), static_cast<int>(value.size())) != 0;
}

void LocalStorage::Remove(std::string_view name) {
    const std::string key(name);
    chess_storage_remove(key.c_str());
}

}  // namespace chess::web
