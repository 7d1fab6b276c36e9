// The key journal in a browser's storage, on a storage kept in memory that
// can be made to refuse writes.
#include "platform/web/storage_journal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>

#include "journal/journal_reader.h"
#include "platform/keys.h"
#include "tests/support/memory_storage.h"

namespace chess::web {
namespace {

using test::MemoryStorage;

std::string PieceName(std::size_t index) {
    return StorageJournal::PieceName(index);
}

const std::string kGame(kJournalGame);
const std::string kLast(kJournalLast);
const std::string kBad(kJournalBad);
const std::string kList(kKeptList);

// The journal as a reload finds it: every piece, in order.
std::string Stored(MemoryStorage& storage) {
    std::string text;
    for (std::size_t i = 0; storage.texts.count(PieceName(i)) != 0; ++i)
        text += storage.texts[PieceName(i)];
    return text;
}

// The texts of the kept games, oldest first.
std::vector<std::string> Kept(MemoryStorage& storage) {
    std::vector<std::string> texts;
    for (const std::string& name : StorageJournal::KeptGames(storage))
        texts.push_back(storage.texts.at(name));
    return texts;
}

// Counts the writes and their bytes.
class CountingStorage final : public TextStorage {
public:
    std::optional<std::string> Get(std::string_view name) override { return inner.Get(name); }
    StorageTrouble Set(std::string_view name, std::string_view text) override {
        ++writes;
        largest = std::max(largest, text.size());
        return inner.Set(name, text);
    }
    void Remove(std::string_view name) override { inner.Remove(name); }
    StorageTrouble Join(const std::vector<std::string>& from, std::string_view to) override {
        return inner.Join(from, to);
    }
    MemoryStorage inner;
    std::size_t writes = 0;
    std::size_t largest = 0;
};

TEST(StorageJournalTest, ALongGameGoesInPiecesOfItsOwnAndResumesWhole) {
    CountingStorage storage;
    StorageJournal journal(storage);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    std::string played = "# header\n";
    for (int i = 0; i < 20000; ++i) {
        const std::string line = i % 2 ? "Left\n" : "Right\n";
        journal.Append(line);
        played += line;
    }
    EXPECT_EQ(Stored(storage.inner), played);
    EXPECT_GT(storage.inner.texts.count(PieceName(9)), 0u);
    // Every key writes one piece, never the whole game.
    EXPECT_EQ(storage.writes, 20001u);
    EXPECT_LE(storage.largest, kPieceBytes + 6);

    // A reload goes on with it, a cut token dropped; a last piece that
    // holds nothing else goes.
    std::size_t pieces = 0;
    while (storage.inner.texts.count(PieceName(pieces)) != 0)
        ++pieces;
    storage.inner.texts[PieceName(pieces)] = "Spa";
    StorageJournal again(storage);
    JournalStart start = StartJournal(again, false, "# header");
    ASSERT_TRUE(start.journalled);
    ASSERT_EQ(start.resume.size(), 20000u);
    EXPECT_EQ(start.resume.back(), ExtendedKey(kLeftCode));
    EXPECT_EQ(storage.inner.texts.count(PieceName(pieces)), 0u);
    again.Append("Up\n");
    EXPECT_EQ(Stored(storage.inner), played + "Up\n");
}

// The tab's steps: the lines of a step (thousands, of an opened file) are
// stored at its end, each piece written once; a piece the storage refuses
// and those after it wait for the next line, and what the storage holds is
// always the start of the game.
TEST(StorageJournalTest, WritesDeferredToTheStepsEndStoreEachPieceOnceInOrder) {
    CountingStorage storage;
    StorageJournal journal(storage);
    journal.DeferWrites();
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    const std::size_t after_begin = storage.writes;
    std::string played = "# header\n";
    for (int i = 0; i < 20000; ++i) {
        const std::string line = i % 2 ? "Left\n" : "Right\n";
        journal.Append(line);
        played += line;
    }
    EXPECT_EQ(storage.writes, after_begin);
    journal.Store();
    EXPECT_EQ(Stored(storage.inner), played);
    std::size_t pieces = 0;
    while (storage.inner.texts.count(PieceName(pieces)) != 0)
        ++pieces;
    EXPECT_GT(pieces, 10u);
    EXPECT_EQ(storage.writes - after_begin, pieces);
    EXPECT_LE(storage.largest, kPieceBytes + 6);

    // Full: the next step's lines wait, and a step with no new line does not
    // try again; room again, the next line writes all that waited.
    std::size_t used = 0;
    for (const auto& [name, text] : storage.inner.texts)
        used += text.size();
    storage.inner.limit = used + 20;
    for (int i = 0; i < 3000; ++i) {
        journal.Append("Up\n");
        played += "Up\n";
    }
    journal.Store();
    EXPECT_EQ(journal.trouble(), StorageTrouble::Full);
    EXPECT_TRUE(played.starts_with(Stored(storage.inner)));
    EXPECT_LT(Stored(storage.inner).size(), played.size());
    const std::size_t writes = storage.writes;
    journal.Store();
    EXPECT_EQ(storage.writes, writes);
    storage.inner.limit = std::size_t(-1);
    journal.Append("Down\n");
    played += "Down\n";
    journal.Store();
    EXPECT_EQ(journal.trouble(), StorageTrouble::None);
    EXPECT_EQ(Stored(storage.inner), played);

    // Lines not yet stored are stored before the storage is read: a new
    // game keeps this one whole.
    journal.Append("Left\n");
    played += "Left\n";
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(Kept(storage.inner).back(), played);
}

TEST(StorageJournalTest, FinishedGamesAreKeptTheNewestTenAndNoneWithoutAKey) {
    MemoryStorage storage;
    StorageJournal journal(storage);
    for (int game = 1; game <= 12; ++game) {
        ASSERT_EQ(journal.Begin("# header"), std::nullopt);
        for (int i = 0; i < game; ++i)
            journal.Append("Up\n");
        journal.Finish();
        EXPECT_EQ(Stored(storage), "");
    }
    // A game of no key, finished or moved aside by a new game, keeps nothing.
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    journal.Finish();
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    const std::vector<std::string> kept = Kept(storage);
    ASSERT_EQ(kept.size(), kKeptGames);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        std::string text = "# header\n";
        for (std::size_t key = 0; key < i + 3; ++key)
            text += "Up\n";
        EXPECT_EQ(kept[i], text) << "kept game " << i;
    }
    // The dropped games' texts went with them.
    std::size_t games = 0;
    for (const auto& [name, text] : storage.texts)
        games += name.rfind(kList + ".", 0) == 0;
    EXPECT_EQ(games, kKeptGames);

