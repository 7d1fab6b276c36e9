// A small strict JSON reader for tests that check what the replay tool
// writes: objects keep their members in order, numbers are doubles.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace chess::test {

// Turns JSON text into a tree of Json values and lets a test look inside it by index or by member
// name. JsonReader walks the text once with a single offset: Value looks at the next character,
// picks the reader for that kind of value, and the array and object readers call Value again for
// what they hold. Bad text ends in std::runtime_error, while asking a finished tree for the wrong
// kind of value throws the standard library's own exceptions.
struct JsonMember;

struct Json {
    using Array = std::vector<Json>;
    // Members as (name, value) pairs in their order; a struct rather than a
    // std::pair, which would need Json complete here.
    using Object = std::vector<JsonMember>;
    // The alternative held is the JSON type itself, so no separate tag can disagree with it. With
    // nullptr_t first, a default-made Json is null.
    std::variant<std::nullptr_t, bool, double, std::string, Array, Object> value;

    // Defined below JsonMember, because comparing an Object compares its members and needs their
    // full type.
    bool operator==(const Json& other) const;
    // The accessors from Number on throw std::bad_variant_access when another type is held, so a
    // test that needs to branch asks IsNull first.
    bool IsNull() const { return std::holds_alternative<std::nullptr_t>(value); }
    double Number() const { return std::get<double>(value); }
    // Drops the fraction toward zero: 2.9 gives 2 and -2.9 gives -2. What is left must fit an int.
    int Int() const { return static_cast<int>(std::get<double>(value)); }
    const std::string& String() const { return std::get<std::string>(value); }
    const Array& Items() const { return std::get<Array>(value); }
    const Object& Members() const;
    // Uses at(), so an index past the end throws std::out_of_range instead of reading beyond the
    // array.
    const Json& operator[](std::size_t i) const { return Items().at(i); }
    const Json& operator[](std::string_view name) const;
    bool Has(std::string_view name) const;
};

struct JsonMember {
    std::string first;
    Json second;
    bool operator==(const JsonMember&) const = default;
};

inline bool Json::operator==(const Json& other) const {
    // Both the type and the content must match. Objects compare as vectors, so the same members in
    // another order are unequal.
    return value == other.value;
}
inline const Json::Object& Json::Members() const {
    return std::get<Object>(value);
}
inline const Json& Json::operator[](std::string_view name) const {
    // Binds by reference, so the result points into this Json and lasts only as long as it does.
    // If a name occurs twice, the first one wins.
    for (const auto& [key, member] : Members()) {
        if (key == name) return member;
    }
    throw std::out_of_range("no member " + std::string(name));
}
inline bool Json::Has(std::string_view name) const {
    // Throws on a value that is not an object, rather than answering false.
    for (const auto& member : Members()) {
        if (member.first == name) return true;
    }
    return false;
}

class JsonReader {
public:
    // Throws std::runtime_error for anything but exactly one JSON value
    // (surrounding white space allowed).
    static Json Parse(std::string_view text) {
        JsonReader reader(text);
        Json value = reader.Value();
        // Without this skip, trailing white space would count as extra text. For "1 2" it moves to
        // offset 2, and the check below fails there.
        reader.Space();
        if (reader.pos_ != text.size()) reader.Fail("text after the value");
        return value;
    }

private:
    // Keeps a view, not a copy. The reader lives only inside Parse, and the strings it returns are
    // copies, so the result outlives the text.
    explicit JsonReader(std::string_view text) : text_(text) {}

    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(pos_));
    }
    void Space() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\n' ||
                                       text_[pos_] == '\r' || text_[pos_] == '\t')) {
            ++pos_;
        }
    }
    // Skips white space but does not consume the character it returns; callers advance pos_
    // themselves.
    char Peek() {
        Space();
        if (pos_ >= text_.size()) Fail("unexpected end");
        return text_[pos_];
    }
    void Expect(char c) {
        if (Peek() != c) Fail(std::string("expected ") + c);
        ++pos_;
    }
    bool Word(std::string_view word) {
        // substr stops at the end of the text, so a shorter remainder just compares unequal. On a
        // mismatch pos_ stays put and the next word can be tried.
        if (text_.substr(pos_, word.size()) != word) return false;
        pos_ += word.size();
        return true;
    }

    Json Value() {
        // Peek leaves pos_ on the value's first character, which Word and NumberValue rely on
        // since neither skips white space.
        const char c = Peek();
        if (c == '{') return Json{ObjectValue()};
        if (c == '[') return Json{ArrayValue()};
        if (c == '"') return Json{StringValue()};
        if (Word("null")) return Json{nullptr};
        if (Word("true")) return Json{true};
        if (Word("false")) return Json{false};
        return Json{NumberValue()};
    }
    Json::Object ObjectValue() {
        Expect('{');
        Json::Object members;
        if (Peek() == '}') {
            ++pos_;
            return members;
        }
        for (;;) {
            // After a comma another name must follow, so {"a":1,} fails here.
            if (Peek() != '"') Fail("expected a member name");
            std::string name = StringValue();
            Expect(':');
            // Value may recurse into further objects and arrays, so nesting depth is call depth.
            // Repeated names are all kept.
            members.push_back(JsonMember{std::move(name), Value()});
            if (Peek() == '}') break;
            Expect(',');
        }
        ++pos_;
        return members;
    }
    Json::Array ArrayValue() {
        Expect('[');
        Json::Array items;
        if (Peek() == ']') {
            ++pos_;
            return items;
        }
        for (;;) {
            // In [1,] the reader arrives here at the closing bracket, and NumberValue rejects it
            // with "expected a value".
            items.push_back(Value());
            if (Peek() == ']') break;
            Expect(',');
        }
        ++pos_;
        return items;
    }
    std::string StringValue() {
        Expect('"');
        std::string out;
        for (;;) {
            if (pos_ >= text_.size()) Fail("unterminated string");
            // Reads text_ directly instead of through Peek, which would swallow spaces inside the
            // string.
            const char c = text_[pos_++];
            if (c == '"') return out;
            // Where char is signed, bytes from 0x80 up are negative and would be refused without
            // the cast.
            if (static_cast<unsigned char>(c) < 0x20) Fail("raw control character in string");
            if (c != '\\') {
                out += c;
                continue;
            }
            if (pos_ >= text_.size()) Fail("unterminated escape");
            const char e = text_[pos_++];
            switch (e) {
                case '"':
                case '\\':
                case '/':
                    out += e;
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    if (pos_ + 4 > text_.size()) Fail("short \\u escape");
                    const std::string hex(text_.substr(pos_, 4));
                    pos_ += 4;
                    const long code = std::strtol(hex.c_str(), nullptr, 16);
                    if (code > 0xFF) Fail("\\u escape above 0xFF is not used here");
                    out += static_cast<char>(code);
                    break;
                }
                default:
                    Fail("bad escape");
            }
        }
    }
    double NumberValue() {
        // strtod needs a terminated string, which a string_view does not promise, hence the copy.
        const std::string rest(text_.substr(pos_, 32));
        char* end = nullptr;
        const double number = std::strtod(rest.c_str(), &end);
        if (end == rest.c_str()) Fail("expected a value");
        // Advances by what strtod used: for "12.5," that is 4, leaving pos_ on the comma.
        pos_ += static_cast<std::size_t>(end - rest.c_str());
        return number;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace chess::test
