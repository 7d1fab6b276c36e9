#include "platform/scaler.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

namespace chess {

namespace {

// The scratch rows below are kept for each thread that scales; the tab has
// one thread, and a function-local static costs it less code.
#if defined(__EMSCRIPTEN__)
#define CHESS_SCALER_SCRATCH static
#else
#define CHESS_SCALER_SCRATCH thread_local
#endif

// Where one window pixel of an axis takes its colour from: picture pixel
// first, blended with picture pixel first + 1 by weight/256 (0 when it
// shows first alone).
struct Tap {
    std::uint16_t first = 0;
    std::uint16_t weight = 0;
};

constexpr int kFullWeight = 256;

// Room for n values, kept from call to call and grown when a call needs
// more: a key's few small areas each cost no allocation.
template <typename T>
struct Scratch {
    std::unique_ptr<T[]> values;
    std::size_t room = 0;
    T* For(std::size_t n) {
        if (n > room) {
            values.reset(new T[n]);
            room = n;
        }
        return values.get();
    }
};

// Window pixel dest of dest_len along an axis of src_len picture pixels.
Tap TapFor(int dest, int dest_len, int src_len) {
    if (dest_len < src_len) {
        return {static_cast<std::uint16_t>(SourceIndex(dest, dest_len, src_len)), 0};
    }
    // The window pixel covers [dest, dest + 1) * src_len / dest_len of the
    // picture, at most one pixel's width: it straddles at most one edge.
    const std::int64_t start = std::int64_t{dest} * src_len;
    const std::int64_t end = start + src_len;
    const auto first = static_cast<int>(start / dest_len);
    const std::int64_t edge = std::int64_t{first + 1} * dest_len;
    if (end <= edge) return {static_cast<std::uint16_t>(first), 0};
    const auto weight = static_cast<int>(((end - edge) * kFullWeight + src_len / 2) / src_len);
    if (weight >= kFullWeight) return {static_cast<std::uint16_t>(first + 1), 0};
    return {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(weight)};
}

// a and b mixed, b by weight/256, each of the four bytes on its own.
inline std::uint32_t Blend(std::uint32_t a, std::uint32_t b, std::uint32_t weight) {
    const std::uint32_t keep = kFullWeight - weight;
    constexpr std::uint32_t kLanes = 0x00FF00FFu;
    constexpr std::uint32_t kHalf = 0x00800080u;
    const std::uint32_t low = (((a & kLanes) * keep + (b & kLanes) * weight + kHalf) >> 8) & kLanes;
    const std::uint32_t high =
        (((a >> 8) & kLanes) * keep + ((b >> 8) & kLanes) * weight + kHalf) & ~kLanes;
    return low | high;
}

// The first to last + 1 window pixels of an axis (offset origin, length
// len) that show anything of picture pixels from to to - 1 of src_len.
std::pair<int, int> AxisArea(int from, int to, int origin, int len, int src_len) {
    if (len <= 0 || from >= to) return {origin, origin};
    const auto first = static_cast<int>(std::int64_t{from} * len / src_len);
    const auto last = static_cast<int>((std::int64_t{to} * len + src_len - 1) / src_len);
    return {origin + std::clamp(first, 0, len), origin + std::clamp(last, 0, len)};
}

// Width window pixels from picture pixels at from, each across of them
// wide; the first only first_repeat, the last as the width ends.
[[gnu::always_inline]] inline void ScaleRowBy(const std::uint8_t* from,
                                              std::span<const std::uint32_t, 16> palette,
                                              std::uint32_t* to, std::size_t width,
                                              std::size_t across, std::size_t first_repeat) {
    std::size_t x = std::min(first_repeat, width);
    const std::uint32_t first = palette[*from++ & 0x0Fu];
    for (std::size_t i = 0; i < x; ++i)
        to[i] = first;
    for (; x + across <= width; x += across) {
        const std::uint32_t colour = palette[*from++ & 0x0Fu];
        for (std::size_t i = 0; i < across; ++i)
            to[x + i] = colour;
    }
    if (x < width) {
        const std::uint32_t last = palette[*from & 0x0Fu];
        for (; x < width; ++x)
            to[x] = last;
    }
}

// Window pixels left..right - 1 of rows top..bottom - 1, all inside the
// picture's rect, at a whole-number scale: each picture pixel is a block,
// each window row a copy of the one above it or a picture row's colours.
// `Across` is the block width, fixed at compile time for the common scales:
// a key's areas are thin, so the cost is in each row's own work.
template <typename Across, typename RowAt>
void ScaleWholeBy(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                  Rect rect, RowAt row_at, int left, int right, int top, int bottom,
                  Across block_width) {
    const int across = static_cast<int>(block_width);
    const int down = rect.h / Screen::kHeight;
    const auto width = static_cast<std::size_t>(right - left);
    const int first_source = (left - rect.x) / across;
    const auto first_repeat = static_cast<std::size_t>(across - (left - rect.x) % across);
    const std::uint8_t* from = picture.data() +
                               static_cast<std::ptrdiff_t>((top - rect.y) / down) * Screen::kWidth +
                               first_source;
    int rows_left = down - (top - rect.y) % down;  // of the picture row at from
    if (width == static_cast<std::size_t>(across) &&
        first_repeat == static_cast<std::size_t>(across)) {
        // One picture pixel across (a strip: a cursor box's side): its
        // colour straight into each window row.
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t colour = palette[*from & 0x0Fu];
            std::uint32_t* to = row_at(y) + left;
            for (int i = 0; i < across; ++i)
                to[i] = colour;
            if (--rows_left == 0) {
                from += Screen::kWidth;
                rows_left = down;
            }
        }
        return;
    }
    const std::uint32_t* above = nullptr;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* to = row_at(y) + left;
        if (above != nullptr) {
            // A thin area's row is a few pixels: a call to copy them costs
            // more than the copy.
            if (width <= 8) {
                for (std::size_t x = 0; x < width; ++x)
                    to[x] = above[x];
            } else {
                std::memcpy(to, above, width * sizeof(*to));
            }
        } else {
            ScaleRowBy(from, palette, to, width, static_cast<std::size_t>(block_width),
                       first_repeat);
        }
        above = to;
        if (--rows_left == 0) {
            from += Screen::kWidth;
            rows_left = down;
            above = nullptr;
        }
    }
}

