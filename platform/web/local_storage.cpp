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

// 0 when stored, else the StorageTrouble.
EM_JS(int, chess_storage_set, (const char* name, const char* text, int size), {
    return chessPage.storageSet(UTF8ToString(name), UTF8ToString(text, size));
});

// The texts under the names (one a line) one after the other, under `to`:
// copied as the page's strings, so nothing is lost to UTF-8 on the way.
EM_JS(int, chess_storage_join, (const char* names, const char* to), {
    return chessPage.storageJoin(UTF8ToString(names).split('\n'), UTF8ToString(to));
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

StorageTrouble LocalStorage::Set(std::string_view name, std::string_view text) {
    const std::string key(name);
    // Read up to `size` bytes: no terminating zero is needed.
    return static_cast<StorageTrouble>(
        chess_storage_set(key.c_str(), text.data(), static_cast<int>(text.size())));
}

StorageTrouble LocalStorage::Join(const std::vector<std::string>& from, std::string_view to) {
    std::string names;
    for (const std::string& name : from) {
        if (!names.empty()) names += '\n';
        names += name;
    }
    const std::string key(to);
    return static_cast<StorageTrouble>(chess_storage_join(names.c_str(), key.c_str()));
}

void LocalStorage::Remove(std::string_view name) {
    const std::string key(name);
    chess_storage_remove(key.c_str());
}

}  // namespace chess::web
