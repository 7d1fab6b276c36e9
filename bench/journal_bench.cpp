// The key journal: what a key costs with the journal against without, what
// making the journal durable at a put-down costs, and how long a start takes
// to resume a journal of 1,000 and 10,000 keys against the game alone
// playing the same keys.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "control/main_loop.h"
#include "control/runner.h"
#include "journal/journal_reader.h"
#include "journal/key_journal.h"
#include "platform/journal_file.h"
#include "platform/keys.h"
#include "tests/support/move_player.h"

namespace {

using namespace chess;
namespace fs = std::filesystem;

constexpr const char* kHeader = "# chessboard key journal";

// A folder of its own for each benchmark's journal, removed afterwards.
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "journal-bench.XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~Folder() { fs::remove_all(path); }
    std::unique_ptr<FileJournal> Open() const {
        auto opened = FileJournal::Open((path / "chessboard").string(), {});
        if (!std::holds_alternative<std::unique_ptr<FileJournal>>(opened)) std::abort();
        return std::move(std::get<std::unique_ptr<FileJournal>>(opened));
    }
};

// Cursor keys, Right and Left in turn, each handed to the runner as the
// window hands it a key: the journal's line (if any), the key, its cycle.
void CursorKeys(benchmark::State& st, JournalStore* journal) {
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    runner.SetJournal(journal, {}, {});
    runner.Start();
    runner.PlayKey(ExtendedKey(kDownCode));
    runner.PlayKey(ExtendedKey(kDownCode));
    runner.PlayKey(ExtendedKey(kDownCode));  // row 7: the white pawns' targets
    const std::string right = ExtendedKey(kRightCode);
    const std::string left = ExtendedKey(kLeftCode);
    bool to_right = false;
    for (auto _ : st) {
        to_right = !to_right;
        runner.PlayKey(to_right ? right : left);
        benchmark::DoNotOptimize(screen.picture().data());
    }
}

void BM_CursorKeyJournalOff(benchmark::State& st) {
    CursorKeys(st, nullptr);
}

void BM_CursorKeyJournalOn(benchmark::State& st) {
    Folder folder;
    auto journal = folder.Open();
    StartJournal(*journal, true, kHeader);
    CursorKeys(st, journal.get());
}

// The journal's own part of a key: one line (one write()), in games of
// 20,000 keys.
void BM_JournalWrite(benchmark::State& st) {
    Folder folder;
    auto journal = folder.Open();
    StartJournal(*journal, true, kHeader);
    int lines = 0;
    for (auto _ : st) {
        journal->Append("Left\n");
        if (++lines == 20000) {
            st.PauseTiming();
            StartJournal(*journal, true, kHeader);
            lines = 0;
            st.ResumeTiming();
        }
    }
}

// A put-down's: the line, then fsync.
void BM_JournalWriteAndSync(benchmark::State& st) {
    Folder folder;
    auto journal = folder.Open();
    StartJournal(*journal, true, kHeader);
    for (auto _ : st) {
        journal->Append("Space\n");
        journal->Flush();
    }
}

// Collects what a journal is given.
class Collect final : public JournalStore {
public:
    std::string text = std::string(kHeader) + "\n";
    std::string Name() const override { return "collected"; }
    Existing Read() override { return {}; }
    std::optional<std::string> SetAside() override { return std::nullopt; }
    std::optional<std::string> Keep() override { return std::nullopt; }
    void Drop() override {}
    std::optional<std::string> Begin(std::string_view) override { return std::nullopt; }
    std::optional<std::string> Continue(std::size_t) override { return std::nullopt; }
    void Append(std::string_view line) override { text += line; }
    void Flush() override {}
    void Finish() override {}
};

// The floor of a line's cost: the same line appended to a text in memory.
void BM_JournalWriteFloorInMemory(benchmark::State& st) {
    Collect collect;
    int lines = 0;
    for (auto _ : st) {
        collect.Append("Left\n");
        benchmark::DoNotOptimize(collect.text.data());
        if (++lines == 20000) {
            collect.text.clear();
            lines = 0;
        }
    }
}

