// The key journal's files: where they are, what a start does with each kind
// of journal found there, the lock, and the last game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "control/journal.h"
#include "journal/journal_reader.h"
#include "platform/journal_file.h"

namespace chess {
namespace {

namespace fs = std::filesystem;

// Runs the file journal in a temporary folder of its own and compares the files it leaves, byte
// for byte, with what each sequence of calls should give. A test opens the journal, which takes
// the lock, then begins a game directly or through StartJournal, appends key lines, and finishes
// or abandons it. The current game is in game.keys; a finished one is found in last.keys and among
// the kept games, and an abandoned one among the kept games alone. Files that cannot be used as a
// journal move to names ending in .bad. Lines the journal says through its callback gather in
// said_, while StartJournal returns its own messages.
class JournalFileTest : public ::testing::Test {
protected:
    void SetUp() override { MakeRoot(fs::temp_directory_path()); }
    void TearDown() override { fs::remove_all(root_); }

    // mkdtemp writes the final name over the X's in place, so it needs a writable string, and
    // root_ is taken from it afterwards. folder_ lies two levels below and is not made here, which
    // leaves that to Open.
    void MakeRoot(const fs::path& under) {
        std::string pattern = (under / "journal-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = (root_ / "state" / "chessboard").string();
    }
    // Open gives either a problem as text or the journal. A problem is recorded as a failure and
    // comes back as null, so callers assert the pointer before using it. The callback holds this,
    // so a journal must not outlive the fixture.
    std::unique_ptr<FileJournal> Open() {
        auto opened =
            FileJournal::Open(folder_, [this](const std::string& line) { said_.push_back(line); });
        if (auto* problem = std::get_if<std::string>(&opened)) {
            ADD_FAILURE() << *problem;
            return nullptr;
        }
        return std::move(std::get<std::unique_ptr<FileJournal>>(opened));
    }
    std::string File(const std::string& name) const { return folder_ + "/" + name; }
    // After a flush the journal has stopped writing, said once, for reason.
    void ExpectStoppedBy(FileJournal& journal, const std::string& reason) {
        journal.Flush();
        EXPECT_FALSE(journal.writing());
        // The journal may have failed at several writes by now; one line in all is the rule.
        ASSERT_EQ(said_.size(), 1u);
        EXPECT_EQ(said_[0], "cannot write " + File("game.keys") + ": " + reason +
                                "; the game goes on without a journal");
    }
    // A missing file gives nullopt and an empty one "", which the tables below tell apart. Binary
    // mode keeps NULs and carriage returns as they are.
    static std::optional<std::string> Contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Replaces what was there. The temporary stream closes at the end of the statement, so the
    // text is in the file on return. It follows a symbolic link like any plain open.
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }

