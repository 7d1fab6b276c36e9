// The browser tab's input and frames, without a browser: DOM key values into
// the game's keys, the queue of keys and presses with its repeat, the rows a
// frame hands to the canvas, the text screen's picture, and the board-beside
// look of a phone on its side.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/font8x14.h"
#include "platform/keys.h"
#include "platform/palette.h"
#include "platform/text_picture.h"
#include "platform/touch.h"
#include "platform/web/canvas_frame.h"
#include "platform/web/device_view.h"
#include "platform/web/dom_keys.h"
#include "platform/web/key_queue.h"

namespace chess::web {
namespace {

struct DomCase {
    std::string key;
    unsigned modifiers;
    std::string want;
};

TEST(DomKeysTest, KeysAsTheDesktopWindowGivesThem) {
    const std::string none;
    const std::vector<DomCase> cases = {
        {"ArrowUp", 0, ExtendedKey(kUpCode)},
        {"ArrowDown", 0, ExtendedKey(kDownCode)},
        {"ArrowLeft", kDomShift, ExtendedKey(kLeftCode)},
        {"ArrowRight", 0, ExtendedKey(kRightCode)},
        {"Home", 0, ExtendedKey(kHomeCode)},
        {"PageDown", 0, ExtendedKey(kPgDnCode)},
        {"Delete", 0, ExtendedKey(kDelCode)},
        {"F1", 0, ExtendedKey(kF1Code)},
        {"F2", 0, ExtendedKey(kF2Code)},
        {"F10", 0, ExtendedKey(kF10Code)},
        {" ", 0, " "},
        {"Escape", 0, std::string(1, kEscChar)},
        {"Enter", 0, std::string(1, kEnterChar)},
        {"Tab", 0, std::string(1, kTabChar)},
        {"Backspace", 0, std::string(1, kBackspaceChar)},
        // Letters by what they type: Shift, Caps Lock and the layout decide.
        {"Q", kDomShift, "Q"},
        {"Q", 0, "Q"},
        {"q", 0, "q"},
        {"~", kDomShift, "~"},
        {"@", kDomAltGraph | kDomCtrl | kDomAlt, "@"},  // AltGr, reported as Ctrl+Alt too
        // Keys that are other keys, or none, on a DOS keyboard.
        {"Tab", kDomShift, none},
        {"F1", kDomShift, none},
        {"F11", 0, none},
        {"F13", 0, none},
        {"F0", 0, none},
        {"q", kDomCtrl, none},
        {"ArrowUp", kDomAlt, none},
        {"r", kDomMeta, none},
        {"Shift", kDomShift, none},
        {"Dead", 0, none},
        {"Unidentified", 0, none},
        {"\xc3\xa9", 0, none},  // é
        {"", 0, none},
    };
    for (const DomCase& c : cases) {
        EXPECT_EQ(KeyStringForDomKey(c.key, c.modifiers), c.want)
            << c.key << " with modifiers " << c.modifiers;
    }
}

TEST(DomKeysTest, TabCommandsAndOnScreenNames) {
    EXPECT_EQ(TabCommandFor("F11", 0), TabCommand::ToggleFullscreen);
    EXPECT_EQ(TabCommandFor("Enter", kDomAlt), TabCommand::ToggleFullscreen);
    EXPECT_EQ(TabCommandFor("F12", 0), TabCommand::ToggleLook);
    EXPECT_EQ(TabCommandFor("F12", kDomCtrl), TabCommand::None);
    EXPECT_EQ(TabCommandFor("Enter", 0), TabCommand::None);
    // Every on-screen key, by its name in the table of named keys.
    for (const NamedKey& named : kNamedKeys)
        EXPECT_EQ(KeyStringForName(named.name), named.KeyString()) << named.name;
    EXPECT_EQ(KeyStringForName("Q"), "Q");
    EXPECT_EQ(KeyStringForName("Space bar"), "");
    EXPECT_EQ(KeyStringForName(""), "");
    EXPECT_NE(KeyPositionId("KeyQ"), KeyPositionId("KeyW"));
    EXPECT_NE(KeyPositionId(""), 0);
}

std::vector<Input> Drain(KeyQueue& queue, std::uint64_t now_ms) {
    std::vector<Input> inputs;
    for (;;) {
        Input input = queue.Take(now_ms);
        if (IsNothing(input)) return inputs;
        inputs.push_back(std::move(input));
    }
}

TEST(KeyQueueTest, KeysAndPressesInTheirOrderAndTheBufferFull) {
    KeyQueue queue;
    EXPECT_EQ(queue.KeyDown("ArrowUp", "ArrowUp", 0, false, 0), KeyAction::Taken);
    queue.KeyUp("ArrowUp");
    queue.Push(PointerPress{10, 20, true});
    EXPECT_EQ(queue.KeyDown("F12", "F12", 0, false, 0), KeyAction::ToggleLook);
    EXPECT_EQ(queue.KeyDown("F11", "F11", 0, false, 0), KeyAction::ToggleFullscreen);
    EXPECT_EQ(queue.KeyDown("Shift", "ShiftLeft", kDomShift, false, 0), KeyAction::Ignore);
    EXPECT_EQ(queue.KeyDown("Q", "KeyQ", kDomShift, false, 0), KeyAction::Taken);
    queue.KeyUp("KeyQ");
    EXPECT_TRUE(queue.PressNamed("Esc", 0));
    queue.ReleaseNamed("Esc");
    EXPECT_FALSE(queue.PressNamed("nothing", 0));
    EXPECT_EQ(Drain(queue, 0), (std::vector<Input>{ExtendedKey(kUpCode), PointerPress{10, 20, true},
                                                   "Q", std::string(1, kEscChar)}));

    // Fifteen keys and presses are kept, the rest dropped until some are taken.
    for (int i = 0; i < 20; ++i) {
        queue.KeyDown(std::string(1, static_cast<char>('a' + i)), "KeyA", 0, false, 0);
        queue.KeyUp("KeyA");
    }
    const std::vector<Input> kept = Drain(queue, 0);
    ASSERT_EQ(kept.size(), KeyQueue::kBufferKeys);
    EXPECT_EQ(kept.back(), Input{std::string(1, 'a' + 14)});
}

TEST(KeyQueueTest, HeldKeysRepeatByTheTypematicNotByTheBrowser) {
    KeyQueue queue;
    queue.KeyDown("ArrowRight", "ArrowRight", 0, false, 1000);
    // The browser's own repeats are the game's keys, but it does not get them.
    EXPECT_EQ(queue.KeyDown("ArrowRight", "ArrowRight", 0, true, 1030), KeyAction::Taken);
    EXPECT_EQ(queue.KeyDown("F11", "F11", 0, true, 1030), KeyAction::Taken);
    EXPECT_EQ(Drain(queue, 1100).size(), 1u);
    ASSERT_EQ(queue.NextDueMs(), 1500u);
    EXPECT_EQ(queue.Take(1500), Input{ExtendedKey(kRightCode)});
    EXPECT_TRUE(IsNothing(queue.Take(1501)));
    // Another key's release does not stop it; its own does, and so does a blur.
    queue.KeyUp("ArrowLeft");
    EXPECT_TRUE(queue.NextDueMs().has_value());
    queue.KeyUp("ArrowRight");
    EXPECT_FALSE(queue.NextDueMs().has_value());

    // An on-screen key held repeats too, until it is let go.
    queue.PressNamed("Down", 2000);
    EXPECT_EQ(Drain(queue, 2000).size(), 1u);
    EXPECT_EQ(queue.Take(2600), Input{ExtendedKey(kDownCode)});
    queue.ReleaseNamed("Up");
    EXPECT_TRUE(queue.NextDueMs().has_value());
    queue.ReleaseNamed("Down");
    EXPECT_FALSE(queue.NextDueMs().has_value());

    queue.KeyDown("ArrowUp", "ArrowUp", 0, false, 3000);
    queue.Blur();
    EXPECT_FALSE(queue.NextDueMs().has_value());
    // A modifier pressed during the hold takes the repeat over, and has none.
    queue.KeyDown("ArrowUp", "ArrowUp", 0, false, 4000);
    queue.KeyDown("Shift", "ShiftLeft", kDomShift, false, 4100);
    EXPECT_FALSE(queue.NextDueMs().has_value());
}

TEST(KeyQueueTest, FingersTapOrHoldInOrderWithTheKeys) {
    KeyQueue queue;
    queue.TouchDown(7, PicturePixel{100, 60}, 1000);
    EXPECT_EQ(queue.NextDueMs(), 1000u + TouchPresses::kLongPressMs);
    queue.KeyDown("ArrowUp", "ArrowUp", 0, false, 1100);  // takes the earlier due time
    EXPECT_EQ(queue.NextDueMs(), 1000u + TouchPresses::kLongPressMs);
    queue.KeyUp("ArrowUp");
    queue.TouchUp(7, 1200);
    EXPECT_FALSE(queue.NextDueMs().has_value());
    EXPECT_EQ(Drain(queue, 1200),
              (std::vector<Input>{ExtendedKey(kUpCode), PointerPress{100, 60, false}}));

    // Held: the secondary press comes when it is due, and the lift adds none.
    queue.TouchDown(8, PicturePixel{5, 6}, 2000);
    EXPECT_TRUE(IsNothing(queue.Take(2499)));
    EXPECT_EQ(queue.Take(2500), (Input{PointerPress{5, 6, true}}));
    queue.TouchUp(8, 2600);
    EXPECT_TRUE(IsNothing(queue.Take(2600)));

    // Off the picture, or cancelled: no press.
    queue.TouchDown(9, std::nullopt, 3000);
    queue.TouchUp(9, 3100);
    queue.TouchDown(10, PicturePixel{5, 6}, 4000);
    queue.TouchCancel();
    queue.TouchUp(10, 4100);
    queue.TouchDown(11, PicturePixel{5, 6}, 5000);
    queue.Blur();
    EXPECT_TRUE(IsNothing(queue.Take(9000)));
}

// The frame converts the rows the screen's record says changed, the band
// around them, through the palette; with no record, every row.
TEST(CanvasFrameTest, HandsOverOnlyTheBandOfChangedRowsThroughThePalette) {
    CanvasFrame frame;
    Screen screen;
    screen.SetScreenMode(ScreenMode::GraphicsMode);
    EXPECT_EQ(frame.Update(screen.picture(), nullptr), (RowRange{0, Screen::kHeight}));
    screen.ForgetChanges();
    EXPECT_EQ(frame.Update(screen.picture(), &screen.changes()), std::nullopt);
    screen.SetPixel(7, 5, 14);
    screen.SetPixel(639, 9, 6);
    EXPECT_EQ(frame.Update(screen.picture(), &screen.changes()), (RowRange{5, 5}));
    const auto pixel = [&frame](int x, int y) {
        const std::uint8_t* p = frame.rgba().data() + (y * Screen::kWidth + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(pixel(7, 5), (std::vector<int>{0xFF, 0xFF, 0x55, 255}));
    EXPECT_EQ(pixel(639, 9), (std::vector<int>{0xAA, 0x55, 0x00, 255}));
    EXPECT_EQ(pixel(8, 5), (std::vector<int>{0, 0, 0, 255}));
    screen.ForgetChanges();
    // Every colour through the one palette, in the last row; a row between
    // two changed ones that did not change is left as it was.
    for (int colour = 0; colour < 16; ++colour)
        screen.SetPixel(colour, 349, colour);
    screen.SetPixel(20, 340, 2);
    const Screen::Picture& picture = screen.picture();
    EXPECT_EQ(frame.Update(picture, &screen.changes()), (RowRange{340, 10}));
    for (int colour = 0; colour < 16; ++colour) {
        const Rgb& rgb = kEgaPalette[colour];
        EXPECT_EQ(pixel(colour, 349), (std::vector<int>{rgb.red, rgb.green, rgb.blue, 255}));
    }
    EXPECT_EQ(pixel(20, 340), (std::vector<int>{0x00, 0xAA, 0x00, 255}));
}

TEST(TextPictureTest, CellsInLightGreyOnBlack) {
    Screen::TextCells cells;
    cells.fill(' ');
    Screen::Picture picture;
    picture.fill(9);
    DrawTextScreen(cells, picture);
    for (const std::uint8_t pixel : picture)
        ASSERT_EQ(pixel, 0);
    // 'A' in the last cell of row 2: its glyph, and nothing outside the cell.
    cells[1 * Screen::kTextCols + 79] = 'A';
    DrawTextScreen(cells, picture);
    int lit = 0;
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const std::uint8_t pixel = picture[y * Screen::kWidth + x];
            const bool in_cell = x >= 632 && y >= 14 && y < 28;
            const bool on = in_cell && (kFont8x14['A'][y - 14] & (0x80 >> (x - 632))) != 0;
            ASSERT_EQ(pixel, on ? kTextForeground : 0) << x << "," << y;
            lit += on ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 10);
}

struct BesideCase {
    int css_w;  // the stage: the whole page inside the safe area
    int css_h;
    double dpr;
    bool full_height;  // the board as tall as the stage
};

TEST(DeviceViewLayoutTest, BoardBesideAtFullHeightThePanelAtItsTopRight) {
    const BesideCase cases[] = {
        {750, 369, 3.0, true},  // 844x390, its insets taken off
        {640, 360, 3.0, true},  {740, 360, 4.0, true},
        {568, 320, 2.0, false},  // the panel's cells would be too narrow: the board gives way
        {600, 360, 1.0, false},
    };
    for (const BesideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.css_w << "x" << c.css_h << " at " << c.dpr);
        const int w = static_cast<int>(std::lround(c.css_w * c.dpr));
        const int h = static_cast<int>(std::lround(c.css_h * c.dpr));
        const ViewLayout layout = LayoutView(w, h, ViewLook::BoardBeside, c.dpr);
        ASSERT_EQ(layout.look, ViewLook::BoardBeside);
        ASSERT_EQ(layout.count, 2);
        const ViewPiece& board = layout.pieces[0];
        const ViewPiece& panel = layout.pieces[1];
        EXPECT_EQ(board.clip, kBoardPiece);
        EXPECT_EQ(panel.clip, kPanelPiece);
        EXPECT_EQ(board.area.x, 0);
        if (c.full_height) {
            EXPECT_NEAR(board.area.h, h, 1);
        }
        EXPECT_GE(board.area.w / 8.0 / c.dpr, 35.0);
        EXPECT_NEAR(board.area.h, board.area.w, 1);
        EXPECT_GE(panel.area.w / 40.0 / c.dpr, 7.0);
        EXPECT_LE(panel.area.w, board.area.w);
        EXPECT_EQ(panel.area.x, board.area.x + board.area.w);  // beside, not over it
        EXPECT_EQ(panel.area.y, board.area.y);
        EXPECT_LE(panel.area.x + panel.area.w, w);
        EXPECT_LE(board.area.y + board.area.h, h);
        // A press at the panel's top left corner is the panel's first pixel,
        // at the board's last column its last one.
        const auto corner = PictureAt(layout, panel.area.x, panel.area.y);
        ASSERT_TRUE(corner.has_value());
        EXPECT_EQ(corner->x, kPanelPiece.x);
        EXPECT_EQ(corner->y, 0);
        const auto edge = PictureAt(layout, board.area.x + board.area.w - 1, board.area.y);
        ASSERT_TRUE(edge.has_value());
        EXPECT_EQ(edge->x, kBoardPiece.w - 1);
    }
    // A stage too small for the board and the panel's least cells.
    EXPECT_EQ(LayoutView(200, 100, ViewLook::BoardBeside, 1.0).look, ViewLook::Square);
}

}  // namespace
}  // namespace chess::web
