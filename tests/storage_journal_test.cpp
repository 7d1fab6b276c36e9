// The key journal in a browser's storage, on a storage kept in memory that
// can be made to refuse writes.
#include "platform/web/storage_journal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/keys.h"
#include "journal/journal_reader.h"
#include "tests/support/memory_storage.h"

namespace chess::web {
namespace {

using test::MemoryStorage;

const std::string kGame(kJournalGame);
const std::string kLast(kJournalLast);
const std::string kBad(kJournalBad);

TEST(StorageJournalTest, EveryLineStoredAsItComesAndTheEndedGameBecomesTheLast) {
    MemoryStorage storage;
    storage.texts[kGame] = "# old\nUp\n";
    StorageJournal journal(storage);
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    EXPECT_EQ(storage.texts[kLast], "# old\nUp\n");
    EXPECT_EQ(storage.texts[kGame], "# header\n");
    journal.Append("Down\n");
    journal.Append("Space\n");
    EXPECT_EQ(storage.texts[kGame], "# header\nDown\nSpace\n");
    journal.Finish();
    EXPECT_EQ(storage.texts.count(kGame), 0u);
    EXPECT_EQ(storage.texts[kLast], "# header\nDown\nSpace\n");
    // Nothing is written after the end.
    journal.Append("Esc\n");
    EXPECT_EQ(storage.texts.count(kGame), 0u);
}

TEST(StorageJournalTest, ResumesWithTheCutTokenDroppedAndSetsAsideWhatCannotBeResumed) {
    MemoryStorage storage;
    storage.texts[kGame] = "# header\nDown\nDown\nSpa";
    StorageJournal journal(storage);
    JournalStart start = StartJournal(journal, false, "# header");
    ASSERT_TRUE(start.journalled);
    EXPECT_EQ(start.resume,
              (std::vector<std::string>{ExtendedKey(kDownCode), ExtendedKey(kDownCode)}));
    journal.Append("Up\n");
    EXPECT_EQ(storage.texts[kGame], "# header\nDown\nDown\nUp\n");

    storage.texts = {{kGame, "# header\nNoSuchKey\n"}};
    StorageJournal bad(storage);
    start = StartJournal(bad, false, "# header");
    EXPECT_TRUE(start.journalled);
    EXPECT_TRUE(start.resume.empty());
    ASSERT_EQ(start.messages.size(), 1u);
    EXPECT_NE(start.messages[0].find(kBad), std::string::npos) << start.messages[0];
    EXPECT_EQ(storage.texts[kBad], "# header\nNoSuchKey\n");
    EXPECT_EQ(storage.texts[kGame], "# header\n");
}

TEST(StorageJournalTest, AStorageThatRefusesWritesSaysSoOnceAndTheGameGoesOn) {
    MemoryStorage storage;
    storage.full = true;
    StorageJournal journal(storage);
    JournalStart start = StartJournal(journal, false, "# header");
    EXPECT_FALSE(start.journalled);
    ASSERT_EQ(start.messages.size(), 1u);
    EXPECT_NE(start.messages[0].find("not journalled"), std::string::npos);

    storage.full = false;
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    journal.Append("Up\n");
    storage.full = true;
    journal.Append("Down\n");
    EXPECT_TRUE(journal.failed());
    // A reload must not resume a game with a hole in it.
    EXPECT_EQ(storage.texts.count(kGame), 0u);
    storage.full = false;
    journal.Append("Left\n");  // dropped: the journal already has a hole
    EXPECT_EQ(storage.texts.count(kGame), 0u);
    journal.Finish();
    EXPECT_EQ(storage.texts.count(kLast), 0u);
    EXPECT_EQ(storage.texts.count(kGame), 0u);

    // Where the storage takes the journal aside, it is kept there.
    ASSERT_EQ(journal.Begin("# header"), std::nullopt);
    journal.Append("Up\n");
    storage.texts[kBad] = "";
    storage.refused = kGame;
    StorageJournal partial(storage);
    ASSERT_NE(partial.Continue(100), std::nullopt);
    EXPECT_EQ(storage.texts[kBad], "# header\nUp\n");
    EXPECT_EQ(storage.texts.count(kGame), 0u);
}

}  // namespace
}  // namespace chess::web
