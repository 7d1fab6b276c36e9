// The replay tool's outputs on standard output, its messages for outputs
// that cannot be written, the byte order mark before a script and the
// progress line of a long run.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "journal/key_script.h"
#include "replay/pending_file.h"
#include "replay/replay.h"
#include "tests/mini_json.h"

namespace chess::test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The tool's function and the program, run in a folder of their own; what
// they leave there is all they wrote.
class ReplayOutputsTest : public ::testing::Test {
protected:
    struct Result {
        int code = -1;
        std::string out;
        std::string err;
    };

    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "replay-outputs-XXXXXX").string();
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        root_ = name;
        dir_ = root_ / "work";
        fs::create_directory(dir_);
    }
    void TearDown() override { fs::remove_all(root_); }

    std::string P(std::string_view name) const { return (dir_ / name).string(); }

    Result Run(const std::vector<std::string>& args, const std::string& input = "",
               const ProgressOptions& progress = {}) const {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        const int code = RunReplay(args, in, out, err, progress);
        return {code, out.str(), err.str()};
    }

    // A shell command line in the folder, with the program as $R; its
    // standard output and standard error kept apart.
    Result Shell(const std::string& command) const {
        const fs::path out = root_ / "out";
        const fs::path err = root_ / "err";
        const std::string line = "cd '" + dir_.string() + "' && R='" + CHESS_REPLAY_EXE + "' && (" +
                                 command + ") >'" + out.string() + "' 2>'" + err.string() + "'";
        const int status = std::system(line.c_str());
        Result result;
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        return result;
    }

    std::set<std::string> Entries() const {
        std::set<std::string> entries;
        for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
            entries.insert(entry.path().lexically_relative(dir_).string());
        }
        return entries;
    }

    fs::path root_;
    fs::path dir_;
};

constexpr std::string_view kMark = "\xEF\xBB\xBF";

// A move, a turn of the board and a press: every output has something in it.
const std::string kKeys = "Down Down Down Space Up Up Space F1 Click:100,100";

TEST_F(ReplayOutputsTest, EachOutputOnStandardOutputHoldsTheFilesBytes) {
    for (const std::string option :
         {"--screen", "--state", "--trace", "--speech", "--pgn", "--fen"}) {
        const Result to_file = Run({"--keys", kKeys, option, P("file")});
        ASSERT_EQ(to_file.code, 0) << to_file.err;
        const std::string bytes = ReadAll(P("file"));
        ASSERT_FALSE(bytes.empty()) << option;
        fs::remove(P("file"));

        // With a file beside it, from the function and from the program.
        const std::string beside = option == "--state" ? "--screen" : "--state";
        const Result piped = Run({"--keys", kKeys, option, "-", beside, P("beside")});
        EXPECT_EQ(piped.code, 0) << piped.err;
        EXPECT_EQ(piped.out, bytes) << option;
        EXPECT_EQ(piped.err, "");
        const Result program = Shell("\"$R\" --keys '" + kKeys + "' " + option + " -");
        EXPECT_EQ(program.code, 0) << program.err;
        EXPECT_EQ(program.out, bytes) << option;
        EXPECT_EQ(program.err, "");
    }
    // A file named - is ./-.
    const Result named = Shell("\"$R\" --keys Up --state ./-");
    ASSERT_EQ(named.code, 0) << named.err;
    EXPECT_EQ(named.out, "");
    EXPECT_EQ(Entries(), (std::set<std::string>{"-", "beside"}));
    EXPECT_EQ(JsonReader::Parse(ReadAll(P("-")))["CursorRow"].Int(), 3);
}

