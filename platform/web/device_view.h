// The picture as the tab shows it: scaled into a buffer of the stage's size
// in device pixels, with the desktop window's scaler, in one of three looks.
// The two whole-picture looks are the window's; the board-first look, for
// screens taller than wide, shows the board across the full width and the
// panel's rows down to the exit question's line below it; the board-beside
// look, for a phone on its side, the board at the full height and the panel
// at the top beside it (the page's keys go under the panel). Each piece is
// still the game's own pixels. Only what changed in the picture is scaled
// again.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/scaler.h"
#include "platform/screen.h"
#include "platform/viewport.h"

namespace chess::web {

enum class ViewLook { Square, Monitor4x3, BoardFirst, BoardBeside };

// The picture's pieces in the board-first look, in picture pixels.
inline constexpr Rect kBoardPiece{0, 0, 320, 320};
inline constexpr Rect kPanelPiece{320, 0, 320, 210};

// One piece of the picture on the buffer: `rect` is where the whole picture
// would be at the piece's scale, `clip` the part of the picture shown (in
// picture pixels) and `area` the buffer pixels that show it.
struct ViewPiece {
    Rect rect;
    Rect clip;
    Rect area;
    bool operator==(const ViewPiece&) const = default;
};

struct ViewLayout {
    int width = 0;
    int height = 0;
    ViewLook look = ViewLook::Square;
    int count = 0;
    std::array<ViewPiece, 2> pieces{};
};

// The pieces for a buffer of width x height device pixels in `look`, with
// device_per_css device pixels to a CSS pixel. In the board-first look the
// panel is as large as the board's scale, or smaller where the screen is
// short, as long as a character cell stays 7 CSS pixels wide; after that the
// board gives way. In the board-beside look the board is as tall as the
// buffer, at the left, unless the panel beside it would have cells under 7
// CSS pixels wide; the panel, at the top, takes the width left, no larger
// than the board's scale. A buffer too small for either gets the square
// look.
ViewLayout LayoutView(int width, int height, ViewLook look, double device_per_css);

// The picture pixel that buffer pixel (x, y) shows; nothing off the pieces.
std::optional<PicturePixel> PictureAt(const ViewLayout& layout, int x, int y);

// Paints the pixels of buffer area `area` that piece shows, from picture:
// the desktop window's scaler where the piece is at least the picture's
// size along both axes; where it is smaller, each buffer pixel the average
// of the picture pixels its area covers, so that no line of one pixel is
// lost. Pixels are 0xAABBGGRR (RGBA bytes in memory).
void PaintPiece(const Screen::Picture& picture, std::span<const std::uint32_t, 16> palette,
                const ViewPiece& piece, std::uint32_t* pixels, int width, int height, Rect area);

class DeviceView {
public:
    DeviceView();

    // A new layout: the whole buffer is painted at the next Update.
    void SetLayout(const ViewLayout& layout);
    const ViewLayout& layout() const { return layout_; }

    // Scales what changed in `picture` since the last Update (everything
    // after a new layout) and returns the buffer's rectangles painted. Only
    // `rows` rows from first_row are looked at: the others must be as they
    // were.
    std::vector<Rect> Update(const Screen::Picture& picture, int first_row = 0,
                             int rows = Screen::kHeight);

    const std::uint32_t* pixels() const { return pixels_.data(); }

private:
    void PaintAll(const Screen::Picture& picture);

    ViewLayout layout_;
    std::array<std::uint32_t, 16> palette_{};
    std::vector<std::uint32_t> pixels_;
    Screen::Picture shown_{};
    bool repaint_ = true;
};

}  // namespace chess::web
