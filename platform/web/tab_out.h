// What the tab hands the page besides the picture, the status line and the
// words: the keys this tab's game takes, told to the other tabs of the page
// that show it read-only (page.js posts them on a BroadcastChannel), and
// whether a kept game is being stepped through, and its keys.
#pragma once

#include <string>

namespace chess::web {

// Lines, each "k TOKEN" (a key the game took, as the journal writes it) or
// "n" (the next game started); or, for a game replaced, "j" and the lines
// of its journal, whole.
void TellFollowers(const std::string& lines);

// Whether a kept game is stepped through: the page's list of kept games
// goes back to the game in progress once it is not.
void ReviewShown(bool shown);

// A key while a kept game is stepped through, as what it asks of the
// review (the page hands it to the program that plays it).
enum class ReviewCommand { Other = 0, Back = 1, On = 2, Start = 3, End = 4, Leave = 5 };
void ReviewKey(ReviewCommand command);

}  // namespace chess::web
