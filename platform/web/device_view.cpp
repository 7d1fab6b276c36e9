/*
 * Places pieces of the picture on a buffer and keeps that buffer painted. LayoutView chooses the
 * scales and returns the pieces; SetLayout stores them, and PictureAt follows them back from a
 * buffer pixel to the picture. The first Update after SetLayout paints everything. Later ones let
 * ChangedCells compare the picture with a kept copy, turn the changed cells into buffer rectangles
 * and have PaintPiece redraw those. The copy is brought up to date during the comparison, so a
 * change is reported once.
 */
#include "platform/web/device_view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/palette.h"

namespace chess::web {

namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;

// The whole picture at device_per_pixel device pixels a picture pixel, with
// picture pixel (x0, y0) at buffer pixel (left, top). The picture's width
// is kept even so that the panel's first column falls on a buffer pixel.
Rect PictureRect(int width, int left, int top, int x0) {
    // width is that of one piece, half the picture, hence the doubling. A panel 400 wide at left
    // 400 gives a whole picture of 800x438 (437.5 rounded), starting at 400 - 320 * 800 / 640 = 0.
    const int whole_w = 2 * width;
    const int whole_h = static_cast<int>(std::lround(static_cast<double>(whole_w) * kH / kW));
    return {left - x0 * whole_w / kW, top, whole_w, whole_h};
}

// Rectangles that only touch, or don't meet, give an all-zero Rect, so callers need to test just
// the width.
Rect Intersect(Rect a, Rect b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.w, b.x + b.w);
    const int bottom = std::min(a.y + a.h, b.y + b.h);
    if (right <= left || bottom <= top) return {};
    return {left, top, right - left, bottom - top};
}

ViewLayout WholeLayout(int width, int height, PixelLook look) {
    ViewLayout layout;
    layout.width = width;
    layout.height = height;
    layout.look = look == PixelLook::Square ? ViewLook::Square : ViewLook::Monitor4x3;
    const Rect rect = FitPicture(width, height, look);
    // If nothing fits, count stays 0 and the buffer is all background.
    if (rect.w > 0) {
        layout.count = 1;
        layout.pieces[0] = {rect, {0, 0, kW, kH}, rect};
    }
    return layout;
}

// One axis of a piece drawn smaller than the picture: the three picture
// pixels from `first` that a buffer pixel covers, and how much of each (in
// 1/256ths, together 256).
struct Cover {
    int first = 0;
    std::array<std::uint32_t, 3> weight{};
};

// Works in units where a buffer pixel is src_len long and a picture pixel dest_len, so that both
// have whole-number edges. For 640 pixels shown on 400, buffer pixel 1 spans 640 to 1280: it
// starts in picture pixel 1 and takes 160, 400 and 80 units of three pixels, which gives weights
// 64, 160 and 32. Three pixels are enough while dest_len is at least half of src_len.
Cover CoverOf(int dest, int dest_len, int src_len) {
    Cover cover;
    const int start = dest * src_len;
    const int end = start + src_len;
    cover.first = start / dest_len;
    std::uint32_t total = 0;
    for (std::size_t i = 0; i < cover.weight.size(); ++i) {
        const int edge = (cover.first + static_cast<int>(i)) * dest_len;
        const int from = std::max(start, edge);
        const int to = std::min(end, edge + dest_len);
        if (to > from) cover.weight[i] = static_cast<std::uint32_t>((to - from) * 256 / src_len);
        total += cover.weight[i];
    }
    // Without this a flat colour would come out slightly darker. For 350 rows on 300, row 0 gets
    // 219 and 36, so the first becomes 220.
    cover.weight[0] += 256 - total;  // what rounding left over
    return cover;
}

