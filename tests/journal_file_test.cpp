// The key journal's files: where they are, what a start does with each kind
// of journal found there, the lock, and the last game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "journal/journal_reader.h"
#include "journal/kept_games.h"
#include "journal/key_journal.h"
#include "platform/journal_file.h"
#include "platform/state_files.h"

namespace chess {
namespace {

namespace fs = std::filesystem;

class JournalFileTest : public ::testing::Test {
protected:
    void SetUp() override { MakeRoot(fs::temp_directory_path()); }
    void TearDown() override { fs::remove_all(root_); }

    void MakeRoot(const fs::path& under) {
        std::string pattern = (under / "journal-test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = (root_ / "state" / "chessboard").string();
    }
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
        ASSERT_EQ(said_.size(), 1u);
        EXPECT_EQ(said_[0], "cannot write " + File("game.keys") + ": " + reason +
                                "; the game goes on without a journal");
    }
    static std::optional<std::string> Contents(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        if (!file) return std::nullopt;
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }
    static void Write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    // A kept file's text without its mark, which must be its last line; "(no
    // mark)" where it is not there.
    static std::optional<std::string> Unmarked(const std::optional<std::string>& text) {
        if (!text) return text;
        const auto found = kept_games::FindMark(*text, true);
        if (!found) return "(no mark) " + *text;
        return text->substr(0, found->at);
    }
    static std::optional<std::string> UnmarkedFile(const std::string& path) {
        return Unmarked(Contents(path));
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
    ASSERT_EQ(journal->Begin("# head"), std::nullopt);
    journal->Append("Up\n");
    journal->Flush();
    journal->Append("Space\n");
    EXPECT_EQ(Contents(File("game.keys")), "# head\nUp\nSpace\n") << "every line there at once";
    struct stat info {};
    ASSERT_EQ(stat(folder_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "the folder made is the user's own";

    journal->Finish();
    EXPECT_FALSE(fs::exists(File("game.keys")));
    EXPECT_EQ(UnmarkedFile(File("last.keys")), "# head\nUp\nSpace\n");
    journal->Append("Down\n");  // after the end nothing is written
    EXPECT_FALSE(fs::exists(File("game.keys")));
    EXPECT_TRUE(said_.empty());

    // A new game over an unfinished one: the unfinished one is kept among
    // the games, and the last game stays the one that ended.
    ASSERT_EQ(journal->Begin("# head"), std::nullopt);
    journal->Append("F1\n");
    ASSERT_EQ(journal->Begin("# head"), std::nullopt);
    EXPECT_EQ(UnmarkedFile(File("last.keys")), "# head\nUp\nSpace\n");
    const auto kept = FileJournal::KeptGames(folder_);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(Unmarked(kept[0].text), "# head\nF1\n") << "newest first";
    EXPECT_EQ(Unmarked(kept[1].text), "# head\nUp\nSpace\n");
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
    Write((root_ / "plain").string(), "a file, not a folder");
    auto opened = FileJournal::Open((root_ / "plain" / "chessboard").string(), {});
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_EQ(std::get<std::string>(opened),
              "cannot make the journal folder " + (root_ / "plain").string() +
                  "/chessboard: " + (root_ / "plain").string() + ": Not a directory");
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
// the game resumed, the files left, the line said. A journal good up to a
// line resumes up to there, and only the rest is set aside.
TEST_F(JournalFileTest, StartingFromEachKindOfJournalFile) {
    const std::string header = "# chessboard key journal";
    struct Case {
        std::string name;
        std::function<void(const std::string& path)> make;  // makes game.keys
        std::size_t resumed;                                // keys
        std::optional<std::string> game_after;              // game.keys after the start
        std::optional<std::string> bad;  // game.keys.bad after: nothing, or "" for all there was
        std::string message;             // what is said, F/ for the folder
    };
    const auto text = [](std::string content) {
        return [content](const std::string& path) { Write(path, content); };
    };
    const std::string whole = header + "\nDown\nDown\nDown\nSpace\n";
    const std::string binary("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    const std::string zeros(5000, '\0');
    const std::string kept_whole = "; kept as F/game.keys.bad, a new game starts";
    const std::string kept_tail =
        " on it is kept as F/game.keys.bad, and the game resumes up to there";
    const Case cases[] = {
        {"whole", text(whole), 4, whole, std::nullopt, ""},
        {"cut last token", text(whole + "Up\nDo"), 5, whole + "Up\n", std::nullopt, ""},
        {"cut after a token with no line end", text(whole + "Up"), 4, whole, std::nullopt, ""},
        {"empty", text(""), 0, "", std::nullopt, ""},
        {"the room ahead left by a killed program", text(whole + std::string(5000, ' ')), 4, whole,
         std::nullopt, ""},
        {"blank lines after the last key", text(whole + "\n \n\n"), 4, whole, std::nullopt, ""},
        // The next key starts a line of its own, not the end of a comment.
        {"cut inside the header", text("# chessb"), 0, "# chessb\n", std::nullopt, ""},
        {"old Mac line ends", text("# h\rDown\rUp\r"), 2, "# h\rDown\rUp\r", std::nullopt, ""},
        {"a last token, then spaces", text(whole + "Up  "), 5, whole + "Up\n", std::nullopt, ""},
        // A crash can leave zeros where the last lines were to be.
        {"5,000 NULs at the end", text(whole + zeros), 4, whole, zeros,
         "F/game.keys: the last 5000 bytes are no key token and were not cut off from one; from "
         "line 6" +
             kept_tail},
        {"a block of NULs, then a line end and a key", text(whole + zeros + "\nUp\n"), 4, whole,
         zeros + "\nUp\n",
         "F/game.keys: unknown key token \"" + std::string(10, '?') +
             "\" (token 5, line 6, column 1)" + "; from line 6" + kept_tail},
        {"unknown token", text(whole + "Rochade\nUp\n"), 4, whole, "Rochade\nUp\n",
         "F/game.keys: unknown key token \"Rochade\" (token 5, line 6, column 1); from line 6" +
             kept_tail},
        // The whole line of the press goes, the key before it on that line
        // too.
        {"a press token, on a line after blank ones", text(whole + "\n\nUp Click:1,2\nUp\n"), 4,
         whole + "\n\n", "Up Click:1,2\nUp\n",
         "F/game.keys: press token \"Click:1,2\" (token 6) where a journal holds keys only; from "
         "line 8" +
             kept_tail},
        {"5,000 NULs and no key before", text(header + "\n" + zeros), 0, header + "\n", "",
         "F/game.keys: the last 5000 bytes are no key token and were not cut off from one" +
             kept_whole},
        {"binary garbage", text(binary), 0, header + "\n", "",
         "F/game.keys: unknown key token \"\\x89PNG\" (token 1, line 1, column 1)" + kept_whole},
        {"a folder", [](const std::string& path) { fs::create_directory(path); }, 0, header + "\n",
         "", "F/game.keys: not a regular file" + kept_whole},
        {"too large",
         [](const std::string& path) {
             Write(path, "");
             fs::resize_file(path, FileJournal::kMaxBytes + 1);
         },
         0, header + "\n", "",
         "F/game.keys: too large for a journal (67108865 bytes)" + kept_whole},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        auto journal = Open();
        ASSERT_TRUE(journal);
        const std::string game = File("game.keys");
        c.make(game);
        const bool was_file = fs::is_regular_file(game);
        const std::optional<std::string> before = was_file ? Contents(game) : std::nullopt;

        const JournalStart start = StartJournal(*journal, false, header);
        EXPECT_TRUE(start.journalled);
        EXPECT_EQ(start.resume.size(), c.resumed);
        EXPECT_EQ(Contents(game), c.game_after);
        std::vector<std::string> said = start.messages;
        for (std::string& line : said) {
            for (std::size_t at; (at = line.find(folder_ + "/")) != std::string::npos;)
                line.replace(at, folder_.size() + 1, "F/");
            // A NUL shown in a message: one mark a byte, for the table.
            for (std::size_t at; (at = line.find("\\x00")) != std::string::npos;)
                line.replace(at, 4, "?");
            for (std::size_t at; (at = line.find("?\xE2\x80\xA6")) != std::string::npos;)
                line.replace(at + 1, 3, "");
        }
        if (c.bad) {
            EXPECT_EQ(said, std::vector<std::string>{c.message});
            if (!was_file) {
                EXPECT_TRUE(fs::is_directory(File("game.keys.bad")));
            } else {
                const std::optional<std::string> bad = Contents(File("game.keys.bad"));
                EXPECT_TRUE(bad == (c.bad->empty() ? before : c.bad)) << "kept as it was";
                EXPECT_EQ(bad->size(), (c.bad->empty() ? before : c.bad)->size());
            }
        } else {
            EXPECT_EQ(said.size(), 0u);
            EXPECT_FALSE(fs::exists(File("game.keys.bad")));
        }
        EXPECT_FALSE(fs::exists(File("last.keys"))) << "no game ended";
        // What is resumed goes on: a key typed now reads back after them.
        journal->Append("Left\n");
        journal.reset();
        const auto again = ReadJournal(Contents(game).value_or(""));
        ASSERT_TRUE(std::holds_alternative<JournalKeys>(again));
        EXPECT_EQ(std::get<JournalKeys>(again).keys.size(), c.resumed + 1);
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
        fs::remove_all(root_ / "state");
        fs::remove_all(root_ / "mine");
        said_.clear();
        fs::create_directories(folder_);
        fs::create_directories(root_ / "mine" / "games");
        const std::string mine = (root_ / "mine" / "opening.keys").string();
        const std::string script = "# my opening\nF2\nDown\n";
        Write(mine, script);
        Write((root_ / "mine" / "games" / "old.keys").string(), script);
        const fs::path target = c.dangling          ? root_ / "mine" / "nowhere"
                                : c.link == "games" ? root_ / "mine" / "games"
                                                    : fs::path(mine);
        fs::create_symlink(target, File(c.link));
        if (c.link != "last.keys") Write(File("last.keys"), ended);

        auto journal = Open();
        ASSERT_TRUE(journal);
        const JournalStart start = StartJournal(*journal, c.new_game, "# h");
        EXPECT_TRUE(start.journalled);
        EXPECT_TRUE(start.resume.empty());
        journal->Append("Esc\n");
        journal->Append("Esc\n");
        journal->Finish();
        journal.reset();

        std::vector<std::string> said = start.messages;
        said.insert(said.end(), said_.begin(), said_.end());
        for (std::string& line : said) {
            for (std::size_t at; (at = line.find(folder_ + "/")) != std::string::npos;)
                line.replace(at, folder_.size() + 1, "F/");
        }
        EXPECT_EQ(said, std::vector<std::string>{c.said});
        EXPECT_TRUE(fs::is_symlink(File(c.link + ".bad"))) << "set aside as the link";
        EXPECT_EQ(fs::read_symlink(File(c.link + ".bad")), target);
        EXPECT_EQ(Contents(mine), script) << "the target is untouched";
        EXPECT_EQ(fs::exists(root_ / "mine" / "nowhere"), false);
        EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "mine" / "games"),
                                fs::directory_iterator()),
                  1)
            << "nothing is kept in the link's folder";
        EXPECT_EQ(UnmarkedFile(File("last.keys")), "# h\nEsc\nEsc\n")
            << "the game is the last game";
        EXPECT_FALSE(fs::is_symlink(File("lock")));
        EXPECT_TRUE(fs::is_directory(fs::symlink_status(File("games"))));
    }
}

// Every game that ends or makes way for another is kept in games/, one file
// each; last.keys is the newest that ended by Esc Esc; a game of no key is
// never kept.
TEST_F(JournalFileTest, EveryGameWithAKeyIsKept) {
    const std::string header = "# h";
    const auto play = [&](FileJournal& journal, bool new_game, std::vector<std::string> keys,
                          bool finish) {
        StartJournal(journal, new_game, header);
        for (const std::string& key : keys)
            journal.Append(key + "\n");
        if (finish) journal.Finish();
    };
    const auto kept_texts = [&] {
        std::vector<std::string> texts;
        for (const auto& game : FileJournal::KeptGames(folder_))
            texts.push_back(Unmarked(game.text).value_or("(unreadable)"));
        return texts;
    };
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
             play(j, false, {"Up", "Left"}, false);
             play(j, true, {}, false);
         },
         {"# h\nUp\nLeft\n", nine},
         nine,
         "# h\n"},
        {"--keys-file's script played to Esc Esc over an unfinished game",
         [&](FileJournal& j) {
             play(j, false, {"Up", "Left"}, false);
             play(j, true, {"F2", "Esc", "Esc"}, true);
         },
         {"# h\nF2\nEsc\nEsc\n", "# h\nUp\nLeft\n"},
         "# h\nF2\nEsc\nEsc\n",
         std::nullopt},
        {"--keys-file's finished script played again and again: kept once",
         [&](FileJournal& j) {
             play(j, false, {"Up", "Left"}, false);
             for (int i = 0; i < 3; ++i)
                 play(j, true, {"F2", "Esc", "Esc"}, true);
         },
         {"# h\nF2\nEsc\nEsc\n", "# h\nUp\nLeft\n"},
         "# h\nF2\nEsc\nEsc\n",
         std::nullopt},
        {"a game played again after another: kept once, and the last game",
         [&](FileJournal& j) {
             play(j, true, {"F2", "Esc", "Esc"}, true);
             play(j, true, {"Up", "Esc", "Esc"}, true);
             play(j, true, {"F2", "Esc", "Esc"}, true);
         },
         {"# h\nUp\nEsc\nEsc\n", "# h\nF2\nEsc\nEsc\n"},
         "# h\nF2\nEsc\nEsc\n",
         std::nullopt},
        {"an unfinished game that made way twice with the same keys",
         [&](FileJournal& j) {
             play(j, false, {"Up"}, false);
             play(j, true, {"Up"}, false);
             play(j, true, {}, false);
         },
         {"# h\nUp\n"},
         std::nullopt,
         "# h\n"},
        {"the same keys under another header are another game",
         [&](FileJournal& j) {
             play(j, true, {"Up"}, false);
             StartJournal(j, true, "# other");
             j.Append("Up\n");
             play(j, true, {}, false);
         },
         {"# other\nUp\n", "# h\nUp\n"},
         std::nullopt,
         "# h\n"},
        {"a game resumed, then ended",
         [&](FileJournal& j) {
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
        EXPECT_EQ(UnmarkedFile(File("last.keys")), c.last);
        EXPECT_EQ(Contents(File("game.keys")), c.game);
        EXPECT_TRUE(said_.empty());
    }
}

// The newest kKeptGames are kept, named by the time they ended: sortable,
// no colons, and apart even within one second.
TEST_F(JournalFileTest, TheNewestHundredGamesAreKept) {
    auto journal = Open();
    ASSERT_TRUE(journal);
    const std::size_t games = FileJournal::kKeptGames + 5;
    for (std::size_t i = 0; i < games; ++i) {
        StartJournal(*journal, true, "# game " + std::to_string(i));
        journal->Append("Up\n");
    }
    StartJournal(*journal, true, "# h");
    const auto kept = FileJournal::KeptGames(folder_);
    ASSERT_EQ(kept.size(), FileJournal::kKeptGames);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        SCOPED_TRACE(kept[i].file);
        EXPECT_EQ(Unmarked(kept[i].text), "# game " + std::to_string(games - 1 - i) + "\nUp\n");
        EXPECT_EQ(kept[i].file.find(':'), std::string::npos);
        EXPECT_EQ(kept[i].file.size(), std::string("2026-12-25T183207Z-001.keys").size());
    }
}

// A kept game of the program's own, as an earlier keep left it.
std::string WriteOwnGame(const std::string& games, const std::string& stamp, int number) {
    const std::string file = kept_games::FileName({stamp, number});
    std::ofstream(games + "/" + file, std::ios::binary)
        << "# h\nUp\n"
        << kept_games::MarkLine({file, stamp, kept_games::Ending::EscEsc});
    return file;
}

// A clock set back (a dead battery): the game that ends is older than every
// game kept. It is kept even so, and is the last game; the oldest of the
// others makes room.
TEST_F(JournalFileTest, AGameKeptWithAClockSetBackIsKeptAndIsTheLastGame) {
    fs::create_directories(File("games"));
    std::vector<std::string> later;
    for (int i = 1; i <= static_cast<int>(FileJournal::kKeptGames); ++i)
        later.push_back(WriteOwnGame(File("games"), "2099-01-01T000000Z", i));
    auto journal = Open();
    ASSERT_TRUE(journal);
    StartJournal(*journal, false, "# now");
    journal->Append("Esc\n");
    journal->Append("Esc\n");
    journal->Finish();
    EXPECT_TRUE(said_.empty());
    EXPECT_FALSE(journal->problem());
    EXPECT_EQ(UnmarkedFile(File("last.keys")), "# now\nEsc\nEsc\n");
    const auto kept = FileJournal::KeptGames(folder_);
    ASSERT_EQ(kept.size(), FileJournal::kKeptGames);
    EXPECT_EQ(Unmarked(kept.back().text), "# now\nEsc\nEsc\n")
        << "the oldest by its time, and kept";
    EXPECT_FALSE(fs::exists(File("games/" + later[0]))) << "the oldest of the others went";
    EXPECT_TRUE(fs::exists(File("games/" + later[1])));
}

// Only the program's own kept games are trimmed: 10,001 files of other
// kinds in games/ stay, whatever their names, and do not count.
TEST_F(JournalFileTest, NoFileButTheProgramsOwnKeptGamesIsTrimmed) {
    const std::string games = File("games");
    fs::create_directories(games);
    const std::string mark = kept_games::MarkLine(
        {"2020-01-01T000000Z-001.keys", "2020-01-01T000000Z", kept_games::Ending::EscEsc});
    std::vector<std::string> foreign;
    for (int i = 0; i < 10001; ++i) {
        std::string name;
        std::string text = "# mine\nUp\n";
        switch (i % 4) {
            case 0:  // a name of the user's own
                name = "opening-" + std::to_string(i) + ".keys";
                break;
            case 1:  // the program's name, kept by an earlier build or copied in: no mark
                name = kept_games::FileName({"2001-01-01T000000Z", 1 + i / 4 % 999});
                name = kept_games::FileName({kept_games::StampOf(1000000000 + i), 1});
                break;
            case 2:  // the program's name and the mark of another file
                name = kept_games::FileName({kept_games::StampOf(1000000000 + i), 1});
                text += mark;
                break;
            default:  // a mark, another name
                name = "copy-" + std::to_string(i) + ".keys";
                text += mark;
                break;
        }
        Write(games + "/" + name, text);
        foreign.push_back(name);
    }
    // A folder and a link with the program's names are no games either.
    const std::string folder = kept_games::FileName({"2000-01-01T000000Z", 1});
    fs::create_directory(games + "/" + folder);
    const std::string link = kept_games::FileName({"2000-01-01T000000Z", 2});
    const std::string own_old = WriteOwnGame(games, "2000-01-01T000000Z", 3);
    fs::create_symlink(own_old, games + "/" + link);
    for (int i = 1; i < static_cast<int>(FileJournal::kKeptGames); ++i)
        WriteOwnGame(games, "2010-01-01T000000Z", i);

    auto journal = Open();
    ASSERT_TRUE(journal);
    StartJournal(*journal, false, "# h");
    journal->Append("Down\n");            // a game none of those kept holds
    StartJournal(*journal, true, "# h");  // the game kept, one over the hundred
    EXPECT_TRUE(said_.empty());
    for (const std::string& name : foreign)
        ASSERT_TRUE(fs::exists(games + "/" + name)) << name;
    EXPECT_TRUE(fs::is_directory(games + "/" + folder));
    EXPECT_TRUE(fs::is_symlink(games + "/" + link));
    EXPECT_FALSE(fs::exists(games + "/" + own_old)) << "the oldest of its own went";
    std::size_t own = 0;
    for (const auto& entry : fs::directory_iterator(games)) {
        const auto tail = Contents(entry.path().string());
        if (entry.is_regular_file() && !entry.is_symlink() && tail &&
            kept_games::OwnMark(entry.path().filename().string(), *tail, true)) {
            ++own;
        }
    }
    EXPECT_EQ(own, FileJournal::kKeptGames);
}

// A program killed while it keeps a game leaves the journal with its mark,
// and maybe the kept file too: the next start finishes the keep, once, and
// starts a new game.
TEST_F(JournalFileTest, AKeepCutShortIsFinishedOnceAtTheNextStart) {
    const std::string stamp = "2026-12-25T183207Z";
    const std::string file = kept_games::FileName({stamp, 1});
    struct Case {
        std::string name;
        kept_games::Ending ending;
        std::string in_games;  // "" none, "link", "copy", "other"
    };
    const Case cases[] = {
        {"ended: killed after the mark", kept_games::Ending::EscEsc, ""},
        {"ended: killed after the link, before the journal went", kept_games::Ending::EscEsc,
         "link"},
        {"ended: killed after a copy into another file system", kept_games::Ending::EscEsc, "copy"},
        {"made way: killed after the link", kept_games::Ending::MadeWay, "link"},
        {"made way: the mark's name taken by another file since", kept_games::Ending::MadeWay,
         "other"},
        {"ended: the same game kept before, killed after the mark", kept_games::Ending::EscEsc,
         "same"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        said_.clear();
        fs::create_directories(File("games"));
        const std::string game =
            "# h\nDown\nEsc\nEsc\n" + kept_games::MarkLine({file, stamp, c.ending});
        Write(File("game.keys"), game);
        Write(File("last.keys"), "# the game before\n");
        const std::string there = File("games/" + file);
        if (c.in_games == "link") fs::create_hard_link(File("game.keys"), there);
        if (c.in_games == "copy") Write(there, game);
        if (c.in_games == "other") Write(there, "# the user's\n");
        const std::string same =
            "# h\nDown\nEsc\nEsc\n" + kept_games::MarkLine({file, "2026-12-24T120000Z", c.ending});
        if (c.in_games == "same") Write(there, same);

        auto journal = Open();
        ASSERT_TRUE(journal);
        const JournalStart start = StartJournal(*journal, false, "# new");
        EXPECT_TRUE(start.resume.empty()) << "a game kept is not resumed";
        EXPECT_TRUE(start.messages.empty());
        EXPECT_TRUE(said_.empty());
        EXPECT_EQ(Contents(File("game.keys")), "# new\n");
        // The games kept with a mark (the user's file is listed too, as one
        // an earlier build kept, by its name).
        const auto marked = [this] {
            std::vector<std::string> texts;
            for (const auto& kept : FileJournal::KeptGames(folder_)) {
                const auto text = Unmarked(kept.text);
                if (text && !text->starts_with("(no mark)")) texts.push_back(*text);
            }
            return texts;
        };
        EXPECT_EQ(marked(), std::vector<std::string>{"# h\nDown\nEsc\nEsc\n"}) << "kept once";
        if (c.in_games == "other") {
            EXPECT_EQ(Contents(there), "# the user's\n");
        } else if (c.in_games == "same") {
            EXPECT_EQ(Contents(there), same);
        } else {
            EXPECT_EQ(Contents(there), game);
        }
        EXPECT_EQ(UnmarkedFile(File("last.keys")),
                  c.ending == kept_games::Ending::EscEsc
                      ? std::optional<std::string>("# h\nDown\nEsc\nEsc\n")
                      : "(no mark) # the game before\n");
        journal.reset();
        // And once more: nothing is kept again.
        journal = Open();
        StartJournal(*journal, false, "# new");
        EXPECT_EQ(marked().size(), 1u);
    }
}

// A link at the journal folder is set aside like a link at any of its
// names; one at the folder it is in (the user's base folder of state) is
// not followed, and the game is not journalled, said so.
TEST_F(JournalFileTest, ALinkAtTheFolderOrItsParentIsNotFollowed) {
    const fs::path elsewhere = root_ / "elsewhere";
    fs::create_directories(elsewhere / "chessboard");
    Write((elsewhere / "chessboard" / "game.keys").string(), "# theirs\nUp\n");
    fs::create_directories(root_ / "state");
    fs::create_directory_symlink(elsewhere / "chessboard", folder_);
    auto journal = Open();
    ASSERT_TRUE(journal);
    EXPECT_EQ(said_,
              std::vector<std::string>{folder_ + ": a symbolic link; kept as " + folder_ + ".bad"});
    EXPECT_FALSE(fs::is_symlink(folder_));
    EXPECT_TRUE(fs::is_symlink(folder_ + ".bad"));
    StartJournal(*journal, false, "# h");
    journal.reset();
    EXPECT_EQ(Contents((elsewhere / "chessboard" / "game.keys").string()), "# theirs\nUp\n");
    EXPECT_EQ(Contents(File("game.keys")), "# h\n");

    fs::remove_all(root_ / "state");
    fs::create_directory_symlink(elsewhere, root_ / "state");
    auto opened = FileJournal::Open(folder_, {});
    ASSERT_TRUE(std::holds_alternative<std::string>(opened));
    EXPECT_EQ(std::get<std::string>(opened), "the journal folder's parent " +
                                                 (root_ / "state").string() +
                                                 " is a symbolic link, which the journal does "
                                                 "not follow");
    EXPECT_EQ(Contents((elsewhere / "chessboard" / "game.keys").string()), "# theirs\nUp\n");
    EXPECT_FALSE(fs::exists(elsewhere / "chessboard" / "lock"));
}

// Folders the user cannot write (tried as a user of no privilege, as root
// may write anywhere): what cannot be kept stays, and is said in one line
// for the window's title; the game goes on.
TEST_F(JournalFileTest, AFolderThatTakesNoGameIsSaidAndTheGameStays) {
    struct Case {
        std::string name;
        std::function<void(const std::string& folder)> make;  // after the folder is the user's
        bool needs_root;                                      // to make it
        std::string out;  // what is said and the problem kept, F/ for the folder
        bool last;        // last.keys is made
    };
    const std::string stays =
        "cannot keep this game in F/games: Permission denied; it stays in F/game.keys";
    const Case cases[] = {
        {"a read-only games/",
         [](const std::string& folder) {
             fs::create_directories(folder + "/games");
             fs::permissions(folder + "/games", fs::perms::owner_read | fs::perms::owner_exec);
         },
         false, "said: " + stays + "\nproblem: " + stays + "\n", true},
        {"a lock of root's that only root may read",
         [](const std::string& folder) {
             Write(folder + "/lock", "");
             fs::permissions(folder + "/lock", fs::perms::owner_read | fs::perms::owner_write);
         },
         true,
         "not opened: cannot open the lock F/lock: it belongs to root, not to nobody "
         "(Permission denied)\n",
         false},
        {"a base folder of root's, where the journal folder cannot be made",
         [](const std::string& folder) {
             const fs::path state = fs::path(folder).parent_path();
             fs::remove_all(state);
             fs::create_directory(state);
         },
         true,
         "not opened: cannot make the journal folder R/state/chessboard: R/state belongs to root, "
         "not to nobody (Permission denied)\n",
         false},
        {"a lock of root's that anyone may read: a lock still",
         [](const std::string& folder) {
             Write(folder + "/lock", "");
             fs::permissions(folder + "/lock", fs::perms::owner_read | fs::perms::owner_write |
                                                   fs::perms::others_read);
         },
         true, "problem: none\n", true},
    };
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) GTEST_SKIP() << "no user nobody";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needs_root && geteuid() != 0) continue;
        fs::remove_all(root_ / "state");
        fs::create_directories(folder_);
        if (geteuid() == 0) {
            for (const auto& entry : fs::recursive_directory_iterator(root_))
                ASSERT_EQ(lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            ASSERT_EQ(lchown(root_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        c.make(folder_);
        // The game, in a child process of the user's own: what it said
        // comes back through a pipe.
        int pipe_fds[2];
        ASSERT_EQ(pipe(pipe_fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipe_fds[0]);
            if (geteuid() == 0 && (setgid(nobody->pw_gid) != 0 || setuid(nobody->pw_uid) != 0))
                _exit(3);
            std::string out;
            auto opened = FileJournal::Open(
                folder_, [&out](const std::string& line) { out += "said: " + line + "\n"; });
            auto* journal = std::get_if<std::unique_ptr<FileJournal>>(&opened);
            if (journal == nullptr) {
                out += "not opened: " + std::get<std::string>(opened) + "\n";
            } else {
                const JournalStart start = StartJournal(**journal, false, "# h");
                (*journal)->Append("Esc\n");
                (*journal)->Append("Esc\n");
                (*journal)->Finish();
                out += "problem: " + (*journal)->problem().value_or("none") + "\n";
                (void)start;
            }
            if (write(pipe_fds[1], out.data(), out.size()) < 0) _exit(4);
            _exit(0);
        }
        close(pipe_fds[1]);
        std::string out;
        char buffer[4096];
        for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
            out.append(buffer, static_cast<std::size_t>(n));
        close(pipe_fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        for (std::size_t at; (at = out.find(folder_ + "/")) != std::string::npos;)
            out.replace(at, folder_.size() + 1, "F/");
        for (std::size_t at; (at = out.find(root_.string())) != std::string::npos;)
            out.replace(at, root_.string().size(), "R");
        EXPECT_EQ(out, c.out);
        if (c.last) {
            EXPECT_EQ(UnmarkedFile(File("last.keys")), "# h\nEsc\nEsc\n") << "the last game";
            if (!c.out.starts_with("problem: none")) {
                EXPECT_EQ(Contents(File("game.keys")).value_or("").find("# h\nEsc\nEsc\n"), 0u)
                    << "the game stays";
            }
        }
        std::error_code ignored;
        fs::permissions(File("games"), fs::perms::owner_all, ignored);
    }
}

// Programs killed at random moments as their games end, with the kept games
// at their limit: after each, the next start loses no game that was begun
// (only the oldest go, to keep the hundred) and keeps none twice.
TEST_F(JournalFileTest, AKillStormAsGamesEndLosesNoGameAndKeepsNoneTwice) {
    fs::create_directories(File("games"));
    for (int i = 1; i < static_cast<int>(FileJournal::kKeptGames); ++i)
        WriteOwnGame(File("games"), "2000-01-01T000000Z", i);
    // One game, from its start to its end by Esc Esc.
    const auto play = [this](int game) {
        auto opened = FileJournal::Open(folder_, nullptr);
        auto* journal = std::get_if<std::unique_ptr<FileJournal>>(&opened);
        if (journal == nullptr) _exit(1);
        StartJournal(**journal, true, "# game " + std::to_string(game));
        for (int key = 0; key < 20; ++key)
            (*journal)->Append("Up\n");
        (*journal)->Append("Esc\n");
        (*journal)->Append("Esc\n");
        (*journal)->Finish();
    };
    // How long a game takes here, to kill within it.
    const auto started = std::chrono::steady_clock::now();
    const pid_t timed = fork();
    ASSERT_GE(timed, 0);
    if (timed == 0) {
        play(0);
        _exit(0);
    }
    ASSERT_EQ(waitpid(timed, nullptr, 0), timed);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();
    std::mt19937 random(34);
    // Every game seen begun with a key: in a journal a start resumed, or kept.
    std::set<int> seen;
    std::size_t kept_before = FileJournal::kKeptGames;
    const auto header = [](const std::string& text) { return text.substr(0, text.find('\n')); };
    for (int game = 1; game <= 150; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            play(game);
            _exit(0);
        }
        usleep(static_cast<useconds_t>(random() % static_cast<unsigned>(took + 1)));
        kill(child, SIGKILL);
        ASSERT_EQ(waitpid(child, nullptr, 0), child);
        // The next start, and the game it resumes played to its end.
        const std::string before = Contents(File("game.keys")).value_or("");
        auto journal = Open();
        ASSERT_TRUE(journal);
        const JournalStart start = StartJournal(*journal, false, "# resumed");
        if (!start.resume.empty()) {
            seen.insert(std::stoi(header(before).substr(7)));
            journal->Finish();
        }
        journal.reset();
        const auto files = FileJournal::KeptGames(folder_);
        // A keep that ran to its end leaves the hundred; one killed between
        // its move and its trim one more, which the next keep trims.
        if (!start.resume.empty()) {
            EXPECT_EQ(files.size(), FileJournal::kKeptGames);
        } else {
            EXPECT_LE(files.size(), kept_before + 1);
        }
        kept_before = files.size();
        std::map<int, int> kept;  // game: times kept
        for (const auto& file : files) {
            const std::string name = header(file.text.value_or(""));
            if (name.starts_with("# game ")) ++kept[std::stoi(name.substr(7))];
        }
        for (const auto& [number, times] : kept) {
            EXPECT_EQ(times, 1) << "game " << number << " kept twice";
            seen.insert(number);
        }
        // Only the oldest go, and only to keep the hundred.
        const int oldest_kept = kept.empty() ? -1 : kept.begin()->first;
        for (const int number : seen) {
            if (number >= oldest_kept) {
                EXPECT_EQ(kept.count(number), 1u) << "game " << number << " lost";
            }
        }
        if (HasFailure()) break;
    }
    EXPECT_GE(seen.size(), 50u) << "most games got as far as a key";
    EXPECT_TRUE(said_.empty());
}

// A kept game moves into games/ on another file system (a mount there) by
// a copy put in place whole, never over a file that is there.
TEST_F(JournalFileTest, AGameMovesIntoAnotherFileSystemByACopy) {
    struct stat here {};
    struct stat there {};
    if (stat("/dev/shm", &there) != 0 || stat(root_.c_str(), &here) != 0 ||
        here.st_dev == there.st_dev) {
        GTEST_SKIP() << "no second file system at /dev/shm";
    }
    std::string pattern = "/dev/shm/journal-test.XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path other = pattern;
    const std::string from = (other / "game.keys").string();
    const std::string text = "# h\nUp\n" + std::string(200000, '\n');
    Write(from, text);
    const std::string to = (root_ / "kept.keys").string();
    Write((root_ / "taken.keys").string(), "# the user's\n");
    EXPECT_EQ(state_files::MoveInto(from, (root_ / "taken.keys").string()), EEXIST);
    EXPECT_EQ(Contents((root_ / "taken.keys").string()), "# the user's\n");
    EXPECT_EQ(Contents(from), text);
    EXPECT_EQ(state_files::MoveInto(from, to), 0);
    EXPECT_FALSE(fs::exists(from));
    EXPECT_EQ(Contents(to), text);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root_))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"kept.keys", "taken.keys"})) << "no copy left over";
    fs::remove_all(other);
}

