// The page's first picture: the game's picture at start-up, made when the
// tab is built by the game's own code and written into the page itself as a
// PNG, so that a visitor sees the board as soon as the page is read, before
// the game's code has arrived.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/screen.h"

namespace chess::web {

// Data compressed into a zlib stream (RFC 1950), as a PNG's pixels are.
using ZlibCompress = std::function<std::string(std::string_view data)>;

// A PNG of width x height palette pixels, `bits` a pixel (1, 2, 4 or 8):
// `palette` the colours as RGB bytes, `rows` each row as a PNG holds it (its
// filter byte, then its pixels packed, the leftmost in the high bits). The
// tab's pictures and icons are all written by this one.
std::string PalettePng(int width, int height, int bits, std::string_view palette,
                       std::string_view rows, const ZlibCompress& compress);

// The picture as a PNG of four bits a pixel: the 16 EGA colours as its
// palette, each pixel its colour index, no filter (the smallest for these
// pictures). Indices above 15 are written as index & 15.
std::string FirstPicturePng(const Screen::Picture& picture, const ZlibCompress& compress);

std::string Base64(std::string_view data);

// `text` (UTF-8) as a JavaScript string literal that can stand in a page's
// <script> element.
std::string JsString(std::string_view text);

// The page's part for the first picture from its template: every @PNG@
// becomes the PNG in base64, @TITLE@ the window title at start-up and
// @JOURNAL@ the journal's storage name, both as string literals. Lines that
// are only a // comment go, and each line's indent with them. Nothing when
// a placeholder is missing from the template.
std::optional<std::string> FirstPictureHtml(std::string_view html_template, std::string_view png,
                                            std::string_view title, std::string_view journal_name);

}  // namespace chess::web