// Weighs up to nine picture pixels for each buffer pixel. The area must lie inside both rect and
// the buffer, which PaintPiece sees to, because nothing is cut here.
void PaintAveraged(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                   Rect rect, std::uint32_t* pixels, int pitch, Rect area) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        const Cover down = CoverOf(y - rect.y, rect.h, kH);
        for (int x = area.x; x < area.x + area.w; ++x) {
            const Cover across = CoverOf(x - rect.x, rect.w, kW);
            std::array<std::uint32_t, 3> sum{};
            for (std::size_t j = 0; j < 3; ++j) {
                // At the right and bottom edges the later pixels would lie past the picture. Their
                // weight is 0 there, but the index must still be valid.
                const int sy = std::min(down.first + static_cast<int>(j), kH - 1);
                for (std::size_t i = 0; i < 3; ++i) {
                    const int sx = std::min(across.first + static_cast<int>(i), kW - 1);
                    const std::uint32_t colour =
                        palette[picture[static_cast<std::size_t>(sy * kW + sx)] & 0x0Fu];
                    // The products add up to 256 * 256 = 65536, so a channel's sum is at most 255
                    // * 65536 and fits in 32 bits.
                    const std::uint32_t weight = down.weight[j] * across.weight[i];
                    for (std::size_t c = 0; c < 3; ++c)
                        sum[c] += ((colour >> (8 * c)) & 0xFFu) * weight;
                }
            }
            // Adding 32768, half of 65536, rounds to the nearest value instead of down.
            pixels[static_cast<std::ptrdiff_t>(y) * pitch + x] =
                0xFF000000u | (sum[0] + 32768) >> 16 | ((sum[1] + 32768) >> 16) << 8 |
                ((sum[2] + 32768) >> 16) << 16;
        }
    }
}

// The picture's changed pixels since `shown` as rectangles of whole 8-pixel
// cells: rows with the same changed cells make a band, and each run of
// changed cells in it a rectangle. `shown` becomes the picture.
std::vector<Rect> ChangedCells(const Screen::Picture& picture, Screen::Picture& shown, int first,
                               int last) {
    constexpr int kCell = 8;
    constexpr int kCells = kW / kCell;
    using Cells = std::array<bool, kCells>;
    std::vector<Rect> areas;
    Cells band{};
    int band_top = 0;
    // Runs one turn past the last row: that turn has no changed cells, so it closes a band still
    // open. Testing y < last first keeps it from reading beyond the rows asked for.
    for (int y = first; y <= last; ++y) {
        Cells cells{};
        if (y < last && std::memcmp(picture.data() + y * kW, shown.data() + y * kW, kW) != 0) {
            std::uint8_t* was = shown.data() + y * kW;
            const std::uint8_t* in = picture.data() + y * kW;
            for (std::size_t cell = 0; cell < cells.size(); ++cell) {
                std::uint8_t* at = was + cell * kCell;
                if (std::memcmp(in + cell * kCell, at, kCell) == 0) continue;
                cells[cell] = true;
                // Only differing cells are copied, which is enough to make the whole row equal
                // again.
                std::memcpy(at, in + cell * kCell, kCell);
            }
        }
        if (cells == band) continue;
        // Writes out the band that ended above row y. If cells 2, 3 and 7 changed in rows 10 to
        // 12, row 13 yields {16, 10, 16, 3} and {56, 10, 8, 3}. An unchanged cell just moves the
        // loop on by one.
        for (int cell = 0, end = 0; cell < kCells; cell = end) {
            for (end = cell + 1; band[static_cast<std::size_t>(cell)] && end < kCells &&
                                 band[static_cast<std::size_t>(end)];)
                ++end;
            if (band[static_cast<std::size_t>(cell)])
                areas.push_back({cell * kCell, band_top, (end - cell) * kCell, y - band_top});
        }
        band = cells;
        band_top = y;
    }
    return areas;
}

// The board at the left, as tall as it may be, and the panel at its top
// right.
ViewLayout BesideLayout(int width, int height, double least_panel) {
    // The board starts at full height and shrinks only if the panel would fall below least_panel.
    // For 600x360 with least_panel 0.875, the board's 360 leaves 240 where the panel needs 280, so
    // the board's scale drops from 1.125 to 1 and the two fill 320 + 280.
    double board = static_cast<double>(height) / kBoardPiece.h;
    if (width - kBoardPiece.w * board < kPanelPiece.w * least_panel)
        board = (width - kPanelPiece.w * least_panel) / kBoardPiece.w;
    const int board_w = static_cast<int>(std::floor(kBoardPiece.w * board));
    const double room = static_cast<double>(width - board_w) / kPanelPiece.w;
    const double panel = std::min(board, std::max(least_panel, room));
    const int panel_w = static_cast<int>(std::floor(kPanelPiece.w * panel));
    // Also catches a buffer narrower than the least panel, where the board's scale has become
    // negative.
    if (board_w < kBoardPiece.w / 2 || panel_w <= 0 || board_w + panel_w > width) {
        return WholeLayout(width, height, PixelLook::Square);
    }
    ViewLayout layout;
    layout.width = width;
    layout.height = height;
    layout.look = ViewLook::BoardBeside;
    layout.count = 2;
    Rect board_rect = PictureRect(board_w, 0, 0, kBoardPiece.x);
    Rect panel_rect = PictureRect(panel_w, board_w, 0, kPanelPiece.x);
    // Both rectangles are built at top 0 because the board's rounded height must be known before
    // it can be centred; then they move down together. The maximum keeps a board taller than the
    // buffer from starting above it.
    const int top = std::max(0, (height - WindowArea(kBoardPiece, board_rect).h) / 2);
    board_rect.y = top;
    panel_rect.y = top;
    const Rect buffer{0, 0, width, height};
    layout.pieces[0] = {board_rect, kBoardPiece,
                        Intersect(WindowArea(kBoardPiece, board_rect), buffer)};
    layout.pieces[1] = {panel_rect, kPanelPiece,
                        Intersect(WindowArea(kPanelPiece, panel_rect), buffer)};
    return layout;
}

}  // namespace