TEST_F(ReplayOutputsTest, StandardOutputTakesOneOutputAtMost) {
    for (const std::vector<std::string>& outputs : std::vector<std::vector<std::string>>{
             {"--state", "-", "--trace", "-"},
             {"--screen", "-", "--speech", "-", "--state", P("s.json")},
             {"--pgn", "-", "--fen", "-"},
             {"--fen", "-", "--trace", "-"},
         }) {
        std::vector<std::string> args = {"--keys", "Up"};
        args.insert(args.end(), outputs.begin(), outputs.end());
        const Result result = Run(args);
        EXPECT_EQ(result.code, 2);
        EXPECT_EQ(result.err.rfind("chessboard-replay: only one output may be - (standard output)\n"
                                   "usage: chessboard-replay",
                                   0),
                  0u)
            << result.err;
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(Entries(), std::set<std::string>{});
    }
    // Nor may standard output be a file that another output names.
    WriteAll(P("t.jsonl"), "old");
    const Result same = Shell("\"$R\" --keys Up --state - --trace ./t.jsonl >>t.jsonl");
    EXPECT_EQ(same.code, 2);
    EXPECT_EQ(same.err.rfind("chessboard-replay: the same file ./t.jsonl for two outputs", 0), 0u)
        << same.err;
    EXPECT_EQ(ReadAll(P("t.jsonl")), "old");
}

// Standard output that cannot take the bytes fails the run, and the files
// are not put in place: it is written before them. A run that fails gives
// standard output nothing.
TEST_F(ReplayOutputsTest, StandardOutputThatFailsLeavesNoFile) {
    WriteAll(P("old.json"), "old");
    WriteAll(P("game.keys"), "Up\n");
    const std::set<std::string> before = Entries();
    struct Case {
        std::string command;
        int status;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"\"$R\" --keys Up --state - --screen p.png --trace old.json >&-", 1,
         "cannot write standard output: Bad file descriptor\n"},
        {"\"$R\" --keys Up --trace - --screen p.png --state old.json >/dev/full", 1,
         "cannot write standard output: No space left on device\n"},
        {"\"$R\" --keys 'Up F11' --state - --screen p.png", 2,
         "unknown key token \"F11\" (token 2, line 1, column 4)\n"},
        {"\"$R\" --keys Up --state - --screen nodir/p.png", 1,
         "cannot write nodir/p.png: No such file or directory\n"},
        {"\"$R\" --keys-file game.keys --state - --screen p.png >>game.keys", 2,
         "the output standard output is the keys file game.keys; nothing written\n"},
    };
    for (const Case& c : cases) {
        const Result result = Shell(c.command);
        EXPECT_EQ(result.code, c.status) << c.command << "\n" << result.err;
        EXPECT_EQ(result.err, "chessboard-replay: " + c.message) << c.command;
        EXPECT_EQ(result.out, "") << c.command;
        EXPECT_EQ(Entries(), before) << c.command;
        EXPECT_EQ(ReadAll(P("old.json")), "old") << c.command;
        EXPECT_EQ(ReadAll(P("game.keys")), "Up\n") << c.command;
    }
}

// Each failing output names the step that failed with its own reason, as
// root too; the run writes nothing, and leaves no temporary behind.
TEST_F(ReplayOutputsTest, AnOutputThatCannotBeWrittenSaysWhy) {
    WriteAll(P("file"), "x");
    fs::create_directory(P("folder"));
    struct Case {
        std::string output;
        std::string message;
    };
    const std::vector<Case> cases = {
        // /proc takes no new file beside it to replace it with; who is not
        // root may not write it at all.
        {"/proc/version", geteuid() == 0 ? "cannot write /proc/version: cannot create a "
                                           "temporary file in /proc: No such file or directory"
                                         : "cannot write /proc/version: Permission denied"},
        {"file/x.png", "cannot write file/x.png: Not a directory"},
        {"folder", "cannot write folder: Is a directory"},
        {"missing/x.png", "cannot write missing/x.png: No such file or directory"},
        {"/dev/full", "cannot write /dev/full: No space left on device"},
    };
    const std::set<std::string> before = Entries();
    for (const Case& c : cases) {
        for (const std::string option : {"--screen", "--trace"}) {
            const Result result = Shell("\"$R\" --keys 'Down Space' --state s.json " + option +
                                        " " + c.output + " --speech w.txt");
            EXPECT_EQ(result.code, 1) << c.output;
            EXPECT_EQ(result.err, "chessboard-replay: " + c.message + "\n") << c.output;
            EXPECT_EQ(Entries(), before) << c.output;
        }
    }
}

