// chessboard-replay: runs the game headless on a script of keys and writes
// the picture, the state and a trace of the run.
#include <fcntl.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "replay/replay.h"

int main(int argc, char** argv) {
    // A closed standard input is a read error for `--keys-file -`, not the
    // first file the program happens to open next.
    const int in_fd = fcntl(STDIN_FILENO, F_GETFD) < 0 ? -1 : STDIN_FILENO;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return chess::RunReplay(args, in_fd, std::cout, std::cerr);
}