    fs::path root_;
    std::string folder_;
    std::vector<std::string> said_;
};

TEST_F(JournalFileTest, AGameIsJournalledThenKeptAsTheLastGame) {
    auto journal = Open();
    ASSERT_TRUE(journal);
    EXPECT_EQ(journal->Name(), File("game.keys"));
    EXPECT_EQ(journal->Read().text, std::nullopt);
    // Begin returns an error text, so nullopt means that the game has begun. It adds the line end
    // to the header itself, while Append takes lines complete with theirs.
    ASSERT_EQ(journal->Begin("# head"), std::nullopt);
    journal->Append("Up\n");
    journal->Flush();
    journal->Append("Space\n");
    // Read through a second stream while the journal is still open and with no Flush after Space.
    EXPECT_EQ(Contents(File("game.keys")), "# head\nUp\nSpace\n") << "every line there at once";
    struct stat info {};
    ASSERT_EQ(stat(folder_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder made is the user's own";

    journal->Finish();
    EXPECT_FALSE(fs::exists(File("game.keys")));
    EXPECT_EQ(Contents(File("last.keys")), "# head\nUp\nSpace\n");
    journal->Append("Down\n");  // after the end nothing is written
    EXPECT_FALSE(fs::exists(File("game.keys")));
    EXPECT_TRUE(said_.empty());

    // A new game over an unfinished one: the unfinished one is kept among
    // the games, and the last game stays the one that ended.
    ASSERT_EQ(journal->Begin("# head"), std::nullopt);
    journal->Append("F1\n");
    ASSERT_EQ(journal->Begin("# head"), std::nullopt);
    EXPECT_EQ(Contents(File("last.keys")), "# head\nUp\nSpace\n");
    const auto kept = FileJournal::KeptGames(folder_);
    // The finished game and the one F1 was played in. The game just begun is not among them; it is
    // still game.keys.
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].text, "# head\nF1\n") << "newest first";
    EXPECT_EQ(kept[1].text, "# head\nUp\nSpace\n");
    EXPECT_EQ(Contents(File("game.keys")), "# head\n");
}

TEST_F(JournalFileTest, OneProgramAtATimeHoldsTheJournal) {
    auto first = Open();
    ASSERT_TRUE(first);
    // A second journal in the same process is refused too, so the lock does not depend on there
    // being two programs.
    auto second = FileJournal::Open(folder_, {});
    ASSERT_TRUE(std::holds_alternative<std::string>(second));
    EXPECT_EQ(std::get<std::string>(second),
              "another chessboard is using the journal in " + folder_);
    // Destroying the journal releases the lock, and the same folder opens again.
    first.reset();
    EXPECT_TRUE(Open());
}

TEST_F(JournalFileTest, AFolderThatCannotBeMadeIsSaidSo) {
    // A plain file stands where a parent folder is needed, so making the folder fails with the
    // system's "Not a directory", which the message must carry.
    Write((root_ / "plain").string(), "a file, not a folder");
    auto opened = FileJournal::Open((root_ / "plain" / "chessboard").string(), {});
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_EQ(std::get<std::string>(opened), "cannot make the journal folder " +
                                                 (root_ / "plain").string() +
                                                 "/chessboard: Not a directory");
    // A relative folder is refused as well; here only the kind of answer is checked, not its
    // words.
    opened = FileJournal::Open("relative/chessboard", {});
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
}

TEST_F(JournalFileTest, TheFolderFollowsXdgStateHome) {
    struct Case {
        // Null stands for a variable that is not set, which differs from one set to the empty
        // string; both must lead to the folder under HOME.
        const char* state;
        const char* home;
        std::optional<std::string> folder;
    };
    const Case cases[] = {
        {"/st", "/home/u", "/st/chessboard"},
        {nullptr, "/home/u", "/home/u/.local/state/chessboard"},
        {"", "/home/u", "/home/u/.local/state/chessboard"},
        // A relative path is not a base folder: ignored.
        {"rel/state", "/home/u", "/home/u/.local/state/chessboard"},
    };
    const char* saved_state = std::getenv("XDG_STATE_HOME");
    const char* saved_home = std::getenv("HOME");
    // Copied now, because setenv and unsetenv may change or free the storage getenv points to.
    // After the loop the old pointers are compared with null and not read.
    const std::string state_before = saved_state != nullptr ? saved_state : "";
    const std::string home_before = saved_home != nullptr ? saved_home : "";
    for (const Case& c : cases) {
        if (c.state != nullptr) {
            setenv("XDG_STATE_HOME", c.state, 1);
        } else {
            unsetenv("XDG_STATE_HOME");
        }
        setenv("HOME", c.home, 1);
        // An EXPECT, so a wrong folder does not leave the test before the environment is put back.
        EXPECT_EQ(FileJournal::DefaultFolder(), c.folder) << (c.state ? c.state : "(unset)");
    }
    // The copy is empty both for an unset variable and for an empty one; the pointer tells which
    // it was, so an unset variable is unset again.
    if (saved_state != nullptr) {
        setenv("XDG_STATE_HOME", state_before.c_str(), 1);
    } else {
        unsetenv("XDG_STATE_HOME");
    }
    if (saved_home != nullptr) {
        setenv("HOME", home_before.c_str(), 1);
    } else {
        unsetenv("HOME");
    }
}

// Each kind of journal a start can find, and what the start makes of it:
// the game resumed, the files left, the line said.
TEST_F(JournalFileTest, StartingFromEachKindOfJournalFile) {
    const std::string header = "# chessboard key journal";
    // One row: make puts something at game.keys, and the rest says what the start must leave. The
    // message is the middle part only; the path before it and the .bad name after it are added in
    // the loop.
    struct Case {
        std::string name;
        std::function<void(const std::string& path)> make;  // makes game.keys
        std::size_t resumed;                                // keys
        std::optional<std::string> game_after;              // game.keys after the start
        bool set_aside;                                     // game.keys.bad holds what was there
        std::string message;                                // what is said, after the path
    };
    const auto text = [](std::string content) {
        // The text is captured by value, because the function runs in the loop, long after the
        // argument is gone.
        return [content](const std::string& path) { Write(path, content); };
    };
    // Four keys. A last token counts once white space follows it: with "Up\nDo" added, 5 keys
    // resume and Do is cut off. With a bare "Up" it stays at 4, as that could be the start of
    // something longer, while "Up" and two spaces give 5 again.
    const std::string whole = header + "\nDown\nDown\nDown\nSpace\n";
    // The length is given because the literal holds NULs; without it the string would end at the
    // first, after 8 of its 16 bytes.
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const Case cases[] = {
        {"whole", text(whole), 4, whole, false, ""},
        {"cut last token", text(whole + "Up\nDo"), 5, whole + "Up\n", false, ""},
        {"cut after a token with no line end", text(whole + "Up"), 4, whole, false, ""},
        {"empty", text(""), 0, "", false, ""},
        {"the room ahead left by a killed program", text(whole + std::string(5000, ' ')), 4, whole,
         false, ""},
        {"blank lines after the last key", text(whole + "\n \n\n"), 4, whole, false, ""},
        // The next key starts a line of its own, not the end of a comment.
        {"cut inside the header", text("# chessb"), 0, "# chessb\n", false, ""},
        {"old Mac line ends", text("# h\rDown\rUp\r"), 2, "# h\rDown\rUp\r", false, ""},
        {"a last token, then spaces", text(whole + "Up  "), 5, whole + "Up\n", false, ""},
        {"5,000 NULs with no white space", text(whole + std::string(5000, '\0')), 0, header + "\n",
         true, ": the last 5000 bytes are no key token and were not cut off from one; kept as "},
        {"unknown token", text(whole + "Rochade\nUp\n"), 0, header + "\n", true,
         ": unknown key token \"Rochade\" (token 5, line 6, column 1); kept as "},
        {"binary garbage", text(binary), 0, header + "\n", true,
         ": unknown key token \"\\x89PNG\" (token 1, line 1, column 1); kept as "},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, 0, header + "\n",
         true, ": not a regular file; kept as "},
        {"too large",
         [](const std::string& path) {
             // resize_file needs an existing file. It then sets the length to one byte over the
             // limit without the test writing 64 MiB.
             Write(path, "");
             fs::resize_file(path, FileJournal::kMaxBytes + 1);
         },
         0, header + "\n", true, ": too large for a journal (67108865 bytes); kept as "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The journal of the case before is closed by now, as it lived inside the loop body.
        fs::remove_all(folder_);
        auto journal = Open();
        ASSERT_TRUE(journal);
        const std::string game = File("game.keys");
        // After Open, which makes the folder again; before it there would be no place to put the
        // file.
        c.make(game);
        // One case makes a folder at this name, which has no text to compare, so it is checked by
        // its kind further down.
        const bool was_file = fs::is_regular_file(game);
        const std::optional<std::string> before = was_file ? Contents(game) : std::nullopt;

        const JournalStart start = StartJournal(*journal, false, header);
        EXPECT_TRUE(start.journalled);
        EXPECT_EQ(start.resume.size(), c.resumed);
        EXPECT_EQ(Contents(game), c.game_after);
        if (c.set_aside) {
            ASSERT_EQ(start.messages.size(), 1u);
            // The whole line is compared, so the path, the reason and the new name must all be
            // right.
            EXPECT_EQ(start.messages[0],
                      game + c.message + File("game.keys.bad") + ", a new game starts");
            if (was_file) {
                EXPECT_EQ(Contents(File("game.keys.bad")), before) << "kept as it was";
            } else {
                EXPECT_TRUE(fs::is_directory(File("game.keys.bad")));
            }
        } else {
            EXPECT_EQ(start.messages.size(), 0u);
            EXPECT_FALSE(fs::exists(File("game.keys.bad")));
        }
        EXPECT_FALSE(fs::exists(File("last.keys"))) << "no game ended";
    }
}

TEST_F(JournalFileTest, ABadJournalNeverReplacesOneSetAsideBefore) {
    auto journal = Open();
    ASSERT_TRUE(journal);
    // None of these words is a key token, so each start sets the file aside. The names run .bad,
    // .bad.2, .bad.3, and the first one keeps its text.
    for (const char* bad : {"first\n", "second\n", "third\n"}) {
        Write(File("game.keys"), bad);
        StartJournal(*journal, false, "# h");
    }
    EXPECT_EQ(Contents(File("game.keys.bad")), "first\n");
    EXPECT_EQ(Contents(File("game.keys.bad.2")), "second\n");
    EXPECT_EQ(Contents(File("game.keys.bad.3")), "third\n");
    EXPECT_EQ(Contents(File("game.keys")), "# h\n");
}

// A symbolic link at any of the journal's names is never followed nor
// replaced: it is set aside as NAME.bad, as a link, its target untouched,
// and said in one line; the journal goes on with a file of its own.
TEST_F(JournalFileTest, ALinkAtAnyOfTheJournalsNamesIsSetAsideUntouched) {
    // An earlier last game with an Up in it, so that the shorter game played below can be told
    // from it in last.keys.
    const std::string ended = "# h\nUp\nEsc\nEsc\n";
    struct Case {
        std::string name;
        std::string link;  // the journal's name the link stands at
        bool dangling;     // the link points nowhere
        bool new_game;     // the start's
        std::string said;  // what is said, "F/" for the folder
    };
    const Case cases[] = {
        {"game.keys to a script of the user's", "game.keys", false, false,
         "F/game.keys: a symbolic link; kept as F/game.keys.bad, a new game starts"},
        {"game.keys pointing nowhere", "game.keys", true, false,
         "F/game.keys: a symbolic link; kept as F/game.keys.bad, a new game starts"},
        {"game.keys, with --new", "game.keys", false, true,
         "F/game.keys: a symbolic link; kept as F/game.keys.bad, a new game starts"},
        {"last.keys", "last.keys", false, false,
         "F/last.keys: a symbolic link; kept as F/last.keys.bad"},
        {"last.keys pointing nowhere", "last.keys", true, false,
         "F/last.keys: a symbolic link; kept as F/last.keys.bad"},
        {"the lock", "lock", false, false, "F/lock: a symbolic link; kept as F/lock.bad"},
        {"the folder of kept games", "games", false, false,
         "F/games: a symbolic link; kept as F/games.bad"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both the journal's folder and the user's files are made anew, so a link or a .bad file
        // from one case cannot reach the next.
        fs::remove_all(root_ / "state");
        fs::remove_all(root_ / "mine");
        said_.clear();
        // Made here and not by Open, because the link must be in place before Open meets it; the
        // lock is one of the names tried.
        fs::create_directories(folder_);
        fs::create_directories(root_ / "mine" / "games");
        const std::string mine = (root_ / "mine" / "opening.keys").string();
        const std::string script = "# my opening\nF2\nDown\n";
        Write(mine, script);
        Write((root_ / "mine" / "games" / "old.keys").string(), script);
        // The games link must point to a folder with a script inside, the others to a single
        // script or to a name that does not exist.
        const fs::path target = c.dangling          ? root_ / "mine" / "nowhere"
                                : c.link == "games" ? root_ / "mine" / "games"
                                                    : fs::path(mine);
        fs::create_symlink(target, File(c.link));
        // Skipped when the link itself is last.keys, since Write would go through it and change
        // the user's script or create the missing target.
        if (c.link != "last.keys") Write(File("last.keys"), ended);

        auto journal = Open();
        ASSERT_TRUE(journal);
        const JournalStart start = StartJournal(*journal, c.new_game, "# h");
        EXPECT_TRUE(start.journalled);
        EXPECT_TRUE(start.resume.empty());
        // A short game played to its end, so that the journal uses each of its names: the lock,
        // game.keys, last.keys and the games folder.
        journal->Append("Esc\n");
        journal->Append("Esc\n");
        journal->Finish();
        journal.reset();

        // The line may come from StartJournal or through the callback, depending on which step met
        // the link. Joined, the two must hold exactly one line.
        std::vector<std::string> said = start.messages;
        said.insert(said.end(), said_.begin(), said_.end());
        for (std::string& line : said) {
            // Replaces each mention of the folder, for instance both in "F/lock: a symbolic link;
            // kept as F/lock.bad". It ends because "F/" no longer holds the folder's path.
            for (std::size_t at; (at = line.find(folder_ + "/")) != std::string::npos;)
                line.replace(at, folder_.size() + 1, "F/");
        }
        EXPECT_EQ(said, std::vector<std::string>{c.said});
        // Looks at the link itself, so it holds for a link that points nowhere too.
        EXPECT_TRUE(fs::is_symlink(File(c.link + ".bad"))) << "set aside as the link";
        EXPECT_EQ(fs::read_symlink(File(c.link + ".bad")), target);
        EXPECT_EQ(Contents(mine), script) << "the target is untouched";
        EXPECT_EQ(fs::exists(root_ / "mine" / "nowhere"), false);
        // The user's folder has a games folder with one script in it. A second entry would mean
        // that the finished game was written through the link.
        EXPECT_EQ(FileJournal::KeptGames((root_ / "mine").string()).size(), 1u)
            << "nothing is kept in the link's folder";
        EXPECT_EQ(Contents(File("last.keys")), "# h\nEsc\nEsc\n") << "the game is the last game";
        EXPECT_FALSE(fs::is_symlink(File("lock")));
        // symlink_status does not follow links, so a link to a folder would fail here; it has to
        // be a real one.
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(File("games"))));
    }
}

// Every game that ends or makes way for another is kept in games/, one file
// each; last.keys is the newest that ended by Esc Esc; a game of no key is
// never kept.
TEST_F(JournalFileTest, EveryGameWithAKeyIsKept) {
    const std::string header = "# h";
    // One run of the program on an already open journal: start, type the keys, and end the game or
    // leave it. Without finish the next call finds an unfinished game.
    const auto play = [&](FileJournal& journal, bool new_game, std::vector<std::string> keys,
                          bool finish) {
        StartJournal(journal, new_game, header);
        for (const std::string& key : keys)
            journal.Append(key + "\n");
        if (finish) journal.Finish();
    };
    const auto kept_texts = [&] {
        std::vector<std::string> texts;
        // A kept game that cannot be read shows up as this text and fails the comparison, instead
        // of dropping out of the list.
        for (const auto& game : FileJournal::KeptGames(folder_))
            texts.push_back(game.text.value_or("(unreadable)"));
        return texts;
    };
    // The header and nine keys, one to a line, just as play writes them for the first three cases.
    const std::string nine = "# h\nF2\nDown\nDown\nDown\nSpace\nUp\nSpace\nEsc\nEsc\n";
    struct Case {
        std::string name;
        std::function<void(FileJournal&)> run;
        std::vector<std::string> kept;  // newest first
        std::optional<std::string> last;
        std::optional<std::string> game;  // game.keys after
    };
    const Case cases[] = {
        {"a game ended by Esc Esc",
         [&](FileJournal& j) {
             play(j, false, {"F2", "Down", "Down", "Down", "Space", "Up", "Space", "Esc", "Esc"},
                  true);
         },
         {nine},
         nine,
         std::nullopt},
        {"--new after a start and a close with no key",
         [&](FileJournal& j) {
             play(j, false, {"F2", "Down", "Down", "Down", "Space", "Up", "Space", "Esc", "Esc"},
                  true);
             // The second start begins a game with no key, and the third replaces it. Nothing of
             // it is kept, so the finished game stays the only one and game.keys holds the header
             // alone.
             play(j, false, {}, false);
             play(j, true, {}, false);
         },
         {nine},
         nine,
         "# h\n"},
        {"--new over an unfinished game",
         [&](FileJournal& j) {
             play(j, false, {"F2", "Down", "Down", "Down", "Space", "Up", "Space", "Esc", "Esc"},
                  true);
             // Left with two keys, then replaced by a new game: it joins the kept games as the
             // newest, but last.keys still holds the game that ended.
             play(j, false, {"Up", "Left"}, false);
             play(j, true, {}, false);
         },
         {"# h\nUp\nLeft\n", nine},
         nine,
         "# h\n"},
        {"--keys-file's script played to Esc Esc over an unfinished game",
         [&](FileJournal& j) {
             // The unfinished game makes way first, so it is the older of the two; the one ended
             // after it comes first and is last.keys.
             play(j, false, {"Up", "Left"}, false);
             play(j, true, {"F2", "Esc", "Esc"}, true);
         },
         {"# h\nF2\nEsc\nEsc\n", "# h\nUp\nLeft\n"},
         "# h\nF2\nEsc\nEsc\n",
         std::nullopt},
        {"a game resumed, then ended",
         [&](FileJournal& j) {
             // The second start resumes the first game and does not write another header, so the
             // two runs leave a single file with all three keys.
             play(j, false, {"Up"}, false);
             play(j, false, {"Esc", "Esc"}, true);
         },
         {"# h\nUp\nEsc\nEsc\n"},
         "# h\nUp\nEsc\nEsc\n",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        auto journal = Open();
        ASSERT_TRUE(journal);
        c.run(*journal);
        EXPECT_EQ(kept_texts(), c.kept);
        EXPECT_EQ(Contents(File("last.keys")), c.last);
        EXPECT_EQ(Contents(File("game.keys")), c.game);
        EXPECT_TRUE(said_.empty());
    }
}

// The newest kKeptGames are kept, named by the time they ended: sortable,
// no colons, and apart even within one second.
TEST_F(JournalFileTest, TheNewestHundredGamesAreKept) {
    auto journal = Open();
    ASSERT_TRUE(journal);
    // Five more than are kept, so that the oldest five, games 0 to 4, have to go.
    const std::size_t games = FileJournal::kKeptGames + 5;
    for (std::size_t i = 0; i < games; ++i) {
        StartJournal(*journal, true, "# game " + std::to_string(i));
        journal->Append("Up\n");
    }
    // Each start puts the game before it among the kept ones. Without this last one the newest
    // game would still be in game.keys.
    StartJournal(*journal, true, "# h");
    const auto kept = FileJournal::KeptGames(folder_);
    ASSERT_EQ(kept.size(), FileJournal::kKeptGames);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i].file);
        // Newest first: entry 0 is the last game played, and the final entry is game 5, the oldest
        // that stays.
        EXPECT_EQ(kept[i].text, "# game " + std::to_string(games - 1 - i) + "\nUp\n");
        EXPECT_EQ(kept[i].file.find(':'), std::string::npos);
        // The sample's length is the rule, not its date: names of equal width sort by time, and
        // the number at the end parts games of the same second.
        EXPECT_EQ(kept[i].file.size(), std::string("2026-12-25T183207Z-001.keys").size());
    }
}

