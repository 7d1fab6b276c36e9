// The page's storage (IndexedDB, through page.js) as the journal's. The page
// keeps a copy that the game reads and writes at once, and writes it to the
// database after each step; a write the database refuses is told to the
// journal (StorageJournal::Written), and the next one tries it again. A
// page where the database is switched off stores nothing, and the status
// line says why.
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
