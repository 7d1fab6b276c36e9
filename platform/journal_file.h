// The key journal as files in a folder of their own, by default
// $XDG_STATE_HOME/chessboard (~/.local/state/chessboard):
//   game.keys      the game in progress: one write() a line, fsync'ed when asked
//   games/         every game kept, one file each, named by the time it ended
//                  (2026-12-25T183207Z-001.keys) and marked as kept in its last
//                  line; the newest kKeptGames of the program's own are kept
//                  (journal/kept_games.h), and no other file there is touched
//   last.keys      the last game that ended by Esc Esc
//   game.keys.bad  a journal, or the end of one, that could not be resumed
//                  (.bad.2, ... beside it)
//   lock           held (flock) by the program that owns the journal
// None of these is followed where it is a symbolic link: a link is set aside
// as NAME.bad, its target untouched, and said. Nor is the folder itself, nor
// the folder it is in (the base folder of the user's state): a link at the
// folder is set aside the same way, one at its parent leaves the game without
// a journal.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "journal/journal_store.h"
#include "journal/kept_games.h"

namespace chess {

class FileJournal final : public JournalStore {
public:
    // Says a line on standard error (or wherever a test wants it).
    using Say = std::function<void(const std::string& line)>;

    // Files larger than this are not taken for a journal (10,000 keys are
    // about 40 KB).
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kKeptGames = kept_games::kDesktopGames;

    // $XDG_STATE_HOME/chessboard, or ~/.local/state/chessboard; nothing when
    // there is no home folder to put it in.
    static std::optional<std::string> DefaultFolder();

    // The journal in `folder`, made (with its parents) as needed, with the
    // folder's lock taken. Or why not, in a line fit for the window's title:
    // the folder cannot be made or written, its parent is a link, the lock
    // is another user's, or another program holds it.
    static std::variant<std::unique_ptr<FileJournal>, std::string> Open(const std::string& folder,
                                                                        Say say);

    // The kept games in `folder`, newest first by the end time each holds:
    // each file's name in games/ and its text (nothing for one that cannot
    // be read). Only files named as the program names them; those an
    // earlier build kept without the mark are listed by the time in their
    // names.
    struct KeptGame {
        std::string file;
        std::optional<std::string> text;
    };
    static std::vector<KeptGame> KeptGames(const std::string& folder);

    FileJournal(const FileJournal&) = delete;
    FileJournal& operator=(const FileJournal&) = delete;
    ~FileJournal() override;

    std::string Name() const override { return Path(kGame); }
    Existing Read() override;
    std::optional<std::string> SetAside() override;
    std::optional<std::string> SetAsideTail(std::size_t size) override;
    std::optional<std::string> Keep() override;
    void Drop() override;
    std::optional<std::string> Begin(std::string_view header) override;
    std::optional<std::string> Continue(std::size_t size) override;
    void Append(std::string_view line) override;
    void Flush() override;
    void Finish() override;

    // Whether lines still go to the file (false after a failure said).
    bool writing() const { return fd_ >= 0; }
    // The last trouble said, in one line (a disk that is full, a games/
    // folder that takes no game, ...): for the window's title.
    const std::optional<std::string>& problem() const { return problem_; }

    static constexpr std::string_view kGame = "game.keys";
    static constexpr std::string_view kGames = "games";
    static constexpr std::string_view kLast = "last.keys";
    static constexpr std::string_view kBad = "game.keys.bad";
    static constexpr std::string_view kLock = "lock";

private:
    FileJournal(std::string folder, int lock_fd, Say say);
    std::string Path(std::string_view name) const;
    void Fail(const std::string& what, int error);
    // Says a trouble, and keeps it for problem().
    void Tell(const std::string& line);
    void CloseFile();
    // Keeps the journal in games/ as one step a kill cannot do twice: the
    // mark goes at its end first, then it moves; a journal that ends with a
    // mark is one kept already, or being kept, and is only moved (or, when
    // its file is in games/ already, removed). A game ended by Esc Esc (or
    // marked so) becomes last.keys before the move. 0 or the error; the
    // journal then stays, without the mark of a game that made way (which
    // may yet resume).
    int KeepGame(kept_games::Ending ending, std::string& kept);
    // The mark at the journal's end, if any.
    std::optional<kept_games::Mark> JournalMark() const;
    // last.keys made, in one rename, the file `from` under a second name.
    void MakeLast(const std::string& from);
    // Removes the oldest of the program's own kept games beyond kKeptGames,
    // never `just_kept`.
    void Trim(const std::string& just_kept);
    // Sets aside what stands at `name` unless it is a plain file (or, with
    // `folder`, a folder).
    void SetAsideOdd(std::string_view name, bool folder);

    std::string folder_;
    int lock_fd_ = -1;
    int fd_ = -1;
    Say say_;
    std::optional<std::string> problem_;
};

}  // namespace chess
