// The line a long replay shows on a terminal: how many tokens are checked,
// then how many of them are played, rewritten in place, and cleared before
// the run's last word.
#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace chess {

struct ProgressOptions {
    // Standard error is a terminal; without one no line is ever shown.
    bool terminal = false;
    // How long a run goes before the line first shows, and how often at
    // most it is rewritten.
    std::chrono::milliseconds after{2000};
    std::chrono::milliseconds every{250};
};

class ProgressLine {
public:
    ProgressLine(std::ostream& err, const ProgressOptions& options);
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;
    ~ProgressLine() { Clear(); }

    // While the script is checked: the tokens found so far.
    void Checking(std::int64_t tokens);
    // While the game plays it: the tokens read of all of them.
    void Playing(std::int64_t done, std::int64_t total);
    // Takes the line off the terminal, if it is on it.
    void Clear();
    // Whether a line may show at all.
    bool active() const { return options_.terminal; }

private:
    bool Due();
    void Show(const std::string& text);

    using Clock = std::chrono::steady_clock;
    std::ostream& err_;
    ProgressOptions options_;
    Clock::time_point start_;
    Clock::time_point shown_at_{};
    std::size_t shown_width_ = 0;  // of the line on the terminal, 0 for none
};

}  // namespace chess
