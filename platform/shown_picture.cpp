#include "platform/shown_picture.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace chess {

namespace {

constexpr int kWidth = Screen::kWidth;
constexpr int kHeight = Screen::kHeight;

std::uint64_t Word(const std::uint8_t* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof(word));
    return word;
}

// Which byte of a word of a row is the first, or the last, set in bits.
int FirstByte(std::uint64_t bits) {
    if constexpr (std::endian::native == std::endian::little) return std::countr_zero(bits) / 8;
    return std::countl_zero(bits) / 8;
}
int LastByte(std::uint64_t bits) {
    if constexpr (std::endian::native == std::endian::little) return 7 - std::countl_zero(bits) / 8;
    return 7 - std::countr_zero(bits) / 8;
}

bool SameRow(const std::uint8_t* a, const std::uint8_t* b) {
    return std::memcmp(a, b, kWidth) == 0;
}

// The rectangle around a and b.
Rect Around(const Rect& a, const Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

// The areas around each run of bands with changes; the one around all of
// them when there are more runs than max_areas.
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

std::vector<Rect> ShownPicture::TakeChangedAreas(const Screen::Picture& now,
                                                 const Screen::Changes& where,
                                                 std::size_t max_areas) {
    if (!known_) {
        Show(now);
        return {{0, 0, kWidth, kHeight}};
    }
    std::vector<Rect> areas;
    // Around each band's changes, for when there are too many areas.
    std::array<Rect, Screen::kBands> bands{};
    open_.clear();
    // The words of a band's rows to look at (word w: pixels 8w to 8w + 7):
    // one for each byte of its bits with a changed column.
    struct Word8 {
        int w = 0;
        std::uint64_t differs = 0;  // the bytes that differ in any row
        int top = kHeight;
        int bottom = 0;
    };
    std::array<Word8, kWidth / 8> words;
    for (int band = 0; band < Screen::kBands; ++band) {
        int count = 0;
        const Screen::BandColumns& columns = where[static_cast<std::size_t>(band)];
        for (std::size_t i = 0; i < columns.size(); ++i) {
            for (std::uint64_t bits = columns[i]; bits != 0;) {
                const int byte = std::countr_zero(bits) / 8;
                words[static_cast<std::size_t>(count++)] = {static_cast<int>(i) * 8 + byte};
                bits &= ~(std::uint64_t{0xFF} << (8 * byte));
            }
        }
        const int band_top = band * Screen::kBandRows;
        const int band_end = std::min(band_top + Screen::kBandRows, kHeight);
        for (int y = band_top; y < band_end; ++y) {
            const std::uint8_t* from = now.data() + y * kWidth;
            std::uint8_t* shown = shown_.data() + y * kWidth;
            for (int i = 0; i < count; ++i) {
                Word8& word = words[static_cast<std::size_t>(i)];
                const std::uint64_t bits = Word(from + 8 * word.w) ^ Word(shown + 8 * word.w);
                if (bits == 0) continue;
                std::memcpy(shown + 8 * word.w, from + 8 * word.w, 8);
                word.differs |= bits;
                word.top = std::min(word.top, y);
                word.bottom = y + 1;
            }
        }
        // Side by side words that differ make one area, cut to the pixels
        // and rows that do; an area over the same pixels as one of the band
        // above that reaches down to it grows that one.
        next_open_.clear();
        std::size_t open = 0;
        Rect& around = bands[static_cast<std::size_t>(band)];
        for (int i = 0; i < count; ++i) {
            const Word8* first = &words[static_cast<std::size_t>(i)];
            if (first->differs == 0) continue;
            const Word8* last = first;
            int top = first->top;
            int bottom = first->bottom;
            while (i + 1 < count && words[static_cast<std::size_t>(i + 1)].w == last->w + 1 &&
                   words[static_cast<std::size_t>(i + 1)].differs != 0) {
                last = &words[static_cast<std::size_t>(++i)];
                top = std::min(top, last->top);
                bottom = std::max(bottom, last->bottom);
            }
            const int left = 8 * first->w + FirstByte(first->differs);
            const int right = 8 * last->w + LastByte(last->differs) + 1;
            const Rect area{left, top, right - left, bottom - top};
            around = around.w == 0 ? area : Around(around, area);
            while (open < open_.size() && areas[open_[open]].x < left)
                ++open;
            if (open < open_.size()) {
                Rect& above = areas[open_[open]];
                if (above.x == left && above.w == area.w && above.y + above.h == top) {
                    above.h += area.h;
                    if (bottom == band_end) next_open_.push_back(open_[open]);
                    ++open;
                    continue;
                }
            }
            areas.push_back(area);
            if (bottom == band_end) next_open_.push_back(areas.size() - 1);
        }
        open_.swap(next_open_);
    }
    if (areas.size() <= max_areas) return areas;
    return BandRuns(bands, max_areas);
}

std::optional<RowBand> ShownPicture::TakeChangedRows(const Screen::Picture& now) {
    int first = -1;
    int last = -1;
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* from = now.data() + y * kWidth;
        std::uint8_t* shown = shown_.data() + y * kWidth;
        const bool changed = !known_ || !SameRow(from, shown);
        changed_rows_[static_cast<std::size_t>(y)] = changed;
        if (!changed) continue;
        if (first < 0) first = y;
        last = y;
        std::memcpy(shown, from, kWidth);
    }
    known_ = true;
    if (first < 0) return std::nullopt;
    return RowBand{first, last - first + 1};
}

void ShownPicture::Show(const Screen::Picture& now) {
    shown_ = now;
    known_ = true;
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
