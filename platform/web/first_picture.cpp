/*
 * Builds a start page that carries a picture inside it. FirstPicturePng packs the picture and its
 * palette into a PNG through PalettePng, with the compression supplied by the caller.
 * FirstPictureHtml then strips the template's comment lines and fills its placeholders with script
 * strings and the PNG as Base64. A template that lacks a placeholder gives no page at all.
 */
#include "platform/web/first_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/palette.h"

namespace chess::web {

namespace {

// The checksum PNG requires, taken a byte at a time from a table built on first use. For the four
// bytes IEND it gives 0xAE426082.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> kTable = [] {
        std::array<std::uint32_t, 256> table{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[n] = c;
        }
        return table;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = kTable[(crc ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

// PNG stores numbers high byte first: 640 becomes 00 00 02 80.
void PutBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the checksum covers the type as well, so the two are
// joined before Crc32 runs.
void PutChunk(std::string& out, std::string_view type, std::string_view data) {
    PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::string typed(type);
    typed += data;
    out += typed;
    PutBigEndian(out, Crc32(typed));
}

// Drops the lines that are only a // comment, and every line's indent.
std::string WithoutComments(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        // A last line without a newline ends at the text's size, and the second minimum stops the
        // removal from running past it.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        const std::size_t start = line.find_first_not_of(" \t");
        // Blank lines are dropped too. A comment that follows code on its line stays.
        if (start == std::string_view::npos) continue;
        line.remove_prefix(start);
        if (line.starts_with("//")) continue;
        out += line;
        out += '\n';
    }
    return out;
}

bool ReplaceAll(std::string& text, std::string_view placeholder, std::string_view value) {
    bool found = false;
    // The search goes on behind the inserted value, so a value containing the placeholder can't
    // loop for ever.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
        found = true;
    }
    return found;
}

}  // namespace

// The caller must supply rows already packed to `bits` per pixel, each with its filter byte in
// front, and a palette of three bytes a colour; nothing is checked here.
std::string PalettePng(int width, int height, int bits, std::string_view palette,
                       std::string_view rows, const ZlibCompress& compress) {
    std::string header;
    PutBigEndian(header, static_cast<std::uint32_t>(width));
    PutBigEndian(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(bits);
    // Colour type 3 (a palette); the one compression, filter and interlace.
    header += std::string{'\x03', '\0', '\0', '\0'};
    std::string png = "\x89PNG\r\n\x1a\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "PLTE", palette);
    PutChunk(png, "IDAT", compress(rows));
    PutChunk(png, "IEND", "");
    return png;
}

std::string FirstPicturePng(const Screen::Picture& picture, const ZlibCompress& compress) {
    constexpr int kW = Screen::kWidth;
    constexpr int kH = Screen::kHeight;
    static_assert(kW % 2 == 0);
    // Each row: filter type 0 (none), then two pixels a byte, the left one
    // in the high four bits.
    std::string rows;
    // 350 rows of 1 + 320 bytes, 112350 in all.
    rows.reserve(static_cast<std::size_t>(kH) * (1 + kW / 2));
    for (int y = 0; y < kH; ++y) {
        rows += '\0';
        const std::uint8_t* row = picture.data() + static_cast<std::size_t>(y) * kW;
        // Colours 1 and 2 make the byte 0x12, the opposite order to CanvasFrame's pair index.
        for (int x = 0; x < kW; x += 2)
            rows += static_cast<char>((row[x] & 15u) << 4 | (row[x + 1] & 15u));
    }
    std::string palette;
    for (const Rgb& colour : kEgaPalette) {
        palette += static_cast<char>(colour.red);
        palette += static_cast<char>(colour.green);
        palette += static_cast<char>(colour.blue);
    }
    return PalettePng(kW, kH, 4, palette, rows, compress);
}

// Three bytes become four digits, and a short last group is padded with '='. The single byte "M"
// (0x4D) gives digits 19 and 16, so "TQ==".
std::string Base64(std::string_view data) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((data.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < data.size(); i += 3) {
        const std::size_t left = data.size() - i;
        std::uint32_t group = static_cast<std::uint32_t>(static_cast<unsigned char>(data[i])) << 16;
        if (left > 1)
            group |= static_cast<std::uint32_t>(static_cast<unsigned char>(data[i + 1])) << 8;
        if (left > 2) group |= static_cast<unsigned char>(data[i + 2]);
        out += kDigits[(group >> 18) & 63];
        out += kDigits[(group >> 12) & 63];
        out += left > 1 ? kDigits[(group >> 6) & 63] : '=';
        out += left > 2 ? kDigits[group & 63] : '=';
    }
    return out;
}

// Returns a double-quoted literal, quotes included. Other UTF-8 bytes pass through unchanged, a
// newline becomes \x0a and "</b>" becomes "\x3c/b>".
std::string JsString(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<') {
            // '<' too: no "</script" or "<!--" in the page's script.
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else if (c == 0xE2 && i + 2 < text.size() && text[i + 1] == '\x80' &&
                   (text[i + 2] == '\xA8' || text[i + 2] == '\xA9')) {
            // U+2028 and U+2029 end a line in older JavaScript.
            out += text[i + 2] == '\xA8' ? "\\u2028" : "\\u2029";
            // With the loop's own step this passes all three bytes of the character.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

std::optional<std::string> FirstPictureHtml(std::string_view html_template, std::string_view png,
                                            std::string_view title, std::string_view journal_name) {
    // Comments go first, so a placeholder that stands only in a comment line counts as missing.
    std::string html = WithoutComments(html_template);
    const bool complete = ReplaceAll(html, "@TITLE@", JsString(title)) &&
                          ReplaceAll(html, "@JOURNAL@", JsString(journal_name)) &&
                          ReplaceAll(html, "@PNG@", Base64(png));
    // The chain stops at the first missing placeholder, and the half-filled page is thrown away.
    if (!complete) return std::nullopt;
    return html;
}

}  // namespace chess::web