    // Where the storage is full, no kept game makes room for the one that
    // ends: the ten stay, the game stays in the journal, and the status line
    // says why it is not kept. With room again, it is kept by the rotation.
    const std::map<std::string, std::string> before = storage.texts;
    std::size_t used = 0;
    for (const auto& [name, text] : storage.texts)
        used += text.size();
    storage.limit = used + 40;
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    for (int i = 0; i < 30; ++i)
        journal.Append("Up\n");
    const std::string played = journal.text();
    journal.Finish();
    EXPECT_EQ(journal.trouble(), StorageTrouble::Full);
    EXPECT_EQ(Kept(storage), kept);
    for (const auto& [name, text] : before) {
        if (name.rfind(kList, 0) == 0) {
            EXPECT_EQ(storage.texts[name], text) << name;
        }
    }
    EXPECT_TRUE(played.starts_with(Stored(storage)));
    EXPECT_EQ(journal.Status(),
              "The game just finished is not kept: the browser's storage is full; Save keys "
              "downloads it");
    const std::string left = Stored(storage);
    storage.limit = std::size_t(-1);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(Kept(storage).size(), kKeptGames);
    EXPECT_EQ(Kept(storage).front(), kept[1]);
    EXPECT_EQ(Kept(storage).back(), left);

    // An unfinished game that a new one replaces is kept too.
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    journal.Append("Down\n");
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(Kept(storage).back(), "# header\nDown\n");

