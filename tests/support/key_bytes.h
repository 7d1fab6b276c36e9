// Key strings packed in bytes, for the key fuzzer and its seeds. Each key
// costs one byte, the rarer ones two, and every key string a keyboard can
// give has a spelling:
//   0x00..0x0F  the keys the game acts on, and a few it drops (kShortKeys)
//   0xFE b      the one character b; 0xFE 0x00 is a poll that found no key
//   0xFF b      NUL then b: a function, cursor or Alt key
//   any other   that one character
// A last lone 0xFE or 0xFF stands for nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/keys.h"

namespace chess {

inline const std::array<std::string, 16> kShortKeys{
    ExtendedKey(kUpCode),
    ExtendedKey(kDownCode),
    ExtendedKey(kLeftCode),
    ExtendedKey(kRightCode),
    ExtendedKey(kF1Code),
    ExtendedKey(kF2Code),
    " ",
    "\x1b",
    "Q",
    "H",
    "E",
    "F",
    "q",
    "\r",
    std::string("\0=", 2),
    "",
};
inline constexpr std::uint8_t kCharPrefix = 0xFE;
inline constexpr std::uint8_t kExtendedPrefix = 0xFF;

std::vector<std::string> DecodeKeyBytes(std::span<const std::uint8_t> bytes);
// The shortest bytes for the keys; DecodeKeyBytes gives the keys back. Keys
// no keyboard gives (longer strings, a lone NUL) are left out.
std::vector<std::uint8_t> EncodeKeyBytes(const std::vector<std::string>& keys);

}  // namespace chess
