#include "platform/icon.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace chess {

namespace {

// How much of source pixel `source` of an axis of `from` pixels result
// pixel `result` of `to` covers, in units of 1/to of a source pixel: result
// pixel r spans [r * from, (r + 1) * from) and source pixel s spans
// [s * to, (s + 1) * to) in those units.
struct Cover {
    int first = 0;  // the first source pixel it covers
    std::vector<std::int64_t> weights;
};

Cover CoverOf(int result, int to, int from) {
    const std::int64_t begin = std::int64_t{result} * from;
    const std::int64_t end = begin + from;
    Cover cover;
    cover.first = static_cast<int>(begin / to);
    for (std::int64_t s = cover.first; s * to < end; ++s) {
        cover.weights.push_back(std::min(end, (s + 1) * to) - std::max(begin, s * to));
    }
    return cover;
}

}  // namespace

IconPicture ScaleIcon(const IconPicture& picture, int size) {
    size = std::max(size, 1);
    IconPicture scaled{size, std::vector<std::uint32_t>(static_cast<std::size_t>(size) *
                                                        static_cast<std::size_t>(size))};
    const int from = picture.size;
    if (from <= 0 || picture.pixels.size() != static_cast<std::size_t>(from) * from) return scaled;
    std::vector<Cover> covers;
    covers.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i)
        covers.push_back(CoverOf(i, size, from));
    // Every result pixel covers from x from units squared of source.
    const std::int64_t whole = std::int64_t{from} * from;
    for (int y = 0; y < size; ++y) {
        const Cover& rows = covers[static_cast<std::size_t>(y)];
        for (int x = 0; x < size; ++x) {
            const Cover& columns = covers[static_cast<std::size_t>(x)];
            std::array<std::int64_t, 4> sums{};
            for (std::size_t j = 0; j < rows.weights.size(); ++j) {
                const auto row = static_cast<std::size_t>(rows.first) + j;
                for (std::size_t i = 0; i < columns.weights.size(); ++i) {
                    const auto column = static_cast<std::size_t>(columns.first) + i;
                    const std::uint32_t pixel =
                        picture.pixels[row * static_cast<std::size_t>(from) + column];
                    const std::int64_t weight = rows.weights[j] * columns.weights[i];
                    for (std::size_t c = 0; c < sums.size(); ++c)
                        sums[c] += weight * ((pixel >> (8 * c)) & 0xFF);
                }
            }
            std::uint32_t out = 0;
            for (std::size_t c = 0; c < sums.size(); ++c) {
                const auto channel = static_cast<std::uint32_t>((sums[c] + whole / 2) / whole);
                out |= channel << (8 * c);
            }
            scaled.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(size) +
                          static_cast<std::size_t>(x)] = out;
        }
    }
    return scaled;
}

}  // namespace chess
