// The browser's localStorage as the journal's storage. A page where it is
// switched off (or full) stores nothing, and says so in the console.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/web/storage_journal.h"

namespace chess::web {

class LocalStorage final : public TextStorage {
public:
    std::optional<std::string> Get(std::string_view name) override;
    bool Set(std::string_view name, std::string_view text) override;
    void Remove(std::string_view name) override;
};

}  // namespace chess::web
