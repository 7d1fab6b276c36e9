// A key script's input, to be read twice: once to check every token before
// anything is done, then again as the game plays it. From --keys TEXT, a
// keys file, or standard input as a stream or a file descriptor. What cannot
// be read again (a pipe, a stream) is kept in an unlinked temporary file on
// the first reading, so memory stays the same whatever the script's length.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "journal/key_script.h"

namespace chess {

class KeysInput {
public:
    KeysInput() = default;
    KeysInput(const KeysInput&) = delete;
    KeysInput& operator=(const KeysInput&) = delete;
    ~KeysInput();

    // The name messages give it.
    std::string name;

    void SetText(std::string_view text) { text_ = text; }
    void SetStream(std::istream& in) { stream_ = &in; }
    // Read from where it stands; not closed here.
    void SetFd(int fd);
    // Nothing, or the reason the file cannot be opened.
    std::optional<std::string> Open(const std::string& path);

    // The regular file the keys come from, if they do.
    const std::optional<struct stat>& file() const { return file_; }

    // The first reading's source, or the reason there is none.
    std::variant<KeySource*, std::string> First();
    // The second reading's source, or the reason there is none.
    std::variant<KeySource*, std::string> Second();

private:
    template <typename Source, typename... Args>
    KeySource& Make(Args&&... args) {
        sources_.push_back(std::make_unique<Source>(std::forward<Args>(args)...));
        return *sources_.back();
    }

    std::optional<std::string_view> text_;
    std::istream* stream_ = nullptr;
    int fd_ = -1;
    int owned_fd_ = -1;
    std::optional<struct stat> file_;
    off_t start_ = -1;
    int copy_ = -1;
    std::vector<std::unique_ptr<KeySource>> sources_;
};

// Reads a whole script through `reader`, checking every token: End, or the
// status it stopped on (BadToken, ReadFailed).
KeyScriptReader::Status CheckScript(KeyScriptReader& reader);

}  // namespace chess
