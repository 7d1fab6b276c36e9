/*
 * Turns packed bytes into key strings and back. Both directions share kShortKeys, where a key's
 * index is its byte, and the two prefixes for what the table and plain characters cannot spell.
 * The encoder tries the table first, so a key listed there takes one byte.
 */
#include "tests/support/key_bytes.h"

#include <algorithm>

namespace chess {

std::vector<std::string> DecodeKeyBytes(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> keys;
    // A byte gives at most one key, so this is enough room.
    keys.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        if (b < kShortKeys.size()) {
            keys.push_back(kShortKeys[b]);
        } else if (b == kCharPrefix || b == kExtendedPrefix) {
            if (i + 1 == bytes.size()) break;
            const char next = static_cast<char>(bytes[++i]);
            if (b == kExtendedPrefix) {
                // Built by count, since a plain "\0" literal would convert to an empty string and
                // lose the NUL.
                keys.push_back(std::string(1, '\0') + next);
            } else {
                keys.push_back(next == '\0' ? std::string() : std::string(1, next));
            }
        } else {
            keys.emplace_back(1, static_cast<char>(b));
        }
    }
    return keys;
}

std::vector<std::uint8_t> EncodeKeyBytes(const std::vector<std::string>& keys) {
    std::vector<std::uint8_t> bytes;
    for (const std::string& key : keys) {
        const auto shortcut = std::find(kShortKeys.begin(), kShortKeys.end(), key);
        if (shortcut != kShortKeys.end()) {
            bytes.push_back(static_cast<std::uint8_t>(shortcut - kShortKeys.begin()));
            continue;
        }
        if (key.size() == 2 && key[0] == '\0') {
            bytes.push_back(kExtendedPrefix);
            bytes.push_back(static_cast<std::uint8_t>(key[1]));
        } else if (key.size() == 1 && key[0] != '\0') {
            const auto c = static_cast<std::uint8_t>(key[0]);
            // A character whose own byte means something else needs the prefix: 0x05 alone would
            // decode as kShortKeys[5], so it goes as 0xFE 0x05, while 'a' goes as 0x61.
            if (c < kShortKeys.size() || c == kCharPrefix || c == kExtendedPrefix) {
                bytes.push_back(kCharPrefix);
            }
            bytes.push_back(c);
        }
    }
    return bytes;
}

}  // namespace chess
