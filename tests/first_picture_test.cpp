// The page's first picture: the PNG written into the page is the picture,
// index for index, and the page's part made from its template is safe to
// put into the page.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/palette.h"
#include "platform/web/first_picture.h"
#include "replay/png_writer.h"
#include "replay/replay.h"

namespace chess::web {
namespace {

// Checks the page's opening picture by decoding what was encoded and by comparing text with
// literal results. FirstPicturePng is handed the zlib helper below as its compressor, and its
// output is decoded again and compared with the source pixels and palette. Base64 and JsString are
// tested alone, and the last test sees both at work through FirstPictureHtml.
std::string Compress(std::string_view data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    const int result =
        compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
    EXPECT_EQ(result, Z_OK);
    // compress2 has replaced the worst-case bound in size with the real length, so the unused tail
    // of the buffer is cut off here.
    out.resize(size);
    return out;
}

// An empty script gives the session no input, so its screen holds what start-up alone draws. The
// picture is returned by value because the session ends with this function.
Screen::Picture StartPicture() {
    ReplaySession session{KeyScript{}};
    session.Run();
    return session.screen().picture();
}

TEST(FirstPictureTest, ThePngIsThePicture) {
    struct Case {
        const char* name;
        Screen::Picture picture;
    };
    std::vector<Case> cases;
    cases.push_back({"the game at start-up", StartPicture()});
    // Every colour in every place of a byte's two pixels.
    Screen::Picture stripes{};
    // Adding the row number shifts each row by one colour. With a width that is a multiple of 16,
    // row 0 starts at colour 0 and row 1 at colour 1, so a colour on an even column in one row is
    // on an odd column in the next.
    for (std::size_t i = 0; i < stripes.size(); ++i)
        stripes[i] = static_cast<std::uint8_t>((i + i / Screen::kWidth) % 16);
    cases.push_back({"stripes of every colour", stripes});
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(7);
    Screen::Picture noise{};
    for (auto& pixel : noise)
        pixel = static_cast<std::uint8_t>(random() % 16);
    cases.push_back({"noise", noise});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PalettePicture> decoded =
            DecodePalettePng(FirstPicturePng(c.picture, Compress));
        // The checks below dereference decoded, so the test must stop here if decoding failed.
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(decoded->SameAs(c.picture));
        EXPECT_EQ(decoded->palette, std::vector<Rgb>(kEgaPalette.begin(), kEgaPalette.end()));
    }
}

TEST(FirstPictureTest, Base64) {
    // Lengths 0 to 6 go through both kinds of padding and none. The last case has bytes above 0x7f
    // and needs its explicit length 4, or the string would end at the zero byte.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xff\xfe\0\x80", 4), "//4AgA=="},
    };
    for (const auto& [data, want] : cases)
        EXPECT_EQ(Base64(data), want) << data;
}

TEST(FirstPictureTest, StringsCanStandInAPagesScript) {
    // Escaping "<" keeps text from closing the script element, and raw line ends would break the
    // literal. The dash needs no escape and passes unchanged.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Chess Program \u2014 White to move", "\"Chess Program \u2014 White to move\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"</script><!--", "\"\\x3c/script>\\x3c!--\""},
        {"two\nlines\r", "\"two\\x0alines\\x0d\""},
        {"a\u2028b\u2029c", "\"a\\u2028b\\u2029c\""},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(JsString(text), want) << text;
}

TEST(FirstPictureTest, ThePagesPartFromItsTemplate) {
    const std::string html_template =
        "<img src=\"data:image/png;base64,@PNG@\">\n"
        "<script>\n"
        "// a comment that goes\n"
        "  if (x) {  // this one stays\n"
        "    t = @TITLE@; j = @JOURNAL@;\n"
        "\n"
        "  }\n"
        "</script>\n";
    const std::optional<std::string> html =
        FirstPictureHtml(html_template, "foo", "A \"title\"", "chessboard.journal");
    ASSERT_TRUE(html.has_value());
    EXPECT_EQ(*html,
              "<img src=\"data:image/png;base64,Zm9v\">\n"
              "<script>\n"
              "if (x) {  // this one stays\n"
              "t = \"A \\\"title\\\"\"; j = \"chessboard.journal\";\n"
              "}\n"
              "</script>\n");
    // With no @JOURNAL@ in the template the result is empty, not a partly filled page.
    EXPECT_FALSE(FirstPictureHtml("@PNG@ @TITLE@", "foo", "t", "j").has_value());
}

}  // namespace
}  // namespace chess::web