// A rename that fails says so, and leaves the temporary to Discard: a
// folder put where the output was to be.
TEST_F(ReplayOutputsTest, ARenameThatFailsNamesItsTemporary) {
    PendingFile file(P("out.json"));
    ASSERT_EQ(file.Open(), std::nullopt);
    file.Write("{}\n");
    ASSERT_EQ(file.Close(), std::nullopt);
    fs::create_directories(P("out.json/inside"));
    const std::optional<std::string> problem = file.Commit();
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->rfind("cannot rename " + P("out.json") + ".tmp-", 0), 0u) << *problem;
    const std::string reason = problem->substr(problem->rfind(": ") + 2);
    EXPECT_TRUE(reason == "Is a directory" || reason == "Directory not empty") << *problem;
    file.Discard();
    EXPECT_EQ(Entries(), (std::set<std::string>{"out.json", "out.json/inside"}));
}

// A commit that fails part way puts back every file the outputs before it
// replaced and removes the ones they made: the run changes nothing. The
// failure comes between delivering standard output and the renames: a
// reader of the trace that takes one byte, makes the speech output's
// rename fail, and only then reads the rest.
class FailedCommitTest : public ReplayOutputsTest {
protected:
    struct Case {
        std::string name;
        bool as_user;      // the tool run as nobody, not as root
        std::string hold;  // what the reader does to the speech output
        int status;
        std::string message;  // standard error after the program's name
    };

    // The tool as nobody where the test is root: a copy of it, and the
    // folder theirs.
    std::string AsUser() {
        if (geteuid() != 0) return "";
        if (std::system("command -v setpriv >/dev/null 2>&1") != 0) return "none";
        const fs::path copy = root_ / "chessboard-replay";
        fs::copy_file(CHESS_REPLAY_EXE, copy, fs::copy_options::overwrite_existing);
        const std::string chown = "chown -R 65534:65534 '" + dir_.string() + "'";
        if (std::system(chown.c_str()) != 0) return "none";
        fs::permissions(root_,
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        return "setpriv --reuid=65534 --regid=65534 --clear-groups '" + copy.string() + "'";
    }
};

TEST_F(FailedCommitTest, PutsBackWhatItReplacedAndLeavesNoTemporary) {
    const bool root = geteuid() == 0;
    const std::vector<Case> cases = {
        // An immutable file (chattr +i, which only root may set) refuses to
        // be replaced, whoever runs the tool.
        {"immutable, as root", false, "chattr +i sub/w.txt", 1,
         "cannot write sub/w.txt: cannot rename sub/w.txt.tmp-XXXXXX to it: Operation not "
         "permitted\n"},
        {"immutable, as a user", true, "chattr +i sub/w.txt", 1,
         "cannot write sub/w.txt: cannot rename sub/w.txt.tmp-XXXXXX to it: Operation not "
         "permitted\n"},
        // A folder made read-only refuses a user the rename and the removal
        // of the temporary, which the message names; root writes it anyway.
        {"read-only folder, as a user", true, "chmod a-w sub", 1,
         "cannot write sub/w.txt: cannot rename sub/w.txt.tmp-XXXXXX to it: Permission denied\n"
         "chessboard-replay: sub/w.txt: its temporary sub/w.txt.tmp-XXXXXX stays: Permission "
         "denied\n"},
        {"read-only folder, as root", false, "chmod a-w sub", 0, ""},
    };
    // Whether a file here can be made immutable at all.
    WriteAll(P("probe"), "");
    const std::string probe = "'" + P("probe") + "'";
    const bool immutable = root &&
                           std::system(("chattr +i " + probe + " 2>/dev/null").c_str()) == 0 &&
                           std::system(("chattr -i " + probe).c_str()) == 0;
    std::string keys;
    for (int i = 0; i < 100; ++i)
        keys += "Up Down\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hold.starts_with("chattr") && !immutable) {
            std::cout << "[ SKIPPED  ] " << c.name
                      << ": chattr +i needs root and a file system that takes it\n";
            continue;
        }
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "sub");
        WriteAll(P("game.keys"), keys);
        WriteAll(P("s.json"), "old state");
        WriteAll(P("sub/w.txt"), "old words");
        std::string tool = "\"$R\"";
        if (c.as_user && root) {
            tool = AsUser();
            if (tool == "none") {
                std::cout << "[ SKIPPED  ] " << c.name << ": no setpriv to run as a user\n";
                continue;
            }
        }
        const std::set<std::string> before = Entries();
        // The trace (some 400 kB, more than a pipe holds) goes to the reader.
        const Result result =
            Shell("{ " + tool +
                  " --keys-file game.keys --screen p.png --state s.json --trace - "
                  "--speech sub/w.txt; echo $? >../status; } | { dd bs=1 count=1 of=/dev/null "
                  "2>/dev/null; " +
                  c.hold + "; cat >/dev/null; }");
        // What the test did is undone before anything is looked at.
        std::system(("chattr -i '" + P("sub/w.txt") + "' 2>/dev/null; chmod u+w '" + P("sub") + "'")
                        .c_str());
        EXPECT_EQ(ReadAll(root_ / "status"), std::to_string(c.status) + "\n") << result.err;
        std::string err = result.err;
        for (std::size_t at = 0; (at = err.find(".tmp-", at)) != std::string::npos; at += 5) {
            err.replace(at + 5, 6, "XXXXXX");
        }
        EXPECT_EQ(err, c.message.empty() ? "" : "chessboard-replay: " + c.message);
        std::set<std::string> after = Entries();
        if (c.status == 0) {
            EXPECT_EQ(after,
                      (std::set<std::string>{"game.keys", "p.png", "s.json", "sub", "sub/w.txt"}));
            EXPECT_EQ(JsonReader::Parse(ReadAll(P("s.json")))["CursorRow"].Int(), 4);
            continue;
        }
        EXPECT_EQ(ReadAll(P("s.json")), "old state");
        EXPECT_EQ(ReadAll(P("sub/w.txt")), "old words");
        // Only the temporary the folder keeps, and only where it says so.
        std::erase_if(after, [&](const std::string& entry) {
            return c.message.find("stays") != std::string::npos &&
                   entry.starts_with("sub/w.txt.tmp-");
        });
        EXPECT_EQ(after, before);
    }
}

