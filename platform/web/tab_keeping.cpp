#include "platform/web/tab_keeping.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace {

chess::web::TabKeeping* g_keeping = nullptr;

}  // namespace

// What the page calls.
extern "C" {

// The text of the game for Save keys, or null.
EMSCRIPTEN_KEEPALIVE const char* chess_keys_text() {
    if (g_keeping == nullptr) return nullptr;
    const std::string* text = g_keeping->CurrentText();
    return text == nullptr ? nullptr : text->c_str();
}

// Room for an opened file's `size` bytes of UTF-8, and then the file is
// there: 1 when it is played, 0 when it cannot be (the status line says why).
EMSCRIPTEN_KEEPALIVE char* chess_open_buffer(int size) {
    return g_keeping == nullptr ? nullptr : g_keeping->OpenBuffer(static_cast<std::size_t>(size));
}

EMSCRIPTEN_KEEPALIVE int chess_open(int size) {
    return g_keeping != nullptr && g_keeping->Open(static_cast<std::size_t>(size)) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE void chess_journal_lost() {
    if (g_keeping != nullptr) g_keeping->LockLost();
}

}  // extern "C"

namespace chess::web {

TabKeeping::TabKeeping(StorageJournal& journal, CheckKeys check)
    : journal_(journal), check_(check) {
    g_keeping = this;
}

TabKeeping::~TabKeeping() {
    if (g_keeping == this) g_keeping = nullptr;
}

char* TabKeeping::OpenBuffer(std::size_t size) {
    buffer_.assign(size + 1, '\0');
    return buffer_.data();
}

bool TabKeeping::Open(std::size_t size) {
    buffer_.resize(std::min(size, buffer_.size()));
    auto problem = check_(buffer_);
    if (journal_.given_away()) problem = std::string(kOpenElsewhere);
    if (problem) {
        note_ = "Open keys: " + *problem;
        buffer_ = std::string();
        return false;
    }
    note_.clear();
    opened_ = true;
    return true;
}

std::optional<std::string> TabKeeping::TakeOpened() {
    if (!opened_) return std::nullopt;
    opened_ = false;
    return std::exchange(buffer_, {});
}

}  // namespace chess::web
