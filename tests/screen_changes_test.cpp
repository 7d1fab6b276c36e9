// The screen's record of what changed since a window last showed it.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <span>
#include <string>

#include "platform/screen.h"
#include "tests/game_fixture.h"

namespace chess {
namespace {

using Spans = std::array<Screen::Span, Screen::kHeight>;

// For each row, the span from the leftmost to the rightmost pixel that
// differs between two pictures.
Spans Differences(const Screen::Picture& before, const Screen::Picture& after) {
    Spans spans{};
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * Screen::kWidth + x);
            if (before[i] == after[i]) continue;
            Screen::Span& span = spans[static_cast<std::size_t>(y)];
            span.left = std::min(span.left, x);
            span.right = std::max(span.right, x + 1);
        }
    }
    return spans;
}

bool CellNoted(const Screen::Changes& changes, int x, int y) {
    const int cell = x / Screen::kChangeCell;
    const Screen::CellBits& bits = changes.cells[static_cast<std::size_t>(y)];
    return ((bits[static_cast<std::size_t>(cell / 64)] >> (cell % 64)) & 1u) != 0;
}

bool InAStrip(const Screen::Changes& changes, int x, int y) {
    for (int i = 0; i < changes.strip_count; ++i) {
        const Screen::Strip& strip = changes.strips[static_cast<std::size_t>(i)];
        if (x >= strip.left && x < strip.right && y >= strip.top && y < strip.bottom) return true;
    }
    return false;
}

// Pixels that differ between the pictures that are neither in a noted cell
// nor in a strip; noted cells outside their row's span, and strips' pixels
// outside it.
int CellFaults(const Screen::Changes& changes, const Screen::Picture& before,
               const Screen::Picture& after) {
    int faults = 0;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const Screen::Span& span = changes.rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < Screen::kWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * Screen::kWidth + x);
            const bool noted = CellNoted(changes, x, y);
            const bool in_strip = InAStrip(changes, x, y);
            if (before[i] != after[i] && !noted && !in_strip) ++faults;
            const int cell_left = x / Screen::kChangeCell * Screen::kChangeCell;
            const bool cell_in_span =
                cell_left + Screen::kChangeCell > span.left && cell_left < span.right;
            if (noted && !cell_in_span) ++faults;
            if (in_strip && (x < span.left || x >= span.right)) ++faults;
        }
    }
    return faults;
}

std::string Describe(const Spans& spans) {
    std::string text;
    for (int y = 0; y < Screen::kHeight; ++y) {
        const Screen::Span& span = spans[static_cast<std::size_t>(y)];
        if (span.empty()) continue;
        text += " row " + std::to_string(y) + ": " + std::to_string(span.left) + ".." +
                std::to_string(span.right);
    }
    return text.empty() ? " none" : text;
}

// A row of a piece's picture: set cells with gaps, wider than a change cell.
constexpr std::array<std::uint8_t, 14> kCellsArray{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1};
constexpr std::span<const std::uint8_t> kCells(kCellsArray);

// A picture with something on it: a band of colour 5 over x 10..20 of
// rows 100..109 and the text "Hi" in the top-left cell.
void Prepare(Screen& screen) {
    screen.SetScreenMode(ScreenMode::GraphicsMode);
    for (int y = 100; y < 110; ++y) {
        screen.DrawLine(10, y, 20, y, 5);
    }
    screen.SetTextCursor(1, 1);
    screen.PrintLine("Hi");
    screen.ForgetChanges();
}

