// The replay tool's --speech: a line of words for each trace line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "tests/game_fixture.h"

namespace chess::test {
namespace {

namespace fs = std::filesystem;

class ReplaySpeechTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("chess-speech-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string P(const std::string& name) const { return (dir_ / name).string(); }

    int Run(const std::vector<std::string>& args) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunReplay(args, in, out, err);
        err_ = err.str();
        return code;
    }

    static std::string ReadAll(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The lines of a file, each of which must end with a line feed.
    static std::vector<std::string> Lines(const std::string& path) {
        const std::string text = ReadAll(path);
        EXPECT_TRUE(text.empty() || text.back() == '\n') << path;
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path dir_;
    std::string err_;
};

TEST_F(ReplaySpeechTest, EveryScriptedGameSaysItsLinesOnePerTraceLine) {
    const fs::path games = fs::path(CHESS_TEST_DATA_DIR) / "games";
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(games)) {
        if (entry.path().extension() != ".keys") continue;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        ASSERT_EQ(Run({"--keys-file", entry.path().string(), "--trace", P("t.jsonl"), "--speech",
                       P("s.txt")}),
                  0)
            << err_;
        EXPECT_EQ(Lines(P("s.txt")).size(), Lines(P("t.jsonl")).size());
        // The words expected, where they are written out beside the keys.
        const fs::path expected = games / (name + ".speech");
        if (!fs::exists(expected)) continue;
        EXPECT_EQ(ReadAll(P("s.txt")), ReadAll(expected.string()));
        ++checked;
    }
    EXPECT_TRUE(fs::exists(games / "full_game.speech"));
    EXPECT_GE(checked, 1);
}

TEST_F(ReplaySpeechTest, EachLineHoldsWhatWasSaidSinceTheLineBefore) {
    struct Case {
        std::string keys;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // A press that gives no key has its line: the words of the key
        // before, said as the game came to this wait.
        {"Down RightClick:10,10 Up x",
         {"white to move, cursor d5 empty", "d4 empty", "", "d5 empty", ""}},
        // The keys of a press: one line each, the first with the words
        // before it.
        {"Click:140,180", {"white to move, cursor d5 empty", "d4 empty", "no white piece here"}},
        // The run ends where the keys ran out, or at the end of the game.
        {"Esc",
         {"white to move, cursor d5 empty", "leave the game? Esc to leave, any other key to stay"}},
        {"Esc Esc Down",
         {"white to move, cursor d5 empty", "leave the game? Esc to leave, any other key to stay",
          "game over"}},
        {"", {"white to move, cursor d5 empty"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Run({"--keys", c.keys, "--speech", P("s.txt")}), 0) << c.keys << ": " << err_;
        EXPECT_EQ(Lines(P("s.txt")), c.lines) << c.keys;
    }
}

TEST_F(ReplaySpeechTest, ItIsAnOutputLikeTheOthers) {
    { std::ofstream(P("game.keys")) << "Down\n"; }
    EXPECT_EQ(Run({"--keys", "Up", "--trace", P("x"), "--speech", P("x")}), 2);
    EXPECT_NE(err_.find("the same file"), std::string::npos) << err_;
    EXPECT_EQ(Run({"--keys-file", P("game.keys"), "--speech", P("game.keys")}), 2);
    EXPECT_EQ(ReadAll(P("game.keys")), "Down\n");
    EXPECT_EQ(Run({"--keys", "Up", "--speech"}), 2);
    // An unknown token writes nothing.
    EXPECT_EQ(Run({"--keys", "Up Bogus", "--speech", P("s.txt")}), 2);
    EXPECT_FALSE(fs::exists(P("s.txt")));
    EXPECT_EQ(Run({"--keys", "Up", "--speech", P("nodir/s.txt")}), 1);

    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(RunReplay({"--help"}, in, out, err), 0);
    EXPECT_NE(out.str().find("[--speech OUT.txt]"), std::string::npos);
    EXPECT_NE(out.str().find("  --speech OUT.txt"), std::string::npos);
}

}  // namespace
}  // namespace chess::test