// An empty buffer gets a layout with no pieces, so painting and look-up find nothing to do. The
// two-piece looks may come back as Square, so callers should read the look from the result.
ViewLayout LayoutView(int width, int height, ViewLook look, double device_per_css) {
    if (width <= 0 || height <= 0) return {width, height, look, 0, {}};
    if (look == ViewLook::Square) return WholeLayout(width, height, PixelLook::Square);
    if (look == ViewLook::Monitor4x3) return WholeLayout(width, height, PixelLook::Monitor4x3);
    // Device pixels a picture pixel, for the board and for the panel.
    const double least_panel = 7.0 / 8.0 * device_per_css;
    if (look == ViewLook::BoardBeside) return BesideLayout(width, height, least_panel);

    // Starts with both pieces at full width, then shrinks the panel and after it the board. At
    // 400x560 with least_panel 0.875, the board's 400 rows leave 160, a panel scale of about 0.76;
    // the panel is held at 0.875 and the board drops to (560 - 183.75) / 320, about 1.18.
    double board = static_cast<double>(width) / kBoardPiece.w;
    double panel = board;
    if (kBoardPiece.h * board + kPanelPiece.h * panel > height) {
        panel = (height - kBoardPiece.h * board) / kPanelPiece.h;
        if (panel < least_panel) {
            panel = least_panel;
            board = (height - kPanelPiece.h * panel) / kBoardPiece.h;
        }
    }
    // The board may have shrunk below the panel's least scale, and the panel must not be the
    // larger of the two.
    panel = std::min(panel, board);
    const int board_w = static_cast<int>(std::floor(kBoardPiece.w * board));
    const int panel_w = static_cast<int>(std::floor(kPanelPiece.w * panel));
    if (board_w < kBoardPiece.w / 2 || panel_w <= 0) {
        return WholeLayout(width, height, PixelLook::Square);
    }
    ViewLayout layout;
    layout.width = width;
    layout.height = height;
    layout.look = ViewLook::BoardFirst;
    layout.count = 2;
    Rect board_rect = PictureRect(board_w, (width - board_w) / 2, 0, kBoardPiece.x);
    Rect panel_rect = PictureRect(panel_w, (width - panel_w) / 2, 0, kPanelPiece.x);
    // Measured from the rounded rectangles rather than the scales, so the panel starts on the row
    // where the board ends.
    const int board_h = WindowArea(kBoardPiece, board_rect).h;
    const int panel_h = WindowArea(kPanelPiece, panel_rect).h;
    const int top = std::max(0, (height - board_h - panel_h) / 2);
    board_rect.y = top;
    panel_rect.y = top + board_h;
    const Rect buffer{0, 0, width, height};
    layout.pieces[0] = {board_rect, kBoardPiece,
                        Intersect(WindowArea(kBoardPiece, board_rect), buffer)};
    layout.pieces[1] = {panel_rect, kPanelPiece,
                        Intersect(WindowArea(kPanelPiece, panel_rect), buffer)};
    return layout;
}

