#include "platform/web/tab_keeping.h"

#include <emscripten.h>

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

EMSCRIPTEN_KEEPALIVE void chess_journal_lost() {
    if (g_keeping != nullptr) g_keeping->LockLost();
}

}  // extern "C"

namespace chess::web {

TabKeeping::TabKeeping(StorageJournal& journal) : journal_(journal) {
    g_keeping = this;
}

TabKeeping::~TabKeeping() {
    if (g_keeping == this) g_keeping = nullptr;
}

}  // namespace chess::web
