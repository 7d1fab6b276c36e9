/*
 * Turns script bytes into key strings and pointer presses. A KeySource gives the bytes in pieces,
 * KeyScriptReader splits them at blanks, line ends and comments, and FinishToken looks up each
 * token first as a key, then as a press. MarkSkippingSource can stand between the two to drop a
 * leading byte order mark. ParseKeyScript runs the same reader over text in memory, and Describe
 * words the message for a refused token.
 */
#include "journal/key_script.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <utility>

#include "platform/keys.h"
#include "platform/screen.h"

namespace chess {

namespace {

constexpr bool IsPrintable(char c) {
    return c >= '!' && c <= '~';
}

int Clamped(std::int64_t count) {
    return static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
}

// At most this many characters of a bad token are shown.
constexpr std::size_t kShownTokenChars = 40;

}  // namespace

std::optional<std::string> KeyForToken(std::string_view token) {
    for (const NamedKey& named : kNamedKeys) {
        if (named.name == token) return named.KeyString();
    }
    // Any other single printable character stands for itself; '#' cannot, since it starts a
    // comment.
    if (token.size() == 1 && IsPrintable(token[0]) && token[0] != '#') return std::string(token);
    return std::nullopt;
}

std::optional<PointerPress> PressForToken(std::string_view token) {
    PointerPress press;
    constexpr std::string_view kClick = "Click:";
    constexpr std::string_view kRightClick = "RightClick:";
    if (token.starts_with(kClick)) {
        token.remove_prefix(kClick.size());
    } else if (token.starts_with(kRightClick)) {
        token.remove_prefix(kRightClick.size());
        press.secondary = true;
    } else {
        return std::nullopt;
    }
    // A number of 1 to 3 digits below limit; the rest of the text after it.
    const auto number = [&token](int limit, int& value) {
        std::size_t digits = 0;
        value = 0;
        while (digits < token.size() && token[digits] >= '0' && token[digits] <= '9') {
            // A fourth digit is refused before it is added, so value stays below 1000. Leading
            // zeros count as digits: 007 is 7, but 0007 is refused.
            if (digits == 3) return false;
            value = value * 10 + (token[digits] - '0');
            ++digits;
        }
        token.remove_prefix(digits);
        return digits > 0 && value < limit;
    };
    if (!number(Screen::kWidth, press.x)) return std::nullopt;
    if (!token.starts_with(',')) return std::nullopt;
    token.remove_prefix(1);
    // Each step takes its part off the front: "12,34" becomes ",34", then "34", then nothing.
    // Anything left over, as in "12,34x", refuses the token.
    if (!number(Screen::kHeight, press.y) || !token.empty()) return std::nullopt;
    return press;
}

namespace {

// What is wrong with a press token whose coordinates are whole numbers
// outside the picture ("x must be 0..639"); nothing for any other token.
std::optional<std::string> PressOutOfRange(std::string_view token) {
    for (const std::string_view prefix :
         {std::string_view("Click:"), std::string_view("RightClick:")}) {
        if (!token.starts_with(prefix)) continue;
        std::string_view rest = token.substr(prefix.size());
        const auto number = [&rest](long& value) {
            std::size_t digits = 0;
            value = 0;
            // Nine digits fit even a 32-bit long. A tenth stays in rest, where the check for a
            // comma or for the end turns the token away.
            while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9' &&
                   digits < 9) {
                value = value * 10 + (rest[digits] - '0');
                ++digits;
            }
            rest.remove_prefix(digits);
            return digits > 0;
        };
        long x = 0;
        long y = 0;
        if (!number(x) || !rest.starts_with(',')) return std::nullopt;
        rest.remove_prefix(1);
        if (!number(y) || !rest.empty()) return std::nullopt;
        // For Click:640,400 only x is named, as it is checked first.
        if (x >= Screen::kWidth) return "x must be 0.." + std::to_string(Screen::kWidth - 1);
        if (y >= Screen::kHeight) return "y must be 0.." + std::to_string(Screen::kHeight - 1);
    }
    // Also reached by a press refused for its digits alone: in Click:0007,5 the x is 7, within
    // range, so the general message is used.
    return std::nullopt;
}

}  // namespace

std::string Describe(const KeyScriptError& error) {
    const std::string where = "(token " + std::to_string(error.token_number) + ", line " +
                              std::to_string(error.line) + ", column " +
                              std::to_string(error.column) + ")";
    // length exceeds the kept bytes only for a cut token, whose beginning could look like a press
    // it is not.
    if (error.length <= error.token.size()) {
        if (const auto problem = PressOutOfRange(error.token))
            return error.token + ": " + *problem + " " + where;
    }
    std::string shown;
    std::size_t used = 0;
    for (const char c : error.token) {
        // Checked before each byte is added, and an escape adds four characters, so 39 plain ones
        // and an escape make 43.
        if (shown.size() >= kShownTokenChars) break;
        if (IsPrintable(c) && c != '"' && c != '\\') {
            shown += c;
        } else {
            // \xHH by hand: no printf in the browser's build for one byte.
            constexpr char kHex[] = "0123456789ABCDEF";
            // Unsigned, so that a byte from 0x80 up gives a valid index: 0xE9 splits into 14 and
            // 9, shown as \xE9.
            const auto byte = static_cast<unsigned char>(c);
            shown += "\\x";
            shown += kHex[byte >> 4];
            shown += kHex[byte & 15];
        }
        ++used;
    }
    // used counts bytes of the token, not characters shown: of 20 bytes that all need escapes, 10
    // fill the 40 characters and "…" follows.
    if (used < std::max(error.token.size(), error.length)) shown += "…";
    return "unknown key token \"" + shown + "\" " + where;
}

