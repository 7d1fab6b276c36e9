// What the tab does around the game to keep it: the journal's lock (one tab
// of the page writes the journal, the others only show the game, and what
// the player does there goes nowhere) and the keys file to download. (A
// file opened on the page is read as it is played: opened_keys.h.)
#pragma once

#include <string>

#include "platform/web/storage_journal.h"

namespace chess::web {

class TabKeeping {
public:
    // One in the tab: the page's calls go to it.
    explicit TabKeeping(StorageJournal& journal);
    ~TabKeeping();
    TabKeeping(const TabKeeping&) = delete;
    TabKeeping& operator=(const TabKeeping&) = delete;

    // The page's calls. The text Save keys downloads: the game as played;
    // null where the page reads the storage itself.
    const std::string* CurrentText() const { return journal_.stuck() ? nullptr : &journal_.text(); }
    // Another tab took the game over: this one stops writing.
    void LockLost() {
        lock_lost_ = true;
        journal_.GiveAway();
    }
    // Another tab plays the game: this one only shows it.
    void SetReadOnly() { read_only_ = true; }
    // Whether what the player does here goes to the game: not while another
    // tab has it.
    bool takes_input() const { return !read_only_ && !lock_lost_; }

private:
    StorageJournal& journal_;
    bool lock_lost_ = false;
    bool read_only_ = false;
};

}  // namespace chess::web
