// Writes the colour index of every pixel of a palette PNG to standard
// output, one byte a pixel, row by row: the picture as the game drew it,
// whatever the PNG encoder made of it (scripts/game-digests.sh).
#include <cstdio>
#include <iostream>

#include "replay/png_writer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: chess_png_indices PICTURE.png\n";
        return 2;
    }
    const std::optional<chess::PalettePicture> picture = chess::ReadPalettePng(argv[1]);
    if (!picture) {
        std::cerr << "chess_png_indices: " << argv[1] << " is not a palette PNG\n";
        return 1;
    }
    const auto& pixels = picture->pixels;
    if (std::fwrite(pixels.data(), 1, pixels.size(), stdout) != pixels.size() ||
        std::fflush(stdout) != 0) {
        std::perror("chess_png_indices: standard output");
        return 1;
    }
    return 0;
}