TEST(ScreenChangesTest, EachDrawingNotesExactlyThePixelsItChanged) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
    };
    const Case cases[] = {
        {"a pixel in a new colour", [](Screen& s) { s.SetPixel(639, 349, 3); }},
        {"a pixel in its own colour", [](Screen& s) { s.SetPixel(15, 105, 5); }},
        {"a pixel off the picture", [](Screen& s) { s.SetPixel(640, 0, 3); }},
        // Only the ends outside the band change: the span runs from the
        // first to the last of them.
        {"a line across the band", [](Screen& s) { s.DrawLine(30, 104, 0, 104, 5); }},
        {"a line over its own colour", [](Screen& s) { s.DrawLine(12, 101, 18, 101, 5); }},
        {"a line that ends in the band", [](Screen& s) { s.DrawLine(15, 102, 25, 102, 5); }},
        {"a clipped horizontal line", [](Screen& s) { s.DrawLine(-50, 0, 700, 0, 7); }},
        {"a clipped vertical line", [](Screen& s) { s.DrawLine(320, -5, 320, 400, 7); }},
        {"a vertical line through the band", [](Screen& s) { s.DrawLine(15, 95, 15, 115, 5); }},
        {"a line off the picture", [](Screen& s) { s.DrawLine(0, 350, 639, 350, 7); }},
        {"a slanted line", [](Screen& s) { s.DrawLine(600, 10, 630, 40, 9); }},
        {"a circle over the corner", [](Screen& s) { s.DrawCircle(2, 2, 15, 14); }},
        {"a picture row across the band", [](Screen& s) { s.SetPixelRow(4, 103, kCells, 5); }},
        {"a picture row clipped at both sides",
         [](Screen& s) {
             s.SetPixelRow(-3, 7, kCells, 3);
             s.SetPixelRow(630, 8, kCells, 3);
         }},
        {"a picture row off the picture", [](Screen& s) { s.SetPixelRow(0, 350, kCells, 3); }},
        {"text over other text",
         [](Screen& s) {
             s.SetTextCursor(1, 1);
             s.PrintLine("Ho");
         }},
        {"the same text again",
         [](Screen& s) {
             s.SetTextCursor(1, 1);
             s.PrintLine("Hi");
         }},
        {"the screen cleared", [](Screen& s) { s.ClearScreen(); }},
        {"a mode switch to text", [](Screen& s) { s.SetScreenMode(ScreenMode::TextMode); }},
    };
    for (const Case& c : cases) {
        Screen screen;
        Prepare(screen);
        ASSERT_TRUE(screen.changes().empty()) << c.name;
        const Screen::Picture before = screen.picture();
        const std::uint64_t generation = screen.generation();
        c.draw(screen);
        const Spans want = Differences(before, screen.picture());
        const Screen::Changes& got = screen.changes();
        EXPECT_EQ(Describe(got.rows), Describe(want)) << c.name;
        EXPECT_EQ(CellFaults(got, before, screen.picture()), 0) << c.name;
        int top = Screen::kHeight;
        int bottom = 0;
        for (int y = 0; y < Screen::kHeight; ++y) {
            if (want[static_cast<std::size_t>(y)].empty()) continue;
            top = std::min(top, y);
            bottom = y + 1;
        }
        if (top < bottom) {
            EXPECT_EQ(got.top, top) << c.name;
            EXPECT_EQ(got.bottom, bottom) << c.name;
            EXPECT_NE(screen.generation(), generation) << c.name;
        } else {
            EXPECT_TRUE(got.empty()) << c.name;
        }
    }
}

TEST(ScreenChangesTest, ChangesAddUpUntilForgotten) {
    Screen screen;
    Prepare(screen);
    screen.SetPixel(100, 200, 1);
    screen.SetPixel(50, 200, 1);
    screen.DrawLine(0, 300, 9, 300, 2);
    const Screen::Changes& changes = screen.changes();
    EXPECT_EQ(changes.top, 200);
    EXPECT_EQ(changes.bottom, 301);
    EXPECT_EQ(changes.rows[200], (Screen::Span{50, 101}));
    EXPECT_EQ(changes.rows[300], (Screen::Span{0, 10}));
    EXPECT_TRUE(changes.rows[250].empty());
    screen.ForgetChanges();
    EXPECT_TRUE(screen.changes().empty());
    for (const Screen::Span& span : screen.changes().rows) {
        ASSERT_TRUE(span.empty());
    }
    // Painting a pixel back to what the window showed is still a change:
    // the window shows whatever the picture holds at the next present.
    screen.SetPixel(100, 200, 0);
    screen.SetPixel(100, 200, 1);
    EXPECT_EQ(screen.changes().rows[200], (Screen::Span{100, 101}));
}

// A vertical line over whatever was drawn before, by every way of drawing,
// in every colour, lands on every one of its pixels.
TEST(ScreenChangesTest, VerticalLinesSeeEveryEarlierDrawing) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
        int colour_under;  // what the line at x 15, y 0..130 finds at y 105
    };
    const Case cases[] = {
        {"a horizontal line", [](Screen& s) { s.DrawLine(0, 105, 30, 105, 9); }, 9},
        {"a pixel", [](Screen& s) { s.SetPixel(15, 105, 9); }, 9},
        {"text",
         [](Screen& s) {
             s.SetTextCursor(8, 1);
             s.PrintLine("\xdb\xdb\xdb");
         },
         15},
        {"a clear", [](Screen& s) { s.ClearScreen(); }, 0},
        {"a circle", [](Screen& s) { s.DrawCircle(25, 105, 10, 9); }, 9},
        {"a picture row", [](Screen& s) { s.SetPixelRow(12, 105, kCells, 9); }, 9},
        {"vertical lines end to end, then across",
         [](Screen& s) {
             s.DrawLine(15, 0, 15, 50, 9);
             s.DrawLine(15, 51, 15, 130, 9);
             s.DrawLine(15, 100, 15, 110, 4);
         },
         4},
        {"a vertical line, then a horizontal one",
         [](Screen& s) {
             s.DrawLine(15, 130, 15, 0, 9);
             s.DrawLine(30, 105, 0, 105, 4);
         },
         4},
    };
    for (const Case& c : cases) {
        for (int colour = 0; colour < 16; ++colour) {
            Screen screen;
            Prepare(screen);
            c.draw(screen);
            ASSERT_EQ(screen.PixelAt(15, 105), c.colour_under) << c.name;
            screen.DrawLine(15, 0, 15, 130, colour);
            for (int y = 0; y <= 130; ++y) {
                ASSERT_EQ(screen.PixelAt(15, y), colour) << c.name << " at y " << y;
            }
        }
    }
}