// A file the commit replaces is exchanged with its new version and put
// back whole by Revoke; one it made is removed; Settle drops what was kept.
TEST_F(ReplayOutputsTest, RevokePutsBackTheReplacedFile) {
    WriteAll(P("old.json"), "old");
    fs::create_hard_link(P("old.json"), P("other-name.json"));
    PendingFile replacing(P("old.json"));
    PendingFile making(P("new.json"));
    for (PendingFile* file : {&replacing, &making}) {
        ASSERT_EQ(file->Open(), std::nullopt);
        file->Write("new");
        ASSERT_EQ(file->Close(), std::nullopt);
        ASSERT_EQ(file->Commit(), std::nullopt);
    }
    EXPECT_EQ(ReadAll(P("old.json")), "new");
    EXPECT_EQ(ReadAll(P("new.json")), "new");
    EXPECT_EQ(replacing.Revoke(), std::nullopt);
    EXPECT_EQ(making.Revoke(), std::nullopt);
    // The very file that was there: its other name sees it.
    EXPECT_EQ(Entries(), (std::set<std::string>{"old.json", "other-name.json"}));
    EXPECT_EQ(fs::hard_link_count(P("old.json")), 2u);
    EXPECT_EQ(ReadAll(P("old.json")), "old");

    PendingFile again(P("old.json"));
    ASSERT_EQ(again.Open(), std::nullopt);
    again.Write("newer");
    ASSERT_EQ(again.Close(), std::nullopt);
    ASSERT_EQ(again.Commit(), std::nullopt);
    EXPECT_EQ(Entries().size(), 3u);  // the old one, aside
    again.Settle();
    EXPECT_EQ(Entries(), (std::set<std::string>{"old.json", "other-name.json"}));
    EXPECT_EQ(ReadAll(P("old.json")), "newer");
    EXPECT_EQ(ReadAll(P("other-name.json")), "old");
}