TEST_F(JournalFileTest, AWriteThatFailsIsSaidOnceAndTheGameGoesOn) {
    auto journal = Open();
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->Begin("# h"), std::nullopt);
    // The disk fills up: the journal's descriptor now points at /dev/full.
    const int full = open("/dev/full", O_WRONLY);
    if (full < 0) GTEST_SKIP() << "no /dev/full here";
    // The journal's own descriptor, found by its path.
    bool swapped = false;
    // Each entry here is a link from a descriptor's number to its open file, so the journal's
    // descriptor is found without the journal's help. The error code keeps an entry that cannot be
    // read from throwing.
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        if (fs::read_symlink(entry.path(), error) == fs::path(File("game.keys"))) {
            const int fd = std::stoi(entry.path().filename().string());
            // The same number now leads to /dev/full, where each write fails for lack of space,
            // and the journal still believes it is writing to game.keys.
            ASSERT_GE(dup2(full, fd), 0);
            swapped = true;
        }
    }
    // The duplicate stays open under the journal's number, so this one can go.
    close(full);
    ASSERT_TRUE(swapped);
    // Two lines, so that a journal which spoke up at each failed write would be caught by the
    // count of one.
    journal->Append("Up\n");
    journal->Append("Down\n");
    ExpectStoppedBy(*journal, "No space left on device");
}

