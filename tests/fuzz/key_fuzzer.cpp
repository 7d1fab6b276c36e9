// libFuzzer entry: the input's bytes become keys (see key_bytes.h), a game
// plays them from start-up, and every check of every cycle must pass. A
// broken rule aborts with the faults, so libFuzzer keeps the input.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "tests/support/checked_game.h"
#include "tests/support/key_bytes.h"

namespace {

std::uint64_t g_keys = 0;
std::uint64_t g_cycles = 0;
std::uint64_t g_runs = 0;

void ReportTotals() {
    std::fprintf(stderr, "key fuzzer: %llu runs, %llu keys, %llu cycles\n",
                 static_cast<unsigned long long>(g_runs), static_cast<unsigned long long>(g_keys),
                 static_cast<unsigned long long>(g_cycles));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(ReportTotals);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    chess::CheckedGame game;
    const std::vector<std::string> faults = game.Play(chess::DecodeKeyBytes({data, size}));
    ++g_runs;
    g_keys += game.keys_read();
    g_cycles += game.cycles();
    if (!faults.empty()) {
        for (const std::string& line : faults)
            std::fprintf(stderr, "fault: %s\n", line.c_str());
        std::abort();
    }
    return 0;
}
