// The text screen as a 640x350 picture: each of the 80x25 cells drawn with
// the 8x14 font, light grey on black, as a DOS text screen shows it.
#pragma once

#include "platform/screen.h"

namespace chess {

inline constexpr int kTextForeground = 7;

void DrawTextScreen(const Screen::TextCells& cells, Screen::Picture& picture);

}  // namespace chess
