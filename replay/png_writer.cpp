/*
 * Writes a picture as a PNG of palette indices and reads such files back, using libpng. Both
 * writers go through EncodePalettePng, which builds the whole file in memory before a byte reaches
 * the stream; ReadPalettePng likewise loads the whole file and hands it to DecodePalettePng. The
 * two functions that call setjmp work on buffers their callers own, and libpng reaches the bytes
 * through callbacks. A failed encoding comes back as an empty string, a failed decoding as
 * nothing.
 */
#include "replay/png_writer.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>

namespace chess {

namespace {

// libpng reports errors by longjmp back to the setjmp below; nothing with a
// destructor lives in the frames it jumps over.

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::string*>(png_get_io_ptr(png));
    out->append(reinterpret_cast<const char*>(data), length);
}

// The bytes go to a string, so there is nothing to flush. With a null here, a libpng built with
// stdio would use its own flush and take the string for a FILE.
void NoFlush(png_structp) {}

bool EncodeRows(std::string* out, const std::uint8_t* pixels, png_color* palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // setjmp returns 0 when first called; an error in a later libpng call comes back here with a
    // nonzero value, and both structs are freed. It has to stand before those calls, or they would
    // have nowhere to return to.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendToString, NoFlush);
    png_set_IHDR(png, info, Screen::kWidth, Screen::kHeight, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, static_cast<int>(kEgaPalette.size()));
    png_write_info(png, info);
    for (int y = 0; y < Screen::kHeight; ++y)
        png_write_row(png, pixels + y * Screen::kWidth);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

struct ReadCursor {
    const char* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0;
};

void ReadFromCursor(png_structp png, png_bytep data, png_size_t length) {
    auto* cursor = static_cast<ReadCursor*>(png_get_io_ptr(png));
    // position never passes size, so the subtraction cannot wrap. png_error does not return, which
    // keeps the copy below within the data.
    if (cursor->size - cursor->position < length) png_error(png, "truncated PNG data");
    std::memcpy(data, cursor->data + cursor->position, length);
    cursor->position += length;
}

// Fills `result` (sized here, before any libpng call that can fail).
bool DecodeRows(ReadCursor* cursor, PalettePicture* result, std::vector<png_bytep>* rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, cursor, ReadFromCursor);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    // Spreads indices of 1, 2 or 4 bits to a byte each. It must be set before
    // png_read_update_info, which recomputes the row size: a 640-pixel row of 4-bit indices goes
    // from 320 bytes to 640.
    if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
    png_read_update_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // The row pointers below are width bytes apart, so a row of any other size would run into the
    // next one or past the end. The 4096 limit bounds the pixels to 16 MB.
    if (width > 4096 || height > 4096 || png_get_rowbytes(png, info) != width) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_colorp colours = nullptr;
    int colour_count = 0;
    png_get_PLTE(png, info, &colours, &colour_count);
    result->width = static_cast<int>(width);
    result->height = static_cast<int>(height);
    result->palette.resize(static_cast<std::size_t>(colour_count));
    for (std::size_t i = 0; i < result->palette.size(); ++i) {
        result->palette[i] = Rgb{colours[i].red, colours[i].green, colours[i].blue};
    }
    result->pixels.resize(static_cast<std::size_t>(width) * height);
    rows->resize(height);
    // These pointers lead into result->pixels, which must not be resized until the image is read.
    for (png_uint_32 y = 0; y < height; ++y)
        (*rows)[y] = result->pixels.data() + y * width;
    png_read_image(png, rows->data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

std::string EncodePalettePng(const Screen::Picture& picture) {
    std::array<png_color, kEgaPalette.size()> palette{};
    for (std::size_t i = 0; i < palette.size(); ++i) {
        palette[i] = png_color{kEgaPalette[i].red, kEgaPalette[i].green, kEgaPalette[i].blue};
    }
    // Only the low four bits of a pixel are written, so 0x1C becomes 12; the caller's picture
    // stays as it is.
    Screen::Picture indices = picture;
    for (std::uint8_t& index : indices)
        index &= 0x0F;
    std::string out;
    out.reserve(16 * 1024);
    // Empty can stand for failure because a finished PNG has at least its signature.
    if (!EncodeRows(&out, indices.data(), palette.data())) return {};
    return out;
}

bool WritePalettePng(std::ostream& out, const Screen::Picture& picture) {
    const std::string bytes = EncodePalettePng(picture);
    if (bytes.empty()) {
        out.setstate(std::ios::failbit);
        return false;
    }
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WritePalettePng(const std::filesystem::path& path, const Screen::Picture& picture,
                     std::string* error) {
    // Cleared so that an error left by an earlier call is not reported as this one's.
    errno = 0;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The flush brings out a write error, such as a full disk, while it can still be returned; the
    // destructor would drop it. Opening has already emptied an existing file, so a failure after
    // that does not bring its old content back.
    if (out && WritePalettePng(out, picture) && out.flush()) return true;
    if (error != nullptr) *error = errno != 0 ? std::strerror(errno) : "write failed";
    return false;
}

// Compares size and indices only; the palette is left out, so a file with other colours can still
// match.
bool PalettePicture::SameAs(const Screen::Picture& picture) const {
    return width == Screen::kWidth && height == Screen::kHeight &&
           std::equal(pixels.begin(), pixels.end(), picture.begin(), picture.end());
}

std::optional<PalettePicture> DecodePalettePng(std::string_view bytes) {
    ReadCursor cursor{bytes.data(), bytes.size(), 0};
    PalettePicture result;
    std::vector<png_bytep> rows;
    if (!DecodeRows(&cursor, &result, &rows)) return std::nullopt;
    return result;
}

// A file that cannot be opened and one that is no palette PNG give the same empty result.
std::optional<PalettePicture> ReadPalettePng(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return DecodePalettePng(bytes);
}

}  // namespace chess
