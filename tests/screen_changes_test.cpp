// What a window or the canvas draws again after the game drew: the window
// the screen's changes as rectangles, the canvas the rows of the screen's
// change record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/change_record.h"
#include "platform/changed_areas.h"
#include "platform/screen.h"
#include "tests/game_fixture.h"

namespace chess {
namespace {}  // namespace

void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.w << ", " << r.h << "}";
}

namespace {

bool Differs(const Screen::Picture& before, const Screen::Picture& after, int x, int y) {
    const auto i = static_cast<std::size_t>(y * Screen::kWidth + x);
    return before[i] != after[i];
}

// What is wrong with areas found for the change from before to after:
// changed pixels no area holds, and areas drawn again in part for nothing
// (off the picture, or a leftmost or rightmost column, a top or bottom row
// without a changed pixel in it).
struct Faults {
    int missed = 0;
    int loose = 0;
    bool operator==(const Faults&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Faults& f) {
    return out << f.missed << " changed pixels missed, " << f.loose << " loose areas";
}

Faults Check(const std::vector<Rect>& areas, const Screen::Picture& before,
             const Screen::Picture& after) {
    Faults faults;
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            if (!Differs(before, after, x, y)) continue;
            const bool held = std::any_of(areas.begin(), areas.end(), [&](const Rect& a) {
                return x >= a.x && x < a.x + a.w && y >= a.y && y < a.y + a.h;
            });
            faults.missed += held ? 0 : 1;
        }
    }
    for (const Rect& a : areas) {
        if (a.w <= 0 || a.h <= 0 || a.x < 0 || a.y < 0 || a.x + a.w > Screen::kWidth ||
            a.y + a.h > Screen::kHeight) {
            ++faults.loose;
            continue;
        }
        // Some pixel of columns left..right - 1, rows top..bottom - 1 changed.
        const auto changed = [&](int left, int right, int top, int bottom) {
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x)
                    if (Differs(before, after, x, y)) return true;
            return false;
        };
        const int right = a.x + a.w;
        const int bottom = a.y + a.h;
        if (!changed(a.x, a.x + 1, a.y, bottom) || !changed(right - 1, right, a.y, bottom) ||
            !changed(a.x, right, a.y, a.y + 1) || !changed(a.x, right, bottom - 1, bottom)) {
            ++faults.loose;
        }
    }
    return faults;
}

// What a window does at a present: the screen's changes as areas, then
// forgotten.
std::vector<Rect> Take(Screen& screen, std::size_t max_areas = 16) {
    std::vector<Rect> areas = ChangedAreas(screen.changes(), max_areas);
    screen.ForgetChanges();
    return areas;
}

// Every row that differs is one the screen's record says changed, inside
// the band of rows it gives: what the canvas sends again. (A pixel painted
// and painted back is in the record too, and is sent as the picture holds
// it.)
void ExpectRows(const ChangeRecord& record, const Screen::Picture& before,
                const Screen::Picture& after, const std::string& what) {
    const std::optional<RowSpan> band = record.Rows();
    for (int y = 0; y < Screen::kHeight; ++y) {
        bool changed = false;
        for (int x = 0; x < Screen::kWidth && !changed; ++x)
            changed = Differs(before, after, x, y);
        if (!changed) continue;
        ASSERT_TRUE(record.RowChanged(y)) << what << ", row " << y;
        ASSERT_TRUE(band && y >= band->first && y < band->first + band->count)
            << what << ", row " << y;
    }
}

// A row of a piece's picture: set cells with gaps.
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
}

TEST(ChangedAreasTest, EachDrawingIsFound) {
    struct Case {
        const char* name;
        std::function<void(Screen&)> draw;
    };
    const Case cases[] = {
        {"a pixel in a new colour", [](Screen& s) { s.SetPixel(639, 349, 3); }},
        {"a pixel in its own colour", [](Screen& s) { s.SetPixel(15, 105, 5); }},
        {"a pixel off the picture", [](Screen& s) { s.SetPixel(640, 0, 3); }},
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
        // Painted over and back: the window draws it again, nothing is lost.
        {"a line drawn and drawn over in the old colour",
         [](Screen& s) {
             s.DrawLine(15, 95, 15, 115, 2);
             s.DrawLine(15, 95, 15, 99, 0);
             s.DrawLine(15, 110, 15, 115, 0);
             s.DrawLine(15, 100, 15, 109, 5);
         }},
        {"two lines in one row, apart",
         [](Screen& s) {
             s.DrawLine(100, 200, 110, 200, 4);
             s.DrawLine(300, 200, 301, 200, 4);
         }},
        {"the screen cleared", [](Screen& s) { s.ClearScreen(); }},
        {"a mode switch to text", [](Screen& s) { s.SetScreenMode(ScreenMode::TextMode); }},
    };
    for (const Case& c : cases) {
        Screen screen;
        Prepare(screen);
        screen.ForgetChanges();
        const Screen::Picture before = screen.picture();
        c.draw(screen);
        ExpectRows(screen.changes(), before, screen.picture(), c.name);
        const std::vector<Rect> areas = Take(screen);
        const Faults faults = Check(areas, before, screen.picture());
        EXPECT_EQ(faults.missed, 0) << c.name;
        if (std::string(c.name).find("drawn over") == std::string::npos) {
            EXPECT_EQ(faults.loose, 0) << c.name;
            EXPECT_EQ(areas.empty(), before == screen.picture()) << c.name;
        }
        // Once taken, nothing is new.
        EXPECT_TRUE(Take(screen).empty()) << c.name;
        EXPECT_FALSE(screen.changes().Rows().has_value()) << c.name;
    }
}