// A disk too full for the mark (no file may grow): the game is kept even so,
// without it, and is the last game; never trimmed then, as no file the
// program cannot tell for its own is.
TEST_F(JournalFileTest, AGameIsKeptUnmarkedWhereItsMarkCannotBeWritten) {
    auto journal = Open();
    ASSERT_TRUE(journal);
    ASSERT_EQ(journal->Begin("# h"), std::nullopt);
    journal->Append("Down\n");
    journal->Append("Esc\n");
    journal->Append("Esc\n");
    journal->Flush();
    const std::string text = "# h\nDown\nEsc\nEsc\n";
    ASSERT_EQ(Contents(File("game.keys")), text);
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit full = before;
    full.rlim_cur = text.size();
    const auto handler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &full), 0);
    journal->Finish();
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
    signal(SIGXFSZ, handler);
    EXPECT_FALSE(fs::exists(File("game.keys")));
    std::vector<std::string> games;
    for (const auto& entry : fs::directory_iterator(File("games")))
        games.push_back(entry.path().filename().string());
    ASSERT_EQ(games.size(), 1u);
    const std::string unmarked = games[0];
    EXPECT_TRUE(kept_games::ParseFileName(unmarked)) << unmarked;
    EXPECT_EQ(Contents(File("games/" + unmarked)), text) << "kept whole, with no mark";
    EXPECT_EQ(Contents(File("last.keys")), text);

    // A hundred later games kept, and one more: it stays.
    for (int i = 1; i <= static_cast<int>(FileJournal::kKeptGames); ++i)
        WriteOwnGame(File("games"), "2099-01-01T000000Z", i);
    StartJournal(*journal, true, "# h");
    journal->Append("Up\n");
    journal->Finish();
    EXPECT_EQ(Contents(File("games/" + unmarked)), text);
    EXPECT_EQ(UnmarkedFile(File("last.keys")), "# h\nUp\n");
    EXPECT_TRUE(said_.empty());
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
