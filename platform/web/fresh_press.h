// After a game ends, the next one starts on a fresh press only: a key that
// goes down while no other key is held (every key that was held when the
// game ended has been let go first), or a press on the picture. A held
// key's repeats are never one.
#pragma once

#include <algorithm>

namespace chess::web {

class FreshPress {
public:
    // A key went down at `position`: whether no key was held before it.
    bool Down(int position) {
        const bool fresh = count_ == 0;
        if (std::find(held_, held_ + count_, position) == held_ + count_ && count_ < kMost)
            held_[count_++] = position;
        return fresh;
    }
    void Up(int position) {
        int* const end = held_ + count_;
        int* const at = std::find(held_, end, position);
        if (at == end) return;
        *at = end[-1];
        --count_;
    }
    // No key is known to be held any more (the page lost the focus).
    void Clear() { count_ = 0; }

private:
    // More keys than fingers are held only by a keyboard that loses its
    // key-ups; those are let go at the next blur.
    static constexpr int kMost = 16;
    int held_[kMost] = {};
    int count_ = 0;
};

}  // namespace chess::web
