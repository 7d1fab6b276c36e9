// Key scripts: white-space separated key tokens, `#` comments to the end of
// a line (a line ends at \n, \r or \r\n), each token naming the key string
// one keyboard poll returns. Scripts are read a piece at a time, so a script
// of any length takes the same memory.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pointer.h"

namespace chess {

// The blanks between a key script's tokens (and around its comments).
constexpr bool IsScriptSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The key string for one token, or nothing for a token that names no key.
// Every kind of token is told apart here.
std::optional<std::string> KeyForToken(std::string_view token);

// The press for a press token, `Click:X,Y` or `RightClick:X,Y` with X 0..639
// and Y 0..349 in decimal digits; nothing for any other token.
std::optional<PointerPress> PressForToken(std::string_view token);

struct KeyScript {
    std::vector<std::string> tokens;  // as written
    std::vector<Input> inputs;        // the key string or press of each token
};

// A token that names no key and no press, and where it stands (all counted
// from 1; a count past INT_MAX is given as INT_MAX).
struct KeyScriptError {
    // The token as written; of a longer one, its first kKeptTokenBytes bytes.
    std::string token;
    int token_number = 0;
    int line = 0;
    int column = 0;
    // The whole token's length in bytes, when more than `token` holds.
    std::size_t length = 0;
};

inline constexpr std::size_t kKeptTokenBytes = 40;

// "unknown key token "F11" (token 3, line 1, column 9)"; bytes outside
// printable ASCII are shown as \xHH, and a long token as its first 40 or so
// characters and "…".
std::string Describe(const KeyScriptError& error);

// Where a script's bytes come from, a piece at a time.
class KeySource {
public:
    virtual ~KeySource() = default;
    // Reads into `buffer`: the number of bytes (0 at the end), or nothing
    // after a read error, whose reason error() then gives.
    virtual std::optional<std::size_t> Read(std::span<char> buffer) = 0;
    const std::string& error() const { return error_; }

protected:
    std::string error_;
};

// A script in memory.
class TextKeySource final : public KeySource {
public:
    explicit TextKeySource(std::string_view text) : text_(text) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override;

private:
    std::string_view text_;
};

// An open file descriptor, read from where it stands; not closed here.
class FdKeySource final : public KeySource {
public:
    explicit FdKeySource(int fd) : fd_(fd) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override;

private:
    int fd_;
};

// A stream; its bad state is a read error.
class StreamKeySource final : public KeySource {
public:
    explicit StreamKeySource(std::istream& in) : in_(in) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override;

private:
    std::istream& in_;
};

// Another source without the UTF-8 byte order mark (EF BB BF) that a
// script saved by some editors starts with; a mark anywhere else stays in.
class MarkSkippingSource final : public KeySource {
public:
    explicit MarkSkippingSource(KeySource& source) : source_(source) {}
    std::optional<std::size_t> Read(std::span<char> buffer) override;

private:
    KeySource& source_;
    std::array<char, 3> head_{};  // the first bytes, until handed out
    std::size_t head_size_ = 0;
    std::size_t head_used_ = 0;
    bool checked_ = false;
    bool ended_ = false;  // the source has said it has no more
};

// Reads a script's tokens one at a time, holding only a buffer's worth of it.
class KeyScriptReader {
public:
    enum class Status { Token, End, BadToken, ReadFailed };

    explicit KeyScriptReader(KeySource& source) : source_(source) {}
    KeyScriptReader(const KeyScriptReader&) = delete;
    KeyScriptReader& operator=(const KeyScriptReader&) = delete;

    // The next token. After End, BadToken or ReadFailed it stays there.
    Status Next();

    // The token Next found and its key string or press.
    std::string_view token() const { return token_; }
    const Input& input() const { return input_; }
    // The token that names no key and no press, after BadToken.
    const KeyScriptError& bad_token() const { return bad_; }
    // Why the source could not be read, after ReadFailed.
    const std::string& read_error() const { return source_.error(); }
    // Tokens found so far, a bad one included.
    std::int64_t tokens_read() const { return tokens_; }
    // The line (from 1) the token Next found last starts on, a bad one
    // included.
    std::int64_t token_line() const { return token_line_; }

private:
    bool Refill();
    Status FinishToken(std::int64_t line, std::int64_t column);

    KeySource& source_;
    static constexpr std::size_t kBufferBytes = 64 * 1024;
    // Not cleared: only what the source put in is read. (A vector of this
    // size would be cleared byte by byte in the tab's size build, a good
    // part of reading its journal at a start.)
    std::unique_ptr<char[]> buffer_{new char[kBufferBytes]};
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    std::optional<Status> done_;
    bool in_comment_ = false;
    bool after_cr_ = false;  // the byte read last was \r
    // Counted wide: a script of billions of bytes on one line is still read.
    std::int64_t line_ = 1;
    std::int64_t column_ = 0;  // of the byte read last
    std::int64_t tokens_ = 0;
    std::int64_t token_line_ = 0;
    std::string token_;
    std::size_t token_length_ = 0;
    Input input_;
    KeyScriptError bad_;
};

// A whole script, read through KeyScriptReader.
std::variant<KeyScript, KeyScriptError> ParseKeyScript(std::string_view text);

}  // namespace chess
