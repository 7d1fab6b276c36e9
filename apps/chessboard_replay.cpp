// chessboard-replay: runs the game headless on a script of keys and writes
// the picture, the state and a trace of the run.
#include <iostream>
#include <string>
#include <vector>

#include "replay/replay.h"

int main(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return chess::RunReplay(args, std::cin, std::cout, std::cerr);
}
