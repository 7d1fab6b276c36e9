// The screen's record of what changed: the rows a backend that sends whole
// rows (the tab) takes from it, against the pixels that really differ.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/change_record.h"
#include "platform/screen.h"

namespace chess {
namespace {

// The rows from the first that differs between the pictures to the last.
std::optional<RowSpan> DifferingRows(const Screen::Picture& before, const Screen::Picture& after,
                                     std::vector<bool>& each) {
    each.assign(Screen::kHeight, false);
    int first = -1;
    int last = -1;
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            const auto i = static_cast<std::size_t>(y * Screen::kWidth + x);
            if (before[i] != after[i]) each[static_cast<std::size_t>(y)] = true;
        }
        if (!each[static_cast<std::size_t>(y)]) continue;
        if (first < 0) first = y;
        last = y;
    }
    if (first < 0) return std::nullopt;
    return RowSpan{first, last - first + 1};
}

struct Drawing {
    std::string name;
    std::function<void(Screen&)> draw;
};

// Each drawing on a screen whose changes were forgotten: the record's rows
// are exactly the rows whose pixels differ, at the picture's edges too.
TEST(ChangeRecordTest, ItsRowsAreTheRowsThatDiffer) {
    const std::vector<Drawing> drawings = {
        {"nothing", [](Screen&) {}},
        {"the top-left pixel", [](Screen& s) { s.SetPixel(0, 0, 3); }},
        {"the bottom-right pixel", [](Screen& s) { s.SetPixel(639, 349, 3); }},
        {"the last, short band", [](Screen& s) { s.DrawLine(0, 344, 639, 349, 9); }},
        {"two pixels bands apart",
         [](Screen& s) {
             s.SetPixel(5, 17, 1);
             s.SetPixel(600, 201, 2);
         }},
        {"a vertical line", [](Screen& s) { s.DrawLine(320, 3, 320, 330, 7); }},
        {"a circle", [](Screen& s) { s.DrawCircle(100, 100, 14, 14); }},
        {"a text line",
         [](Screen& s) {
             s.SetTextCursor(15, 45);
             s.PrintLine("ARE YOU SHURE?");
         }},
        {"a line over its own colour", [](Screen& s) { s.DrawLine(10, 50, 300, 50, 0); }},
        {"the whole screen cleared", [](Screen& s) { s.ClearScreen(); }},
    };
    for (const Drawing& d : drawings) {
        Screen screen;
        screen.SetScreenMode(ScreenMode::GraphicsMode);
        screen.DrawLine(0, 120, 639, 120, 4);  // something for the clear to wipe
        screen.ForgetChanges();
        const Screen::Picture before = screen.picture();
        d.draw(screen);
        std::vector<bool> each;
        const std::optional<RowSpan> rows = DifferingRows(before, screen.picture(), each);
        const ChangeRecord& record = screen.changes();
        EXPECT_EQ(record.Rows(), rows) << d.name;
        EXPECT_EQ(record.empty(), !rows.has_value()) << d.name;
        for (int y = 0; y < Screen::kHeight; ++y) {
            ASSERT_EQ(record.RowChanged(y), each[static_cast<std::size_t>(y)])
                << d.name << ", row " << y;
        }
    }
}

// Changes add up until cleared; a pixel painted and painted back still
// counts, since the backend must show it again as the picture holds it.
TEST(ChangeRecordTest, ChangesAddUpUntilCleared) {
    Screen screen;
    screen.SetScreenMode(ScreenMode::GraphicsMode);
    screen.ForgetChanges();
    screen.SetPixel(400, 250, 6);
    screen.SetPixel(400, 250, 0);
    screen.SetPixel(3, 40, 1);
    EXPECT_EQ(screen.changes().Rows(), (RowSpan{40, 211}));
    EXPECT_TRUE(screen.changes().RowChanged(250));
    EXPECT_FALSE(screen.changes().RowChanged(41));
    EXPECT_FALSE(screen.changes().RowChanged(-1));
    EXPECT_FALSE(screen.changes().RowChanged(Screen::kHeight));

    screen.ForgetChanges();
    EXPECT_TRUE(screen.changes().empty());
    EXPECT_FALSE(screen.changes().Rows().has_value());
    // After a clear only what is marked anew counts.
    screen.SetPixel(7, 8, 2);
    EXPECT_EQ(screen.changes().Rows(), (RowSpan{8, 1}));
}

}  // namespace
}  // namespace chess
