#include "platform/web/spoken_text.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, chess_speak, (const char* text), {
    chessPage.speak(UTF8ToString(text));
});
// clang-format on

}  // namespace

namespace chess::web {

void SayInLiveRegion(const std::string& text) {
    chess_speak(text.c_str());
}

}  // namespace chess::web
