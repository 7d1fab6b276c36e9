// Kept apart from the rest of the key script reader: a stream brings in
// the C++ library's locales, which the browser tab, reading no streams,
// would otherwise carry (and run at every start).
#include <istream>

#include "journal/key_script.h"

namespace chess {

std::optional<std::size_t> StreamKeySource::Read(std::span<char> buffer) {
    if (in_.bad()) {
        error_ = "read error";
        return std::nullopt;
    }
    in_.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    const auto count = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) {
        error_ = "read error";
        return std::nullopt;
    }
    return count;
}

}  // namespace chess
