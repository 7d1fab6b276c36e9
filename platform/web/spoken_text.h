// What the game says, for a screen reader: the page's live region of its
// own (chessPage.speak), read out at once, each text cutting short the one
// before.
#pragma once

#include <string>

namespace chess::web {

void SayInLiveRegion(const std::string& text);

}  // namespace chess::web
