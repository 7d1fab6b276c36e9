// The key journal as files in a folder of their own, by default
// $XDG_STATE_HOME/chessboard (~/.local/state/chessboard):
//   game.keys      the game in progress: one write() a line, fsync'ed when asked
//   games/         every game kept, one file each, named by the time it ended
//                  (2026-12-25T183207Z-001.keys), the newest kKeptGames of them
//   last.keys      the last game that ended by Esc Esc
//   game.keys.bad  a journal that could not be resumed (.bad.2, ... beside it)
//   lock           held (flock) by the program that owns the journal
// None of these is followed where it is a symbolic link: a link is set aside
// as NAME.bad, its target untouched, and said.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/journal_store.h"

namespace chess {

class FileJournal final : public JournalStore {
public:
    // Says a line on standard error (or wherever a test wants it).
    using Say = std::function<void(const std::string& line)>;

    // Files larger than this are not taken for a journal (10,000 keys are
    // about 40 KB).
    static constexpr std::size_t kMaxBytes = 64u << 20;
    static constexpr std::size_t kKeptGames = 100;

    // $XDG_STATE_HOME/chessboard, or ~/.local/state/chessboard; nothing when
    // there is no home folder to put it in.
    static std::optional<std::string> DefaultFolder();

    // The journal in `folder`, made (with its parents) as needed, with the
    // folder's lock taken. Or why not: the folder cannot be made or written,
    // or another program holds the lock.
    static std::variant<std::unique_ptr<FileJournal>, std::string> Open(const std::string& folder,
                                                                        Say say);

    // The kept games in `folder`, newest first: each file's name in games/
    // and its text (nothing for one that cannot be read as a journal).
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
    std::optional<std::string> Keep() override;
    void Drop() override;
    std::optional<std::string> Begin(std::string_view header) override;
    std::optional<std::string> Continue(std::size_t size) override;
    void Append(std::string_view line) override;
    void Flush() override;
    void Finish() override;

    // Whether lines still go to the file (false after a failure said).
    bool writing() const { return fd_ >= 0; }

    static constexpr std::string_view kGame = "game.keys";
    static constexpr std::string_view kGames = "games";
    static constexpr std::string_view kLast = "last.keys";
    static constexpr std::string_view kBad = "game.keys.bad";
    static constexpr std::string_view kLock = "lock";

private:
    FileJournal(std::string folder, int lock_fd, Say say);
    std::string Path(std::string_view name) const;
    void Fail(const std::string& what, int error);
    void CloseFile();
    // Moves the journal into games/; 0 or the error.
    int MoveToGames(std::string& kept);
    // Sets aside what stands at `name` unless it is a plain file (or, with
    // `folder`, a folder).
    void SetAsideOdd(std::string_view name, bool folder);

    std::string folder_;
    int lock_fd_ = -1;
    int fd_ = -1;
    Say say_;
};

}  // namespace chess
