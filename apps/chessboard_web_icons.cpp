// Run by Node.js when the tab is built: draws the tab's icons from the
// King's picture, as the desktop icon is drawn (the King in the white side's
// colour on a dark square), and writes each as a PNG of three palette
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
#include <string_view>

#include "display/pieces.h"
#include "model/game_state.h"
#include "platform/palette.h"
#include "platform/web/node_zlib.h"

namespace {

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

void Put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFFu);
}

void Chunk(std::string& png, std::string_view type, std::string_view data) {
    Put32(png, static_cast<std::uint32_t>(data.size()));
    std::string body(type);
    body += data;
    png += body;
    Put32(png, Crc32(body));
}

// Colour indices, one byte each: 0 the dark square, 1 the outline, 2 the
// King.
std::string KingPixels(int size, bool maskable) {
    std::string pixels(static_cast<std::size_t>(size * size), '\0');
    const int border = maskable ? 0 : std::max(1, size / 32);
    // A maskable icon's safe zone is a circle of 40% of its size round the
    // middle: the King's square fits inside it.
    const int room = maskable ? size * 56 / 100 : size - 2 * border;
    const int scale = std::max(1, room / (chess::kSpriteSize + (maskable ? 0 : 2)));
    const int offset = (size - chess::kSpriteSize * scale) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            char& pixel = pixels[static_cast<std::size_t>(y * size + x)];
            if (x < border || y < border || x >= size - border || y >= size - border) pixel = 1;
            const int sx = (x - offset) / scale;
            const int sy = (y - offset) / scale;
            if (x < offset || y < offset || sx >= chess::kSpriteSize || sy >= chess::kSpriteSize)
                continue;
            const chess::Sprite& king =
                chess::SpriteTable[static_cast<std::size_t>(chess::King - 1)];
            if (king[static_cast<std::size_t>(sy)][static_cast<std::size_t>(sx)] != 0) pixel = 2;
        }
    }
    return pixels;
}

std::string IconPng(int size, bool maskable) {
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    Put32(header, static_cast<std::uint32_t>(size));
    Put32(header, static_cast<std::uint32_t>(size));
    header += std::string("\x02\x03\x00\x00\x00", 5);  // 2-bit palette indices
    Chunk(png, "IHDR", header);
    std::string palette;
    for (const int colour : {chess::DarkColour, chess::OutlineColour, chess::WhiteCode}) {
        const chess::Rgb& rgb = chess::kEgaPalette[static_cast<std::size_t>(colour)];
        palette += static_cast<char>(rgb.red);
        palette += static_cast<char>(rgb.green);
        palette += static_cast<char>(rgb.blue);
    }
    Chunk(png, "PLTE", palette);
    const std::string pixels = KingPixels(size, maskable);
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
    Chunk(png, "IDAT", chess::web::NodeZlibCompress(rows));
    Chunk(png, "IEND", {});
    return png;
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
