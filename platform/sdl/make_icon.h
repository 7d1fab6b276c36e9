// The icon's files for the desktop, written when the program is built.
#pragma once

#include "platform/icon.h"

namespace chess::sdl {

// The work of an icon-making program: `PROGRAM OUT.png SIZE` writes
// `picture` scaled to SIZE x SIZE (16..1024) as an RGBA PNG. Returns the
// program's exit status: 0, 1 when the file cannot be written, 2 for a bad
// command line; says why on standard error.
int MakeIcon(int argc, char** argv, const IconPicture& picture);

}  // namespace chess::sdl
