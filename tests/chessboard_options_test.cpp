// The desktop program's command line.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "control/chessboard_options.h"
#include "platform/keys.h"

namespace chess {
namespace {

// Hands argument lists to ParseChessboardArgs and checks which side of the returned variant comes
// back: the options, or a one-line message saying why the command line was refused. Most tests
// walk a local table of cases and print the arguments when one fails. The last two leave the
// parser: one searches the usage text for the option and file names, the other checks the line
// KeptGameLine builds for a kept game.
TEST(ChessboardOptionsTest, AcceptedCommandLines) {
    struct Case {
        std::vector<std::string> args;
        bool help;
        bool new_game;
        std::optional<std::string> keys_file;
    };
    // Both spellings of --keys-file must give the same result, and a lone "-" is taken as its
    // value, not as an unknown option.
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
        {{"--games"}, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseChessboardArgs(c.args);
        // The message's std::get runs only when the assertion fails, which is when the variant
        // holds the string. Evaluated on success it would throw.
        ASSERT_TRUE(std::holds_alternative<ChessboardOptions>(parsed))
            << testing::PrintToString(c.args) << ": " << std::get<std::string>(parsed);
        const auto& options = std::get<ChessboardOptions>(parsed);
        EXPECT_EQ(options.help, c.help) << testing::PrintToString(c.args);
        EXPECT_EQ(options.new_game, c.new_game) << testing::PrintToString(c.args);
        EXPECT_EQ(options.keys_file, c.keys_file) << testing::PrintToString(c.args);
        // Needs no column in the table: only the row made of --games alone expects true.
        EXPECT_EQ(options.games, c.args == std::vector<std::string>{"--games"});
    }
}

TEST(ChessboardOptionsTest, RejectedCommandLinesSayWhyOnOneLine) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    // An unknown argument is reported even after --help, so help wins only over well-formed lines.
    // The --games and --pgn conflicts are refused whichever option comes first.
    const Case cases[] = {
        {{"game.keys"}, "unknown argument \"game.keys\""},
        {{"--neww"}, "unknown argument \"--neww\""},
        {{"--help", "--bogus"}, "unknown argument \"--bogus\""},
        {{"--keys-file"}, "--keys-file needs a FILE"},
        {{"--keys-file="}, "--keys-file needs a FILE"},
        {{"--keys-file", "a", "--keys-file", "b"}, "--keys-file given twice"},
        {{"--new", "--new"}, "--new given twice"},
        {{"--games", "--games"}, "--games given twice"},
        {{"--games", "--new"}, "--games lists the kept games and takes no other option"},
        {{"--keys-file", "a", "--games"}, "--games lists the kept games and takes no other option"},
        {{"--pgn", "--new"}, "--pgn writes a game's PGN and takes no other option"},
        {{"--speak", "--pgn", "a.keys"}, "--pgn writes a game's PGN and takes no other option"},
        {{"--pgn", "a.keys", "b.keys"}, "unknown argument \"b.keys\""},
        {{"--pgn", "a.keys", "--pgn"}, "--pgn given twice"},
        {{"--pgn="}, "--pgn= needs a GAME"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseChessboardArgs(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << testing::PrintToString(c.args);
        EXPECT_EQ(std::get<std::string>(parsed), c.message);
    }
}

// --pgn's GAME is optional: what follows it is the game unless an option.
TEST(ChessboardOptionsTest, PgnTakesAGameOrTheNewestKept) {
    struct Case {
        std::vector<std::string> args;
        std::optional<std::string> game;
    };
    // A lone "-" counts as the game here too, although it starts like an option.
    const Case cases[] = {
        {{"--pgn"}, std::nullopt},
        {{"--pgn", "games/2026-12-25T183207Z-001.keys"}, "games/2026-12-25T183207Z-001.keys"},
        {{"--pgn=bug.keys"}, "bug.keys"},
        {{"--pgn", "-"}, "-"},
    };
    for (const Case& c : cases) {
        const auto parsed = ParseChessboardArgs(c.args);
        ASSERT_TRUE(std::holds_alternative<ChessboardOptions>(parsed))
            << testing::PrintToString(c.args) << ": " << std::get<std::string>(parsed);
        const auto& options = std::get<ChessboardOptions>(parsed);
        // A bare --pgn leaves pgn_game empty, so this flag is what tells that the option was
        // given.
        EXPECT_TRUE(options.pgn);
        EXPECT_EQ(options.pgn_game, c.game) << testing::PrintToString(c.args);
        // Asking for a PGN must not also start a new game, list games or name a keys file.
        EXPECT_FALSE(options.new_game || options.games || options.keys_file);
    }
    EXPECT_FALSE(std::get<ChessboardOptions>(ParseChessboardArgs({})).pgn);
    // --help wins, as over everything else.
    EXPECT_TRUE(std::get<ChessboardOptions>(ParseChessboardArgs({"--pgn", "--help"})).help);
}

TEST(ChessboardOptionsTest, SpeakTurnsSpeechOnOnce) {
    const auto spoken = ParseChessboardArgs({"--new", "--speak"});
    ASSERT_TRUE(std::holds_alternative<ChessboardOptions>(spoken));
    EXPECT_TRUE(std::get<ChessboardOptions>(spoken).speak);
    EXPECT_TRUE(std::get<ChessboardOptions>(spoken).new_game);
    EXPECT_FALSE(std::get<ChessboardOptions>(ParseChessboardArgs({})).speak);
    // Should the parser accept the repeated option, std::get throws and the test fails.
    EXPECT_EQ(std::get<std::string>(ParseChessboardArgs({"--speak", "--speak"})),
              "--speak given twice");
}

TEST(ChessboardOptionsTest, UsageNamesEveryOption) {
    for (const char* option : {"--new", "--keys-file FILE", "--games", "--pgn [GAME]", "--speak",
                               "--help", "last.keys", "game.keys", "games/"}) {
        // A plain substring search, so the usage text may be laid out freely as long as these
        // spellings stay in it.
        EXPECT_NE(kChessboardUsage.find(option), std::string_view::npos) << option;
    }
}

// A line of --games: the time is read from the kept file's name, the turn
// from the keys played.
TEST(ChessboardOptionsTest, AKeptGameIsOneLine) {
    // White's first move: the pawn of column 5 two rows up.
    const std::string down = ExtendedKey(kDownCode);
    const std::string up = ExtendedKey(kUpCode);
    const std::string left = ExtendedKey(kLeftCode);
    // Ten keys: six arrows to reach the pawn, a space to pick it up, two arrows and a space to put
    // it down. The finished move is why the line says Black to move.
    const std::vector<std::string> one_move = {down, down, down, left, left,
                                               left, " ",  up,   up,   " "};
    // The first Esc opens the exit question and the second confirms it, hence "ended" with White
    // still to move.
    const std::vector<std::string> esc_esc = {"\x1b", "\x1b"};
    const std::vector<std::string> none;
    struct Case {
        std::string file;
        // Null stands for a file that is not a journal. An empty list is a journal with no keys
        // played yet, and its line says 0 keys.
        const std::vector<std::string>* keys;
        std::string line;
    };
    // The digits 183207 in the name become 18:32:07, and a directory before the name does not
    // disturb the reading. A name in another form, such as one with colons in the time, gives
    // (unknown time) but still has its keys counted.
    const Case cases[] = {
        {"/s/games/2026-12-25T183207Z-001.keys", &one_move,
         "/s/games/2026-12-25T183207Z-001.keys  2026-12-25 18:32:07 UTC  10 keys  Black to move"},
        {"2026-01-02T030405Z-002.keys", &esc_esc,
         "2026-01-02T030405Z-002.keys  2026-01-02 03:04:05 UTC  2 keys  White to move, ended"},
        {"2026-01-02T030405Z-003.keys", &none,
         "2026-01-02T030405Z-003.keys  2026-01-02 03:04:05 UTC  0 keys  White to move"},
        {"mine.keys", nullptr, "mine.keys  (unknown time)  not a journal"},
        {"2026-01-02T03:04:05Z.keys", &none,
         "2026-01-02T03:04:05Z.keys  (unknown time)  0 keys  White to move"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeptGameLine(c.file, c.keys), c.line);
}

}  // namespace
}  // namespace chess
