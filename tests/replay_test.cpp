// The replay tool: its command line, the files it writes and the runs behind
// them.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "replay/png_writer.h"
#include "replay/replay.h"
#include "replay/state_json.h"
#include "tests/game_fixture.h"
#include "tests/mini_json.h"

namespace chess::test {
namespace {

namespace fs = std::filesystem;

// Runs the replay tool on short key scripts, mostly by calling RunReplay with string streams, and
// checks its status, its messages and what it leaves in a temporary folder made for the test. The
// JSON outputs are parsed and read by member name, the pictures are decoded from PNG, and the set
// of folder entries shows whether a failed run wrote anything. Cases that need real file
// descriptors, pipes or another user's permissions start the built program through a shell or fork
// a child. This list is the order in which a state object's members must be written; trace lines
// add Key, and sometimes Press, after it.
const std::vector<std::string> kMemberOrder = {"Phase",
                                               "CursorRow",
                                               "CursorCol",
                                               "FromRow",
                                               "FromCol",
                                               "SelectionState",
                                               "SideToMove",
                                               "ShowMoves",
                                               "FlipOffset",
                                               "HoverSide",
                                               "HoverKind",
                                               "HoverInstance",
                                               "OwnSide",
                                               "EnemySide",
                                               "SquareColour",
                                               "CastleLostBlack1",
                                               "CastleLostBlack8",
                                               "CastleLostWhite1",
                                               "CastleLostWhite8",
                                               "QueenCount",
                                               "KnightCount",
                                               "BishopCount",
                                               "RookCount",
                                               "LastKey",
                                               "PrevRowKey",
                                               "NextRowKey",
                                               "NextColKey",
                                               "PrevColKey",
                                               "WhitePieces",
                                               "BlackPieces",
                                               "TargetRows",
                                               "TargetCols",
                                               "BoardMap"};

// Keeps the names in the order in which the object holds them, so comparing the result with
// kMemberOrder checks the order as well as the presence of the members.
std::vector<std::string> MemberNames(const Json& object) {
    std::vector<std::string> names;
    for (const auto& member : object.Members())
        names.push_back(member.first);
    return names;
}

// Turns a JSON array into plain integers, so that a whole entry can be compared with one braced
// list and a failed check prints both.
std::vector<int> Ints(const Json& array) {
    std::vector<int> values;
    for (const Json& item : array.Items())
        values.push_back(item.Int());
    return values;
}

// Entry [Alive, Row, Column] of (kind, instance) in a state object's table.
std::vector<int> Piece(const Json& state, std::string_view table, int kind, int instance) {
    // Kinds and instances count from 1 while the JSON arrays count from 0: instance 4 of kind 1 is
    // read at [0][3]. Neither may be 0, as the cast would turn -1 into a huge index.
    return Ints(
        state[table][static_cast<std::size_t>(kind - 1)][static_cast<std::size_t>(instance - 1)]);
}

// [PlaneSide, PlaneKind, PlaneInstance] of a board square.
std::vector<int> MapCell(const Json& state, int row, int col) {
    // Rows and columns count from 1 here too, so the square (8, 4) is read at [7][3].
    return Ints(
        state["BoardMap"][static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col - 1)]);
}

// Reads in binary mode so that two files can be compared byte for byte. A file that cannot be
// opened gives an empty string, the same as an empty file, so a test that cares about the
// difference must check that the file exists.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Parses each line as a JSON document of its own. The line feed is dropped before parsing, and a
// last line without one is still counted.
std::vector<Json> ReadLines(const fs::path& path) {
    std::vector<Json> lines;
    std::istringstream text(ReadAll(path));
    std::string line;
    while (std::getline(text, line))
        lines.push_back(JsonReader::Parse(line));
    return lines;
}

// Arrow and Space tokens that play moves on an unturned board, starting
// from the cursor's start square.
class MoveScript {
public:
    // Walks from where the last move ended to the piece, picks it up, walks to the target and puts
    // it down. Moves must therefore be added in the order they are played, White and Black in
    // turn. Each token is followed by a space, so the pieces of text can simply be joined.
    MoveScript& Move(Square from, Square to) {
        text_ += CursorPath(cursor_, from) + "Space " + CursorPath(from, to) + "Space ";
        cursor_ = to;
        return *this;
    }
    const std::string& text() const { return text_; }

private:
    // Where the game's cursor will stand once the text so far is played. It starts on the game's
    // own start square, row 4 and column 4; if the two differed, each path would lead to a wrong
    // square.
    Square cursor_{4, 4};
    std::string text_;
};

// White's pawn of column 1 walks up, takes on (2,2) and on (1,3), and waits
// for the promotion letter; Black shuffles a pawn down column 8.
std::string PromotionScript() {
    // White makes five moves and Black four, so the script ends just after White's pawn reaches
    // row 1, with the letter still owed. Black's pawn goes from (2,8) to (6,8) one row at a time
    // and stays out of the way. The text ends with a space, so a test can append more tokens to
    // it.
    MoveScript script;
    script.Move({7, 1}, {5, 1}).Move({2, 8}, {3, 8});
    script.Move({5, 1}, {4, 1}).Move({3, 8}, {4, 8});
    script.Move({4, 1}, {3, 1}).Move({4, 8}, {5, 8});
    script.Move({3, 1}, {2, 2}).Move({5, 8}, {6, 8});
    script.Move({2, 2}, {1, 3});
    return script.text();
}

// Runs the tool as a user who is not root (nobody) when the test runs as
// root, so that permissions count: its status and its messages.
struct UserResult {
    // Stays -1 when no exit status was obtained, which differs from the statuses 0, 1 and 2 that
    // the tests expect of the tool.
    int code = -1;
    std::string err;
};

// Without root the tool runs in this process. As root it runs in a forked child that gives up its
// rights, since the test process could not take them back afterwards and still needs them. The
// messages come back through a pipe and the status through the child's exit status.
UserResult RunAsUser(const std::vector<std::string>& args) {
    if (geteuid() != 0) {
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunReplay(args, in, out, err);
        return {code, err.str()};
    }
    int pipe_fds[2];
    // A pipe is needed because the child has its own copy of memory: a string filled there would
    // not be seen by the parent.
    if (pipe(pipe_fds) != 0) return {-1, "no pipe"};
    const pid_t child = fork();
    if (child == 0) {
        close(pipe_fds[0]);
        // The child's own failures get statuses the tests do not expect from the tool: 99 when the
        // change of user failed and 98 when the messages could not be sent. A test then fails on
        // the status instead of passing with root's rights.
        int code = 99;
        // The group is changed first, because once the user is no longer root the process may not
        // change its group.
        if (setgid(65534) == 0 && setuid(65534) == 0) {
            std::istringstream in;
            std::ostringstream out;
            std::ostringstream err;
            code = RunReplay(args, in, out, err);
            const std::string text = err.str();
            if (write(pipe_fds[1], text.data(), text.size()) < 0) code = 98;
        }
        // Ends the child at once, without the exit handlers and buffered output it inherited from
        // the test program. A return from here would let a second copy of the test run go on.
        _exit(code);
    }
    // The parent must close its copy of the writing end before it reads. While that copy is open
    // the pipe has no end of file, and the loop below would wait for ever after the child has
    // gone.
    close(pipe_fds[1]);
    UserResult result;
    std::array<char, 1024> buffer{};
    ssize_t count = 0;
    // Reads up to the end of the pipe before waiting for the child. In the other order, messages
    // larger than the pipe holds would block the child in its write while the parent waited for it
    // to end.
    while ((count = read(pipe_fds[0], buffer.data(), buffer.size())) > 0) {
        result.err.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status, so it is reported as -1.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Gives each test an empty folder of its own and runs the tool on paths inside it. Because nothing
// else writes there, a test can compare the whole of Entries() with the files it expects, which
// also catches leftover temporary files.
class ReplayTest : public ::testing::Test {
protected:
    struct Result {
        int code = 0;
        std::string out;
        std::string err;
    };

    void SetUp() override {
        // mkdtemp replaces the six X characters in the string itself, so the name has to be a
        // writable string, and dir_ takes it only after the call. A failed ASSERT in SetUp keeps
        // the test body from running without a folder.
        std::string name = (fs::temp_directory_path() / "replay-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir_ = name;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The name is joined as it stands: a trailing slash, as in "sub/", or a step such as
    // "sub/../game.keys" is kept, and some tests depend on the tool seeing exactly that text.
    std::string P(std::string_view name) const { return (dir_ / name).string(); }

    // Uses new streams for each call, so the messages of one run cannot be taken for those of
    // another. The input text plays the part of standard input, which matters only to runs that
    // name "-" as the keys file.
    Result Run(const std::vector<std::string>& args, const std::string& input = "") const {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunReplay(args, in, out, err);
        return {code, out.str(), err.str()};
    }

    // Runs on `keys` with a state file and returns the parsed state.
    Json StateAfter(const std::string& keys) const {
        const Result result = Run({"--keys", keys, "--state", P("state.json")});
        // A check that goes on after a failure, because ASSERT can only be used in functions that
        // return void.
        EXPECT_EQ(result.code, 0) << result.err;
        Json state = JsonReader::Parse(ReadAll(P("state.json")));
        // Removes the file once it is read, so that a second call in the same test cannot read the
        // state of the first and the folder is left as it was found.
        fs::remove(P("state.json"));
        return state;
    }

    // Every entry under the test folder, relative to it.
    std::set<std::string> Entries() const {
        // A set, because the order in which a folder is listed is not fixed. Symbolic links appear
        // under their own names and linked folders are not entered.
        std::set<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            entries.insert(entry.path().lexically_relative(dir_).string());
        }
        return entries;
    }

    fs::path dir_;
};

// Checks the shape of the object and not its values: the order of the members, the sizes of the
// nested arrays and the line feed that ends the file.
TEST_F(ReplayTest, StateAtStartHasEveryMemberInOrder) {
    const Result result = Run({"--keys", "", "--state", P("s.json")});
    ASSERT_EQ(result.code, 0) << result.err;
    const std::string text = ReadAll(P("s.json"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    const Json state = JsonReader::Parse(text);
    EXPECT_EQ(MemberNames(state), kMemberOrder);

    for (std::string_view table : {"WhitePieces", "BlackPieces"}) {
        // Six kinds with ten instances each, so every table has sixty entries of three numbers.
        // Piece() relies on this shape when it indexes by kind and instance. The sizes are
        // asserted before the loops go a level deeper.
        ASSERT_EQ(state[table].Items().size(), 6u);
        for (const Json& kind : state[table].Items()) {
            ASSERT_EQ(kind.Items().size(), 10u);
            for (const Json& entry : kind.Items())
                EXPECT_EQ(entry.Items().size(), 3u);
        }
    }
    EXPECT_EQ(state["TargetRows"].Items().size(), 64u);
    EXPECT_EQ(state["TargetCols"].Items().size(), 64u);
    ASSERT_EQ(state["BoardMap"].Items().size(), 8u);
    for (const Json& row : state["BoardMap"].Items()) {
        ASSERT_EQ(row.Items().size(), 8u);
        for (const Json& cell : row.Items())
            EXPECT_EQ(cell.Items().size(), 3u);
    }
    // Every number is a whole number.
    for (const auto& [name, value] : state.Members()) {
        if (std::holds_alternative<double>(value.value)) {
            EXPECT_EQ(value.Number(), static_cast<double>(value.Int())) << name;
        }
    }
}

// Reads the start position from both sides: the tables say where a piece stands and the map says
// what stands on a square. White's king 1 is at (8, 4) in its table, and the map's square (8, 4)
// names White, king, 1.
TEST_F(ReplayTest, StateAtStartHoldsTheStartValues) {
    const Json state = StateAfter("");
    EXPECT_EQ(state["Phase"].String(), "main");
    EXPECT_EQ(state["CursorRow"].Int(), 4);
    EXPECT_EQ(state["CursorCol"].Int(), 4);
    EXPECT_EQ(state["SideToMove"].Int(), WhiteCode);
    EXPECT_EQ(state["SelectionState"].Int(), 0);
    EXPECT_EQ(state["ShowMoves"].Int(), 0);
    EXPECT_EQ(state["RookCount"].Int(), 8);
    EXPECT_EQ(state["LastKey"].String(), "");
    EXPECT_EQ(state["PrevRowKey"].String(), "H");
    EXPECT_EQ(state["NextRowKey"].String(), "P");
    EXPECT_EQ(state["NextColKey"].String(), "M");
    EXPECT_EQ(state["PrevColKey"].String(), "K");
    EXPECT_EQ(Piece(state, "WhitePieces", King, 1), (std::vector<int>{1, 8, 4}));
    EXPECT_EQ(Piece(state, "BlackPieces", Queen, 1), (std::vector<int>{1, 1, 5}));
    // An instance that is not in play at the start holds three zeros. This is the entry that the
    // promotion test later sees filled.
    EXPECT_EQ(Piece(state, "WhitePieces", Queen, 2), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(MapCell(state, 8, 4), (std::vector<int>{WhiteCode, King, 1}));
    EXPECT_EQ(MapCell(state, 1, 8), (std::vector<int>{BlackCode, Rook, 2}));
    EXPECT_EQ(MapCell(state, 4, 4), (std::vector<int>{EmptyCode, EmptyCode, EmptyCode}));
}

// From (4, 4) three steps down reach White's pawn on (7, 4), Space picks it up, two steps up lead
// to (5, 4) and Space puts it down. The table entry, both map squares and the side to move must
// all have changed together.
TEST_F(ReplayTest, PlaysTheWhitePawnTwoRowsUp) {
    const Json state = StateAfter("Down Down Down Space Up Up Space");
    EXPECT_EQ(Piece(state, "WhitePieces", Pawn, 4), (std::vector<int>{1, 5, 4}));
    EXPECT_EQ(MapCell(state, 5, 4), (std::vector<int>{WhiteCode, Pawn, 4}));
    EXPECT_EQ(MapCell(state, 7, 4), (std::vector<int>{EmptyCode, EmptyCode, EmptyCode}));
    EXPECT_EQ(state["SideToMove"].Int(), BlackCode);
    EXPECT_EQ(state["LastKey"].String(), " ");
}

// The keys left after the comments are one Down and one Right, which take the cursor from (4, 4)
// to (5, 5). If a hash counted only at the start of a word, "Down#Down" would be an unknown token
// and the run would fail.
TEST_F(ReplayTest, HashInsideATokenStartsAComment) {
    const Json state = StateAfter("Down#Down Down\nRight # Right\n#Right\n");
    EXPECT_EQ(state["CursorRow"].Int(), 5);
    EXPECT_EQ(state["CursorCol"].Int(), 5);
}

// The arrow key is held as two characters, NUL and P. The raw text is searched for the written
// escape, and the parsed value is then compared with the real two characters, so both the file's
// form and its meaning are fixed.
TEST_F(ReplayTest, ExtendedKeysAreWrittenWithNulEscaped) {
    const Result result = Run({"--keys", "Down", "--state", P("s.json")});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_NE(ReadAll(P("s.json")).find("\"LastKey\": \"\\u0000P\""), std::string::npos);
    EXPECT_EQ(JsonReader::Parse(ReadAll(P("s.json")))["LastKey"].String(), ExtendedKey(kDownCode));
}

struct PhaseCase {
    std::string keys;
    std::string phase;
};

TEST_F(ReplayTest, RunStopsInTheWaitThatRanOutOfKeys) {
    // The first Esc asks the question: another key returns to the main loop, a second Esc ends the
    // game, and keys after that are ignored. In the promotion wait, a small q, an arrow, Space and
    // even Esc leave the game waiting, and only the capital Q in these cases ends it.
    const std::vector<PhaseCase> cases = {
        {"", "main"},
        {"Esc", "exit-question"},
        {"Esc Space", "main"},
        {"Esc Esc", "exited"},
        {"Esc Esc Down Space", "exited"},
        {PromotionScript(), "promotion"},
        {PromotionScript() + " q Up Space Esc", "promotion"},
        {PromotionScript() + " Q", "main"},
    };
    for (const PhaseCase& c : cases) {
        EXPECT_EQ(StateAfter(c.keys)["Phase"].String(), c.phase) << c.keys;
    }
}

// While the letter is awaited the pawn has already been cleared from its table, and Black's bishop
// 1, taken on (1, 3), is dead. After the Q a second white queen stands on (1, 3) and the turn
// passes to Black, so the ignored q and Up left no trace in the result.
TEST_F(ReplayTest, PromotionWaitsForAnUpperCaseLetter) {
    const Json waiting = StateAfter(PromotionScript() + " q Up");
    EXPECT_EQ(Piece(waiting, "WhitePieces", Pawn, 1), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Piece(waiting, "BlackPieces", Bishop, 1)[0], DeadValue);

    const Json promoted = StateAfter(PromotionScript() + " q Up Q");
    EXPECT_EQ(Piece(promoted, "WhitePieces", Queen, 2), (std::vector<int>{1, 1, 3}));
    EXPECT_EQ(promoted["QueenCount"].Int(), 2);
    EXPECT_EQ(promoted["SideToMove"].Int(), BlackCode);
}

TEST_F(ReplayTest, TraceHasALinePerKeyReadAndAFinalNull) {
    // Mixes keys the game knows with two it does not, x and F3, so that the trace shows both how a
    // token is named and what becomes of LastKey. Six tokens must give seven lines, the last one
    // for the wait that ran out of keys.
    const std::vector<std::string> tokens = {"Down", "Right", "x", "Up", "F3", "Left"};
    std::string keys;
    for (const std::string& token : tokens)
        keys += token + " ";
    const Result result = Run({"--keys", keys, "--trace", P("t.jsonl"), "--state", P("s.json")});
    ASSERT_EQ(result.code, 0) << result.err;

    const std::vector<Json> lines = ReadLines(P("t.jsonl"));
    ASSERT_EQ(lines.size(), tokens.size() + 1);
    std::vector<std::string> with_key = kMemberOrder;
    with_key.push_back("Key");
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        EXPECT_EQ(MemberNames(lines[i]), with_key) << i;
        EXPECT_EQ(lines[i]["Key"].String(), tokens[i]);
    }
    EXPECT_TRUE(lines.back()["Key"].IsNull());

    // Each line shows the game before it acts on its key: LastKey holds the
    // previous key, or nothing after a key the game does not know.
    const std::vector<std::string> last_keys = {
        "", ExtendedKey(kDownCode), ExtendedKey(kRightCode), "", ExtendedKey(kUpCode),
        "", ExtendedKey(kLeftCode)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["LastKey"].String(), last_keys[i]) << "line " << i;
    }
    EXPECT_EQ(lines[0]["CursorRow"].Int(), 4);
    EXPECT_EQ(lines[1]["CursorRow"].Int(), 5);

    // The last line is the state file's object.
    Json::Object final_members = lines.back().Members();
    // Key is the last member of the final line, which has no Press. Once it is taken off, what is
    // left must equal the state object member by member, in the same order.
    final_members.pop_back();
    const Json state = JsonReader::Parse(ReadAll(P("s.json")));
    ASSERT_EQ(final_members.size(), state.Members().size());
    for (std::size_t i = 0; i < final_members.size(); ++i) {
        EXPECT_TRUE(final_members[i] == state.Members()[i]) << final_members[i].first;
    }
}

// The phase on a line is the wait that read the key, not the one the key led to. The first Esc is
// therefore read in "main", and x, which answers the question, in "exit-question".
TEST_F(ReplayTest, TraceShowsTheWaitReadingEachKey) {
    ASSERT_EQ(Run({"--keys", "Esc x Esc Esc Down Down", "--trace", P("t.jsonl")}).code, 0);
    const std::vector<Json> lines = ReadLines(P("t.jsonl"));
    // Keys after the exit get no line.
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::string> phases = {"main", "exit-question", "main", "exit-question",
                                             "exited"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i]["Phase"].String(), phases[i]) << "line " << i;
    }

    // Counted from the end: Up and Q are both read while the letter is awaited, and the final
    // line, after Q was accepted, is back in the main loop.
    ASSERT_EQ(Run({"--keys", PromotionScript() + " Up Q", "--trace", P("p.jsonl")}).code, 0);
    const std::vector<Json> promotion = ReadLines(P("p.jsonl"));
    ASSERT_GE(promotion.size(), 3u);
    EXPECT_EQ(promotion[promotion.size() - 3]["Phase"].String(), "promotion");
    EXPECT_EQ(promotion[promotion.size() - 2]["Phase"].String(), "promotion");
    EXPECT_EQ(promotion.back()["Phase"].String(), "main");
}

// Checks the file in two ways: its size and palette against fixed values, and its pixels against a
// second run of the same keys made directly with a session.
TEST_F(ReplayTest, ScreenIsTheGamesPictureInTheEgaPalette) {
    const std::string keys = "Down Down Down Space Up Up Space F2";
    ASSERT_EQ(Run({"--keys", keys, "--screen", P("p.png")}).code, 0);
    const std::optional<PalettePicture> png = ReadPalettePng(P("p.png"));
    ASSERT_TRUE(png.has_value());
    EXPECT_EQ(png->width, 640);
    EXPECT_EQ(png->height, 350);
    EXPECT_EQ(png->palette, std::vector<Rgb>(kEgaPalette.begin(), kEgaPalette.end()));

    auto script = ParseKeyScript(keys);
    // std::get throws if the script did not parse, so a bad script ends the test here and is not
    // compared as a picture.
    ReplaySession session(std::get<KeyScript>(std::move(script)));
    session.Run();
    EXPECT_TRUE(png->SameAs(session.screen().picture()));
    const auto count = [&](int colour) {
        return std::count(png->pixels.begin(), png->pixels.end(), colour);
    };
    // The comparison above would also hold if both pictures were blank. These counts show that
    // squares of both colours and White's pieces were really drawn.
    EXPECT_GT(count(LightColour), 0);
    EXPECT_GT(count(DarkColour), 0);
    EXPECT_GT(count(WhiteCode), 0);
}

// The second Esc ends the game without changing the picture, so the file still shows the board
// with the question. The count at the end rules out two equal but blank pictures.
TEST_F(ReplayTest, ScreenAfterExitIsTheLastGraphicsPicture) {
    ASSERT_EQ(Run({"--keys", "Right Esc", "--screen", P("question.png")}).code, 0);
    ASSERT_EQ(Run({"--keys", "Right Esc Esc", "--screen", P("exited.png")}).code, 0);
    const auto question = ReadPalettePng(P("question.png"));
    const auto exited = ReadPalettePng(P("exited.png"));
    ASSERT_TRUE(question && exited);
    EXPECT_EQ(question->pixels, exited->pixels);
    EXPECT_GT(std::count(exited->pixels.begin(), exited->pixels.end(), DarkColour), 0);
}

// The file holds two steps down and one right, from (4, 4) to (6, 5). The input holds one step up
// and two left, to (3, 2), and its last line has no line feed, so the final token must be accepted
// at the end of the input.
TEST_F(ReplayTest, KeysFileAndStandardInput) {
    {
        std::ofstream file(P("keys.txt"));
        file << "# two down, one right\nDown Down\n  Right # and a comment\n";
    }
    ASSERT_EQ(Run({"--keys-file", P("keys.txt"), "--state", P("a.json")}).code, 0);
    const Json from_file = JsonReader::Parse(ReadAll(P("a.json")));
    EXPECT_EQ(from_file["CursorRow"].Int(), 6);
    EXPECT_EQ(from_file["CursorCol"].Int(), 5);

    const Result piped = Run({"--keys-file", "-", "--state", P("b.json")}, "Up\n#x\nLeft Left");
    ASSERT_EQ(piped.code, 0) << piped.err;
    const Json from_input = JsonReader::Parse(ReadAll(P("b.json")));
    EXPECT_EQ(from_input["CursorRow"].Int(), 3);
    EXPECT_EQ(from_input["CursorCol"].Int(), 2);
}

// The old text must be gone, and s.json must be the one entry: nothing used while replacing the
// file may stay behind.
TEST_F(ReplayTest, OutputsReplaceExistingFiles) {
    { std::ofstream(P("s.json")) << "old"; }
    ASSERT_EQ(Run({"--keys", "Up", "--state", P("s.json")}).code, 0);
    EXPECT_EQ(JsonReader::Parse(ReadAll(P("s.json")))["CursorRow"].Int(), 3);
    EXPECT_EQ(Entries(), (std::set<std::string>{"s.json"}));
}

struct BadKeys {
    std::string keys;
    std::string named;  // how the message names the token and its place
};

TEST_F(ReplayTest, UnknownTokenFailsWithStatus2AndWritesNothing) {
    const std::vector<BadKeys> cases = {
        {"F11", "\"F11\" (token 1, line 1, column 1)"},
        {"Up ab", "\"ab\" (token 2, line 1, column 4)"},
        {"Up # F11\nDown zz#x", "\"zz\" (token 3, line 2, column 6)"},
        {"Space Esc\n\nQ q QQ", "\"QQ\" (token 5, line 3, column 5)"},
        {"Left \xC3\xA9", "\"\\xC3\\xA9\" (token 2, line 1, column 6)"},
    };
    for (const BadKeys& bad : cases) {
        // Asks for three outputs at once, so that the check of the folder covers each kind of
        // file.
        const Result result = Run({"--keys", bad.keys, "--screen", P("p.png"), "--state",
                                   P("s.json"), "--trace", P("t.jsonl")});
        EXPECT_EQ(result.code, 2) << bad.keys;
        const std::string said =
            bad.named.starts_with('"') ? "unknown key token " + bad.named : bad.named;
        EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
        EXPECT_EQ(Entries(), std::set<std::string>{}) << bad.keys;
    }
}

// Each list breaks one rule of the command line: no keys given, a value missing, both sources of
// keys, an unknown or repeated option, a stray word, one file for two outputs, or an empty path.
// These get status 2 and the usage on the error stream. Asking for help is no error: it gives
// status 0 and prints to the output stream.
TEST_F(ReplayTest, UsageErrorsFailWithStatus2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--state", P("s.json")},
        {"--keys"},
        {"--keys", "Up", "--keys-file", P("k.txt")},
        {"--keys", "Up", "--bogus"},
        {"--keys", "Up", "--state"},
        {"--keys", "Up", "stray"},
        {"--keys", "Up", "--keys", "Down"},
        {"--keys", "Up", "--state", P("x"), "--trace", P("x")},
        {"--keys", "Up", "--state", ""},
    };
    for (const auto& args : cases) {
        const Result result = Run(args);
        EXPECT_EQ(result.code, 2) << ::testing::PrintToString(args);
        EXPECT_NE(result.err.find("usage: chessboard-replay"), std::string::npos) << result.err;
        EXPECT_EQ(Entries(), std::set<std::string>{});
    }
    const Result help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("usage: chessboard-replay"), std::string::npos);
}

// A keys file that cannot be read gives status 1, where a wrong command line or a wrong token
// gives 2. The message carries the path as it was given and the system's reason.
TEST_F(ReplayTest, UnreadableKeysFileFailsAndWritesNothing) {
    fs::create_directory(P("folder"));
    const std::vector<std::pair<std::string, std::string>> cases = {
        {P("missing.txt"), "No such file or directory"},
        {P("folder"), "Is a directory"},
    };
    for (const auto& [file, reason] : cases) {
        const Result result = Run({"--keys-file", file, "--state", P("s.json")});
        EXPECT_EQ(result.code, 1);
        EXPECT_NE(result.err.find("cannot read keys file " + file + ": " + reason),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(Entries(), std::set<std::string>{"folder"});
    }
}

struct BadOutput {
    std::vector<std::string> args;
    std::string named;   // the file the message must name
    std::string reason;  // and its reason
};

// The bad path is the first, the middle or the last of the outputs in turn. The others could have
// been written, so finding only the folder "sub" shows that the outputs appear all together or not
// at all. Each message names the path just as it was typed, the trailing slash of "sub/" included.
TEST_F(ReplayTest, UnwritableOutputFailsAndLeavesNoOutputAtAll) {
    fs::create_directory(P("sub"));
    const std::vector<BadOutput> cases = {
        {{"--screen", P("nodir/p.png"), "--state", P("s.json"), "--trace", P("t.jsonl")},
         P("nodir/p.png"),
         "No such file or directory"},
        {{"--screen", P("p.png"), "--state", P("s.json"), "--trace", P("nodir/t.jsonl")},
         P("nodir/t.jsonl"),
         "No such file or directory"},
        {{"--screen", P("p.png"), "--state", P("sub"), "--trace", P("t.jsonl")},
         P("sub"),
         "Is a directory"},
        {{"--state", P("s.json"), "--trace", P("sub/")}, P("sub/"), "Is a directory"},
    };
    for (const BadOutput& bad : cases) {
        std::vector<std::string> args = {"--keys", "Down Space"};
        args.insert(args.end(), bad.args.begin(), bad.args.end());
        const Result result = Run(args);
        EXPECT_NE(result.code, 0);
        EXPECT_NE(result.err.find("cannot write " + bad.named + ": " + bad.reason),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(Entries(), std::set<std::string>{"sub"});
    }
}

// The state file could be written and the picture could not, so the test fails if the tool leaves
// the first one behind when the second is refused.
TEST_F(ReplayTest, ReadOnlyFolderLeavesNoOutput) {
    // Root may write into a read-only folder: as root, the tool runs as nobody.
    fs::permissions(dir_, fs::perms::all);
    fs::create_directory(P("ro"));
    fs::permissions(P("ro"), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                 fs::perms::group_exec | fs::perms::others_read |
                                 fs::perms::others_exec);
    const UserResult result =
        RunAsUser({"--keys", "", "--state", P("s.json"), "--screen", P("ro/p.png")});
    // Gives the owner the right to write again, so that TearDown can remove the folder even if
    // something was left in it.
    fs::permissions(P("ro"), fs::perms::owner_all);
    EXPECT_EQ(result.code, 1);
    EXPECT_NE(result.err.find("cannot write " + P("ro/p.png") + ": Permission denied"),
              std::string::npos)
        << result.err;
    EXPECT_EQ(Entries(), std::set<std::string>{"ro"});
}

// Runs the built program itself, to show that the status RunReplay returns is the one a shell
// sees. The other parts of the tool's behaviour are checked in-process by the tests above.
TEST_F(ReplayTest, CommandLineToolExitStatus) {
    const std::string exe = CHESS_REPLAY_EXE;
    const std::string state = P("s.json");
    const int ok = std::system((exe + " --keys 'Down Space' --state '" + state + "'").c_str());
    EXPECT_EQ(WEXITSTATUS(ok), 0);
    EXPECT_EQ(JsonReader::Parse(ReadAll(state))["CursorRow"].Int(), 5);
    const int bad =
        std::system((exe + " --keys 'F11' --state '" + P("b.json") + "' 2>/dev/null").c_str());
    EXPECT_EQ(WEXITSTATUS(bad), 2);
    EXPECT_FALSE(fs::exists(P("b.json")));
}

// The status stays -1 when the shell could not be started or did not end normally.
struct ShellResult {
    int status = -1;
    std::string out;  // standard output and standard error together
};

// Runs a shell command line in the test folder, with the program as $R.
ShellResult Shell(const fs::path& dir, const std::string& command) {
    // The redirection at the end applies to the last command of a pipeline, and so does the
    // status. The paths stand between single quotes, so they may hold spaces but not a single
    // quote.
    const std::string line =
        "cd '" + dir.string() + "' && R='" + CHESS_REPLAY_EXE + "' && " + command + " 2>&1";
    ShellResult result;
    std::FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    // Reads to the end of the output before closing the pipe, so that a command that prints a lot
    // is not cut off. pclose then waits for the command and gives its status.
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        result.out.append(buffer.data(), count);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// One test looks for the message somewhere in the output; the test of long scripts takes it as the
// whole output after the program's name.
struct ShellCase {
    std::string command;
    int status;
    std::string message;
};

// A folder can be opened as standard input but not read, and "<&-" starts the tool with standard
// input closed. Neither state can be made with a string stream, so these cases go through the
// shell.
TEST_F(ReplayTest, StandardInputThatCannotBeReadFailsAndWritesNothing) {
    fs::create_directory(P("folder"));
    const std::vector<ShellCase> cases = {
        {"\"$R\" --keys-file - --state s.json --screen p.png < folder", 1,
         "cannot read keys file standard input: Is a directory"},
        {"\"$R\" --keys-file - --state s.json --screen p.png <&-", 1,
         "cannot read keys file standard input: Bad file descriptor"},
        {"\"$R\" --keys-file /dev/stdin --state s.json < folder", 1, "Is a directory"},
    };
    for (const ShellCase& c : cases) {
        const ShellResult result = Shell(dir_, c.command);
        EXPECT_EQ(result.status, c.status) << c.command << "\n" << result.out;
        EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
        EXPECT_EQ(Entries(), std::set<std::string>{"folder"}) << c.command;
    }
    // A stream gone bad, in the tool's own function.
    std::istringstream in("Up");
    // A string stream has no system error to report, so here the message ends with the plain words
    // "read error".
    in.setstate(std::ios::badbit);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunReplay({"--keys-file", "-", "--state", P("s.json")}, in, out, err), 1);
    EXPECT_NE(err.str().find("cannot read keys file standard input: read error"), std::string::npos)
        << err.str();
    EXPECT_EQ(Entries(), std::set<std::string>{"folder"});
}

// However the keys file is named again as an output, it is refused before
// anything is written.
TEST_F(ReplayTest, AnOutputThatIsTheKeysFileIsRefused) {
    // The cases name one file by the same path, through "sub/..", by a hard link and by a symbolic
    // link, on the keys side as well as the output side. Comparing paths as text would miss most
    // of them; the files themselves have to be compared.
    const std::string script = "Down Down\n";
    { std::ofstream(P("game.keys")) << script; }
    fs::create_directory(P("sub"));
    fs::create_hard_link(P("game.keys"), P("hard.keys"));
    fs::create_symlink("game.keys", P("link.keys"));
    // Taken after the links are made, so that a refused run can be compared with the folder
    // exactly as it was, including any extra output it asked for.
    const std::set<std::string> before = Entries();
    const std::vector<std::vector<std::string>> cases = {
        {"--keys-file", P("game.keys"), "--screen", P("game.keys")},
        {"--keys-file", P("game.keys"), "--state", P("sub/../game.keys"), "--screen", P("p.png")},
        {"--keys-file", P("hard.keys"), "--trace", P("game.keys")},
        {"--keys-file", P("game.keys"), "--state", P("s.json"), "--trace", P("link.keys")},
        {"--keys-file", P("link.keys"), "--state", P("game.keys")},
        {"--keys-file", P("game.keys"), "--pgn", P("link.keys")},
        {"--keys-file", P("hard.keys"), "--fen", P("game.keys"), "--pgn", P("g.pgn")},
    };
    for (const auto& args : cases) {
        const Result result = Run(args);
        EXPECT_EQ(result.code, 2) << ::testing::PrintToString(args);
        EXPECT_NE(result.err.find("is the keys file"), std::string::npos) << result.err;
        EXPECT_EQ(ReadAll(P("game.keys")), script);
        EXPECT_EQ(Entries(), before);
    }
    // With "-" the tool is given no name for the keys file. The shell is used because the file
    // behind standard input can only be recognised through a real descriptor.
    const ShellResult piped =
        Shell(dir_, "\"$R\" --keys-file - --state ./game.keys --screen p.png < game.keys");
    EXPECT_EQ(piped.status, 2) << piped.out;
    EXPECT_NE(piped.out.find("the output ./game.keys is the keys file standard input"),
              std::string::npos)
        << piped.out;
    EXPECT_EQ(ReadAll(P("game.keys")), script);
    EXPECT_EQ(Entries(), before);
}

// A file the user may not write is not replaced behind their back (the
// folder would let a rename through), and nothing else is written either.
TEST_F(ReplayTest, AnExistingFileTheUserMayNotWriteIsLeftAlone) {
    // Decides which cases can be set up: only root can make a file that belongs to someone other
    // than the user the tool runs as.
    const bool root = geteuid() == 0;
    fs::permissions(dir_, fs::perms::all);  // the folder is anyone's to write in
    struct Case {
        std::string name;
        fs::perms perms;
        bool someone_elses;
    };
    std::vector<Case> cases = {
        {"read-only.json", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
         false}};
    // This file may be written by its owner, root, and only read by others. It refuses the tool
    // because of who owns it, where the first case refuses even the owner.
    if (root) {
        cases.push_back({"roots.json",
                         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read,
                         true});
    }
    for (const Case& c : cases) {
        { std::ofstream(P(c.name)) << "old"; }
        fs::permissions(P(c.name), c.perms);
        // A file created by root would belong to root. Handing it over makes the missing write
        // permission, and not the owner, the reason for the refusal.
        if (root && !c.someone_elses) {
            // Owned by the user the tool runs as.
            ASSERT_EQ(chown(P(c.name).c_str(), 65534, 65534), 0);
        }
        const UserResult result =
            RunAsUser({"--keys", "Up", "--screen", P("p.png"), "--state", P(c.name)});
        EXPECT_EQ(result.code, 1) << c.name << ": " << result.err;
        EXPECT_NE(result.err.find("cannot write " + P(c.name) + ": Permission denied"),
                  std::string::npos)
            << result.err;
        EXPECT_EQ(ReadAll(P(c.name)), "old") << c.name;
        // The picture could have been written, so its absence shows that the refusal of the state
        // file stopped the other output too.
        EXPECT_FALSE(fs::exists(P("p.png"))) << c.name;
        fs::remove(P(c.name));
    }
}

TEST_F(ReplayTest, OutputsAreWrittenThroughSymbolicLinks) {
    fs::create_directory(P("sub"));
    { std::ofstream(P("real.json")) << "old"; }
    fs::create_symlink("real.json", P("link.json"));
    // A link's target is read from the folder that holds the link, so this one leads to made.json
    // in the test folder, which does not exist yet. chain.png reaches the same file in two steps.
    fs::create_symlink("../made.json", P("sub/dangling.json"));
    fs::create_symlink("sub/dangling.json", P("chain.png"));

    // All or nothing: a failing output leaves the link's file as it was.
    const Result failing =
        Run({"--keys", "Up", "--state", P("link.json"), "--trace", P("nodir/t.jsonl")});
    EXPECT_EQ(failing.code, 1);
    EXPECT_EQ(ReadAll(P("real.json")), "old");

    // The state goes to an existing file through a link, and the trace creates the file that a
    // dangling link points to. The links themselves must remain links.
    const Result result = Run({"--keys", "Up", "--state", P("link.json"), "--trace",
                               P("sub/dangling.json"), "--screen", P("elsewhere.png")});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_TRUE(fs::is_symlink(P("link.json")));
    EXPECT_EQ(JsonReader::Parse(ReadAll(P("real.json")))["CursorRow"].Int(), 3);
    EXPECT_TRUE(fs::is_symlink(P("sub/dangling.json")));
    // One key gives two trace lines: the one for Up and the final one without a key.
    EXPECT_EQ(ReadLines(P("made.json")).size(), 2u);
    EXPECT_EQ(Entries(),
              (std::set<std::string>{"sub", "sub/dangling.json", "real.json", "link.json",
                                     "chain.png", "made.json", "elsewhere.png"}));

    // Two names of one file through links are still one file.
    const Result twice =
        Run({"--keys", "Up", "--state", P("chain.png"), "--trace", P("made.json")});
    EXPECT_EQ(twice.code, 2);
    EXPECT_NE(twice.err.find("the same file"), std::string::npos) << twice.err;
}

// Two outputs to one ordinary file are refused, but a device such as /dev/null may be given
// several times. It must also still be a device and not be replaced by a file, so nothing appears
// in the test folder.
TEST_F(ReplayTest, DevicesMayTakeSeveralOutputs) {
    const Result result = Run(
        {"--keys", "Up", "--screen", "/dev/null", "--state", "/dev/null", "--trace", "/dev/null"});
    EXPECT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(Entries(), std::set<std::string>{});
}

// The whole script is checked before anything is written, even a trace
// that goes straight to a pipe, and however long the script and its tokens.
TEST_F(ReplayTest, ABadTokenLateInALongScriptWritesNothing) {
    // Several times the reader's buffer, so the bad token is far from the
    // first piece read.
    {
        std::ofstream good(P("good.keys"));
        std::ofstream bad(P("bad.keys"));
        std::ofstream long_token(P("long.keys"));
        // Each line moves the cursor up, down, left and right, which brings it back to its start
        // square. After any number of these lines the pawn move added to good.keys still begins at
        // (4, 4).
        for (int i = 0; i < 20000; ++i) {
            good << "Up Down Left Right\n";
            bad << "Up Down Left Right\n";
        }
        good << "Down Down Down Space Up Up Space\n";
        // The loop wrote 20000 lines of four tokens, so this line is number 20001. Its Up is token
        // 80001 and Bogus is token 80002, at column 4.
        bad << "Up Bogus\n";
        // One token of two million characters: the message must show its first 40 and an ellipsis.
        long_token << "Up\n" << std::string(2000000, 'z') << "\nDown\n";
    }
    const std::vector<ShellCase> cases = {
        {"\"$R\" --keys-file bad.keys --trace /dev/stdout --state s.json", 2,
         "unknown key token \"Bogus\" (token 80002, line 20001, column 4)\n"},
        {"cat bad.keys | \"$R\" --keys-file - --trace /dev/stdout --state s.json", 2,
         "unknown key token \"Bogus\" (token 80002, line 20001, column 4)\n"},
        {"\"$R\" --keys-file long.keys --trace /dev/stdout --state s.json", 2,
         "unknown key token \"" + std::string(40, 'z') + "…\" (token 2, line 2, column 1)\n"},
    };
    for (const ShellCase& c : cases) {
        // The trace goes to standard output, which the shell captures along with the messages.
        // Even one trace line sent before the bad token was found would show up in the comparison.
        const ShellResult result = Shell(dir_, c.command);
        EXPECT_EQ(result.status, c.status) << c.command;
        // Nothing but the one line: no trace, and not the whole token.
        EXPECT_EQ(result.out, "chessboard-replay: " + c.message) << c.command;
        EXPECT_FALSE(fs::exists(P("s.json"))) << c.command;
    }
    // The same script played from a file, a pipe (kept in a temporary file
    // between the readings) and a stream.
    ASSERT_EQ(Shell(dir_, "\"$R\" --keys-file good.keys --state a.json").status, 0);
    ASSERT_EQ(Shell(dir_, "cat good.keys | \"$R\" --keys-file - --state b.json").status, 0);
    ASSERT_EQ(Run({"--keys-file", "-", "--state", P("c.json")}, ReadAll(P("good.keys"))).code, 0);
    // The state from the file is checked against a known result, pawn 4 on (5, 4), and the other
    // two are compared with it byte for byte. Three equal but wrong states would therefore not
    // pass.
    const Json state = JsonReader::Parse(ReadAll(P("a.json")));
    EXPECT_EQ(Piece(state, "WhitePieces", Pawn, 4), (std::vector<int>{1, 5, 4}));
    EXPECT_EQ(ReadAll(P("b.json")), ReadAll(P("a.json")));
    EXPECT_EQ(ReadAll(P("c.json")), ReadAll(P("a.json")));
    // 3000 lines of four keys give 12000 trace lines, and the final line without a key makes
    // 12001.
    const ShellResult lines =
        Shell(dir_, "head -n 3000 good.keys | \"$R\" --keys-file - --trace /dev/stdout | wc -l");
    EXPECT_EQ(lines.out, "12001\n");
}

TEST_F(ReplayTest, HelpPrintsTheUsageAndEveryOption) {
    const ShellResult help = Shell(dir_, "\"$R\" --help 2>/dev/null");
    EXPECT_EQ(help.status, 0);
    // rfind with position 0 can match only at the start, so the usage must be the very first text
    // printed.
    EXPECT_EQ(help.out.rfind("usage: chessboard-replay", 0), 0u) << help.out;
    // The two spaces looked for before each name belong to the list of options, so a mention in
    // the usage line is not enough. The space after "--keys" keeps it from being found inside
    // "--keys-file".
    for (const std::string option : {"--keys ", "--keys-file", "--screen", "--state", "--trace"}) {
        EXPECT_NE(help.out.find("  " + option), std::string::npos) << option;
    }
    EXPECT_EQ(Shell(dir_, "\"$R\" --help 2>&1 >/dev/null").out, "");
    EXPECT_EQ(Entries(), std::set<std::string>{});
}

// The escapes work byte by byte: the two bytes of an accented letter become two escapes, and the
// tab gets the long form, not a backslash and t. The first string is given its length because a
// literal would otherwise end at the NUL.
TEST(StateJsonTest, StringsEscapeQuotesBackslashesAndControlCharacters) {
    EXPECT_EQ(JsonString(std::string("\0P", 2)), "\"\\u0000P\"");
    EXPECT_EQ(JsonString("\x1b\r\t\b\x7f"), "\"\\u001b\\u000d\\u0009\\u0008\\u007f\"");
    EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EXPECT_EQ(JsonString("\xC3\xA9"), "\"\\u00c3\\u00a9\"");
}

// Fills in a game by hand, without a session, to check the line alone. The quote and the backslash
// would break the JSON if they were written unescaped, and the Esc character in LastKey must
// survive the round trip.
TEST(StateJsonTest, TraceLineCarriesTheToken) {
    Screen screen;
    Game game(screen);
    game.state.LastKey = "\x1b";
    game.phase = Phase::ExitQuestion;
    for (const std::string token : {"\"", "\\", "Esc"}) {
        const std::string line = TraceLine(game, token);
        // A trace is read back line by line, so a line feed inside an object would split it in
        // two. The one allowed is the last character.
        ASSERT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
        EXPECT_EQ(line.back(), '\n');
        const Json object = JsonReader::Parse(line);
        EXPECT_EQ(object["Key"].String(), token);
        EXPECT_EQ(object["Phase"].String(), "exit-question");
        EXPECT_EQ(object["LastKey"].String(), "\x1b");
    }
    // No token at all gives a JSON null, which a reader can tell from an empty string.
    EXPECT_TRUE(JsonReader::Parse(TraceLine(game, std::nullopt))["Key"].IsNull());
}

TEST(PalettePngTest, RoundTripKeepsSizePaletteAndEveryIndex) {
    Screen::Picture picture{};
    for (int y = 0; y < Screen::kHeight; ++y) {
        for (int x = 0; x < Screen::kWidth; ++x) {
            // Gives a pattern that uses all sixteen colours and differs between neighbours, so
            // that a shifted row, swapped halves of a byte or exchanged axes would change the
            // picture.
            picture[static_cast<std::size_t>(y * Screen::kWidth + x)] =
                static_cast<std::uint8_t>((x * 7 + y * 3 + x / 13) % 16);
        }
    }
    const std::string bytes = EncodePalettePng(picture);
    ASSERT_FALSE(bytes.empty());
    const std::optional<PalettePicture> decoded = DecodePalettePng(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, Screen::kWidth);
    EXPECT_EQ(decoded->height, Screen::kHeight);
    EXPECT_EQ(decoded->palette, std::vector<Rgb>(kEgaPalette.begin(), kEgaPalette.end()));
    EXPECT_TRUE(decoded->SameAs(picture));
    // At takes the column first. Column 13 of row 1 holds (91 + 3 + 1) % 16 = 15, while column 1
    // of row 13 holds (7 + 39 + 0) % 16 = 14, so an exchange of the two would be noticed.
    EXPECT_EQ(decoded->At(13, 1), picture[Screen::kWidth + 13]);

    std::ostringstream stream;
    ASSERT_TRUE(WritePalettePng(stream, picture));
    EXPECT_EQ(stream.str(), bytes);
}

// Two kinds of mistake get different messages. A press that is not two plain numbers, the negative
// one included, is reported as an unknown token; one that is well formed but outside the 640 by
// 350 picture is told which coordinate is wrong and its range.
TEST_F(ReplayTest, MalformedPressTokenFailsWithStatus2AndWritesNothing) {
    const std::vector<BadKeys> cases = {
        {"Click:", "\"Click:\" (token 1, line 1, column 1)"},
        {"Up Click:1", "\"Click:1\" (token 2, line 1, column 4)"},
        {"Click:-1,5", "\"Click:-1,5\" (token 1, line 1, column 1)"},
        // Out of the picture: the message says which coordinate.
        {"Click:640,0", "Click:640,0: x must be 0..639 (token 1, line 1, column 1)"},
        {"Click:0,0\nRightClick:0,350",
         "RightClick:0,350: y must be 0..349 (token 2, line 2, column 1)"},
        {"Click:x,1", "\"Click:x,1\" (token 1, line 1, column 1)"},
    };
    for (const BadKeys& bad : cases) {
        const Result result = Run({"--keys", bad.keys, "--screen", P("p.png"), "--state",
                                   P("s.json"), "--trace", P("t.jsonl")});
        EXPECT_EQ(result.code, 2) << bad.keys;
        // An expected text that begins with a quote is only the token and its place, so the usual
        // words are put before it. The range messages are already complete.
        const std::string said =
            bad.named.starts_with('"') ? "unknown key token " + bad.named : bad.named;
        EXPECT_NE(result.err.find(said), std::string::npos) << result.err;
        EXPECT_EQ(Entries(), std::set<std::string>{}) << bad.keys;
    }
    const Result help = Run({"--help"});
    EXPECT_NE(help.out.find("Click:X,Y"), std::string::npos);
    EXPECT_NE(help.out.find("RightClick:X,Y"), std::string::npos);
}

TEST_F(ReplayTest, TraceHasALinePerKeyOfAPressWithThePress) {
    // (1, 1) from the start square, a press that gives nothing, a typed key,
    // Space on the cursor's own square (picks up White's pawn), a
    // right click that puts it back.
    const std::string keys =
        "Click:0,0 RightClick:100,100 Down Click:5,45 Down Down Down Down Down Click:5,250 "
        "RightClick:600,340";
    ASSERT_EQ(Run({"--keys", keys, "--trace", P("t.jsonl"), "--state", P("s.json")}).code, 0);
    const std::vector<Json> lines = ReadLines(P("t.jsonl"));
    struct Line {
        std::optional<std::string> key;
        std::optional<std::string> press;
        int row;
        int col;
        int selection;
    };
    // The first click turns into seven keys, three Up, three Left and a Space, each with its own
    // line naming the same press. The right click with nothing picked up gives no key but still
    // has a line. At y 45 and y 250 the cursor is already on the pressed square, rows 2 and 7, so
    // a Space alone is enough.
    const std::vector<Line> expected = {
        {"Up", "Click:0,0", 4, 4, 0},           {"Up", "Click:0,0", 3, 4, 0},
        {"Up", "Click:0,0", 2, 4, 0},           {"Left", "Click:0,0", 1, 4, 0},
        {"Left", "Click:0,0", 1, 3, 0},         {"Left", "Click:0,0", 1, 2, 0},
        {"Space", "Click:0,0", 1, 1, 0},        {std::nullopt, "RightClick:100,100", 1, 1, 0},
        {"Down", std::nullopt, 1, 1, 0},        {"Space", "Click:5,45", 2, 1, 0},
        {"Down", std::nullopt, 2, 1, 0},        {"Down", std::nullopt, 3, 1, 0},
        {"Down", std::nullopt, 4, 1, 0},        {"Down", std::nullopt, 5, 1, 0},
        {"Down", std::nullopt, 6, 1, 0},        {"Space", "Click:5,250", 7, 1, 0},
        {"Esc", "RightClick:600,340", 7, 1, 1}, {std::nullopt, std::nullopt, 7, 1, 0},
    };
    ASSERT_EQ(lines.size(), expected.size());
    std::vector<std::string> with_press = kMemberOrder;
    with_press.push_back("Key");
    std::vector<std::string> with_key = with_press;
    // Press is added after with_key has been copied, so the two lists differ in this one last
    // name. Swapping the steps would demand a Press on the lines of typed keys.
    with_press.push_back("Press");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line& want = expected[i];
        // Comparing the names also shows that a typed key has no Press member at all, which is why
        // the check of its value further down needs no other branch.
        EXPECT_EQ(MemberNames(lines[i]), want.press ? with_press : with_key) << "line " << i;
        if (want.key) {
            EXPECT_EQ(lines[i]["Key"].String(), *want.key) << "line " << i;
        } else {
            EXPECT_TRUE(lines[i]["Key"].IsNull()) << "line " << i;
        }
        if (want.press) {
            EXPECT_EQ(lines[i]["Press"].String(), *want.press) << "line " << i;
        }
        EXPECT_EQ(lines[i]["CursorRow"].Int(), want.row) << "line " << i;
        EXPECT_EQ(lines[i]["CursorCol"].Int(), want.col) << "line " << i;
        EXPECT_EQ(lines[i]["SelectionState"].Int(), want.selection) << "line " << i;
    }
    const Json state = JsonReader::Parse(ReadAll(P("s.json")));
    // The right click reached the game as an Esc key, since a piece was picked up. It put the
    // piece back without asking to leave and without using up White's turn.
    EXPECT_EQ(state["LastKey"].String(), "\x1b");
    EXPECT_EQ(state["SideToMove"].Int(), WhiteCode);
}

TEST_F(ReplayTest, PressesDuringTheWaitsChangeNothing) {
    // Presses on a square, the panel rows and a right click, while the pawn
    // waits for its letter and while the exit question is asked.
    const std::string ignored = " Click:0,0 Click:400,100 Click:400,115 RightClick:5,5 ";
    // Plays the promotion once without the presses and once with them before the Q. Equal state
    // files and equal pictures show that the presses neither chose a piece nor drew anything.
    ASSERT_EQ(
        Run({"--keys", PromotionScript() + " Q", "--state", P("a.json"), "--screen", P("a.png")})
            .code,
        0);
    ASSERT_EQ(Run({"--keys", PromotionScript() + ignored + "Q", "--state", P("b.json"), "--screen",
                   P("b.png")})
                  .code,
              0);
    EXPECT_EQ(ReadAll(P("a.json")), ReadAll(P("b.json")));
    EXPECT_EQ(ReadAll(P("a.png")), ReadAll(P("b.png")));

    // A key other than Esc would answer the question, but a press does not count as one, so the
    // question must still be open. The runs that follow then answer it with x, with and without
    // the presses, and compare the results.
    ASSERT_EQ(Run({"--keys", "Esc" + ignored, "--state", P("q.json")}).code, 0);
    EXPECT_EQ(JsonReader::Parse(ReadAll(P("q.json")))["Phase"].String(), "exit-question");
    ASSERT_EQ(
        Run({"--keys", "Esc" + ignored + "x", "--state", P("c.json"), "--screen", P("c.png")}).code,
        0);
    ASSERT_EQ(Run({"--keys", "Esc x", "--state", P("d.json"), "--screen", P("d.png")}).code, 0);
    EXPECT_EQ(ReadAll(P("c.json")), ReadAll(P("d.json")));
    EXPECT_EQ(ReadAll(P("c.png")), ReadAll(P("d.png")));
}

// The same game with presses where a player could press: every Space of the
// main loop becomes a press on the cursor's square (at a different pixel of
// it each time), F1 and F2 presses on their panel rows, an Esc that puts a
// piece back a right click; the arrow keys go, as the presses move the
// cursor. What only keys can do stays: the promotion letters, and the exit
// question and its answers.
std::string AsPresses(const std::string& key_script) {
    auto parsed = ParseKeyScript(key_script);
    ReplaySession session(std::get<KeyScript>(std::move(parsed)));
    std::string presses;
    int spot = 0;
    // The function passed in is called for each key before the game acts on it, so the cursor and
    // the selection it sees are those the key was meant for. It reads the game and never changes
    // it.
    session.Run([&](const Game& game, std::optional<std::string_view> token,
                    std::optional<std::string_view>) {
        const GameState& s = game.state;
        const std::string_view key = *token;
        if (game.phase != Phase::Main) {
            presses += std::string(key) + " ";
            return;
        }
        // The corner takes the turn of the board into account, so the press lands on the cursor's
        // square whichever side is shown at the bottom.
        const Point corner = SquareCorner(s.FlipOffset, s.CursorRow, s.CursorCol);
        // Four corners and a middle point of a square 40 pixels wide. The offsets 0 and 39 are its
        // outermost pixels, so a boundary wrong by one would send the press to a neighbouring
        // square.
        const std::array<Point, 5> offsets{{{0, 0}, {39, 39}, {20, 20}, {39, 0}, {0, 39}}};
        const Point at{corner.x + offsets[static_cast<std::size_t>(spot % 5)].x,
                       corner.y + offsets[static_cast<std::size_t>(spot % 5)].y};
        const std::string where = std::to_string(at.x) + "," + std::to_string(at.y) + " ";
        if (key == "Space") {
            presses += "Click:" + where;
            ++spot;
        } else if (key == "F1") {
            // Moves along the row in steps of 40 pixels, x from 352 to 632, while y stays at 104.
            // The F2 presses come from the other end, x from 639 down to 359, at y 119.
            presses += "Click:" + std::to_string(352 + 40 * (spot++ % 8)) + ",104 ";
        } else if (key == "F2") {
            presses += "Click:" + std::to_string(639 - 40 * (spot++ % 8)) + ",119 ";
        } else if (key == "Esc") {
            // With a piece picked up, Esc puts it back, and a right click can do that. Otherwise
            // Esc asks to leave the game, which has no press, so the key is kept.
            presses += s.SelectionState == 1 ? "RightClick:" + where : "Esc ";
        }
    });
    return presses;
}

// Compares the two runs byte for byte in state and picture. The phase is checked as well, because
// two runs that both stopped early could agree without having played the game to its end.
TEST_F(ReplayTest, WholeGamePlayedWithPressesEndsAsWithKeys) {
    const std::string keys = ReadTestFile("games/full_game.keys");
    const std::string presses = AsPresses(keys);
    ASSERT_EQ(Run({"--keys", keys, "--state", P("keys.json"), "--screen", P("keys.png")}).code, 0);
    const Result result =
        Run({"--keys", presses, "--state", P("presses.json"), "--screen", P("presses.png")});
    ASSERT_EQ(result.code, 0) << result.err;
    const Json state = JsonReader::Parse(ReadAll(P("presses.json")));
    EXPECT_EQ(state["Phase"].String(), "exited");
    EXPECT_EQ(ReadAll(P("presses.json")), ReadAll(P("keys.json")));
    EXPECT_EQ(ReadAll(P("presses.png")), ReadAll(P("keys.png")));
}

TEST(PalettePngTest, PaletteIsTheEgaDefaultInOrder) {
    const std::vector<std::uint32_t> expected = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const Rgb c = kEgaPalette[i];
        // Packs the three parts as red, green, blue, so that red and blue in the wrong order would
        // show. Entry 6, the EGA brown, must give 0xAA5500.
        EXPECT_EQ((std::uint32_t{c.red} << 16) | (std::uint32_t{c.green} << 8) | c.blue,
                  expected[i])
            << i;
    }
}

// The reader answers with no picture, and does not throw, for empty text, for text that is no PNG,
// for the first half of a real one and for a file that does not exist. The other tests depend on
// this when they check has_value before looking at pixels.
TEST(PalettePngTest, ReaderRejectsWhatIsNotAPalettePng) {
    Screen::Picture picture{};
    const std::string bytes = EncodePalettePng(picture);
    EXPECT_FALSE(DecodePalettePng("").has_value());
    EXPECT_FALSE(DecodePalettePng("not a png at all").has_value());
    EXPECT_FALSE(DecodePalettePng(std::string_view(bytes).substr(0, bytes.size() / 2)).has_value());
    EXPECT_FALSE(ReadPalettePng("/nonexistent/picture.png").has_value());
}

}  // namespace
}  // namespace chess::test
