// Named texts kept in memory, for tests and benchmarks of the tab's journal
// without a browser; it can be made to refuse writes.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/web/storage_journal.h"

namespace chess::test {

class MemoryStorage final : public web::TextStorage {
public:
    std::optional<std::string> Get(std::string_view name) override {
        const auto it = texts.find(std::string(name));
        if (it == texts.end()) return std::nullopt;
        return it->second;
    }
    bool Set(std::string_view name, std::string_view text) override {
        if (full || name == refused) return false;
        texts[std::string(name)] = std::string(text);
        return true;
    }
    void Remove(std::string_view name) override { texts.erase(std::string(name)); }

    std::map<std::string, std::string> texts;
    bool full = false;
    std::string refused;  // a name the storage does not take
};

}  // namespace chess::test
