// The program's icon: the King's picture in the white side's light green on
// a dark square, drawn from the game's own piece table.
#pragma once

#include <cstdint>
#include <vector>

namespace chess::sdl {

// size x size pixels, row by row, each 0xAARRGGBB. The King is drawn at the
// largest whole-number scale that leaves a margin around it.
std::vector<std::uint32_t> KingIcon(int size);

}  // namespace chess::sdl
