// Key tokens and key scripts of the replay tool.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "journal/key_script.h"
#include "platform/keys.h"

namespace chess {
namespace {

struct TokenCase {
    std::string token;
    std::string key;
};

class KeyTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(KeyTokenTest, NamesItsKeyString) {
    const std::optional<std::string> key = KeyForToken(GetParam().token);
    // An empty optional must not be dereferenced below, so a missing key ends this row's test
    // here.
    ASSERT_TRUE(key.has_value()) << GetParam().token;
    EXPECT_EQ(*key, GetParam().key) << GetParam().token;
}

// Built by length, since a string made from the literal "\0" would be empty. The zero byte is what
// tells Up, zero then 'H', from the letter H in the table below.
const std::string kNul(1, '\0');

INSTANTIATE_TEST_SUITE_P(
    Table, KeyTokenTest,
    ::testing::Values(
        TokenCase{"Up", kNul + "H"}, TokenCase{"Down", kNul + "P"}, TokenCase{"Right", kNul + "M"},
        TokenCase{"Left", kNul + "K"}, TokenCase{"F1", kNul + ";"}, TokenCase{"F2", kNul + "<"},
        TokenCase{"F3", kNul + "="}, TokenCase{"F4", kNul + ">"}, TokenCase{"F5", kNul + "?"},
        TokenCase{"F6", kNul + "@"}, TokenCase{"F7", kNul + "A"}, TokenCase{"F8", kNul + "B"},
        TokenCase{"F9", kNul + "C"}, TokenCase{"F10", kNul + "D"}, TokenCase{"Home", kNul + "G"},
        TokenCase{"End", kNul + "O"}, TokenCase{"PgUp", kNul + "I"}, TokenCase{"PgDn", kNul + "Q"},
        TokenCase{"Ins", kNul + "R"}, TokenCase{"Del", kNul + "S"}, TokenCase{"Space", " "},
        TokenCase{"Esc", "\x1b"}, TokenCase{"Enter", "\r"}, TokenCase{"Tab", "\t"},
        TokenCase{"Backspace", "\b"},
        // One printable character stands for itself, case kept.
        TokenCase{"Q", "Q"}, TokenCase{"q", "q"}, TokenCase{"H", "H"}, TokenCase{"0", "0"},
        TokenCase{"!", "!"}, TokenCase{"~", "~"}, TokenCase{"\"", "\""}, TokenCase{"\\", "\\"}));

TEST(KeyTokenNamesTest, OtherTokensNameNoKey) {
    // Names are matched with their case, and the function keys end at F10. Control bytes, DEL and
    // bytes outside ASCII are not printable characters that stand for themselves, and '#' is kept
    // for comments.
    for (const std::string token : {"F11", "F0", "ab", "up", "UP", "SPACE", "esc", "QQ", "\xC3\xA9",
                                    "\x7F", "\x01", "#", "\xFF"}) {
        EXPECT_FALSE(KeyForToken(token).has_value()) << token;
    }
}

// A script that does not parse fails the calling test here, so the empty list returned then cannot
// pass for an expected empty result. ADD_FAILURE is used because an ASSERT cannot stand in a
// function that returns a value.
std::vector<std::string> Tokens(std::string_view text) {
    auto parsed = ParseKeyScript(text);
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) {
        ADD_FAILURE() << Describe(*error);
        return {};
    }
    return std::get<KeyScript>(parsed).tokens;
}

TEST(PressTokenTest, ClickAndRightClickNameAPicturePixel) {
    struct Case {
        std::string token;
        PointerPress press;
    };
    // The picture is 640 by 350 pixels counted from 0, so 639,349 is the last one. Leading zeros
    // do not make a number octal: 012 is 12. The third field is true for a right click.
    const std::vector<Case> cases = {
        {"Click:0,0", {0, 0, false}},     {"Click:639,349", {639, 349, false}},
        {"Click:7,12", {7, 12, false}},   {"Click:007,012", {7, 12, false}},
        {"RightClick:0,0", {0, 0, true}}, {"RightClick:320,175", {320, 175, true}},
    };
    for (const Case& c : cases) {
        const std::optional<PointerPress> press = PressForToken(c.token);
        ASSERT_TRUE(press.has_value()) << c.token;
        EXPECT_EQ(*press, c.press) << c.token;
        // The two lookups must not overlap: a press token names no key.
        EXPECT_FALSE(KeyForToken(c.token).has_value()) << c.token;
    }
}

TEST(PressTokenTest, MalformedPressesNameNothing) {
    // A coordinate has at most three digits, so 0001 is refused though its value is in range,
    // while 007 is taken above. 640 and 350 are the first values outside the picture.
    for (const std::string token :
         {"Click:",           "Click:1",          "Click:1,",       "Click:,1",
          "Click:-1,5",       "Click:5,-1",       "Click:640,0",    "Click:0,350",
          "Click:1000,1",     "Click:0001,1",     "Click:a,b",      "Click:1,2,3",
          "Click:1,2x",       "Click:+1,2",       "Click: 1,2",     "Click:1;2",
          "click:1,2",        "CLICK:1,2",        "Click1,2",       "RightClick:",
          "RightClick:1",     "RightClick:640,0", "Rightclick:1,1", "LeftClick:1,1",
          "Click:1,2\xC3\xA9"}) {
        EXPECT_FALSE(PressForToken(token).has_value()) << token;
    }
}

TEST(KeyScriptTest, WhiteSpaceAndCommentsSeparateTokens) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Tokens(""), V{});
    EXPECT_EQ(Tokens("  \t\r\n \n"), V{});
    EXPECT_EQ(Tokens("Up\tDown\r\nLeft\v\fRight   Q"), (V{"Up", "Down", "Left", "Right", "Q"}));
    EXPECT_EQ(Tokens("# only a comment"), V{});
    // The comment hides F11 and ab, which would otherwise be unknown tokens and fail the parse.
    EXPECT_EQ(Tokens("Up # Down F11 ab\nSpace"), (V{"Up", "Space"}));
    // A '#' inside a token ends the token and starts a comment.
    EXPECT_EQ(Tokens("F1#x F11\nq#\n#\nEsc"), (V{"F1", "q", "Esc"}));
}

