// The 16 colours of the EGA default palette, colour indices 0..15: the one
// copy that the window, the PNG writer, the icon, the browser's canvas and
// the benchmarks all use.
#pragma once

#include <array>
#include <cstdint>

namespace chess {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;

    // 0xRRGGBB.
    constexpr std::uint32_t Packed() const {
        return std::uint32_t{red} << 16 | std::uint32_t{green} << 8 | std::uint32_t{blue};
    }
};

inline constexpr std::array<Rgb, 16> kEgaPalette{{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

// The palette as 0xRRGGBB values.
inline constexpr std::array<std::uint32_t, 16> kEgaPaletteRgb = [] {
    std::array<std::uint32_t, 16> packed{};
    for (std::size_t i = 0; i < packed.size(); ++i)
        packed[i] = kEgaPalette[i].Packed();
    return packed;
}();

}  // namespace chess
