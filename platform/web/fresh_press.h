// After a game ends, the next one starts on a fresh press only: a key that
// goes down while no other key is held (every key that was held when the
// game ended has been let go first), or a press on the picture. A held
// key's repeats are never one.
#pragma once

#include <algorithm>
#include <vector>

namespace chess::web {

class FreshPress {
public:
    // A key went down at `position`: whether no key was held before it.
    bool Down(int position) {
        const bool fresh = held_.empty();
        if (std::find(held_.begin(), held_.end(), position) == held_.end())
            held_.push_back(position);
        return fresh;
    }
    void Up(int position) { std::erase(held_, position); }
    // No key is known to be held any more (the page lost the focus).
    void Clear() { held_.clear(); }

private:
    std::vector<int> held_;
};

}  // namespace chess::web
