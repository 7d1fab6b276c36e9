#include "platform/web/device_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace chess::web {
namespace {

constexpr int kW = Screen::kWidth;
constexpr int kH = Screen::kHeight;

bool Inside(Rect inner, Rect outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

struct StageCase {
    int css_w;
    int css_h;
    double dpr;
    double least_square_css;
};

// Stages as the page leaves them under the status line and the keys.
TEST(DeviceViewLayoutTest, BoardFirstFitsTheBoardAcrossAndThePanelBelow) {
    const StageCase cases[] = {
        {390, 700, 3.0, 44.0},  // a 390x844 phone
        {360, 510, 3.0, 40.0},  // a 360x640 phone
        {360, 510, 1.0, 40.0},
        {412, 760, 2.625, 44.0},
    };
    for (const StageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.css_w << "x" << c.css_h << " at " << c.dpr);
        const int w = static_cast<int>(std::lround(c.css_w * c.dpr));
        const int h = static_cast<int>(std::lround(c.css_h * c.dpr));
        const ViewLayout layout = LayoutView(w, h, ViewLook::BoardFirst, c.dpr);
        ASSERT_EQ(layout.look, ViewLook::BoardFirst);
        ASSERT_EQ(layout.count, 2);
        const ViewPiece& board = layout.pieces[0];
        const ViewPiece& panel = layout.pieces[1];
        EXPECT_EQ(board.clip, kBoardPiece);
        EXPECT_EQ(panel.clip, kPanelPiece);
        EXPECT_GE(board.area.w / 8.0 / c.dpr, c.least_square_css);
        EXPECT_GE(panel.area.w / 40.0 / c.dpr, 7.0);
        EXPECT_LE(panel.area.w, board.area.w);
        EXPECT_TRUE(Inside(board.area, {0, 0, w, h}));
        EXPECT_TRUE(Inside(panel.area, {0, 0, w, h}));
        EXPECT_LE(board.area.y + board.area.h, panel.area.y);  // below, not over it
        // The board square: as tall as it is wide, give or take a pixel.
        EXPECT_NEAR(board.area.h, board.area.w, 1);
    }
}

TEST(DeviceViewLayoutTest, ThePanelShrinksBeforeTheBoardAndNoFurtherThanSevenPixelCells) {
    // Tall enough for both at the board's scale.
    const ViewLayout roomy = LayoutView(400, 800, ViewLook::BoardFirst, 1.0);
    EXPECT_EQ(roomy.pieces[0].area.w, 400);
    EXPECT_EQ(roomy.pieces[1].area.w, 400);
    // Shorter: the board keeps the width, the panel gives way.
    const ViewLayout shorter = LayoutView(400, 600, ViewLook::BoardFirst, 1.0);
    EXPECT_EQ(shorter.pieces[0].area.w, 400);
    EXPECT_LT(shorter.pieces[1].area.w, 400);
    EXPECT_LE(shorter.pieces[1].area.y + shorter.pieces[1].area.h, 600);
    // Shorter still: the panel stops at 7-pixel cells and the board shrinks.
    const ViewLayout short_one = LayoutView(400, 500, ViewLook::BoardFirst, 1.0);
    EXPECT_EQ(short_one.pieces[1].area.w, 280);
    EXPECT_LT(short_one.pieces[0].area.w, 400);
    EXPECT_LE(short_one.pieces[1].area.y + short_one.pieces[1].area.h, 500);
    // No room for a board at all: the whole picture.
    EXPECT_EQ(LayoutView(400, 190, ViewLook::BoardFirst, 1.0).look, ViewLook::Square);
    EXPECT_EQ(LayoutView(0, 100, ViewLook::BoardFirst, 1.0).count, 0);
}

TEST(DeviceViewLayoutTest, PressesMapBackToThePixelShownThere) {
    const ViewLayout layouts[] = {
        LayoutView(1170, 2100, ViewLook::BoardFirst, 3.0),
        LayoutView(360, 510, ViewLook::BoardFirst, 1.0),
        LayoutView(2532, 700, ViewLook::Square, 3.0),
        LayoutView(900, 900, ViewLook::Monitor4x3, 1.0),
    };
    for (const ViewLayout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.width << "x" << layout.height);
        for (int i = 0; i < layout.count; ++i) {
            const ViewPiece& piece = layout.pieces[static_cast<std::size_t>(i)];
            for (int y = piece.clip.y; y < piece.clip.y + piece.clip.h; y += 7) {
                for (int x = piece.clip.x; x < piece.clip.x + piece.clip.w; x += 9) {
                    // The buffer pixel under the picture pixel's centre.
                    const Rect& r = piece.rect;
                    const auto at = PictureAt(layout, r.x + (2 * x + 1) * r.w / (2 * kW),
                                              r.y + (2 * y + 1) * r.h / (2 * kH));
                    ASSERT_TRUE(at.has_value()) << x << "," << y;
                    // A piece drawn smaller shows some pixels only in part.
                    const int slack = piece.rect.w < kW ? 1 : 0;
                    EXPECT_LE(std::abs(at->x - x), slack) << x << "," << y;
                    EXPECT_LE(std::abs(at->y - y), slack) << x << "," << y;
                }
            }
        }
        EXPECT_FALSE(PictureAt(layout, -1, 0).has_value());
        EXPECT_FALSE(PictureAt(layout, layout.width, layout.height - 1).has_value());
    }
    // Between the board and the panel, or beside the panel: nothing.
    const ViewLayout tall = LayoutView(400, 500, ViewLook::BoardFirst, 1.0);
    EXPECT_FALSE(PictureAt(tall, 10, tall.pieces[1].area.y + 5).has_value());
}

