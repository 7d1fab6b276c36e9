// Named texts kept in memory, for tests and benchmarks of the tab's journal
// without a browser; it can be made to refuse writes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "journal/kept_games.h"
#include "platform/web/storage_journal.h"

namespace chess::test {

class MemoryStorage final : public web::TextStorage {
public:
    std::optional<std::string> Get(std::string_view name) override {
        if (kept_read_later && kept_games::TabGameNumber(name) != 0) return std::nullopt;
        const auto it = texts.find(std::string(name));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    web::StorageTrouble Set(std::string_view name, std::string_view text) override {
        if (trouble != web::StorageTrouble::None) return trouble;
        if (name == refused) return web::StorageTrouble::Refused;
        std::size_t total = text.size();
        for (const auto& [other, stored] : texts) {
            if (other != name) total += stored.size();
        }
        if (total > limit) return web::StorageTrouble::Full;
        texts[std::string(name)] = std::string(text);
        return web::StorageTrouble::None;
    }
    void Remove(std::string_view name) override { texts.erase(std::string(name)); }
    web::StorageTrouble Join(const std::vector<std::string>& from, std::string_view to) override {
        std::string joined;
        for (const std::string& name : from)
            joined += Get(name).value_or(std::string());
        return Set(to, joined);
    }

    std::map<std::string, std::string> texts;
    web::StorageTrouble trouble = web::StorageTrouble::None;  // every write fails so
    std::string refused;                                      // a name the storage does not take
    std::size_t limit = std::size_t(-1);                      // bytes of all texts together
    // As the tab's copy: a kept game's text is not at hand (it is read
    // from the database when wanted).
    bool kept_read_later = false;
};

}  // namespace chess::test