// Changes add up until forgotten; a pixel painted and painted back is
// still one (the window draws it again as the picture holds it).
TEST(ChangedAreasTest, ChangesAddUpUntilForgotten) {
    Screen screen;
    Prepare(screen);
    screen.ForgetChanges();
    screen.SetPixel(100, 200, 1);
    screen.SetPixel(50, 200, 1);
    screen.DrawLine(0, 300, 9, 300, 2);
    screen.SetPixel(400, 250, 6);
    screen.SetPixel(400, 250, 0);
    EXPECT_EQ(
        Take(screen),
        (std::vector<Rect>{{50, 200, 1, 1}, {100, 200, 1, 1}, {400, 250, 1, 1}, {0, 300, 10, 1}}));
    EXPECT_TRUE(Take(screen).empty());
}

TEST(ChangedAreasTest, ChangesBecomeAFewRectangles) {
    Screen screen;
    screen.SetScreenMode(ScreenMode::GraphicsMode);
    screen.ForgetChanges();

    // A box's outline, to the pixel: its two sides, and its top and bottom
    // rows (the top one between the sides' top ends, in the same band of
    // rows as they are).
    screen.DrawLine(160, 120, 200, 120, 15);
    screen.DrawLine(160, 160, 200, 160, 15);
    screen.DrawLine(160, 120, 160, 160, 15);
    screen.DrawLine(200, 120, 200, 160, 15);
    EXPECT_EQ(Take(screen),
              (std::vector<Rect>{
                  {160, 120, 1, 40}, {161, 120, 39, 1}, {200, 120, 1, 40}, {160, 160, 41, 1}}));

    // The box moved one square right: its old left side and its top and
    // bottom rows go, its new right side comes. The side between the two
    // squares stays and is not drawn again (its top and bottom pixels were
    // painted over and back).
    screen.DrawLine(160, 120, 200, 120, 0);
    screen.DrawLine(160, 160, 200, 160, 0);
    screen.DrawLine(160, 120, 160, 160, 0);
    screen.DrawLine(200, 120, 240, 120, 15);
    screen.DrawLine(200, 160, 240, 160, 15);
    screen.DrawLine(200, 120, 200, 160, 15);
    screen.DrawLine(240, 120, 240, 160, 15);
    EXPECT_EQ(Take(screen),
              (std::vector<Rect>{
                  {160, 120, 1, 40}, {161, 120, 79, 1}, {240, 120, 1, 40}, {160, 160, 81, 1}}));

    // A line over one of its own colour changes only its two ends.
    screen.DrawLine(300, 200, 340, 200, 4);
    Take(screen);
    screen.DrawLine(290, 200, 350, 200, 4);
    EXPECT_EQ(Take(screen), (std::vector<Rect>{{290, 200, 10, 1}, {341, 200, 10, 1}}));

    // Pixels scattered over more rectangles than allowed: each run of bands
    // with changes as one rectangle around them; with more runs than that,
    // the rectangle around all.
    for (int i = 0; i < 20; ++i) {
        screen.SetPixel(i * 30, 10 + i, 4);
    }
    screen.SetPixel(5, 100, 4);
    screen.SetPixel(630, 300, 4);
    EXPECT_EQ(ChangedAreas(screen.changes()),
              (std::vector<Rect>{{0, 10, 571, 20}, {5, 100, 1, 1}, {630, 300, 1, 1}}));
    EXPECT_EQ(ChangedAreas(screen.changes(), 2), (std::vector<Rect>{{0, 10, 631, 291}}));
}

