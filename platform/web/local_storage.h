// The browser's localStorage as the journal's storage. A page where it is
// switched off (or full) stores nothing, and the status line says why.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/web/storage_journal.h"

namespace chess::web {

class LocalStorage final : public TextStorage {
public:
    std::optional<std::string> Get(std::string_view name) override;
    StorageTrouble Set(std::string_view name, std::string_view text) override;
    void Remove(std::string_view name) override;
    StorageTrouble Join(const std::vector<std::string>& from, std::string_view to) override;
};

}  // namespace chess::web