TEST(KeyScriptTest, KeysFollowTheTokens) {
    auto parsed = ParseKeyScript("Down Space Q q");
    ASSERT_TRUE(std::holds_alternative<KeyScript>(parsed));
    EXPECT_EQ(std::get<KeyScript>(parsed).inputs, (std::vector<Input>{kNul + "P", " ", "Q", "q"}));
}

struct BadScript {
    std::string text;
    std::string token;
    int token_number;
    int line;
    int column;
};

TEST(KeyScriptTest, UnknownTokenIsReportedWithItsPosition) {
    // Token numbers, lines and columns count from 1, and words in comments are not counted. In the
    // third script Up and Down are tokens 1 and 2, so zz is token 3; the tab before it counts as
    // one column, which puts it at column 2, and the '#' ends it.
    const std::vector<BadScript> cases = {
        {"F11", "F11", 1, 1, 1},
        {"Up  ab Down", "ab", 2, 1, 5},
        {"Up # F11\n  Down\n\tzz#F11", "zz", 3, 3, 2},
        {"Q\nq\nQQ", "QQ", 3, 3, 1},
        {"Left \xC3\xA9", "\xC3\xA9", 2, 1, 6},
        {"Click:1,1 Click:640,1", "Click:640,1", 2, 1, 11},
        {"Up\n  Click:", "Click:", 2, 2, 3},
    };
    for (const BadScript& bad : cases) {
        auto parsed = ParseKeyScript(bad.text);
        // std::get throws if the variant holds the other type, so a script that parses after all
        // must end the test here.
        ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed)) << bad.text;
        const KeyScriptError& error = std::get<KeyScriptError>(parsed);
        EXPECT_EQ(error.token, bad.token);
        EXPECT_EQ(error.token_number, bad.token_number) << bad.text;
        EXPECT_EQ(error.line, bad.line) << bad.text;
        EXPECT_EQ(error.column, bad.column) << bad.text;
    }
}