// A picture row is SetPixel cell by cell: the same picture, the same notes
// of what changed, as many changes counted.
TEST(ScreenChangesTest, APictureRowIsItsPixelsOneByOne) {
    const struct {
        int x;
        int y;
        int colour;
    } rows[] = {{4, 103, 5}, {9, 105, 5}, {-5, 0, 2}, {632, 349, 2}, {0, -1, 2}, {100, 200, 0}};
    for (const auto& row : rows) {
        Screen by_row;
        Screen by_pixel;
        Prepare(by_row);
        Prepare(by_pixel);
        by_row.SetPixelRow(row.x, row.y, kCells, row.colour);
        for (std::size_t i = 0; i < kCells.size(); ++i) {
            if (kCells[i] != 0) by_pixel.SetPixel(row.x + static_cast<int>(i), row.y, row.colour);
        }
        const std::string at = std::to_string(row.x) + "," + std::to_string(row.y);
        EXPECT_EQ(by_row.picture(), by_pixel.picture()) << at;
        EXPECT_EQ(by_row.changes().rows, by_pixel.changes().rows) << at;
        EXPECT_EQ(by_row.changes().cells, by_pixel.changes().cells) << at;
        EXPECT_EQ(by_row.changes().top, by_pixel.changes().top) << at;
        EXPECT_EQ(by_row.changes().bottom, by_pixel.changes().bottom) << at;
        EXPECT_EQ(by_row.generation(), by_pixel.generation()) << at;
    }
}

// A clear finds every pixel drawn on a new screen, by every way of drawing
// (a new screen's picture is known to be blank and not looked at).
TEST(ScreenChangesTest, AClearAfterAnyDrawingOnANewScreenLeavesNothing) {
    const std::function<void(Screen&)> draws[] = {
        [](Screen& s) { s.SetPixel(0, 349, 1); },
        [](Screen& s) { s.SetPixelRow(600, 20, kCells, 1); },
        [](Screen& s) { s.DrawLine(639, 0, 639, 0, 1); },
        [](Screen& s) { s.DrawLine(0, 200, 639, 200, 1); },
        [](Screen& s) { s.DrawLine(10, 10, 40, 30, 1); },
        [](Screen& s) { s.DrawCircle(320, 175, 20, 1); },
        [](Screen& s) {
            s.SetTextCursor(25, 80);
            s.PrintLine("A");
        },
    };
    for (std::size_t i = 0; i < std::size(draws); ++i) {
        Screen screen;
        screen.SetScreenMode(ScreenMode::GraphicsMode);
        draws[i](screen);
        const Screen::Picture drawn = screen.picture();
        screen.ForgetChanges();
        screen.ClearScreen();
        EXPECT_EQ(screen.picture(), Screen::Picture{}) << "drawing " << i;
        EXPECT_EQ(Describe(screen.changes().rows), Describe(Differences(drawn, Screen::Picture{})))
            << "drawing " << i;
    }
}

class GameScreenChangesTest : public test::GameTest {};

// Whatever the game draws, with every key of a whole game: at each key
// wait, every pixel that differs from the picture of the previous wait lies
// in its row's noted span.
TEST_F(GameScreenChangesTest, EveryPixelTheGameChangesIsNoted) {
    Screen::Picture shown{};
    int waits = 0;
    int faults = 0;
    keyboard.SetReadHook([&](std::size_t) {
        const Spans differences = Differences(shown, screen.picture());
        const Screen::Changes& changes = screen.changes();
        for (int y = 0; y < Screen::kHeight; ++y) {
            const Screen::Span& want = differences[static_cast<std::size_t>(y)];
            const Screen::Span& got = changes.rows[static_cast<std::size_t>(y)];
            if (want.empty()) continue;
            const bool covered = got.left <= want.left && got.right >= want.right &&
                                 changes.top <= y && changes.bottom > y;
            if (!covered && faults++ < 5) {
                ADD_FAILURE() << "key " << waits << " row " << y << ": changed " << want.left
                              << ".." << want.right << ", noted " << got.left << ".." << got.right;
            }
        }
        const int cell_faults = CellFaults(changes, shown, screen.picture());
        if (cell_faults != 0 && faults++ < 5) {
            ADD_FAILURE() << "key " << waits << ": " << cell_faults << " pixels' cells";
        }
        shown = screen.picture();
        screen.ForgetChanges();
        ++waits;
    });
    ASSERT_EQ(Play(test::ReadTestFile("games/full_game.keys")), RunEnd::ProgramExit);
    EXPECT_GT(waits, 100);
    EXPECT_EQ(faults, 0);
}

