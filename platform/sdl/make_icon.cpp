/*
 * Writes the icon as a square PNG for a command line that names an output path and a size.
 * MakeIcon checks the arguments, has the picture scaled and passes the result to WritePng, whose
 * answer becomes exit status 0 or 1. WritePng unpacks the pixels one row at a time into a single
 * buffer and gives each row to libpng.
 */
#include "platform/sdl/make_icon.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace chess::sdl {

namespace {

bool WritePng(const char* path, const IconPicture& icon) {
    const int size = icon.size;
    const std::vector<std::uint32_t>& argb = icon.pixels;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "make_icon: cannot write %s: %s\n", path, std::strerror(errno));
        return false;
    }
    // Made before setjmp, so a libpng error never jumps over its lifetime.
    std::vector<png_byte> row(static_cast<std::size_t>(size) * 4);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // libpng reports an error in any later call by jumping back here with a nonzero value, so this
    // one branch frees the structures and closes the file for creation and encoding failures
    // alike.
    if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        std::fprintf(stderr, "make_icon: cannot encode %s\n", path);
        return false;
    }
    png_init_io(png, file);
    const auto side = static_cast<png_uint_32>(size);
    png_set_IHDR(png, info, side, side, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::uint32_t pixel = argb[static_cast<std::size_t>(y * size + x)];
            png_byte* out = &row[static_cast<std::size_t>(x) * 4];
            // Pixels hold alpha in the top byte and PNG wants R, G, B, A: 0xFF102030 is written as
            // 10 20 30 FF, each cast keeping the low eight bits.
            out[0] = static_cast<png_byte>(pixel >> 16);
            out[1] = static_cast<png_byte>(pixel >> 8);
            out[2] = static_cast<png_byte>(pixel);
            out[3] = static_cast<png_byte>(pixel >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only at the close, so its result counts as part of the
    // write.
    return std::fclose(file) == 0;
}

}  // namespace

int MakeIcon(int argc, char** argv, const IconPicture& picture) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_icon OUT.png SIZE\n");
        return 2;
    }
    const int size = std::atoi(argv[2]);
    // atoi gives 0 for text that starts with no number, which the lower bound turns away too.
    if (size < 16 || size > 1024) {
        std::fprintf(stderr, "make_icon: size must be 16..1024, not %s\n", argv[2]);
        return 2;
    }
    return WritePng(argv[1], ScaleIcon(picture, size)) ? 0 : 1;
}

}  // namespace chess::sdl