Screen::Picture RandomPicture(std::mt19937& random) {
    Screen::Picture picture{};
    for (auto& pixel : picture)
        pixel = static_cast<std::uint8_t>(random() % 16);
    return picture;
}

// What is painted after a change is what a fresh paint of the new picture
// gives, in every look and at shrinking, growing and whole scales.
TEST(DeviceViewTest, ChangesRepaintAsAFreshPaintWould) {
    std::mt19937 random(7);
    const ViewLayout layouts[] = {
        LayoutView(1170, 2100, ViewLook::BoardFirst, 3.0),
        LayoutView(360, 510, ViewLook::BoardFirst, 1.0),
        LayoutView(1280, 800, ViewLook::Square, 1.0),
        LayoutView(1000, 700, ViewLook::Square, 1.0),
        LayoutView(500, 300, ViewLook::Square, 1.0),
        LayoutView(600, 600, ViewLook::Monitor4x3, 1.0),
    };
    for (const ViewLayout& layout : layouts) {
        SCOPED_TRACE(testing::Message() << layout.width << "x" << layout.height);
        auto before = std::make_unique<Screen::Picture>(RandomPicture(random));
        auto after = std::make_unique<Screen::Picture>(*before);
        // A cursor box's move: thin lines round two squares; and a block.
        for (int i = 0; i < 40; ++i) {
            (*after)[static_cast<std::size_t>(42 * kW + 40 + i)] ^= 5;
            (*after)[static_cast<std::size_t>((40 + i) * kW + 279)] ^= 3;
        }
        for (int y = 180; y < 200; ++y)
            for (int x = 400; x < 470; ++x)
                (*after)[static_cast<std::size_t>(y * kW + x)] = 14;
        DeviceView view;
        view.SetLayout(layout);
        EXPECT_EQ(view.Update(*before).size(), 1u);
        // Told the rows that changed (40..199), as the canvas frame finds them.
        const std::vector<Rect> painted = view.Update(*after, 40, 160);
        EXPECT_FALSE(painted.empty());
        for (const Rect& area : painted)
            EXPECT_TRUE(Inside(area, {0, 0, layout.width, layout.height}));
        EXPECT_TRUE(view.Update(*after).empty());  // nothing changed since
        DeviceView fresh;
        fresh.SetLayout(layout);
        fresh.Update(*after);
        const auto count = static_cast<std::size_t>(layout.width * layout.height);
        EXPECT_TRUE(std::equal(view.pixels(), view.pixels() + count, fresh.pixels()));
    }
}

// Every one-pixel line keeps its weight: across a line, the device pixels'
// share of its colour adds up to the same within one device pixel, and no
// line is lost, shrunk or grown.
TEST(DeviceViewTest, OnePixelLinesKeepTheirWeightAtEveryScale) {
    auto picture = std::make_unique<Screen::Picture>();
    picture->fill(0);
    std::vector<int> columns;
    for (int x = 3; x < kW - 3; x += 11) {
        columns.push_back(x);
        for (int y = 0; y < kH; ++y)
            (*picture)[static_cast<std::size_t>(y * kW + x)] = 15;
    }
    for (const double scale : {0.78, 1.17, 1.83, 2.34}) {
        SCOPED_TRACE(scale);
        const int width = static_cast<int>(std::lround(kW * scale));
        const ViewLayout layout = LayoutView(width, width, ViewLook::Square, 1.0);
        DeviceView view;
        view.SetLayout(layout);
        view.Update(*picture);
        const Rect rect = layout.pieces[0].rect;
        const std::uint32_t* row = view.pixels() + (rect.y + rect.h / 2) * layout.width;
        double least = 1e9;
        double most = 0;
        for (const int x : columns) {
            const int from = static_cast<int>(std::floor((x - 1) * scale)) + rect.x;
            const int to = static_cast<int>(std::ceil((x + 2) * scale)) + rect.x;
            double weight = 0;
            for (int i = std::max(from, 0); i < std::min(to, layout.width); ++i)
                weight += (row[i] & 0xFFu) / 255.0;  // white on black: red is the share
            least = std::min(least, weight);
            most = std::max(most, weight);
        }
        EXPECT_GT(least, scale * 0.5);
        EXPECT_LE(most - least, 1.0);
        EXPECT_NEAR((least + most) / 2, scale, 1.0);
    }
}

}  // namespace
}  // namespace chess::web
