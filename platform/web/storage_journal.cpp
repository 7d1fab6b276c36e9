#include "platform/web/storage_journal.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace chess::web {

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Empty lines are skipped and the last line needs no line end: "a\n\nb" gives "a" and "b".
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// What follows a kept game's name in its line among the digests: a space,
// its text's length and two 64-bit FNV-1a hashes of its bytes (forward and
// backward) in 48 hex digits, and the line end.
std::string DigestOf(std::string_view text) {
    std::uint64_t parts[3] = {text.size(), 14695981039346656037ull, 14695981039346656037ull};
    for (std::size_t i = 0; i < text.size(); ++i) {
        parts[1] = (parts[1] ^ static_cast<unsigned char>(text[i])) * 1099511628211ull;
        parts[2] =
            (parts[2] ^ static_cast<unsigned char>(text[text.size() - 1 - i])) * 1099511628211ull;
    }
    std::string digest(50, '\n');
    digest[0] = ' ';
    for (int i = 0; i < 48; ++i)
        digest[static_cast<std::size_t>(i) + 1] =
            "0123456789abcdef"[(parts[i / 16] >> (60 - 4 * (i % 16))) & 15];
    return digest;
}

// The line of `digests` (lines each after a line end) that begins with
// `name` and a space, with its line end; "" where there is none.
std::string_view DigestIn(std::string_view digests, std::string_view name) {
    for (std::size_t at = 0; (at = digests.find(name, at)) != std::string_view::npos; ++at) {
        if (at > 0 && digests[at - 1] != '\n') continue;
        const std::size_t end = digests.find('\n', at);
        if (end == std::string_view::npos || digests[at + name.size()] != ' ') continue;
        return digests.substr(at, end + 1 - at);
    }
    return {};
}

}  // namespace

std::vector<std::string> StorageJournal::PieceNames(std::size_t count) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < count; ++i)
        names.push_back(PieceName(i));
    return names;
}

StorageTrouble StorageJournal::Keep(TextStorage& storage, const std::string_view* text,
                                    const std::vector<std::string>& from) {
    std::vector<std::string> names = KeptGames(storage);
    // The list as it is once the oldest `first` games are gone.
    std::size_t first = 0;
    const auto list = [&](std::size_t count) {
        std::string listed;
        for (std::size_t i = first; i < count; ++i)
            listed += names[i] + "\n";
        return storage.Set(kKeptList, listed);
    };
    std::string joined;
    if (!text) {
        for (const std::string& piece : from)
            joined += storage.Get(piece).value_or(std::string());
    }
    const std::string_view game = text ? *text : std::string_view(joined);
    const std::string digest = DigestOf(game);
    const std::string digests = storage.Get(kKeptDigests).value_or(std::string());
    // A game kept already (the same key file opened again, say) is not kept
    // twice, nor does it push out the oldest: it becomes the newest. Known
    // by its text where the storage has it at hand, else by its digest.
    for (auto kept = names.begin(); kept != names.end(); ++kept) {
        const auto there = storage.Get(*kept);
        if (there ? *there != game : DigestIn(digests, *kept) != *kept + digest) continue;
        std::rotate(kept, kept + 1, names.end());
        return list(names.size());
    }
    std::size_t last = 0;
    for (const std::string& name : names)
        last = std::max(last, kept_games::TabGameNumber(name));
    const std::string name = kept_games::TabGameName(last + 1);
    // A kept game goes only by the rotation, never to make room: a storage
    // that cannot take this one keeps the ones it has.
    const StorageTrouble trouble = text ? storage.Set(name, *text) : storage.Join(from, name);
    if (trouble != StorageTrouble::None) {
        storage.Remove(name);
        return trouble;
    }
    names.push_back(name);
    first = names.size() - std::min(names.size(), kKeptGames);
    if (const StorageTrouble listed = list(names.size()); listed != StorageTrouble::None) {
        storage.Remove(name);
        return listed;
    }
    for (std::size_t i = 0; i < first; ++i)
        storage.Remove(names[i]);
    // The digests of the games listed; without them (no room), a game is
    // only not known again.
    std::string listed_digests;
    for (std::size_t i = first; i + 1 < names.size(); ++i)
        listed_digests += DigestIn(digests, names[i]);
    storage.Set(kKeptDigests, listed_digests + name + digest);
    return StorageTrouble::None;
}

std::string StorageJournal::PieceName(std::size_t index) {
    if (index == 0) return std::string(kJournalGame);
    return std::string(kJournalGame) + "." + std::to_string(index);
}