// Two outputs on one pipe would mix their bytes: refused like two on one
// file, whether a FIFO or standard output's pipe by another name. Names too
// long are said as such, and are not one file for being unreadable alike; a
// long name that is allowed is written, its temporary's name cut short.
TEST_F(ReplayOutputsTest, PipesSharedAndNamesTooLongAreRefused) {
    ASSERT_EQ(mkfifo(P("fifo").c_str(), 0600), 0);
    const std::string a300(300, 'a');
    const std::string b300(300, 'b');
    std::string deep;
    for (int i = 0; i < 2100; ++i)
        deep += "d/";
    const std::string c250(250, 'c');
    // From the tool's folder, beside it.
    std::string near_limit = "../deep";
    while (near_limit.size() < PATH_MAX - 20)
        near_limit += "/d";
    ASSERT_EQ(std::system(("cd '" + dir_.string() + "' && mkdir -p " + near_limit).c_str()), 0);
    near_limit += "/" + std::string(PATH_MAX - 3 - near_limit.size(), 'n');
    struct Case {
        std::string args;  // the tool's, its standard output a pipe
        int status;
        std::string message;  // the first line of standard error
    };
    const std::vector<Case> cases = {
        {"--keys Up --screen - --trace /dev/stdout", 2,
         "the same pipe /dev/stdout for two outputs (one of them -)"},
        {"--keys Up --state /dev/fd/1 --trace -", 2,
         "the same pipe /dev/fd/1 for two outputs (one of them -)"},
        {"--keys Up --state /dev/fd/1 --trace /dev/stdout", 2,
         "the same pipe /dev/stdout for two outputs"},
        {"--keys Up --state fifo --speech ./fifo", 2, "the same pipe ./fifo for two outputs"},
        {"--keys Up --state " + a300 + " --trace " + b300, 1,
         "cannot write " + a300 + ": File name too long"},
        {"--keys Up --state s.json --trace " + deep + "t.jsonl", 1,
         "cannot write " + deep + "t.jsonl: File name too long"},
        // A path the system takes whose temporary's path it does not.
        {"--keys Up --state " + near_limit, 1,
         "cannot write " + near_limit + ": cannot create a temporary file in " +
             near_limit.substr(0, near_limit.rfind('/')) + ": File name too long"},
        {"--keys Up --state " + c250, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.substr(0, 60));
        const Result result = Shell("{ \"$R\" " + c.args + "; echo $? >../status; } | cat");
        EXPECT_EQ(ReadAll(root_ / "status"), std::to_string(c.status) + "\n");
        const std::string first = result.err.substr(0, result.err.find('\n') + 1);
        EXPECT_EQ(first, c.message.empty() ? "" : "chessboard-replay: " + c.message + "\n");
        if (c.status == 2) {
            EXPECT_NE(result.err.find("\nusage: chessboard-replay"), std::string::npos);
        } else {
            EXPECT_EQ(result.err, first);
        }
        EXPECT_EQ(result.out, "");
        if (c.status != 0) {
            EXPECT_EQ(Entries(), (std::set<std::string>{"fifo"}));
        }
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"fifo", c250}));
    EXPECT_EQ(JsonReader::Parse(ReadAll(P(c250)))["CursorRow"].Int(), 3);
}

// --help and --version that standard output cannot take: status 1 and one
// line that says so, not a silent success.
TEST_F(ReplayOutputsTest, HelpAndVersionFailWhenStandardOutputFails) {
    struct Case {
        std::string command;
        int status;
        std::string out;
        std::string err;
    };
    const std::vector<Case> cases = {
        {"\"$R\" --version", 0, "chessboard-replay " CHESS_VERSION "\n", ""},
        {"\"$R\" --help >/dev/full", 1, "",
         "chessboard-replay: cannot write the help to standard output: No space left on device\n"},
        {"\"$R\" --version >/dev/full", 1, "",
         "chessboard-replay: cannot write the version to standard output: No space left on "
         "device\n"},
        {"\"$R\" --help >&-", 1, "",
         "chessboard-replay: cannot write the help to standard output: Bad file descriptor\n"},
        {"\"$R\" --version --keys Up >&-", 1, "",
         "chessboard-replay: cannot write the version to standard output: Bad file "
         "descriptor\n"},
    };
    for (const Case& c : cases) {
        const Result result = Shell(c.command);
        EXPECT_EQ(result.code, c.status) << c.command;
        EXPECT_EQ(result.out, c.out) << c.command;
        EXPECT_EQ(result.err, c.err) << c.command;
    }
    EXPECT_EQ(Entries(), std::set<std::string>{});
}

