// The program's icon as pixels, at any size: a square picture (drawn by the
// game's side) scaled to the size a desktop or a browser asks for.
#pragma once

#include <cstdint>
#include <vector>

namespace chess {

// size x size pixels, row by row, each 0xAARRGGBB.
struct IconPicture {
    int size = 0;
    std::vector<std::uint32_t> pixels;
};

// `picture` at size x size (at least 1x1), by area averaging: each pixel of
// the result is the average, channel by channel, of what it covers of the
// picture, each picture pixel weighed by how much of it is covered, and
// rounded to the nearest. A whole multiple of the picture's size makes
// exact blocks of its pixels; a smaller size blends them.
IconPicture ScaleIcon(const IconPicture& picture, int size);

}  // namespace chess
