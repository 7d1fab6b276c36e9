#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "control/commands.h"
#include "display/board.h"
#include "platform/font8x14.h"
#include "platform/screen.h"

namespace {

using chess::Glyph8x14;
using chess::kFont8x14;
using chess::Screen;
using chess::ScreenMode;

const Glyph8x14& GlyphOf(unsigned char code) {
    return kFont8x14[code];
}

bool IsBlank(const Glyph8x14& glyph) {
    for (const auto row : glyph) {
        if (row != 0) return false;
    }
    return true;
}

TEST(Font8x14Test, NulAndSpaceAreBlank) {
    EXPECT_TRUE(IsBlank(GlyphOf(0x00)));
    EXPECT_TRUE(IsBlank(GlyphOf(' ')));
}

TEST(Font8x14Test, PrintableAsciiGlyphsAreInkedAndAllDifferent) {
    std::set<Glyph8x14> seen;
    for (int code = 0x21; code <= 0x7E; ++code) {
        const Glyph8x14& glyph = GlyphOf(static_cast<unsigned char>(code));
        EXPECT_FALSE(IsBlank(glyph)) << "blank glyph for '" << static_cast<char>(code) << "'";
        EXPECT_TRUE(seen.insert(glyph).second)
            << "'" << static_cast<char>(code) << "' repeats an earlier glyph";
    }
    EXPECT_NE(GlyphOf('A'), GlyphOf('B'));
}

// Where a character puts its ink tells whether the table is indexed by the
// right codes: an off-by-one or a wrong code page would move these.
TEST(Font8x14Test, GlyphsHaveInkWhereTheirCharacterHasIt) {
    struct Case {
        unsigned char code;
        int first_inked_row;
        int last_inked_row;
    };
    const Case cases[] = {
        {'_', 10, 13},  // underscore: on the baseline or below
        {'.', 8, 13},   // full stop: low in the cell
        {'\'', 0, 5},   // apostrophe: high in the cell
        {'-', 4, 9},    // hyphen: in the middle
        {0xDB, 0, 13},  // full block: every row
        {0xC4, 3, 10},  // box drawing horizontal: a middle row only
    };
    for (const Case& c : cases) {
        const Glyph8x14& glyph = GlyphOf(c.code);
        EXPECT_FALSE(IsBlank(glyph)) << "code " << int{c.code};
        for (int row = 0; row < Screen::kCellHeight; ++row) {
            if (row >= c.first_inked_row && row <= c.last_inked_row) continue;
            EXPECT_EQ(glyph[static_cast<std::size_t>(row)], 0)
                << "code " << int{c.code} << " has ink in row " << row;
        }
    }
    for (const auto row : GlyphOf(0xDB))
        EXPECT_EQ(row, 0xFF);
    // Box drawing vertical: the same pixels in every row, so stacked cells join.
    const Glyph8x14& vertical = GlyphOf(0xB3);
    EXPECT_NE(vertical[0], 0);
    for (const auto row : vertical)
        EXPECT_EQ(row, vertical[0]);
}

class PrintLineTest : public ::testing::Test {
protected:
    static constexpr int kBackground = 6;

    void SetUp() override {
        screen_.SetScreenMode(ScreenMode::GraphicsMode);
        for (int y = 0; y < Screen::kHeight; ++y) {
            screen_.DrawLine(0, y, Screen::kWidth - 1, y, kBackground);
        }
    }

    // Expects the cell at (row, column), both from 1, to show `ch` as glyph
    // pixels 15 on 0.
    void ExpectCellShows(int row, int column, char ch) const {
        const Glyph8x14& glyph = GlyphOf(static_cast<unsigned char>(ch));
        const int x0 = (column - 1) * Screen::kCellWidth;
        const int y0 = (row - 1) * Screen::kCellHeight;
        for (int gy = 0; gy < Screen::kCellHeight; ++gy) {
            for (int gx = 0; gx < Screen::kCellWidth; ++gx) {
                const bool ink = (glyph[static_cast<std::size_t>(gy)] & (0x80u >> gx)) != 0;
                ASSERT_EQ(screen_.PixelAt(x0 + gx, y0 + gy), ink ? 15 : 0)
                    << "'" << ch << "' at cell " << row << "," << column << " pixel " << gx << ","
                    << gy;
            }
        }
    }

    void ExpectCellUntouched(int row, int column) const {
        const int x0 = (column - 1) * Screen::kCellWidth;
        const int y0 = (row - 1) * Screen::kCellHeight;
        for (int gy = 0; gy < Screen::kCellHeight; ++gy) {
            for (int gx = 0; gx < Screen::kCellWidth; ++gx) {
                ASSERT_EQ(screen_.PixelAt(x0 + gx, y0 + gy), kBackground)
                    << "cell " << row << "," << column << " pixel " << gx << "," << gy;
            }
        }
    }

    Screen screen_;
};

TEST_F(PrintLineTest, PaintsWholeCellsAndMovesToNextRow) {
    const std::string text = "A Bg";
    screen_.SetTextCursor(3, 5);
    screen_.PrintLine(text);

    for (std::size_t i = 0; i < text.size(); ++i) {
        ExpectCellShows(3, 5 + static_cast<int>(i), text[i]);
    }
    ExpectCellUntouched(3, 4);
    ExpectCellUntouched(3, 9);
    ExpectCellUntouched(2, 5);
    ExpectCellUntouched(4, 5);
    EXPECT_EQ(screen_.text_row(), 4);
    EXPECT_EQ(screen_.text_col(), 1);

    // The next line starts at column 1 of the following row.
    screen_.PrintLine("x");
    ExpectCellShows(4, 1, 'x');
    EXPECT_EQ(screen_.text_row(), 5);
    EXPECT_EQ(screen_.text_col(), 1);
}

TEST_F(PrintLineTest, SpacesBlankWhatWasThere) {
    screen_.SetTextCursor(10, 20);
    screen_.PrintLine("WWW");
    screen_.SetTextCursor(10, 20);
    screen_.PrintLine("   ");
    for (int column = 20; column < 23; ++column)
        ExpectCellShows(10, column, ' ');
    ExpectCellUntouched(10, 23);
}

TEST_F(PrintLineTest, TextPastTheLastColumnIsCutOffOnTheBottomRow) {
    screen_.SetTextCursor(Screen::kTextRows, Screen::kTextCols - 1);
    screen_.PrintLine("ABCD");
    ExpectCellShows(Screen::kTextRows, Screen::kTextCols - 1, 'A');
    ExpectCellShows(Screen::kTextRows, Screen::kTextCols, 'B');
    ExpectCellUntouched(Screen::kTextRows, 1);  // nothing wrapped round
    ExpectCellUntouched(Screen::kTextRows - 1, 1);
    EXPECT_EQ(screen_.text_col(), 1);
}

// The tab holds only the font's first 128 glyphs: every text the game
// prints must keep to them, or the tab would show a blank for the rest.
TEST(Font8x14Test, EveryTextTheGamePrintsIsAscii) {
    std::vector<std::string_view> texts{chess::kExitQuestion};
    for (const chess::PanelLine& line : chess::kPanelLines)
        texts.push_back(line.text);
    for (const std::string_view text : texts) {
        for (const char ch : text)
            EXPECT_LT(static_cast<unsigned char>(ch), 0x80u) << text;
    }
}

}  // namespace