// An unknown token is placed where the user sees it, after the mark.
TEST_F(ReplayOutputsTest, AByteOrderMarkBeforeTheScriptIsSkipped) {
    ASSERT_EQ(Run({"--keys", "Down Right", "--state", P("plain.json")}).code, 0);
    const std::string moved = ReadAll(P("plain.json"));
    struct Case {
        std::string keys;
        int status;
        std::string message;
    };
    const std::string mark(kMark);
    const std::vector<Case> cases = {
        {mark + "Down Right", 0, ""},
        {mark + "Down\r\nRight\n", 0, ""},
        {mark + "# a comment\nDown Right", 0, ""},
        {mark + "Down F11", 2, "unknown key token \"F11\" (token 2, line 1, column 6)"},
        {mark + "Bogus", 2, "unknown key token \"Bogus\" (token 1, line 1, column 1)"},
        // Only the first bytes of the script, and only the whole mark.
        {"Down " + mark + "Right", 2,
         "unknown key token \"\\xEF\\xBB\\xBFRight\" (token 2, line 1, column 6)"},
        {mark + mark + "Down", 2,
         "unknown key token \"\\xEF\\xBB\\xBFDown\" (token 1, line 1, column 1)"},
        {"\xEF\xBB"
         "Down",
         2, "unknown key token \"\\xEF\\xBBDown\" (token 1, line 1, column 1)"},
    };
    for (const Case& c : cases) {
        WriteAll(P("game.keys"), c.keys);
        for (const std::string& command :
             {std::string("\"$R\" --keys-file game.keys --state s.json"),
              std::string("cat game.keys | \"$R\" --keys-file - --state s.json")}) {
            const Result result = Shell(command);
            EXPECT_EQ(result.code, c.status) << command << ": " << c.keys;
            EXPECT_EQ(result.err, c.message.empty() ? "" : "chessboard-replay: " + c.message + "\n")
                << c.keys;
            if (c.status == 0) {
                EXPECT_EQ(ReadAll(P("s.json")), moved) << c.keys;
            }
            fs::remove(P("s.json"));
        }
        const Result text = Run({"--keys", c.keys, "--state", P("s.json")});
        EXPECT_EQ(text.code, c.status) << c.keys;
        fs::remove(P("s.json"));
    }
    // The mark alone is an empty script.
    EXPECT_EQ(Run({"--keys", mark, "--state", P("s.json")}).code, 0);
}

// A source that hands out one byte a read, as a slow pipe may.
class ByteAtATimeSource final : public KeySource {
public:
    explicit ByteAtATimeSource(std::string_view text) : text_(text) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override {
        if (text_.empty() || buffer.empty()) return 0;
        buffer[0] = text_[0];
        text_.remove_prefix(1);
        return 1;
    }

private:
    std::string_view text_;
};

class FailingSource final : public KeySource {
public:
    std::optional<std::size_t> Read(std::span<char>) override {
        error_ = "Input/output error";
        return std::nullopt;
    }
};

std::string Drain(KeySource& source) {
    std::string text;
    std::array<char, 2> buffer{};
    for (;;) {
        const std::optional<std::size_t> count = source.Read(buffer);
        if (!count || *count == 0) return text;
        text.append(buffer.data(), *count);
    }
}

TEST(MarkSkippingSourceTest, DropsTheMarkAcrossShortReadsAndKeepsEverythingElse) {
    const std::string mark(kMark);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {mark + "Up", "Up"},
        {mark, ""},
        {"", ""},
        {"\xEF\xBB", "\xEF\xBB"},
        {"Up", "Up"},
        {"U", "U"},
        {mark + mark, mark},
        {"x" + mark, "x" + mark},
    };
    for (const auto& [text, left] : cases) {
        ByteAtATimeSource bytes(text);
        MarkSkippingSource source(bytes);
        EXPECT_EQ(Drain(source), left) << text;
    }
    FailingSource failing;
    MarkSkippingSource source(failing);
    std::array<char, 8> buffer{};
    EXPECT_FALSE(source.Read(buffer).has_value());
    EXPECT_EQ(source.error(), "Input/output error");
}