TEST(KeyScriptTest, DescriptionShowsOddBytesAsHex) {
    EXPECT_EQ(Describe({"F11", 3, 2, 7}), "unknown key token \"F11\" (token 3, line 2, column 7)");
    // Each byte outside ASCII is escaped by itself, and so is a quote inside the token, which
    // keeps it apart from the quotes around the token.
    EXPECT_EQ(Describe({"a\xC3\xA9\"", 1, 1, 1}),
              "unknown key token \"a\\xC3\\xA9\\x22\" (token 1, line 1, column 1)");
}

TEST(KeyScriptTest, APressOutsideThePictureSaysWhichCoordinate) {
    struct Case {
        const char* token;
        const char* said;
    };
    // 1000 has too many digits for a press but is still a whole number, so the message names x and
    // its range instead of calling the token unknown.
    const Case cases[] = {
        {"Click:640,0", "Click:640,0: x must be 0..639 (token 1, line 1, column 1)"},
        {"RightClick:1000,5", "RightClick:1000,5: x must be 0..639 (token 1, line 1, column 1)"},
        {"Click:0,350", "Click:0,350: y must be 0..349 (token 1, line 1, column 1)"},
        // Not whole numbers, or not a press: an unknown token as before.
        {"Click:-1,5", "unknown key token \"Click:-1,5\" (token 1, line 1, column 1)"},
        {"Click:1,2,3", "unknown key token \"Click:1,2,3\" (token 1, line 1, column 1)"},
    };
    for (const Case& c : cases) {
        auto parsed = ParseKeyScript(c.token);
        ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed)) << c.token;
        EXPECT_EQ(Describe(std::get<KeyScriptError>(parsed)), c.said);
    }
}

