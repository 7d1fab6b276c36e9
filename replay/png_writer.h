// The screen picture as a PNG: 8-bit palette of the 16 EGA default colours,
// each pixel its colour index. The reader takes such files back apart, so
// that pictures can be compared index by index.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/palette.h"
#include "platform/screen.h"

namespace chess {

// The PNG file's bytes. Indices above 15 are written as index & 15.
std::string EncodePalettePng(const Screen::Picture& picture);
// Returns false (and sets the stream's failbit) when the stream fails.
bool WritePalettePng(std::ostream& out, const Screen::Picture& picture);
// Writes the file directly (no temporary); on failure returns false and
// puts the reason into `error` when given.
bool WritePalettePng(const std::filesystem::path& path, const Screen::Picture& picture,
                     std::string* error = nullptr);

// A palette PNG read back: its size, palette and one index per pixel, row
// by row.
struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels;

    std::uint8_t At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    // Same size as the screen and the same index in every pixel.
    bool SameAs(const Screen::Picture& picture) const;
};

// Nothing for data that is not a PNG with a palette of at most 8 bits.
std::optional<PalettePicture> DecodePalettePng(std::string_view bytes);
std::optional<PalettePicture> ReadPalettePng(const std::filesystem::path& path);

}  // namespace chess
