// Key tokens and key scripts of the replay tool.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "platform/keyboard.h"
#include "replay/key_script.h"

namespace chess {
namespace {

struct TokenCase {
    std::string token;
    std::string key;
};

class KeyTokenTest : public ::testing::TestWithParam<TokenCase> {};

TEST_P(KeyTokenTest, NamesItsKeyString) {
    const std::optional<std::string> key = KeyForToken(GetParam().token);
    ASSERT_TRUE(key.has_value()) << GetParam().token;
    EXPECT_EQ(*key, GetParam().key) << GetParam().token;
}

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
    for (const std::string token : {"F11", "F0", "ab", "up", "UP", "SPACE", "esc", "QQ", "\xC3\xA9",
                                    "\x7F", "\x01", "#", "\xFF"}) {
        EXPECT_FALSE(KeyForToken(token).has_value()) << token;
    }
}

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
    const std::vector<Case> cases = {
        {"Click:0,0", {0, 0, false}},     {"Click:639,349", {639, 349, false}},
        {"Click:7,12", {7, 12, false}},   {"Click:007,012", {7, 12, false}},
        {"RightClick:0,0", {0, 0, true}}, {"RightClick:320,175", {320, 175, true}},
    };
    for (const Case& c : cases) {
        const std::optional<PointerPress> press = PressForToken(c.token);
        ASSERT_TRUE(press.has_value()) << c.token;
        EXPECT_EQ(*press, c.press) << c.token;
        EXPECT_FALSE(KeyForToken(c.token).has_value()) << c.token;
    }
}

TEST(PressTokenTest, MalformedPressesNameNothing) {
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
    EXPECT_EQ(Describe({"a\xC3\xA9\"", 1, 1, 1}),
              "unknown key token \"a\\xC3\\xA9\\x22\" (token 1, line 1, column 1)");
}

}  // namespace
}  // namespace chess