template <typename RowAt>
void ScaleWhole(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                Rect rect, RowAt row_at, int left, int right, int top, int bottom) {
    const auto by = [&](auto across) {
        ScaleWholeBy(picture, palette, rect, row_at, left, right, top, bottom, across);
    };
#if defined(__EMSCRIPTEN__)
    // In the tab every byte is downloaded: one loop serves every scale.
    return by(rect.w / Screen::kWidth);
#else
    switch (rect.w / Screen::kWidth) {
        case 1:
            return by(std::integral_constant<int, 1>{});
        case 2:
            return by(std::integral_constant<int, 2>{});
        case 3:
            return by(std::integral_constant<int, 3>{});
        case 4:
            return by(std::integral_constant<int, 4>{});
        default:
            return by(rect.w / Screen::kWidth);
    }
#endif
}

}  // namespace

void ScalePicture(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                  Rect rect, std::uint32_t border, std::uint32_t* pixels, int width, int height,
                  int pitch_pixels) {
    ScalePictureArea(picture, palette, rect, border, pixels, width, height, pitch_pixels,
                     {0, 0, width, height});
}

void ScalePictureArea(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                      Rect rect, std::uint32_t border, std::uint32_t* pixels, int width, int height,
                      int pitch_pixels, Rect area) {
    // The area, clipped to the buffer.
    const int area_left = std::clamp(area.x, 0, std::max(width, 0));
    const int area_right = std::clamp(area.x + area.w, area_left, std::max(width, 0));
    const int area_top = std::clamp(area.y, 0, std::max(height, 0));
    const int area_bottom = std::clamp(area.y + area.h, area_top, std::max(height, 0));
    if (area_left == area_right || area_top == area_bottom) return;
    const auto pitch = static_cast<std::ptrdiff_t>(pitch_pixels);
    const auto row_at = [&](int y) { return pixels + y * pitch; };
    const auto fill = [&](int y, int from, int to) {
        if (from < to) std::fill(row_at(y) + from, row_at(y) + to, border);
    };

    // The part of the area the picture covers.
    const int left = std::clamp(rect.x, area_left, area_right);
    const int right = std::clamp(rect.x + rect.w, left, area_right);
    const int top = std::clamp(rect.y, area_top, area_bottom);
    const int bottom = std::clamp(rect.y + rect.h, top, area_bottom);
    const bool inside =
        left == area_left && right == area_right && top == area_top && bottom == area_bottom;
    for (int y = area_top; y < area_bottom && !inside; ++y) {
        if (y < top || y >= bottom || left == right) {
            fill(y, area_left, area_right);
        } else {
            fill(y, area_left, left);
            fill(y, right, area_right);
        }
    }
    if (left == right || top == bottom) return;

    const int span = right - left;
    if (rect.w % Screen::kWidth == 0 && rect.h % Screen::kHeight == 0) {
        ScaleWhole(picture, palette, rect, row_at, left, right, top, bottom);
        return;
    }
    const auto pixels_across = static_cast<std::size_t>(span);
    CHESS_SCALER_SCRATCH Scratch<Tap> column_scratch;
    Tap* const columns = column_scratch.For(pixels_across);
    bool columns_blend = false;
    for (int x = 0; x < span; ++x) {
        const Tap tap = TapFor(x + left - rect.x, rect.w, Screen::kWidth);
        columns[x] = tap;
        columns_blend = columns_blend || tap.weight != 0;
    }

    // Picture rows scaled across, the last two kept: a window row that
    // straddles two picture rows blends both.
    struct Line {
        int source = -1;
        Scratch<std::uint32_t> pixels;
    };
    CHESS_SCALER_SCRATCH std::array<Line, 2> lines;
    for (Line& line : lines) {
        line.source = -1;
        line.pixels.For(pixels_across);
    }
    int newest = 0;
    const auto line_of = [&](int source) -> const std::uint32_t* {
        for (const Line& line : lines) {
            if (line.source == source) return line.pixels.values.get();
        }
        newest ^= 1;
        Line& line = lines[static_cast<std::size_t>(newest)];
        line.source = source;
        const std::uint8_t* from = picture.data() + source * Screen::kWidth;
        std::uint32_t* to = line.pixels.values.get();
        if (columns_blend) {
            for (std::size_t x = 0; x < pixels_across; ++x) {
                const Tap tap = columns[x];
                const std::uint32_t colour = palette[from[tap.first] & 0x0Fu];
                to[x] = tap.weight == 0
                            ? colour
                            : Blend(colour, palette[from[tap.first + 1] & 0x0Fu], tap.weight);
            }
        } else {
            for (std::size_t x = 0; x < pixels_across; ++x) {
                to[x] = palette[from[columns[x].first] & 0x0Fu];
            }
        }
        return line.pixels.values.get();
    };

    for (int y = top; y < bottom; ++y) {
        const Tap tap = TapFor(y - rect.y, rect.h, Screen::kHeight);
        std::uint32_t* row = row_at(y) + left;
        const std::uint32_t* upper = line_of(tap.first);
        if (tap.weight == 0) {
            std::memcpy(row, upper, static_cast<std::size_t>(span) * sizeof(*row));
            continue;
        }
        const std::uint32_t* lower = line_of(tap.first + 1);
        for (int x = 0; x < span; ++x) {
            // Most of a row is the same colour above and below.
            const std::uint32_t a = upper[x];
            const std::uint32_t b = lower[x];
            row[x] = a == b ? a : Blend(a, b, tap.weight);
        }
    }
}

Rect WindowArea(Rect picture_area, Rect rect) {
    const auto [left, right] = AxisArea(std::max(picture_area.x, 0),
                                        std::min(picture_area.x + picture_area.w, Screen::kWidth),
                                        rect.x, rect.w, Screen::kWidth);
    const auto [top, bottom] = AxisArea(std::max(picture_area.y, 0),
                                        std::min(picture_area.y + picture_area.h, Screen::kHeight),
                                        rect.y, rect.h, Screen::kHeight);
    if (left == right || top == bottom) return {};
    return {left, top, right - left, bottom - top};
}
}  // namespace chess
