// libFuzzer entry: the input is a key journal as a crash may leave it. It is
// read back as a start does; what the reader makes of it must hold together
// (a cut last token dropped, nothing else lost, a key typed next not lost),
// and a journal it accepts is played with every check of every cycle, and
// resumed by the runner in slices to what a resume all at once leaves.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "control/runner.h"
#include "journal/journal_reader.h"
#include "journal/key_journal.h"
#include "journal/key_script.h"
#include "platform/screen.h"
#include "tests/support/checked_game.h"

namespace {

[[noreturn]] void Fault(const char* what) {
    std::fprintf(stderr, "fault: %s\n", what);
    std::abort();
}

bool IsLineEnd(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = chess::ReadJournal(text);
    const auto whole = chess::ParseKeyScript(text);
    // Read up to its last good line: what is kept of it reads back whole to
    // the same keys, and ends a line; a journal read whole is that too.
    const auto good = chess::ReadJournalToLastGoodLine(text);
    if (good.keys.size > text.size()) Fault("kept more than there is, up to a good line");
    if (const auto* keys = std::get_if<chess::JournalKeys>(&read)) {
        if (good.problem || good.keys.keys != keys->keys || good.keys.size != keys->size)
            Fault("a good journal read otherwise up to its last good line");
    } else {
        if (!good.problem || good.problem->empty()) Fault("a bad end without a reason");
        if (good.bad_line < 1) Fault("a bad end at no line");
        if (good.keys.size > 0 && !IsLineEnd(text[good.keys.size - 1]))
            Fault("the good lines end within a line");
        const auto again = chess::ReadJournal(text.substr(0, good.keys.size));
        const auto* good_keys = std::get_if<chess::JournalKeys>(&again);
        if (good_keys == nullptr || good_keys->keys != good.keys.keys)
            Fault("the good lines read otherwise");
    }
    if (const auto* problem = std::get_if<std::string>(&read)) {
        if (problem->empty()) Fault("a journal refused without a reason");
        // What is refused is refused as a whole text too, or holds a press,
        // unless the bad token is the cut last one, which is dropped.
        if (const auto* script = std::get_if<chess::KeyScript>(&whole)) {
            bool press = false;
            for (const chess::Input& input : script->inputs)
                press = press || std::holds_alternative<chess::PointerPress>(input);
            if (!press) Fault("a good journal refused");
        }
        return 0;
    }
    const auto& keys = std::get<chess::JournalKeys>(read);
    if (keys.size > text.size()) Fault("kept more than there is");
    const std::string_view kept = text.substr(0, keys.size);
    const std::size_t line_start = kept.find_last_of("\r\n") + 1;  // npos + 1 == 0
    if (keys.size > 0 && !chess::IsScriptSpace(text[keys.size - 1]) && keys.size < text.size() &&
        !chess::IsScriptSpace(text[keys.size]) &&
        kept.substr(line_start).find('#') == std::string_view::npos)
        Fault("kept up to the middle of a token");
    if (keys.ends_mid_line != (keys.size > 0 && !IsLineEnd(text[keys.size - 1])))
        Fault("a kept text ending mid-line not told so");
    const bool cut = !text.empty() && !chess::IsScriptSpace(text.back());
    if (!cut) {
        // Only white space after the last line's end is left out.
        for (std::size_t i = keys.size; i < text.size(); ++i) {
            if (!chess::IsScriptSpace(text[i])) Fault("dropped part of a journal that was not cut");
        }
        if (keys.ends_mid_line && text.substr(keys.size).find_first_of("\r\n") != text.npos)
            Fault("left out a line end");
    }
    if (const auto* script = std::get_if<chess::KeyScript>(&whole)) {
        const std::size_t dropped = script->inputs.size() - keys.keys.size();
        if (dropped > (cut ? 1u : 0u)) Fault("dropped more than the cut token");
    }
    // A key typed after a resume (on a line of its own where the kept text
    // ends mid-line) is read back after the resumed keys.
    std::string resumed(kept);
    if (keys.ends_mid_line) resumed += '\n';
    resumed += "Q\n";
    const auto next = chess::ReadJournal(resumed);
    if (!std::holds_alternative<chess::JournalKeys>(next)) Fault("a resumed journal refused");
    const auto& next_keys = std::get<chess::JournalKeys>(next).keys;
    if (next_keys.size() != keys.keys.size() + 1 || next_keys.back() != "Q" ||
        !std::equal(keys.keys.begin(), keys.keys.end(), next_keys.begin()))
        Fault("a key typed after a resume is lost");
    // The journal written anew from its keys reads back to the same keys.
    std::string again = "# journal\n";
    for (const std::string& key : keys.keys)
        again += chess::JournalToken(key) + "\n";
    const auto reread = chess::ReadJournal(again);
    if (!std::holds_alternative<chess::JournalKeys>(reread)) Fault("its own journal refused");
    const auto& rekeys = std::get<chess::JournalKeys>(reread).keys;
    if (rekeys.size() != keys.keys.size()) Fault("its own journal has other keys");
    for (std::size_t i = 0; i < rekeys.size(); ++i) {
        if (rekeys[i] != keys.keys[i]) Fault("its own journal has other keys");
    }

    chess::CheckedGame game;
    const auto faults = game.Play(keys.keys);
    if (!faults.empty()) {
        for (const std::string& line : faults)
            std::fprintf(stderr, "fault: %s\n", line.c_str());
        std::abort();
    }

    // The runner's resume, all at once and in slices of a size the input
    // picks: the same game, in the same wait, on the same picture.
    const std::size_t slice = 1 + size % 7;
    chess::Screen at_once_screen;
    chess::GameRunner at_once(at_once_screen, chess::AtGameEnd::Return);
    at_once.SetJournal(nullptr, keys.keys, {});
    at_once.Start();
    if (at_once.Resume(keys.keys.size() + 1)) Fault("keys left after resuming them all");
    chess::Screen sliced_screen;
    chess::GameRunner sliced(sliced_screen, chess::AtGameEnd::Return);
    sliced.SetJournal(nullptr, keys.keys, {});
    sliced.Start();
    std::size_t slices = 0;
    while (sliced.Resume(slice)) {
        if (++slices > keys.keys.size()) Fault("a resume that does not end");
    }
    if (sliced.wait().phase != at_once.wait().phase ||
        sliced_screen.picture() != at_once_screen.picture() ||
        sliced.game().state.WhitePieces != at_once.game().state.WhitePieces ||
        sliced.game().state.BlackPieces != at_once.game().state.BlackPieces ||
        sliced.game().state.CursorRow != at_once.game().state.CursorRow ||
        sliced.game().state.CursorCol != at_once.game().state.CursorCol)
        Fault("a resume in slices left another game");
    return 0;
}
