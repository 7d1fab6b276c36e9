/*
 * Hands the tab's news to the page's chessPage object: the C++ functions reduce their arguments to
 * a C string or an int, and the EM_JS bodies pass those on in JavaScript.
 */
#include "platform/web/tab_out.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(void, chess_tell_followers, (const char* text), {
    chessPage.tellFollowers(UTF8ToString(text));
});
EM_JS(void, chess_review_shown, (int shown), {
    chessPage.reviewing(shown);
});

EM_JS(void, chess_review_key, (int command), {
    chessPage.reviewKey(command);
});
// clang-format on

}  // namespace

namespace chess::web {

void TellFollowers(const std::string& lines) {
    chess_tell_followers(lines.c_str());
}

void ReviewShown(bool shown) {
    chess_review_shown(shown ? 1 : 0);
}

void ReviewKey(ReviewCommand command) {
    chess_review_key(static_cast<int>(command));
}

}  // namespace chess::web
