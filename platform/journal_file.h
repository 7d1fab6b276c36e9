// The key journal as files in a folder of their own, by default
// $XDG_STATE_HOME/chessboard (~/.local/state/chessboard):
//   game.keys      the game in progress, fsync'ed when asked; on the usual
//                  local file systems written through a shared mapping of
//                  room reserved ahead (spaces), so a key costs no system
//                  call, and trimmed to its lines when it is closed
//   last.keys      the last game that ended by Esc Esc (or was left by --new)
//   game.keys.bad  a journal that could not be resumed (.bad.2, ... beside it)
//   lock           held (flock) by the program that owns the journal
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/journal_store.h"

namespace chess {

class FileJournal final : public JournalStore {
public:
    // Says a line on standard error (or wherever a test wants it).
    using Say = std::function<void(const std::string& line)>;

    // Files larger than this are not taken for a journal (10,000 keys are
    // about 40 KB).
    static constexpr std::size_t kMaxBytes = 64u << 20;

    // $XDG_STATE_HOME/chessboard, or ~/.local/state/chessboard; nothing when
    // there is no home folder to put it in.
    static std::optional<std::string> DefaultFolder();

    // The journal in `folder`, made (with its parents) as needed, with the
    // folder's lock taken. Or why not: the folder cannot be made or written,
    // or another program holds the lock.
    // How lines go to the file: through a mapping where the file system
    // allows it safely (else one write() each), or one write() each.
    enum class Lines { MappedWhereSafe, OneWriteEach };
    static std::variant<std::unique_ptr<FileJournal>, std::string> Open(
        const std::string& folder, Say say, Lines lines = Lines::MappedWhereSafe);

    FileJournal(const FileJournal&) = delete;
    FileJournal& operator=(const FileJournal&) = delete;
    ~FileJournal() override;

    std::string Name() const override { return Path(kGame); }
    Existing Read() override;
    std::optional<std::string> SetAside() override;
    std::optional<std::string> Begin(std::string_view header) override;
    std::optional<std::string> Continue(std::size_t size) override;
    void Append(std::string_view line) override;
    void Flush() override;
    void Finish() override;

    // Whether lines still go to the file (false after a failure said).
    bool writing() const { return fd_ >= 0; }
    // Whether lines go through the mapping rather than one write() each.
    bool mapped() const { return map_ != nullptr; }

    // The room reserved ahead at a time, and the most the mapping holds;
    // a journal that outgrows it goes on with one write() a line.
    static constexpr std::size_t kReserveBytes = 16u << 10;
    static constexpr std::size_t kMapBytes = kMaxBytes;

    static constexpr std::string_view kGame = "game.keys";
    static constexpr std::string_view kLast = "last.keys";
    static constexpr std::string_view kBad = "game.keys.bad";
    static constexpr std::string_view kLock = "lock";

private:
    FileJournal(std::string folder, int lock_fd, Say say, Lines lines);
    std::string Path(std::string_view name) const;
    void SyncFolder();
    void Fail(const std::string& what, int error);
    void CloseFile();
    // Writes through a mapping from here on, where the file system allows it
    // safely; otherwise (or when it fails) lines go on as one write() each.
    void Map(std::size_t used);
    // Makes the room reserved ahead reach at least `end`. 0, or the error.
    int Reserve(std::size_t end);
    // Ends the mapping and trims the file to its lines; false if it could not.
    bool Unmap();

    std::string folder_;
    int lock_fd_ = -1;
    int fd_ = -1;
    char* map_ = nullptr;       // the mapping of the file, kMapBytes long
    std::size_t used_ = 0;      // bytes of lines in it
    std::size_t reserved_ = 0;  // the file's size: lines, then spaces
    std::size_t synced_ = 0;    // lines up to here are durable
    Lines lines_ = Lines::MappedWhereSafe;
    Say say_;
};

}  // namespace chess