// A program killed mid-game (no close, no sync) leaves every line it wrote;
// the next start resumes them all.
TEST_F(JournalFileTest, AKilledProgramLeavesEveryLineItWrote) {
    const std::size_t keys = 6007;
    // The child writes and dies, the parent reads what is left. The child must not return into the
    // test framework, so each of its ways out is _exit or the signal.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = FileJournal::Open(folder_, nullptr);
        auto* journal = std::get_if<std::unique_ptr<FileJournal>>(&opened);
        // An engaged optional from Begin is an error text, so either failure leaves with status 1.
        if (journal == nullptr || (*journal)->Begin("# h")) _exit(1);
        for (std::size_t i = 0; i < keys; ++i)
            (*journal)->Append(i % 2 == 0 ? "Down\n" : "Backspace\n");
        // SIGKILL cannot be caught, so no destructor runs and nothing held back in the program's
        // memory could still be written.
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    // Waits until the child is gone; its lock goes with it, and the Open below can succeed.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Tells the death by signal from the two _exit codes, which would mean that the child failed
    // before or at the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);

    std::string lines = "# h\n";
    for (std::size_t i = 0; i < keys; ++i)
        lines += i % 2 == 0 ? "Down\n" : "Backspace\n";
    EXPECT_EQ(Contents(File("game.keys")), lines);
    auto journal = Open();
    ASSERT_TRUE(journal);
    const JournalStart start = StartJournal(*journal, false, "# h");
    EXPECT_TRUE(start.messages.empty());
    // Not one key may be missing, though the file was never closed by the program that wrote it.
    EXPECT_EQ(start.resume.size(), keys);
    journal->Append("Up\n");
    journal.reset();
    // The new key follows the old ones in the same file, with no second header between them.
    EXPECT_EQ(Contents(File("game.keys")), lines + "Up\n");
}

}  // namespace
}  // namespace chess
