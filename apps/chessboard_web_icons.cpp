// Run by Node.js when the tab is built: draws the tab's icons from the
// desktop's icon (display/king_icon.h: the King in the white side's colour
// on a dark square in a frame), and writes each as a PNG of three palette
// colours, two bits a pixel.
// Usage: chessboard_web_icons.js FOLDER; writes icon-192.png (the page's
// favicon too), icon-512.png and icon-maskable-512.png, whose King stays inside the middle 80%
// circle that launchers may cut the icon to.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string>

#include "display/king_icon.h"
#include "display/pieces.h"
#include "model/game_state.h"
#include "platform/icon.h"
#include "platform/palette.h"
#include "platform/web/first_picture.h"
#include "platform/web/node_zlib.h"

namespace {

// The icon's three colours, in the order of their indices.
constexpr std::array<int, 3> kColours{chess::DarkColour, chess::OutlineColour, chess::WhiteCode};

// The index of one of the desktop icon's pixels.
char IndexOf(std::uint32_t pixel) {
    for (std::size_t i = 0; i < kColours.size(); ++i) {
        if ((pixel & 0xFFFFFFu) == chess::kEgaPaletteRgb[static_cast<std::size_t>(kColours[i])])
            return static_cast<char>(i);
    }
    return 0;
}

// Colour indices, one byte each: the desktop's icon scaled to `size` (a
// whole multiple of its own), or for a maskable icon its King's square
// alone, larger: a launcher may cut the icon to the circle of 40% of its
// size round the middle, and the square fits inside it.
std::string IconPixels(int size, bool maskable) {
    const chess::IconPicture icon = chess::KingIconPicture();
    const int king_at = (icon.size - chess::kSpriteSize) / 2;
    const int scale = maskable ? size * 56 / 100 / chess::kSpriteSize : size / icon.size;
    const int offset = maskable ? (size - chess::kSpriteSize * scale) / 2 : 0;
    std::string pixels(static_cast<std::size_t>(size * size), '\0');
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int ux = (x - offset) / scale;
            int uy = (y - offset) / scale;
            if (maskable) {
                if (x < offset || y < offset || ux >= chess::kSpriteSize ||
                    uy >= chess::kSpriteSize)
                    continue;
                ux += king_at;
                uy += king_at;
            }
            pixels[static_cast<std::size_t>(y * size + x)] =
                IndexOf(icon.pixels[static_cast<std::size_t>(uy * icon.size + ux)]);
        }
    }
    return pixels;
}

std::string IconPng(int size, bool maskable) {
    std::string palette;
    for (const int colour : kColours) {
        const chess::Rgb& rgb = chess::kEgaPalette[static_cast<std::size_t>(colour)];
        palette += static_cast<char>(rgb.red);
        palette += static_cast<char>(rgb.green);
        palette += static_cast<char>(rgb.blue);
    }
    const std::string pixels = IconPixels(size, maskable);
    std::string rows;
    for (int y = 0; y < size; ++y) {
        rows += '\0';  // no filter
        // Four pixels a byte, the leftmost in the high bits.
        for (int x = 0; x < size; x += 4) {
            unsigned byte = 0;
            for (int i = 0; i < 4; ++i) {
                const int at = y * size + std::min(x + i, size - 1);
                byte |= static_cast<unsigned>(pixels[static_cast<std::size_t>(at)]) << (6 - 2 * i);
            }
            rows += static_cast<char>(byte);
        }
    }
    return chess::web::PalettePng(size, size, 2, palette, rows, chess::web::NodeZlibCompress);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: chessboard_web_icons FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    struct Icon {
        const char* name;
        int size;
        bool maskable;
    };
    constexpr std::array<Icon, 3> kIcons{{{"icon-192.png", 192, false},
                                          {"icon-512.png", 512, false},
                                          {"icon-maskable-512.png", 512, true}}};
    for (const Icon& icon : kIcons) {
        const std::string path = folder + "/" + icon.name;
        std::ofstream out(path, std::ios::binary);
        out << IconPng(icon.size, icon.maskable);
        if (!out.flush()) {
            std::cerr << "chessboard_web_icons: cannot write " << path << "\n";
            return 1;
        }
    }
    return 0;
}
