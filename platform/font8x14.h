// The 8x14 text font: one byte a glyph row, bit 7 the leftmost pixel,
// indexed by code page 437 character code.
#pragma once

#include <array>
#include <cstdint>

namespace chess {

using Glyph8x14 = std::array<std::uint8_t, 14>;
extern const std::array<Glyph8x14, 256> kFont8x14;

}  // namespace chess
