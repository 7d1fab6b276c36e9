#include "control/journal.h"

#include <utility>

#include "platform/keys.h"
#include "replay/key_script.h"

namespace chess {

namespace {

constexpr bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool IsPromotionLetter(std::string_view key) {
    return key == "Q" || key == "H" || key == "E" || key == "F";
}

}  // namespace

std::string JournalToken(std::string_view key) {
    std::string name = KeyName(key);
    if (name.empty()) return "F3";
    return name;
}

std::variant<JournalKeys, std::string> ReadJournal(std::string_view text) {
    std::size_t size = text.size();
    if (size > 0 && !IsSpace(text[size - 1])) {
        // Cut mid-write: the partial last token (or comment) goes.
        while (size > 0 && !IsSpace(text[size - 1]))
            --size;
    }
    auto parsed = ParseKeyScript(text.substr(0, size));
    if (const auto* error = std::get_if<KeyScriptError>(&parsed)) return Describe(*error);
    std::vector<std::string> keys;
    for (const Input& input : std::get<KeyScript>(parsed).inputs) {
        if (const auto* key = std::get_if<std::string>(&input)) keys.push_back(*key);
    }
    return JournalKeys{std::move(keys), size};
}

void JournalKeyboard::Resume(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        fed_.push_back({key, false});
}

void JournalKeyboard::Play(const std::vector<std::string>& keys) {
    for (const std::string& key : keys)
        fed_.push_back({key, true});
}

bool JournalKeyboard::IsPutDown(std::string_view key) const {
    if (game_ == nullptr) return false;
    switch (game_->phase) {
        case Phase::Main:
            return key == " " && game_->state.SelectionState == 1;
        case Phase::Promotion:
            return IsPromotionLetter(key);
        default:
            return false;
    }
}

std::string JournalKeyboard::PollKey() {
    std::string key;
    last_resumed_ = false;
    if (!fed_.empty()) {
        Fed fed = std::move(fed_.front());
        fed_.pop_front();
        if (!fed.journal) {
            last_resumed_ = true;
            return std::move(fed.key);
        }
        key = std::move(fed.key);
    } else {
        key = live_.PollKey();
    }
    if (store_ == nullptr || key.empty()) return key;
    std::string line = JournalToken(key);
    line += '\n';
    store_->Append(line);
    if (IsPutDown(key)) store_->Flush();
    return key;
}

void JournalKeyboard::Close() {
    if (store_ == nullptr) return;
    if (game_ != nullptr && game_->phase == Phase::Exited) {
        store_->Finish();
    } else {
        store_->Flush();
    }
}

JournalStart StartJournal(JournalStore& store, bool new_game, std::string_view header) {
    JournalStart start;
    const auto not_journalled = [&](const std::string& why) {
        start.messages.push_back(why + "; this game is not journalled");
        start.journalled = false;
    };
    const auto fresh = [&] {
        if (const auto error = store.Begin(header)) {
            not_journalled(*error);
        } else {
            start.journalled = true;
        }
        return std::move(start);
    };
    if (new_game) return fresh();
    JournalStore::Existing existing = store.Read();
    if (!existing.text && !existing.problem) return fresh();
    std::string problem;
    if (existing.problem) {
        problem = *existing.problem;
    } else {
        auto read = ReadJournal(*existing.text);
        if (auto* keys = std::get_if<JournalKeys>(&read)) {
            start.resume = std::move(keys->keys);
            if (const auto error = store.Continue(keys->size)) {
                not_journalled(*error);
            } else {
                start.journalled = true;
            }
            return start;
        }
        problem = std::get<std::string>(read);
    }
    if (const auto kept = store.SetAside()) {
        start.messages.push_back(store.Name() + ": " + problem + "; kept as " + *kept +
                                 ", a new game starts");
        return fresh();
    }
    not_journalled(store.Name() + ": " + problem + ", and it cannot be moved aside");
    return start;
}

}  // namespace chess