// Lines are their pixels one by one, whatever was drawn before them: a
// long random run of every way of drawing, over a narrow strip of the
// picture in few colours so that lines keep landing on and next to each
// other, down to the short last block of rows, drawn on one screen as it
// draws and on another with each line as SetPixel calls. The screen that
// skips the lines it knows change nothing must come out the same, with
// the same rows noted as changed, after every drawing, and with every
// changed pixel in its notes.
TEST(ScreenChangesTest, LinesAreTheirPixelsOneByOne) {
    Screen lines;
    Screen pixels;
    for (Screen* s : {&lines, &pixels})
        s->SetScreenMode(ScreenMode::GraphicsMode);
    std::uint32_t seed = 20261222;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    constexpr int kStrip = 40;
    const auto line_as_pixels = [&](int x1, int y1, int x2, int y2, int colour) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                pixels.SetPixel(x, y, colour);
    };
    constexpr int kSteps = 20000;
    Screen::Picture since = lines.picture();
    for (int step = 0; step < kSteps; ++step) {
        const int colour = next(3);
        std::string what;
        switch (const int kind = next(100); kind < 45 ? 0 : kind < 75 ? 1 : kind < 99 ? 2 : 3) {
            case 0: {  // a vertical line, its ends anywhere, off the picture too
                const int x = next(kStrip);
                const int y1 = next(Screen::kHeight + 20) - 10;
                const int y2 = next(3) == 0 ? y1 + next(60) : next(Screen::kHeight + 20) - 10;
                lines.DrawLine(x, y1, x, y2, colour);
                line_as_pixels(x, y1, x, y2, colour);
                what = "vertical line " + std::to_string(x) + " " + std::to_string(y1) + ".." +
                       std::to_string(y2);
                break;
            }
            case 1: {  // a horizontal line, short or long
                const int y = next(Screen::kHeight);
                const int x1 = next(kStrip + 8) - 4;
                const int x2 = x1 + next(2) * (next(kStrip) - kStrip / 2);
                lines.DrawLine(x1, y, x2, y, colour);
                line_as_pixels(x1, y, x2, y, colour);
                what = "horizontal line " + std::to_string(y);
                break;
            }
            case 2: {  // a pixel, a piece's row, text or a circle, drawn alike
                const int x = next(kStrip);
                const int y = next(Screen::kHeight);
                const int way = next(4);
                const int radius = next(2) + 3;
                for (Screen* s : {&lines, &pixels}) {
                    if (way == 0) s->SetPixel(x, y, colour);
                    if (way == 1) s->SetPixelRow(x - 4, y, kCells, colour);
                    if (way == 2) {
                        s->SetTextCursor(y / Screen::kCellHeight + 1, x / Screen::kCellWidth + 1);
                        s->PrintLine(colour == 0 ? " " : "\xdb");
                    }
                    if (way == 3) s->DrawCircle(x, y, radius, colour);
                }
                what = "drawing " + std::to_string(way);
                break;
            }
            default:
                for (Screen* s : {&lines, &pixels})
                    s->ClearScreen();
                what = "clear";
        }
        // Nothing is drawn right of x 64.
        for (int y = 0; y < Screen::kHeight; ++y) {
            ASSERT_EQ(std::memcmp(&lines.picture()[y * Screen::kWidth],
                                  &pixels.picture()[y * Screen::kWidth], 64),
                      0)
                << "step " << step << ": " << what << ", row " << y;
        }
        ASSERT_EQ(lines.changes().rows, pixels.changes().rows) << "step " << step << ": " << what;
        if (next(50) == 0 || step == kSteps - 1) {
            // Every pixel changed since the changes were last forgotten is
            // in a noted cell or a strip (a line's note may take in the
            // cells between its changed pixels).
            ASSERT_EQ(CellFaults(lines.changes(), since, lines.picture()), 0) << "step " << step;
            lines.ForgetChanges();
            pixels.ForgetChanges();
            since = lines.picture();
        }
    }
}

}  // namespace
}  // namespace chess