// The line that shows and is cleared: counts, percent, and nothing of it
// left before the last message or at the end.
TEST_F(ReplayOutputsTest, ProgressLineIsRewrittenAndClearedOnATerminal) {
    ProgressOptions at_once;
    at_once.terminal = true;
    at_once.after = std::chrono::milliseconds(0);
    at_once.every = std::chrono::milliseconds(0);

    const Result played = Run({"--keys", "Up Down Up Down", "--state", P("s.json")}, "", at_once);
    EXPECT_EQ(played.code, 0);
    const std::string line = "\rchessboard-replay: ";
    const std::string blank =
        "\r" +
        std::string(std::string_view("chessboard-replay: 4 of 4 tokens (100%)").size(), ' ') + "\r";
    EXPECT_EQ(played.err, line + "1 of 4 tokens (25%)" + line + "2 of 4 tokens (50%)" + line +
                              "3 of 4 tokens (75%)" + line + "4 of 4 tokens (100%)" + blank);

    // The first reading counts as it checks; a bad token's message comes
    // after the line is gone.
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "Up ";
    const Result bad = Run({"--keys", many + "F11", "--state", P("s.json")}, "", at_once);
    EXPECT_EQ(bad.code, 2);
    const std::string checking = line + "checking the keys: 4096 tokens";
    EXPECT_EQ(bad.err, checking + "\r" + std::string(checking.size() - 1, ' ') +
                           "\rchessboard-replay: unknown key token \"F11\" (token 5001, line 1, "
                           "column 15001)\n");

    // Not on a terminal, or before its time: no line at all.
    ProgressOptions later = at_once;
    later.after = std::chrono::hours(1);
    for (const ProgressOptions& quiet : {ProgressOptions{}, later}) {
        const Result result = Run({"--keys", many, "--trace", P("t.jsonl")}, "", quiet);
        EXPECT_EQ(result.code, 0);
        EXPECT_EQ(result.err, "");
    }
}

// What the program shows on a terminal for a run of a few seconds, and
// does not show when standard error is a file.
TEST_F(ReplayOutputsTest, LongRunShowsItsProgressOnATerminalOnly) {
    // A turn of the board draws all of it: some 5 s of them.
    std::string keys;
    for (int i = 0; i < 20000; ++i)
        keys += "F1\n";
    WriteAll(P("long.keys"), keys);

    // The same run with standard error on a file, at the same time.
    const std::string quiet_err = (root_ / "quiet.err").string();
    const std::string quiet_command = "'" + std::string(CHESS_REPLAY_EXE) + "' --keys-file '" +
                                      P("long.keys") + "' --state '" + P("quiet.json") + "' 2>'" +
                                      quiet_err + "'";
    std::FILE* quiet = popen(quiet_command.c_str(), "r");
    ASSERT_NE(quiet, nullptr);

    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::string exe = CHESS_REPLAY_EXE;
        const std::string keys_file = P("long.keys");
        const std::string state = P("s.json");
        execl(exe.c_str(), exe.c_str(), "--keys-file", keys_file.c_str(), "--state", state.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string shown;
    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t count = read(terminal, buffer.data(), buffer.size());
        if (count <= 0) break;  // EIO once the program has gone
        shown.append(buffer.data(), static_cast<std::size_t>(count));
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(pclose(quiet), 0);

    const std::string line = "\rchessboard-replay: ";
    ASSERT_EQ(shown.rfind(line, 0), 0u) << shown;
    EXPECT_NE(shown.find(" of 20000 tokens ("), std::string::npos) << shown;
    // Every line rewrites the one before; the last is blanked out.
    const std::size_t last = shown.rfind(line);
    const std::size_t width = shown.find('\r', last + 1) - last - 1;
    EXPECT_EQ(shown.substr(shown.size() - width - 2), "\r" + std::string(width, ' ') + "\r");
    EXPECT_EQ(ReadAll(quiet_err), "");
    EXPECT_EQ(ReadAll(P("quiet.json")), ReadAll(P("s.json")));
}

}  // namespace
}  // namespace chess::test
