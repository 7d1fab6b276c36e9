// chess_make_icon OUT.png SIZE: the program's icon at SIZE x SIZE, the
// King's picture scaled, as the build installs it for the desktop.
#include "display/king_icon.h"
#include "platform/sdl/make_icon.h"

int main(int argc, char** argv) {
    return chess::sdl::MakeIcon(argc, argv, chess::KingIconPicture());
}
