// The desktop program's command line.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "control/chessboard_options.h"

namespace chess {
namespace {

TEST(ChessboardOptionsTest, AcceptedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool new_game;
        std::optional<std::string> keys_file;
    };
    const Case cases[] = {
        {{}, false, false, std::nullopt},
        {{"--help"}, true, false, std::nullopt},
        {{"-h"}, true, false, std::nullopt},
        {{"--new"}, false, true, std::nullopt},
        {{"--keys-file", "bug.keys"}, false, false, "bug.keys"},
        {{"--keys-file=bug.keys"}, false, false, "bug.keys"},
        {{"--keys-file", "-"}, false, false, "-"},
        {{"--new", "--keys-file", "a.keys"}, false, true, "a.keys"},
        // --help wins over everything else that is well formed.
        {{"--new", "--help"}, true, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseChessboardArgs(c.args);
        ASSERT_TRUE(std::holds_alternative<ChessboardOptions>(parsed))
            << testing::PrintToString(c.args) << ": " << std::get<std::string>(parsed);
        const auto& options = std::get<ChessboardOptions>(parsed);
        EXPECT_EQ(options.help, c.help) << testing::PrintToString(c.args);
        EXPECT_EQ(options.new_game, c.new_game) << testing::PrintToString(c.args);
        EXPECT_EQ(options.keys_file, c.keys_file) << testing::PrintToString(c.args);
    }
}

TEST(ChessboardOptionsTest, RejectedCommandLinesSayWhyOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"game.keys"}, "unknown argument \"game.keys\""},
        {{"--neww"}, "unknown argument \"--neww\""},
        {{"--help", "--bogus"}, "unknown argument \"--bogus\""},
        {{"--keys-file"}, "--keys-file needs a FILE"},
        {{"--keys-file="}, "--keys-file needs a FILE"},
        {{"--keys-file", "a", "--keys-file", "b"}, "--keys-file given twice"},
        {{"--new", "--new"}, "--new given twice"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseChessboardArgs(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << testing::PrintToString(c.args);
        EXPECT_EQ(std::get<std::string>(parsed), c.message);
    }
}

TEST(ChessboardOptionsTest, SpeakTurnsSpeechOnOnce) {
    const auto spoken = ParseChessboardArgs({"--new", "--speak"});
    ASSERT_TRUE(std::holds_alternative<ChessboardOptions>(spoken));
    EXPECT_TRUE(std::get<ChessboardOptions>(spoken).speak);
    EXPECT_TRUE(std::get<ChessboardOptions>(spoken).new_game);
    EXPECT_FALSE(std::get<ChessboardOptions>(ParseChessboardArgs({})).speak);
    EXPECT_EQ(std::get<std::string>(ParseChessboardArgs({"--speak", "--speak"})),
              "--speak given twice");
}

TEST(ChessboardOptionsTest, UsageNamesEveryOption) {
    for (const char* option :
         {"--new", "--keys-file FILE", "--speak", "--help", "last.keys", "game.keys"}) {
        EXPECT_NE(kChessboardUsage.find(option), std::string_view::npos) << option;
    }
}

}  // namespace
}  // namespace chess