std::optional<std::size_t> TextKeySource::Read(std::span<char> buffer) {
    const std::size_t count = std::min(buffer.size(), text_.size());
    std::copy_n(text_.data(), count, buffer.data());
    // The view shrinks past what was copied, so at the end it is empty and the count is 0. It owns
    // nothing: the text must outlive the source.
    text_.remove_prefix(count);
    return count;
}

std::optional<std::size_t> FdKeySource::Read(std::span<char> buffer) {
    for (;;) {
        const ssize_t count = read(fd_, buffer.data(), buffer.size());
        if (count >= 0) return static_cast<std::size_t>(count);
        // A signal came before any byte was read, so the read is simply tried again.
        if (errno == EINTR) continue;
        error_ = std::strerror(errno);
        return std::nullopt;
    }
}

std::optional<std::size_t> MarkSkippingSource::Read(std::span<char> buffer) {
    if (!checked_) {
        // A source may give one byte at a time, so reading goes on until three are held or it
        // ends. After an error checked_ is still false and the bytes so far are kept.
        while (head_size_ < head_.size() && !ended_) {
            const std::optional<std::size_t> count =
                source_.Read(std::span<char>(head_.data() + head_size_, head_.size() - head_size_));
            if (!count) {
                error_ = source_.error();
                return std::nullopt;
            }
            ended_ = *count == 0;
            head_size_ += *count;
        }
        checked_ = true;
        if (head_size_ == head_.size() &&
            std::string_view(head_.data(), head_.size()) == "\xEF\xBB\xBF") {
            // An empty head hands out nothing, so reading goes straight on to the bytes after the
            // mark.
            head_size_ = 0;
        }
    }
    // A small buffer can take several calls to empty the head; the source is not read again until
    // it is empty.
    if (head_used_ < head_size_) {
        const std::size_t count = std::min(buffer.size(), head_size_ - head_used_);
        std::copy_n(head_.data() + head_used_, count, buffer.data());
        head_used_ += count;
        return count;
    }
    if (ended_) return 0;
    const std::optional<std::size_t> count = source_.Read(buffer);
    if (!count) error_ = source_.error();
    return count;
}

bool KeyScriptReader::Refill() {
    const std::optional<std::size_t> count =
        source_.Read(std::span<char>(buffer_.get(), kBufferBytes));
    if (!count) {
        done_ = Status::ReadFailed;
        return false;
    }
    pos_ = 0;
    end_ = *count;
    // False means the end or a failure; Next tells them apart by done_, which is set here only for
    // a failure.
    return end_ > 0;
}

KeyScriptReader::Status KeyScriptReader::Next() {
    if (done_) return *done_;
    token_.clear();
    token_length_ = 0;
    std::int64_t start_line = 0;
    std::int64_t start_column = 0;
    for (;;) {
        if (pos_ == end_ && !Refill()) {
            if (done_) return *done_;  // a read error, even inside a token
            // The last token needs no line end after it. The following call reads the source
            // again, gets nothing and returns End.
            if (token_length_ > 0) return FinishToken(start_line, start_column);
            done_ = Status::End;
            return Status::End;
        }
        const char c = buffer_.get()[pos_++];
        // A line ends at \n, \r or \r\n.
        const bool after_cr = after_cr_;
        after_cr_ = c == '\r';
        if (c == '\n' || c == '\r') {
            if (!(c == '\n' && after_cr)) ++line_;
            column_ = 0;
            in_comment_ = false;
            // line_ has already moved on here, which is why the token's start was noted at its
            // first byte.
            if (token_length_ > 0) return FinishToken(start_line, start_column);
            continue;
        }
        ++column_;
        if (in_comment_) continue;
        if (IsScriptSpace(c) || c == '#') {
            // '#' ends a token even without a blank before it: "F3#x" gives F3, and the next call
            // skips the comment.
            in_comment_ = c == '#';
            if (token_length_ > 0) return FinishToken(start_line, start_column);
            continue;
        }
        if (token_length_ == 0) {
            start_line = line_;
            start_column = column_;
        }
        // Bytes past the limit are counted but not kept, so a huge token takes no more memory.
        // Being apart from buffer_, token_ also joins a token split by a refill.
        if (token_.size() < kKeptTokenBytes) token_ += c;
        ++token_length_;
    }
}

KeyScriptReader::Status KeyScriptReader::FinishToken(std::int64_t line, std::int64_t column) {
    ++tokens_;
    token_line_ = line;
    std::optional<Input> input;
    // A cut token is refused without a lookup, since its kept part is not what the script says.
    if (token_length_ == token_.size()) {
        if (std::optional<std::string> key = KeyForToken(token_)) {
            input = std::move(*key);
        } else if (std::optional<PointerPress> press = PressForToken(token_)) {
            input = *press;
        }
    }
    if (!input) {
        bad_ = KeyScriptError{token_, Clamped(tokens_), Clamped(line), Clamped(column),
                              token_length_ > token_.size() ? token_length_ : 0};
        done_ = Status::BadToken;
        return Status::BadToken;
    }
    input_ = std::move(*input);
    return Status::Token;
}

std::variant<KeyScript, KeyScriptError> ParseKeyScript(std::string_view text) {
    TextKeySource source(text);
    KeyScriptReader reader(source);
    KeyScript script;
    for (;;) {
        switch (reader.Next()) {
            case KeyScriptReader::Status::Token:
                // Copied into a string of its own, because the reader clears the token's text on
                // the next call.
                script.tokens.emplace_back(reader.token());
                script.inputs.push_back(reader.input());
                break;
            case KeyScriptReader::Status::BadToken:
                return reader.bad_token();
            case KeyScriptReader::Status::End:
            case KeyScriptReader::Status::ReadFailed:  // text cannot fail
                return script;
        }
    }
}

}  // namespace chess
