/*
 * Keeps one status line on a stream by starting each drawing with a carriage return and
 * remembering the widest text drawn, so that later text or a clear can blank it.
 */
#include "replay/progress.h"

#include <algorithm>
#include <ostream>

namespace chess {

ProgressLine::ProgressLine(std::ostream& err, const ProgressOptions& options)
    : err_(err), options_(options), start_(Clock::now()) {}

bool ProgressLine::Due() {
    if (!options_.terminal) return false;
    const Clock::time_point now = Clock::now();
    if (now - start_ < options_.after) return false;
    // The interval counts only while a line is showing; after Clear the next call may draw at
    // once.
    if (shown_width_ > 0 && now - shown_at_ < options_.every) return false;
    shown_at_ = now;
    return true;
}

void ProgressLine::Checking(std::int64_t tokens) {
    if (!Due()) return;
    Show("checking the keys: " + std::to_string(tokens) + " tokens");
}

void ProgressLine::Playing(std::int64_t done, std::int64_t total) {
    if (total <= 0 || !Due()) return;
    // The division truncates: 4096 of 10000 shows 40%.
    Show(std::to_string(done) + " of " + std::to_string(total) + " tokens (" +
         std::to_string(done * 100 / total) + "%)");
}

void ProgressLine::Show(const std::string& text) {
    std::string line = "\rchessboard-replay: " + text;
    // The carriage return takes no column.
    const std::size_t width = line.size() - 1;
    // A shorter line covers what is left of the one before.
    if (width < shown_width_) line.append(shown_width_ - width, ' ');
    err_ << line << std::flush;
    shown_width_ = std::max(width, shown_width_);
}

void ProgressLine::Clear() {
    // With nothing drawn, no byte is written.
    if (shown_width_ == 0) return;
    err_ << '\r' << std::string(shown_width_, ' ') << '\r' << std::flush;
    shown_width_ = 0;
}

}  // namespace chess
