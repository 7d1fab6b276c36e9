// The kept games' policy: the names the program gives, the mark that makes
// a file its own, and which files a trim removes.
#include "journal/kept_games.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace chess::kept_games {
namespace {

TEST(KeptGamesTest, NamesAreWrittenAndReadBackAndNoOtherNameIsTaken) {
    EXPECT_EQ(StampOf(1798223527), "2026-12-25T183207Z");
    EXPECT_EQ(StampOf(0), "1970-01-01T000000Z") << "a clock set back to its start";
    const std::string file = FileName({"2026-12-25T183207Z", 7});
    EXPECT_EQ(file, "2026-12-25T183207Z-007.keys");
    const auto name = ParseFileName(file);
    ASSERT_TRUE(name);
    EXPECT_EQ(name->stamp, "2026-12-25T183207Z");
    EXPECT_EQ(name->number, 7);
    EXPECT_EQ(ReadableTime(name->stamp), "2026-12-25 18:32:07 UTC");
    for (const char* other :
         {"opening.keys", "2026-12-25T183207Z-001.keys.bad", "2026-12-25T183207Z-000.keys",
          "2026-12-25T183207Z-1.keys", "2026-12-25T18:32:07Z-001.keys",
          "2026-12-25T183207Z-001.KEYS", "x2026-12-25T183207Z-001.keys",
          "2026-12-25T183207-001.keys", ".2026-12-25T183207Z-001.keys.part", ""}) {
        EXPECT_FALSE(ParseFileName(other)) << other;
    }
    // The next number within a second: past every name of that second,
    // whatever else the folder holds.
    EXPECT_EQ(NextNumber({"2026-12-25T183207Z-001.keys", "mine.keys", "2026-12-25T183207Z-004.keys",
                          "2026-12-25T183208Z-009.keys"},
                         "2026-12-25T183207Z"),
              5);
    EXPECT_EQ(NextNumber({"mine.keys"}, "2026-12-25T183207Z"), 1);
}

TEST(KeptGamesTest, AMarkIsTheLastLineOfTheFileItNames) {
    const Mark ended{"2026-12-25T183207Z-001.keys", "2026-12-25T183207Z", Ending::EscEsc};
    const std::string line = MarkLine(ended);
    EXPECT_EQ(
        line,
        "# kept as 2026-12-25T183207Z-001.keys, ended by Esc Esc at 2026-12-25 18:32:07 UTC\n");
    EXPECT_LE(line.size(), kMarkBytes);
    const Mark made_way{"1970-01-01T000000Z-002.keys", "1970-01-01T000000Z", Ending::MadeWay};
    const std::string game = "# chessboard key journal\nDown\nEsc\nEsc\n";
    for (const Mark& mark : {ended, made_way}) {
        SCOPED_TRACE(MarkLine(mark));
        const std::string text = game + MarkLine(mark);
        const auto found = FindMark(text, true);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->at, game.size());
        EXPECT_EQ(found->mark.file, mark.file);
        EXPECT_EQ(found->mark.stamp, mark.stamp);
        EXPECT_EQ(found->mark.ending, mark.ending);
        // Cut before its line end, or with a \r\n: a mark still.
        EXPECT_TRUE(FindMark(text.substr(0, text.size() - 1), true));
        EXPECT_TRUE(FindMark(text.substr(0, text.size() - 1) + "\r\n", true));
        // The tail of a longer file, the mark's line whole in it.
        EXPECT_TRUE(
            FindMark(std::string_view(text).substr(text.size() - kMarkBytes / 2 - 40), false));
        EXPECT_TRUE(OwnMark(mark.file, text, true));
        EXPECT_FALSE(OwnMark("2026-12-25T183207Z-003.keys", text, true))
            << "the mark of another name: not this file's";
        EXPECT_FALSE(OwnMark("copy.keys", text, true));
    }
    // Texts that are no mark, or whose mark is not the last line.
    const std::string mark = MarkLine(ended);
    for (const std::string& text : {
             game,
             game + mark + "Up\n",
             game + mark + "# a comment\n",
             game + "# kept as 2026-12-25T183207Z-001.keys\n",
             game + "# kept as mine.keys, ended by Esc Esc at 2026-12-25 18:32:07 UTC\n",
             game + "# kept as 2026-12-25T183207Z-001.keys, ended by Esc Esc at 2026-12-25 "
                    "18:32 UTC\n",
             game + "# kept as 2026-12-25T183207Z-001.keys, ended somehow at 2026-12-25 "
                    "18:32:07 UTC\n",
             game + "Up # kept as 2026-12-25T183207Z-001.keys, ended by Esc Esc at 2026-12-25 "
                    "18:32:07 UTC\n",
             std::string(),
         }) {
        EXPECT_FALSE(FindMark(text, true)) << text;
    }
    // A tail that starts inside the mark's line holds no mark.
    EXPECT_FALSE(FindMark(mark, false));
}

// Which files go, oldest first (a trim killed half way has taken only the
// oldest): the oldest by the end time the marks hold, beyond the number kept;
// never the game just kept, wherever a clock set back puts it.
TEST(KeptGamesTest, TheTrimTakesTheOldestButNeverTheGameJustKept) {
    const auto own = [](const char* stamp, int number) {
        return OwnGame{FileName({stamp, number}), stamp, number};
    };
    const std::vector<OwnGame> games = {
        own("2026-12-25T183207Z", 2), own("2026-12-25T183207Z", 1), own("2027-01-02T000000Z", 1),
        own("2025-06-01T120000Z", 1), own("1970-01-01T000010Z", 1),
    };
    struct Case {
        const char* name;
        std::string just_kept;
        std::size_t keep;
        std::vector<std::string> trimmed;
    };
    const Case cases[] = {
        {"as many as are kept: none goes", FileName({"2027-01-02T000000Z", 1}), 5, {}},
        {"the oldest go, by time then number",
         FileName({"2027-01-02T000000Z", 1}),
         3,
         {FileName({"1970-01-01T000010Z", 1}), FileName({"2025-06-01T120000Z", 1})}},
        {"a clock set back: the game just kept is the oldest, and stays",
         FileName({"1970-01-01T000010Z", 1}),
         3,
         {FileName({"2025-06-01T120000Z", 1}), FileName({"2026-12-25T183207Z", 1})}},
        {"one kept: only the game just kept",
         FileName({"1970-01-01T000010Z", 1}),
         1,
         {FileName({"2025-06-01T120000Z", 1}), FileName({"2026-12-25T183207Z", 1}),
          FileName({"2026-12-25T183207Z", 2}), FileName({"2027-01-02T000000Z", 1})}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ToTrim(games, c.just_kept, c.keep), c.trimmed) << c.name;
    }
}

}  // namespace
}  // namespace chess::kept_games