// A '#' anywhere in a line makes the rest of it a comment, so "# header\n" holds no key while "#
// header\ne" does.
bool StorageJournal::HoldsAKey(std::string_view text) {
    bool comment = false;
    for (const char c : text) {
        if (c == '\n') {
            comment = false;
        } else if (c == '#') {
            comment = true;
        } else if (!comment && !IsSpace(c)) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> StorageJournal::KeptGames(TextStorage& storage) {
    return Lines(storage.Get(kKeptList).value_or(std::string()));
}

StorageTrouble StorageJournal::KeepGame(TextStorage& storage, std::string_view text) {
    if (!HoldsAKey(text)) return StorageTrouble::None;
    return Keep(storage, &text, {});
}

std::optional<std::string> StorageJournal::Status() const {
    if (given_away_) return std::string(kOpenElsewhere);
    if (stuck_) {
        return "This game is not being saved: a journal that cannot be resumed fills the "
               "browser's storage; Save keys downloads it";
    }
    std::string why;
    switch (trouble_) {
        case StorageTrouble::None:
            return std::nullopt;
        case StorageTrouble::Full:
            why = "the browser's storage is full";
            break;
        case StorageTrouble::Blocked:
            why = "the browser keeps nothing for this page";
            break;
        case StorageTrouble::Refused:
            why = "the browser's storage refuses it";
            break;
    }
    if (game_unkept_)
        return "The game just finished is not kept: " + why + "; Save keys downloads it";
    return "This game is not being saved: " + why + "; Save keys downloads it";
}

void StorageJournal::Written(StorageTrouble trouble, bool game) {
    if (trouble == StorageTrouble::None) {
        // Everything waiting is stored now.
        game_unkept_ = false;
        if (!stuck_) trouble_ = StorageTrouble::None;
        return;
    }
    trouble_ = trouble;
    game_unkept_ = game_unkept_ || game;
}

// Stops at the first name without a text, so pieces after a gap would not be seen. It replaces
// text_ with what is stored: pieces of 8200 and 50 bytes give the starts 0 and 8200.
bool StorageJournal::ReadPieces() {
    text_.clear();
    piece_starts_.clear();
    for (std::size_t i = 0;; ++i) {
        const std::optional<std::string> piece = storage_.Get(PieceName(i));
        if (!piece) break;
        piece_starts_.push_back(text_.size());
        text_ += *piece;
    }
    pieces_stored_ = piece_starts_.size();
    return pieces_stored_ > 0;
}

void StorageJournal::RemovePieces() {
    // The last first: what stays is always the start of a game.
    for (std::size_t i = pieces_stored_; i > 0; --i)
        storage_.Remove(PieceName(i - 1));
    pieces_stored_ = 0;
}

JournalStore::Existing StorageJournal::Read() {
    StoreAll();
    // The single last game of an earlier build: kept exactly as it is.
    const std::optional<std::string> last = given_away_ ? std::nullopt : storage_.Get(kJournalLast);
    if (last) {
        StorageTrouble kept = StorageTrouble::None;
        if (HoldsAKey(*last)) {
            kept = Keep(storage_, nullptr, {std::string(kJournalLast)});
        }
        if (kept == StorageTrouble::None) storage_.Remove(kJournalLast);
    }
    Existing existing;
    read_ = ReadPieces();
    if (read_) existing.text = text_;
    return existing;
}

std::optional<std::string> StorageJournal::SetAside() {
    StoreAll();
    if (!ReadPieces()) return std::string(kJournalBad);
    std::string name(kJournalBad);
    for (int n = 2; storage_.Get(name); ++n)
        name = std::string(kJournalBad) + "." + std::to_string(n);
    if (storage_.Join(PieceNames(pieces_stored_), name) != StorageTrouble::None) {
        stuck_ = true;
        return std::nullopt;
    }
    RemovePieces();
    read_ = false;
    return name;
}

std::optional<std::string> StorageJournal::Keep() {
    StoreAll();
    if (given_away_) return std::string(kOpenElsewhere);
    if (!ReadPieces()) return std::nullopt;
    if (HoldsAKey(text_)) {
        if (const StorageTrouble kept = Keep(storage_, nullptr, PieceNames(pieces_stored_));
            kept != StorageTrouble::None) {
            Fail(kept);
            return "the browser's storage does not take it";
        }
    }
    RemovePieces();
    read_ = false;
    return std::nullopt;
}

void StorageJournal::Drop() {
    StoreAll();
    if (given_away_ || !ReadPieces()) return;
    RemovePieces();
    read_ = false;
}

std::optional<std::string> StorageJournal::Begin(std::string_view header) {
    std::string text(header);
    text += '\n';
    return BeginWith(text);
}

std::optional<std::string> StorageJournal::BeginWith(std::string_view text) {
    StoreAll();
    read_ = false;
    writing_ = false;
    if (given_away_) return std::string(kOpenElsewhere);
    if (ReadPieces()) {
        StorageTrouble kept = StorageTrouble::None;
        if (HoldsAKey(text_)) {
            kept = Keep(storage_, nullptr, PieceNames(pieces_stored_));
        }
        if (kept != StorageTrouble::None) {
            Fail(kept);
            return "the browser's storage does not take the game before, which stays in the "
                   "journal";
        }
        RemovePieces();
        stuck_ = false;
    }
    // One piece, however long: it is written once, and the keys that follow
    // go into pieces of their own.
    text_.assign(text);
    dirty_ = false;
    piece_starts_.assign(1, 0);
    pieces_stored_ = 0;
    trouble_ = StorageTrouble::None;
    writing_ = true;
    WritePiece();
    return std::nullopt;
}

std::optional<std::string> StorageJournal::Continue(std::size_t size) {
    StoreAll();
    if (given_away_) return std::string(kOpenElsewhere);
    // What Read found a moment ago is not read from the storage again.
    if (!read_) ReadPieces();
    read_ = false;
    piece_stored_ = pieces_stored_ > 0;
    if (size < text_.size()) {
        text_.resize(size);
        while (piece_starts_.size() > 1 && piece_starts_.back() >= size) {
            storage_.Remove(PieceName(piece_starts_.size() - 1));
            piece_starts_.pop_back();
        }
        pieces_stored_ = piece_starts_.size();
        piece_stored_ = false;
    }
    if (piece_starts_.empty()) piece_starts_.push_back(0);
    dirty_ = false;
    trouble_ = StorageTrouble::None;
    writing_ = true;
    if (!piece_stored_) WritePiece();
    return std::nullopt;
}

void StorageJournal::Append(std::string_view line) {
    if (!writing_) return;
    const std::size_t before = text_.size();
    if (deferred_) {
        if (!dirty_) dirty_from_ = piece_starts_.size() - 1;
        dirty_ = true;
        stalled_ = false;
        // Pieces are written in order, so a new one may start before the
        // one before is stored: what the storage holds is still the start.
        if (before - piece_starts_.back() >= kPieceBytes) piece_starts_.push_back(before);
        text_ += line;
        return;
    }
    if (piece_stored_ && before - piece_starts_.back() >= kPieceBytes) {
        piece_starts_.push_back(before);
        piece_stored_ = false;
    }
    text_ += line;
    WritePiece();
}

void StorageJournal::StoreAll() {
    stalled_ = false;
    Store();
}

void StorageJournal::Store() {
    // What the storage refused is tried again with the next line, not at
    // every step.
    if (!dirty_ || stalled_) return;
    if (!writing_) {
        dirty_ = false;
        return;
    }
    for (std::size_t i = dirty_from_; i < piece_starts_.size(); ++i) {
        const std::size_t end = i + 1 < piece_starts_.size() ? piece_starts_[i + 1] : text_.size();
        const StorageTrouble trouble = storage_.Set(
            PieceName(i), std::string_view(text_).substr(piece_starts_[i], end - piece_starts_[i]));
        if (trouble != StorageTrouble::None) {
            dirty_from_ = i;
            stalled_ = true;
            return Fail(trouble);
        }
        pieces_stored_ = std::max(pieces_stored_, i + 1);
    }
    dirty_ = false;
    piece_stored_ = true;
    trouble_ = StorageTrouble::None;
    game_unkept_ = false;
}

void StorageJournal::WritePiece() {
    const std::size_t last = piece_starts_.size() - 1;
    const StorageTrouble trouble =
        storage_.Set(PieceName(last), std::string_view(text_).substr(piece_starts_[last]));
    if (trouble != StorageTrouble::None) return Fail(trouble);
    piece_stored_ = true;
    pieces_stored_ = std::max(pieces_stored_, last + 1);
    trouble_ = StorageTrouble::None;
    game_unkept_ = false;
}

void StorageJournal::Fail(StorageTrouble trouble) {
    // Nothing stored is removed: what the storage holds is the start of
    // this game, and the next key tries again.
    trouble_ = trouble;
    piece_stored_ = false;
}

void StorageJournal::Finish() {
    if (!writing_) return;
    writing_ = false;
    const StorageTrouble kept = KeepGame(storage_, text_);
    if (kept != StorageTrouble::None) {
        game_unkept_ = true;
        return Fail(kept);
    }
    pieces_stored_ = std::max(pieces_stored_, piece_starts_.size());
    dirty_ = false;
    RemovePieces();
    trouble_ = StorageTrouble::None;
}

}  // namespace chess::web
