#include "platform/viewport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace chess {

namespace {

// a * b / c rounded to the nearest whole number, for non-negative values.
constexpr int MulDivRound(int a, int b, int c) {
    return static_cast<int>((std::int64_t{a} * b + c / 2) / c);
}

}  // namespace

Rect FitPicture(int window_w, int window_h, PixelLook look) {
    if (window_w <= 0 || window_h <= 0) return {};
    const Shape shape = LookShape(look);
    if (std::int64_t{window_w} * shape.h <= std::int64_t{window_h} * shape.w) {
        const int h = std::clamp(MulDivRound(window_w, shape.h, shape.w), 1, window_h);
        return {0, (window_h - h) / 2, window_w, h};
    }
    const int w = std::clamp(MulDivRound(window_h, shape.w, shape.h), 1, window_w);
    return {(window_w - w) / 2, 0, w, window_h};
}

Shape DefaultWindowSize(int desktop_w, int desktop_h, PixelLook look) {
    const Shape shape = LookShape(look);
    // Leave room for the title bar and the desktop's own panels.
    const int room_w = desktop_w * 9 / 10;
    const int room_h = desktop_h * 9 / 10;
    const int scale = std::max(1, std::min(room_w / shape.w, room_h / shape.h));
    return {shape.w * scale, shape.h * scale};
}

std::optional<PicturePixel> PicturePixelAt(int x, int y, int window_w, int window_h,
                                           PixelLook look) {
    const Rect rect = FitPicture(window_w, window_h, look);
    if (x < rect.x || x >= rect.x + rect.w || y < rect.y || y >= rect.y + rect.h) {
        return std::nullopt;
    }
    return PicturePixel{SourceIndex(x - rect.x, rect.w, Screen::kWidth),
                        SourceIndex(y - rect.y, rect.h, Screen::kHeight)};
}

void ScalePicture(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                  Rect rect, std::uint32_t border, std::uint32_t* pixels, int width, int height,
                  int pitch_pixels) {
    if (width <= 0 || height <= 0) return;
    const auto pitch = static_cast<std::ptrdiff_t>(pitch_pixels);
    // Clip the picture's rectangle to the buffer.
    const int left = std::clamp(rect.x, 0, width);
    const int right = std::clamp(rect.x + rect.w, left, width);
    const int top = std::clamp(rect.y, 0, height);
    const int bottom = std::clamp(rect.y + rect.h, top, height);

    const auto fill_row = [&](int y) { std::fill_n(pixels + y * pitch, width, border); };
    for (int y = 0; y < top; ++y) {
        fill_row(y);
    }
    for (int y = bottom; y < height; ++y) {
        fill_row(y);
    }
    if (left == right) {
        for (int y = top; y < bottom; ++y) {
            fill_row(y);
        }
        return;
    }

    // The source column of every destination column, computed once.
    const int span = right - left;
    std::vector<std::uint16_t> column_map(static_cast<std::size_t>(span));
    for (int x = 0; x < span; ++x) {
        column_map[static_cast<std::size_t>(x)] =
            static_cast<std::uint16_t>(SourceIndex(x + left - rect.x, rect.w, Screen::kWidth));
    }

    int previous_source = -1;
    const std::uint32_t* previous_row = nullptr;
    for (int y = top; y < bottom; ++y) {
        std::uint32_t* row = pixels + y * pitch;
        const int source_y = SourceIndex(y - rect.y, rect.h, Screen::kHeight);
        if (source_y == previous_source && previous_row != nullptr) {
            // Rows that show the same source row are copies of each other.
            std::memcpy(row, previous_row, static_cast<std::size_t>(width) * sizeof(*row));
            continue;
        }
        std::fill_n(row, left, border);
        const std::uint8_t* source = picture.data() + source_y * Screen::kWidth;
        for (int x = 0; x < span; ++x) {
            row[left + x] = palette[source[column_map[static_cast<std::size_t>(x)]] & 0x0Fu];
        }
        std::fill_n(row + left + span, width - left - span, border);
        previous_source = source_y;
        previous_row = row;
    }
}

}  // namespace chess