TEST(KeyScriptTest, DescriptionCutsALongTokenShort) {
    // A token of a million bytes, read as a script: the message stays short
    // and still says where the token stands.
    const std::string text = "Up\n  " + std::string(1000000, 'x') + " Down";
    auto parsed = ParseKeyScript(text);
    ASSERT_TRUE(std::holds_alternative<KeyScriptError>(parsed));
    const KeyScriptError& error = std::get<KeyScriptError>(parsed);
    // The length is that of the whole token, however little of it the message shows.
    EXPECT_EQ(error.length, 1000000u);
    EXPECT_EQ(Describe(error),
              "unknown key token \"" + std::string(40, 'x') + "…\" (token 2, line 2, column 3)");

    struct Case {
        KeyScriptError error;
        std::string shown;
    };
    // The fifth field is the token's full length. With 41 there and 40 characters in the token,
    // the description must still show that something was cut.
    const std::vector<Case> cases = {
        // 40 characters exactly: nothing cut.
        {{std::string(40, 'a'), 1, 1, 1}, std::string(40, 'a')},
        {{std::string(40, 'a'), 1, 1, 1, 41}, std::string(40, 'a') + "…"},
        // Escapes count as what they show.
        {{std::string(40, '\x01'), 1, 1, 1},
         [] {
             std::string shown;
             // Each byte 0x01 is shown as four characters, so ten of them fill the limit of 40 and
             // the other thirty give way to the ellipsis.
             for (int i = 0; i < 10; ++i)
                 shown += "\\x01";
             return shown + "…";
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Describe(c.error),
                  "unknown key token \"" + c.shown + "\" (token 1, line 1, column 1)");
    }
}

// A source that hands out its text a few bytes at a time, and then fails if
// told to.
class TrickleSource final : public KeySource {
public:
    // The step must be at least 1: with 0, Read would give no bytes while text is still left.
    TrickleSource(std::string text, std::size_t step, bool fail_at_end)
        : text_(std::move(text)), step_(step), fail_at_end_(fail_at_end) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override {
        // The failure comes only after all the text has been handed out, or on the first call if
        // the text is empty. It is told by nullopt; a count of 0 is the plain end.
        if (done_ == text_.size() && fail_at_end_) {
            error_ = "Input/output error";
            return std::nullopt;
        }
        // The smallest of the three limits keeps the copy inside the caller's buffer and done_
        // from passing the end of the text.
        const std::size_t count = std::min({step_, buffer.size(), text_.size() - done_});
        text_.copy(buffer.data(), count, done_);
        done_ += count;
        return count;
    }

private:
    std::string text_;
    std::size_t step_;
    bool fail_at_end_;
    std::size_t done_ = 0;
};

struct Reading {
    std::vector<std::string> tokens;
    KeyScriptReader::Status end;
    KeyScriptError bad;
};

Reading ReadAll(KeySource& source) {
    KeyScriptReader reader(source);
    Reading reading;
    // The status is stored before it is compared, so when the loop stops, end holds the status
    // that stopped it.
    while ((reading.end = reader.Next()) == KeyScriptReader::Status::Token) {
        reading.tokens.emplace_back(reader.token());
    }
    reading.bad = reader.bad_token();
    // It stays where it stopped.
    EXPECT_EQ(reader.Next(), reading.end);
    return reading;
}

// Pieces of any size give the tokens, and the bad token's place, that the
// whole text gives: line and column counts, comments and tokens carry over
// from one piece to the next.
TEST(KeyScriptReaderTest, PiecesOfAnySizeReadAsTheWholeText) {
    // The 100 y's are longer than the largest step, 64, so that bad token spans pieces at every
    // step. In the last script, steps of 1, 2 and 3 cut between the two bytes of one character.
    const std::vector<std::string> scripts = {
        "Down Down\n# a comment Up Up\n\tRight#x\nBackspace F10 Q",
        "Up # F11\n  Down\n\tzz#F11",
        "Esc\r\nSpace\n\n" + std::string(100, 'y') + "\nUp",
        "Left \xC3\xA9",
    };
    for (const std::string& text : scripts) {
        // The whole text read at once is the measure for the pieces. Reading uses a source up, so
        // each step below gets a new one.
        TextKeySource whole_source(text);
        const Reading whole = ReadAll(whole_source);
        for (const std::size_t step :
             {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64}}) {
            TrickleSource source(text, step, false);
            const Reading pieces = ReadAll(source);
            EXPECT_EQ(pieces.tokens, whole.tokens) << step << ": " << text;
            EXPECT_EQ(pieces.end, whole.end) << step;
            EXPECT_EQ(pieces.bad.token, whole.bad.token) << step;
            EXPECT_EQ(pieces.bad.token_number, whole.bad.token_number) << step;
            EXPECT_EQ(pieces.bad.line, whole.bad.line) << step;
            EXPECT_EQ(pieces.bad.column, whole.bad.column) << step;
            EXPECT_EQ(pieces.bad.length, whole.bad.length) << step;
        }
    }
}

TEST(KeyScriptReaderTest, AReadErrorStopsTheReadingEvenAfterWholeTokens) {
    // With a step of 2, "Up Dow" comes as "Up", " D", "ow" and then the failure. Dow may be only
    // part of a token, so the reading must end as ReadFailed and not report an unknown token.
    for (const std::string text : {"", "Up Down", "Up Dow"}) {
        TrickleSource source(text, 2, true);
        KeyScriptReader reader(source);
        KeyScriptReader::Status status;
        while ((status = reader.Next()) == KeyScriptReader::Status::Token) {
        }
        EXPECT_EQ(status, KeyScriptReader::Status::ReadFailed) << text;
        EXPECT_EQ(reader.read_error(), "Input/output error");
    }
}

TEST(KeyScriptReaderTest, StreamInABadStateIsAReadError) {
    std::istringstream in("Up Down");
    // Set before anything is read, so not even Up comes out. A stream in this state gives no
    // characters, just as one at its end does, and the source has to tell the two apart.
    in.setstate(std::ios::badbit);
    StreamKeySource source(in);
    KeyScriptReader reader(source);
    EXPECT_EQ(reader.Next(), KeyScriptReader::Status::ReadFailed);
}

}  // namespace
}  // namespace chess