std::optional<PicturePixel> PictureAt(const ViewLayout& layout, int x, int y) {
    for (int i = 0; i < layout.count; ++i) {
        const ViewPiece& piece = layout.pieces[static_cast<std::size_t>(i)];
        const Rect& a = piece.area;
        if (x < a.x || y < a.y || x >= a.x + a.w || y >= a.y + a.h) continue;
        const Rect& c = piece.clip;
        // The clamp keeps rounding at a piece's edge from naming a picture pixel the piece doesn't
        // show.
        return PicturePixel{
            std::clamp(SourceIndex(x - piece.rect.x, piece.rect.w, kW), c.x, c.x + c.w - 1),
            std::clamp(SourceIndex(y - piece.rect.y, piece.rect.h, kH), c.y, c.y + c.h - 1)};
    }
    return std::nullopt;
}

void PaintPiece(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                const ViewPiece& piece, std::uint32_t* pixels, int width, int height, Rect area) {
    // Callers may pass an area that misses the piece; it comes out empty and nothing is painted.
    area = Intersect(Intersect(area, piece.area), {0, 0, width, height});
    if (area.w <= 0) return;
    // One axis below the picture's size is enough to need averaging, since sampling would skip
    // whole rows or columns.
    if (piece.rect.w >= kW && piece.rect.h >= kH) {
        ScalePictureArea(picture, palette, piece.rect, palette[0], pixels, width, height, width,
                         area);
    } else {
        PaintAveraged(picture, palette, piece.rect, pixels, width, area);
    }
}

DeviceView::DeviceView() {
    for (std::size_t i = 0; i < palette_.size(); ++i) {
        const Rgb& colour = kEgaPalette[i];
        // Red goes in the lowest byte: red 1, green 2, blue 3 make 0xFF030201.
        palette_[i] = 0xFF000000u | std::uint32_t{colour.blue} << 16 |
                      std::uint32_t{colour.green} << 8 | colour.red;
    }
}

void DeviceView::SetLayout(const ViewLayout& layout) {
    layout_ = layout;
    // A negative size counts as 0 rather than turning into a huge unsigned number. Resizing may
    // move the buffer, so a pointer taken earlier from pixels() must be fetched again.
    pixels_.assign(static_cast<std::size_t>(std::max(layout.width, 0)) *
                       static_cast<std::size_t>(std::max(layout.height, 0)),
                   palette_[0]);
    repaint_ = true;
}

void DeviceView::PaintAll(const Screen::Picture& picture) {
    std::fill(pixels_.begin(), pixels_.end(), palette_[0]);
    for (int i = 0; i < layout_.count; ++i) {
        const ViewPiece& piece = layout_.pieces[static_cast<std::size_t>(i)];
        PaintPiece(picture, palette_, piece, pixels_.data(), layout_.width, layout_.height,
                   piece.area);
    }
}

// While the layout is empty this returns before touching repaint_, so the full paint stays
// pending.
std::vector<Rect> DeviceView::Update(const Screen::Picture& picture, int first_row, int rows) {
    if (layout_.width <= 0 || layout_.height <= 0) return {};
    if (repaint_) {
        repaint_ = false;
        // Later calls compare against this copy, so it must match what PaintAll puts in the
        // buffer.
        shown_ = picture;
        PaintAll(picture);
        return {{0, 0, layout_.width, layout_.height}};
    }
    std::vector<Rect> painted;
    // Both ends are clamped, so a range outside the picture or a negative count looks at no rows.
    const int first = std::clamp(first_row, 0, kH);
    for (const Rect& changed :
         ChangedCells(picture, shown_, first, std::clamp(first + rows, first, kH))) {
        for (int i = 0; i < layout_.count; ++i) {
            const ViewPiece& piece = layout_.pieces[static_cast<std::size_t>(i)];
            // A changed rectangle can span both board and panel, and then gives one buffer area
            // for each. Changes outside the clips give none.
            const Rect part = Intersect(changed, piece.clip);
            if (part.w <= 0) continue;
            const Rect area = Intersect(WindowArea(part, piece.rect), piece.area);
            if (area.w > 0) painted.push_back(area);
        }
    }

    // Each area is offered to the pieces in the same order as in PaintAll, and PaintPiece drops
    // those that don't show it.
    for (const Rect& area : painted) {
        for (int i = 0; i < layout_.count; ++i) {
            PaintPiece(picture, palette_, layout_.pieces[static_cast<std::size_t>(i)],
                       pixels_.data(), layout_.width, layout_.height, area);
        }
    }
    return painted;
}

}  // namespace chess::web
