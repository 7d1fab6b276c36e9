#include "platform/changed_areas.h"

#include <algorithm>
#include <array>
#include <bit>

namespace chess {

namespace {

using Columns = decltype(Screen::BandChanges::columns);

// The first column from x on that is changed (changed) or not, or the
// picture's width: a word of columns at a time.
int NextColumn(const Columns& columns, int x, bool changed) {
    for (auto word = static_cast<std::size_t>(x / 64); word < columns.size(); ++word) {
        std::uint64_t bits = changed ? columns[word] : ~columns[word];
        if (word == static_cast<std::size_t>(x / 64)) bits &= ~std::uint64_t{0} << (x % 64);
        if (bits != 0) return static_cast<int>(word) * 64 + std::countr_zero(bits);
    }
    return Screen::kWidth;
}

// The rectangle around a and b.
Rect Around(const Rect& a, const Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// The rectangles around each run of bands with changes; the one around all
// of them when there are more runs than max_areas.
std::vector<Rect> BandRuns(const std::array<Rect, Screen::kBands>& bands, std::size_t max_areas) {
    std::vector<Rect> runs;
    bool in_run = false;
    for (const Rect& band : bands) {
        if (band.w == 0) {
            in_run = false;
        } else if (in_run) {
            runs.back() = Around(runs.back(), band);
        } else {
            runs.push_back(band);
            in_run = true;
        }
    }
    if (runs.size() <= std::max<std::size_t>(max_areas, 1)) return runs;
    Rect all = runs.front();
    for (const Rect& run : runs)
        all = Around(all, run);
    return {all};
}

}  // namespace

std::vector<Rect> ChangedAreas(const Screen::Changes& changes, std::size_t max_areas) {
    std::vector<Rect> areas;
    // Around each band's changes, for when there are too many areas.
    std::array<Rect, Screen::kBands> bands{};
    // The areas of the band above that reach down to this one, left to
    // right.
    std::vector<std::size_t> open;
    std::vector<std::size_t> next_open;
    // Room for a few of each at once, rather than a few allocations each.
    for (auto* v : {&open, &next_open})
        v->reserve(32);
    areas.reserve(32);
    for (std::uint64_t left = changes.bands; left != 0; left &= left - 1) {
        const int band = std::countr_zero(left);
        // Only areas of the band right above grow.
        if (band == 0 || (changes.bands >> (band - 1) & 1) == 0) open.clear();
        next_open.clear();
        const Screen::BandChanges& changed = changes.band[static_cast<std::size_t>(band)];
        const int band_top = band * Screen::kBandRows;
        const int band_bottom = std::min(band_top + Screen::kBandRows, Screen::kHeight);
        std::size_t above = 0;
        Rect& around = bands[static_cast<std::size_t>(band)];
        for (int x = NextColumn(changed.columns, 0, true); x < Screen::kWidth;) {
            const int end = NextColumn(changed.columns, x, false);
            // Side by side columns changed in the same rows are one area.
            for (int from = x, to = x; from < end; from = to) {
                const std::uint8_t rows = changed.rows[static_cast<std::size_t>(from)];
                // Eight columns at a time along a horizontal line.
                const std::uint64_t all = 0x0101010101010101u * rows;
                while (to + 8 <= end && LoadWord(changed.rows.data() + to) == all)
                    to += 8;
                while (to < end && changed.rows[static_cast<std::size_t>(to)] == rows)
                    ++to;
                if (rows == 0) continue;
                const int top = band_top + std::countr_zero(rows);
                const Rect area{from, top, to - from, band_top + 8 - std::countl_zero(rows) - top};
                around = around.w == 0 ? area : Around(around, area);
                const bool reaches_down = area.y + area.h == band_bottom;
                while (above < open.size() && areas[open[above]].x < area.x)
                    ++above;
                if (above < open.size()) {
                    Rect& grown = areas[open[above]];
                    if (grown.x == area.x && grown.w == area.w && grown.y + grown.h == top) {
                        grown.h += area.h;
                        if (reaches_down) next_open.push_back(open[above]);
                        ++above;
                        continue;
                    }
                }
                areas.push_back(area);
                if (reaches_down) next_open.push_back(areas.size() - 1);
            }
            x = NextColumn(changed.columns, end, true);
        }
        open.swap(next_open);
    }
    if (areas.size() <= max_areas) return areas;
    return BandRuns(bands, max_areas);
}

std::vector<Rect> MergeNearAreas(std::vector<Rect> areas, std::int64_t slack) {
    const auto size = [](const Rect& r) { return std::int64_t{r.w} * r.h; };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const Rect both = Around(areas[i], areas[j]);
                if (size(both) > size(areas[i]) + size(areas[j]) + slack) continue;
                areas[i] = both;
                areas.erase(areas.begin() + static_cast<std::ptrdiff_t>(j));
                merged = true;
                break;
            }
        }
    }
    return areas;
}

}  // namespace chess