// The move player, but one game of `keys` keys: it answers its own exit
// questions with Space instead of Esc, and once it finds nothing left to
// move it walks the cursor, shows the circles and picks pieces up and drops
// them.
class StayingPlayer {
public:
    StayingPlayer(MovePlayer& player, std::uint64_t keys) : player_(player), keys_(keys) {}
    void Watch(const Game& game) {
        game_ = &game;
        player_.Watch(game);
    }
    std::optional<std::string> NextKey() {
        if (given_ >= keys_) return std::nullopt;
        ++given_;
        if (!stuck_) {
            if (std::optional<std::string> key = player_.NextKey()) {
                if (game_->phase == Phase::ExitQuestion && *key == "\x1b") return " ";
                return key;
            }
            stuck_ = true;
        }
        static const std::string kWalk[] = {ExtendedKey(kUpCode),
                                            ExtendedKey(kRightCode),
                                            ExtendedKey(kDownCode),
                                            ExtendedKey(kLeftCode),
                                            ExtendedKey(kF2Code),
                                            " ",
                                            ExtendedKey(kLeftCode),
                                            " ",
                                            "\x1b",
                                            ExtendedKey(kDownCode)};
        return kWalk[given_ % std::size(kWalk)];
    }

private:
    MovePlayer& player_;
    std::uint64_t keys_;
    std::uint64_t given_ = 0;
    bool stuck_ = false;
    const Game* game_ = nullptr;
};

// The journal of `keys` keys of one game of real play: moves, captures,
// promotions, the board turned, circles shown, the exit question asked and
// answered.
std::string PlayedJournal(std::uint64_t keys) {
    MovePlayer player(2026, keys, 1 << 30);
    StayingPlayer staying(player, keys);
    Collect collect;
    Screen screen;
    GameRunner runner(screen, AtGameEnd::Return);
    runner.SetJournal(&collect, {}, {});
    runner.Start();
    staying.Watch(runner.game());
    while (const std::optional<std::string> key = staying.NextKey()) {
        if (runner.Play(*key) == Next::Exit) break;
    }
    return collect.text;
}

// A start that resumes: the journal opened, locked, read and parsed, and
// the game brought to where it was, without a window.
void BM_Resume(benchmark::State& st) {
    const std::string text = PlayedJournal(static_cast<std::uint64_t>(st.range(0)));
    Folder folder;
    {
        auto journal = folder.Open();
        journal->Begin(kHeader);
    }
    const fs::path file = folder.path / "chessboard" / "game.keys";
    std::size_t keys = 0;
    for (auto _ : st) {
        st.PauseTiming();
        FILE* out = std::fopen(file.c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
        st.ResumeTiming();
        auto journal = folder.Open();
        JournalStart start = StartJournal(*journal, false, kHeader);
        keys = start.resume.size();
        Screen screen;
        GameRunner runner(screen, AtGameEnd::Return);
        runner.SetJournal(journal.get(), std::move(start.resume), {});
        runner.Start();
        runner.Resume(std::numeric_limits<std::size_t>::max());
        // Where the game is brought back to; what the program does later
        // with the journal is no part of the start.
        runner.StopJournalling();
        benchmark::DoNotOptimize(screen.picture().data());
    }
    st.counters["keys"] = static_cast<double>(keys);
}

// The floor: the game alone on the same keys, already in memory.
void BM_ResumeFloorGameAlone(benchmark::State& st) {
    const std::string text = PlayedJournal(static_cast<std::uint64_t>(st.range(0)));
    const auto keys = std::get<JournalKeys>(ReadJournal(text)).keys;
    for (auto _ : st) {
        Screen screen;
        Game game(screen);
        Start(game);
        for (const std::string& key : keys)
            PlayKey(game, key);
        benchmark::DoNotOptimize(screen.picture().data());
    }
    st.counters["keys"] = static_cast<double>(keys.size());
}

}  // namespace

BENCHMARK(BM_CursorKeyJournalOff);
BENCHMARK(BM_CursorKeyJournalOn);
BENCHMARK(BM_JournalWrite);
BENCHMARK(BM_JournalWriteFloorInMemory);
BENCHMARK(BM_JournalWriteAndSync);
BENCHMARK(BM_Resume)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumeFloorGameAlone)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
