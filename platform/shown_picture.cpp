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

// Pixels left..right - 1 of one row; empty when left is not below right.
struct Span {
    int left = kWidth;
    int right = 0;
};

// Each run of changed rows as one rectangle as wide as its changes; the one
// rectangle around all when there are more runs than max_areas.
std::vector<Rect> RowRuns(const std::array<Span, kHeight>& rows, std::size_t max_areas) {
    std::vector<Rect> runs;
    bool in_run = false;
    for (int y = 0; y < kHeight; ++y) {
        const Span span = rows[static_cast<std::size_t>(y)];
        if (span.left >= span.right) {
            in_run = false;
            continue;
        }
        if (!in_run) {
            runs.push_back({span.left, y, span.right - span.left, 1});
            in_run = true;
            continue;
        }
        Rect& run = runs.back();
        const int right = std::max(run.x + run.w, span.right);
        run.x = std::min(run.x, span.left);
        run.w = right - run.x;
        ++run.h;
    }
    if (runs.size() <= std::max<std::size_t>(max_areas, 1)) return runs;
    int left = kWidth;
    int right = 0;
    for (const Rect& run : runs) {
        left = std::min(left, run.x);
        right = std::max(right, run.x + run.w);
    }
    const Rect& last = runs.back();
    return {{left, runs.front().y, right - left, last.y + last.h - runs.front().y}};
}

}  // namespace

std::vector<Rect> ShownPicture::TakeChangedAreas(const Screen::Picture& now,
                                                 std::size_t max_areas) {
    if (!known_) {
        Show(now);
        return {{0, 0, kWidth, kHeight}};
    }
    std::vector<Rect> areas;
    std::array<Span, kHeight> rows{};
    bool too_many = false;
    open_.clear();
    for (int y = 0; y < kHeight; ++y) {
        const std::uint8_t* from = now.data() + y * kWidth;
        std::uint8_t* shown = shown_.data() + y * kWidth;
        if (SameRow(from, shown)) {
            open_.clear();
            continue;
        }
        next_open_.clear();
        std::size_t open = 0;
        Span& row = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < kWidth; x += 8) {
            std::uint64_t bits = Word(from + x) ^ Word(shown + x);
            if (bits == 0) continue;
            // A run goes on while the words differ.
            const int left = x + FirstByte(bits);
            while (x + 8 < kWidth) {
                const std::uint64_t more = Word(from + x + 8) ^ Word(shown + x + 8);
                if (more == 0) break;
                bits = more;
                x += 8;
            }
            const int right = x + LastByte(bits) + 1;
            row.left = std::min(row.left, left);
            row.right = right;
            if (too_many) continue;
            while (open < open_.size() && areas[open_[open]].x < left)
                ++open;
            if (open < open_.size() && areas[open_[open]].x == left &&
                areas[open_[open]].w == right - left) {
                ++areas[open_[open]].h;
                next_open_.push_back(open_[open++]);
            } else {
                areas.push_back({left, y, right - left, 1});
                next_open_.push_back(areas.size() - 1);
                too_many = areas.size() > max_areas;
            }
        }
        std::memcpy(shown, from, kWidth);
        open_.swap(next_open_);
    }
    if (too_many) return RowRuns(rows, max_areas);
    return areas;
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
    const auto around = [](const Rect& a, const Rect& b) {
        const int left = std::min(a.x, b.x);
        const int top = std::min(a.y, b.y);
        const int right = std::max(a.x + a.w, b.x + b.w);
        const int bottom = std::max(a.y + a.h, b.y + b.h);
        return Rect{left, top, right - left, bottom - top};
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < areas.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < areas.size(); ++j) {
                const Rect both = around(areas[i], areas[j]);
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
