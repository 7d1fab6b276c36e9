// chessboard-replay: runs the game headless on a script of keys and writes
// the picture, the state and a trace of the run.
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/standard_fds.h"
#include "replay/replay.h"

int main(int argc, char** argv) {
    // A closed descriptor is opened on /dev/null first, so nothing the tool
    // opens takes its place; a closed standard input stays a read error for
    // `--keys-file -`.
    const chess::StandardFds standard = chess::OpenStandardFds();
    const int in_fd = standard.in_closed ? -1 : STDIN_FILENO;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return chess::RunReplay(args, in_fd, std::cout, std::cerr);
}
