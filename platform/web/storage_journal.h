// The key journal in a browser's storage. The game being played is kept in
// pieces under names of their own, so that a key costs the same however long
// the game: the first piece under kJournalGame (the name a single-text
// journal had), the next ones under kJournalGame + ".1", ".2" and so on.
// Keys go into the last piece until it holds kPieceBytes; a piece written
// whole at once (an opened file, an earlier build's journal) may be longer. What is in the storage
// is always the start of the game, never a text with a hole in it. The last finished games (at most
// kKeptGames) are kept under names listed in kKeptList, oldest first; one
// goes only when a newer one is kept beyond them, never to make room. A
// journal that cannot be resumed is set aside under kJournalBad, ".2", ...
// Every line is written as it comes (or, with DeferWrites, at the end of
// the step that played it), since a tab can be closed or reloaded at any
// moment.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/journal_store.h"
#include "journal/kept_games.h"

namespace chess::web {

// Why the storage did not take a text.
enum class StorageTrouble {
    None = 0,
    Full = 1,     // over the page's share
    Blocked = 2,  // switched off for the page (a SecurityError)
    Refused = 3,  // any other failure
};

// Named texts that outlive the page (the browser's localStorage).
class TextStorage {
public:
    virtual ~TextStorage() = default;
    virtual std::optional<std::string> Get(std::string_view name) = 0;
    virtual StorageTrouble Set(std::string_view name, std::string_view text) = 0;
    virtual void Remove(std::string_view name) = 0;
    // Stores the texts under `from`, one after the other, under `to`,
    // exactly as the storage holds them (whatever a Get would make of them).
    virtual StorageTrouble Join(const std::vector<std::string>& from, std::string_view to) = 0;
};

inline constexpr std::string_view kJournalGame = "chessboard.journal";
inline constexpr std::string_view kJournalBad = "chessboard.bad";
inline constexpr std::string_view kKeptList = kept_games::kTabGamesList;
// Each kept game's length and hashes, a line each ("chessboard.games.7
// LENGTH HASHES"): the tab reads a kept game's text only when it is wanted, and a
// game kept already is known by these.
inline constexpr std::string_view kKeptDigests = "chessboard.digests";
// The single last game that earlier builds kept: taken into the list.
inline constexpr std::string_view kJournalLast = "chessboard.last";
inline constexpr std::size_t kKeptGames = kept_games::kTabGames;
// A piece of the journal is full at this many bytes; a new one starts with
// the next line.
inline constexpr std::size_t kPieceBytes = 8192;

// The status line of a tab that only shows the game.
inline constexpr std::string_view kOpenElsewhere = "This game is open in another tab";

class StorageJournal final : public JournalStore {
public:
    explicit StorageJournal(TextStorage& storage) : storage_(storage) {}

    // The name of piece `index` of the journal.
    static std::string PieceName(std::size_t index);
    // Whether a journal's text holds at least one key.
    static bool HoldsAKey(std::string_view text);
    // The finished games kept, oldest first: the names their texts are under.
    static std::vector<std::string> KeptGames(TextStorage& storage);
    // Keeps `text` as the newest finished game, dropping the oldest beyond
    // kKeptGames. A text without a key is not kept (and is no trouble).
    static StorageTrouble KeepGame(TextStorage& storage, std::string_view text);

    std::string Name() const override { return std::string(kJournalGame); }
    // Also takes the last game of an earlier build into the kept games.
    Existing Read() override;
    std::optional<std::string> SetAside() override;
    std::optional<std::string> Keep() override;
    void Drop() override;
    // The journal in the storage, if any, is kept as a finished game first;
    // where it cannot be, it stays and this game is not journalled.
    std::optional<std::string> Begin(std::string_view header) override;
    std::optional<std::string> Continue(std::size_t size) override;
    void Append(std::string_view line) override;
    void Flush() override {}
    // From now on the lines appended are stored by Store (the tab calls it
    // once a step), not each as it comes: a step of thousands of keys (an
    // opened file's) writes each piece once. Whatever reads the storage
    // stores them first.
    void DeferWrites() { deferred_ = true; }
    // Writes the pieces appended to since the last Store, in order; the
    // first the storage refuses and those after it wait for the next.
    void Store();
    // The game is kept with the finished ones (when it holds a key) and the
    // journal emptied; where it cannot be kept, the journal stays as it is.
    void Finish() override;

    // Opens a game of keys (a key file's text, as read): the journal stored
    // is kept as a finished game, and `text` becomes the journal.
    std::optional<std::string> BeginWith(std::string_view text);

    // Another tab plays this game from now on: nothing more is written.
    void GiveAway() {
        given_away_ = true;
        writing_ = false;
    }
    bool given_away() const { return given_away_; }

    // What is wrong with the keeping of this game, for the status line:
    // nothing while every key is stored.
    StorageTrouble trouble() const { return trouble_; }
    // Set when a journal that cannot be resumed could not be set aside: it
    // stays where it is and this game is not journalled.
    bool stuck() const { return stuck_; }
    // The game's keys as they have been played (whatever the storage took).
    const std::string& text() const { return text_; }
    // What the status line says instead of the game's own line while the
    // keeping of the game is in trouble, or while another tab has the game.
    std::optional<std::string> Status() const;
    // What the storage found when it wrote what it had taken (the page's
    // database writes after the step): `trouble`, None once everything
    // taken is stored; `game` when a finished game was among what it could
    // not store.
    void Written(StorageTrouble trouble, bool game);

private:
    // Keeps a game as the newest of the kept ones: `text`, or else the
    // texts under `from` joined as they are stored.
    static StorageTrouble Keep(TextStorage& storage, const std::string_view* text,
                               const std::vector<std::string>& from);
    static std::vector<std::string> PieceNames(std::size_t count);

    // Reads every piece; piece_starts_ gets where each begins in text_.
    bool ReadPieces();
    void RemovePieces();
    // Writes the last piece; starts a new one first when it is full and the
    // one before is stored.
    void WritePiece();
    void Fail(StorageTrouble trouble);
    // Store, trying again what the storage refused (before it is read).
    void StoreAll();

    TextStorage& storage_;
    std::string text_;
    std::vector<std::size_t> piece_starts_;
    // How many pieces the storage holds.
    std::size_t pieces_stored_ = 0;
    // Whether the last piece as it stands in text_ is in the storage.
    bool piece_stored_ = false;
    // text_ is the journal as Read found it, until Continue goes on with it.
    bool read_ = false;
    bool writing_ = false;
    bool given_away_ = false;
    bool stuck_ = false;
    bool deferred_ = false;
    // Lines appended that Store has not written yet, from piece dirty_from_.
    bool dirty_ = false;
    std::size_t dirty_from_ = 0;
    // The storage refused them: tried again once another line comes.
    bool stalled_ = false;
    // The game finished last is not in the storage (trouble_ says why).
    bool game_unkept_ = false;
    StorageTrouble trouble_ = StorageTrouble::None;
};

}  // namespace chess::web