    // A game kept already (one key file opened again and again) is kept
    // once, as the newest, and pushes no other game out.
    const std::vector<std::string> ten = Kept(storage);
    for (int time = 0; time < 3; ++time) {
        ASSERT_EQ(journal.Begin("# header"), std::nullopt);
        for (std::size_t i = 0; i < 7; ++i)
            journal.Append("Up\n");
        journal.Finish();
    }
    const std::string again = ten[2];
    ASSERT_EQ(again, "# header\nUp\nUp\nUp\nUp\nUp\nUp\nUp\n");
    std::vector<std::string> want = ten;
    want.erase(want.begin() + 2);
    want.push_back(again);
    EXPECT_EQ(Kept(storage), want);
}

// In the tab a kept game's text is read only when it is wanted: a game kept
// already is known by its length and hash, finished or making way, and a
// game of the same length but other keys is another game.
TEST(StorageJournalTest, AGameKeptAlreadyIsKnownWhereItsTextIsNotAtHand) {
    MemoryStorage storage;
    storage.kept_read_later = true;
    StorageJournal journal(storage);
    const auto finish = [&](const std::vector<std::string>& keys) {
        ASSERT_EQ(journal.Begin("# header"), std::nullopt);
        for (const std::string& key : keys)
            journal.Append(key + "\n");
        journal.Finish();
    };
    for (int time = 0; time < 3; ++time)
        finish({"Up", "Esc", "Esc"});
    finish({"F1", "Esc", "Esc"});
    // An unfinished game made way for a new one, twice with the same keys.
    for (int time = 0; time < 2; ++time) {
        ASSERT_EQ(journal.Begin("# header"), std::nullopt);
        journal.Append("Left\n");
    }
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    finish({"Up", "Esc", "Esc"});
    EXPECT_EQ(Kept(storage),
              (std::vector<std::string>{"# header\nF1\nEsc\nEsc\n", "# header\nLeft\n",
                                        "# header\nUp\nEsc\nEsc\n"}));
    // The rotation takes the digests of the games it drops with them.
    for (int game = 0; game < 12; ++game)
        finish({"Right", std::to_string(game), "Esc", "Esc"});
    const std::string digests = storage.texts.at(std::string(kKeptDigests));
    EXPECT_EQ(std::count(digests.begin(), digests.end(), '\n'), 10) << digests;
    for (const std::string& name : StorageJournal::KeptGames(storage))
        EXPECT_NE(digests.find(name + " "), std::string::npos) << name;
}

TEST(StorageJournalTest, AnEarlierBuildsJournalAndLastGameAreTakenOver) {
    MemoryStorage storage;
    storage.texts[kGame] = "# chessboard 1.0 key journal\nDown\nDown\n";
    storage.texts[kLast] = "# chessboard 1.0 key journal\nUp\nEsc\nEsc\n";
    StorageJournal journal(storage);
    JournalStart start = StartJournal(journal, false, "# header");
    ASSERT_TRUE(start.journalled);
    EXPECT_EQ(start.resume.size(), 2u);
    EXPECT_EQ(Kept(storage),
              std::vector<std::string>{"# chessboard 1.0 key journal\nUp\nEsc\nEsc\n"});
    EXPECT_EQ(storage.texts.count(kLast), 0u);
    journal.Append("Space\n");
    EXPECT_EQ(Stored(storage), "# chessboard 1.0 key journal\nDown\nDown\nSpace\n");

    // A last game of no key is not kept; one the storage has no room for
    // stays where it is.
    storage.texts = {{kLast, "# header\n"}};
    StorageJournal empty(storage);
    empty.Read();
    EXPECT_TRUE(StorageJournal::KeptGames(storage).empty());
    EXPECT_EQ(storage.texts.count(kLast), 0u);
    storage.texts = {{kLast, "# header\nUp\n"}};
    storage.limit = 20;
    StorageJournal full(storage);
    full.Read();
    EXPECT_EQ(storage.texts[kLast], "# header\nUp\n");
}

struct TroubleCase {
    const char* name;
    StorageTrouble trouble;
    const char* why;
};

class StorageTroubleTest : public testing::TestWithParam<TroubleCase> {};

TEST_P(StorageTroubleTest, IsSaidAtOnceAndWhatWasStoredStays) {
    MemoryStorage storage;
    StorageJournal journal(storage);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    journal.Append("Up\n");
    EXPECT_EQ(journal.Status(), std::nullopt);
    storage.trouble = GetParam().trouble;
    journal.Append("Down\n");
    const auto status = journal.Status();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, std::string("This game is not being saved: ") + GetParam().why +
                           "; Save keys downloads it");
    journal.Append("Left\n");
    EXPECT_EQ(Stored(storage), "# header\nUp\n");
    EXPECT_EQ(journal.text(), "# header\nUp\nDown\nLeft\n");
    // A game that ends now stays in the journal, and is not overwritten by
    // the next one.
    journal.Finish();
    EXPECT_NE(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(Stored(storage), "# header\nUp\n");
    // Once the storage takes it again, the status line is the game's.
    storage.trouble = StorageTrouble::None;
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(journal.Status(), std::nullopt);
    EXPECT_EQ(Kept(storage), std::vector<std::string>{"# header\nUp\n"});
}

INSTANTIATE_TEST_SUITE_P(
    Troubles, StorageTroubleTest,
    testing::Values(
        TroubleCase{"Full", StorageTrouble::Full, "the browser's storage is full"},
        TroubleCase{"Blocked", StorageTrouble::Blocked, "the browser keeps nothing for this page"},
        TroubleCase{"Refused", StorageTrouble::Refused, "the browser's storage refuses it"}),
    [](const testing::TestParamInfo<TroubleCase>& param_info) { return param_info.param.name; });

TEST(StorageJournalTest, ANearlyFullStorageKeepsTheStartOfTheGameAndCatchesUp) {
    MemoryStorage storage;
    StorageJournal journal(storage);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    storage.limit = 9 + 5 * 3;
    for (int i = 0; i < 6; ++i)
        journal.Append("Up\n");
    EXPECT_EQ(journal.trouble(), StorageTrouble::Full);
    EXPECT_EQ(Stored(storage), "# header\nUp\nUp\nUp\nUp\nUp\n");
    storage.limit = std::size_t(-1);
    journal.Append("Down\n");
    EXPECT_EQ(journal.trouble(), StorageTrouble::None);
    EXPECT_EQ(Stored(storage), journal.text());
}

TEST(StorageJournalTest, WritesThatFailAtRandomNeverLeaveAHole) {
    // However the writes fail, a reload finds the start of the game.
    class Flaky final : public TextStorage {
    public:
        std::optional<std::string> Get(std::string_view name) override { return inner.Get(name); }
        StorageTrouble Set(std::string_view name, std::string_view text) override {
            if (random() % 3 == 0) return StorageTrouble::Full;
            return inner.Set(name, text);
        }
        void Remove(std::string_view name) override { inner.Remove(name); }
        StorageTrouble Join(const std::vector<std::string>& from, std::string_view to) override {
            return inner.Join(from, to);
        }
        MemoryStorage inner;
        std::mt19937 random{7};
    } storage;
    StorageJournal journal(storage);
    journal.Begin("# header");
    for (int i = 0; i < 30000; ++i) {
        journal.Append(i % 3 ? "Left\n" : "Right\n");
        const std::string stored = Stored(storage.inner);
        if (i % 1000 == 0 || i == 29999) {
            ASSERT_EQ(journal.text().compare(0, stored.size(), stored), 0) << "after key " << i;
        }
    }
    EXPECT_GT(storage.inner.texts.count(PieceName(5)), 0u);
}

TEST(StorageJournalTest, WhatCannotBeResumedIsSetAsideExactlyAndNeverOverwritten) {
    MemoryStorage storage;
    const std::string odd = std::string("\0Up\n", 4) + "\xED\xA0\x80\n";
    storage.texts = {{kGame, odd}, {PieceName(1), "Down\n"}, {kBad, "older"}};
    StorageJournal journal(storage);
    JournalStart start = StartJournal(journal, false, "# header");
    EXPECT_TRUE(start.journalled);
    EXPECT_TRUE(start.resume.empty());
    ASSERT_EQ(start.messages.size(), 1u);
    EXPECT_NE(start.messages[0].find(kBad + ".2"), std::string::npos) << start.messages[0];
    EXPECT_EQ(storage.texts[kBad], "older");
    EXPECT_EQ(storage.texts[kBad + ".2"], odd + "Down\n");
    EXPECT_EQ(Stored(storage), "# header\n");

    // Where there is no room for it, it stays, and the status line says so.
    storage.texts = {{kGame, "# header\nNoSuchKey\n"}};
    storage.limit = 25;
    StorageJournal stuck(storage);
    start = StartJournal(stuck, false, "# header");
    EXPECT_FALSE(start.journalled);
    EXPECT_TRUE(stuck.stuck());
    EXPECT_NE(stuck.Status().value_or("").find("Save keys downloads it"), std::string::npos);
    EXPECT_EQ(storage.texts[kGame], "# header\nNoSuchKey\n");
}

TEST(StorageJournalTest, AnOpenedGameBecomesTheJournalAndOneGivenAwayIsNotWritten) {
    MemoryStorage storage;
    StorageJournal journal(storage);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    journal.Append("Up\n");
    std::string file = "# a keys file\n";
    for (int i = 0; i < 5000; ++i)
        file += "Right\n";
    ASSERT_EQ(journal.BeginWith(file), std::nullopt);
    EXPECT_EQ(Kept(storage), std::vector<std::string>{"# header\nUp\n"});
    EXPECT_EQ(Stored(storage), file);
    // The keys played after it go into a piece of their own.
    journal.Append("Left\n");
    EXPECT_EQ(Stored(storage), file + "Left\n");
    EXPECT_EQ(storage.texts[PieceName(1)], "Left\n");

    journal.GiveAway();
    journal.Append("Down\n");
    journal.Finish();
    EXPECT_NE(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(Stored(storage), file + "Left\n");
    EXPECT_EQ(journal.Status(), std::string(kOpenElsewhere));
}

}  // namespace
}  // namespace chess::web