// A picture row is SetPixel cell by cell, clipped alike.
TEST(ScreenTest, APictureRowIsItsPixelsOneByOne) {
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
        EXPECT_EQ(by_row.picture(), by_pixel.picture()) << row.x << "," << row.y;
    }
}

// A long random run of every way of drawing, in few colours so that
// drawings keep landing on and next to each other, on one screen as it
// draws and on another with each line as SetPixel calls: the lines must
// be their pixels, clipped alike, and at random moments the areas found
// must hold every pixel changed since the last and be tight around them,
// for the window's areas and the canvas's rows alike.
TEST(ChangedAreasTest, RandomDrawingIsFoundWhole) {
    Screen lines;
    Screen pixels;
    for (Screen* s : {&lines, &pixels})
        s->SetScreenMode(ScreenMode::GraphicsMode);
    std::uint32_t seed = 20261222;
    const auto next = [&seed](int below) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(below));
    };
    const auto line_as_pixels = [&](int x1, int y1, int x2, int y2, int colour) {
        for (int y = std::min(y1, y2); y <= std::max(y1, y2); ++y)
            for (int x = std::min(x1, x2); x <= std::max(x1, x2); ++x)
                pixels.SetPixel(x, y, colour);
    };
    Screen::Picture since = lines.picture();
    constexpr int kSteps = 6000;
    int takes = 0;
    for (int step = 0; step < kSteps; ++step) {
        const int colour = next(3);
        // Most drawing near where the last was, some anywhere.
        const int x0 = next(4) == 0 ? 0 : next(Screen::kWidth - 60);
        const int span = next(4) == 0 ? Screen::kWidth : 60;
        std::string what;
        switch (const int kind = next(100); kind < 40 ? 0 : kind < 70 ? 1 : kind < 99 ? 2 : 3) {
            case 0: {  // a vertical line, its ends anywhere, off the picture too
                const int x = x0 + next(span) - (span == Screen::kWidth ? 0 : 2);
                const int y1 = next(Screen::kHeight + 20) - 10;
                const int y2 = next(3) == 0 ? y1 + next(60) : next(Screen::kHeight + 20) - 10;
                lines.DrawLine(x, y1, x, y2, colour);
                line_as_pixels(x, y1, x, y2, colour);
                what = "vertical line " + std::to_string(x) + " " + std::to_string(y1) + ".." +
                       std::to_string(y2);
                break;
            }
            case 1: {  // a horizontal line, short or long, off the picture too
                const int y = next(Screen::kHeight + 4) - 2;
                const int x1 = x0 + next(span + 8) - 4;
                const int x2 = x1 + next(2) * (next(span) - span / 2);
                lines.DrawLine(x1, y, x2, y, colour);
                line_as_pixels(x1, y, x2, y, colour);
                what = "horizontal line " + std::to_string(y);
                break;
            }
            case 2: {  // a pixel, a piece's row, text or a circle, drawn alike
                const int x = x0 + next(std::min(span, Screen::kWidth - x0));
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
        ASSERT_EQ(lines.picture(), pixels.picture()) << "step " << step << ": " << what;
        if (next(40) == 0 || step == kSteps - 1) {
            ExpectRows(lines.changes(), since, lines.picture(), "step " + std::to_string(step));
            const std::vector<Rect> areas = Take(lines);
            ASSERT_EQ(Check(areas, since, lines.picture()).missed, 0) << "step " << step;
            since = lines.picture();
            ++takes;
        }
    }
    EXPECT_GT(takes, 100);
}

class GameScreenChangesTest : public test::GameTest {};

// Whatever the game draws, with every key of a whole game: at each key
// wait, the areas found hold every pixel that differs from the picture of
// the previous wait, and each of them is tight around its changes.
TEST_F(GameScreenChangesTest, EveryPixelTheGameChangesIsFound) {
    Screen::Picture before{};
    int waits = 0;
    int faulty = 0;
    const auto at_wait = [&] {
        const std::vector<Rect> areas = Take(screen);
        const Faults faults = Check(areas, before, screen.picture());
        if (faults.missed != 0 && faulty++ < 5) ADD_FAILURE() << "key " << waits << ": " << faults;
        before = screen.picture();
        ++waits;
    };
    // At each wait, before the key it reads.
    ASSERT_EQ(Play(""), Phase::Main);
    for (const std::string& key :
         test::KeysFromScript(test::ReadTestFile("games/full_game.keys"))) {
        at_wait();
        PlayKey(game, key);
    }
    ASSERT_EQ(game.phase, Phase::Exited);
    EXPECT_GT(waits, 100);
    EXPECT_EQ(faulty, 0);
}

}  // namespace
}  // namespace chess
