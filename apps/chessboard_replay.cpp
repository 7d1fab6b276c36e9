// chessboard-replay: runs the game headless on a script of keys and writes
// the picture, the state and a trace of the run.
#include <unistd.h>

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "platform/standard_fds.h"
#include "replay/replay.h"

int main(int argc, char** argv) {
    // A closed descriptor is opened on /dev/null first, so nothing the tool
    // opens takes its place; a closed standard input stays a read error for
    // `--keys-file -`, a closed standard output a write error for `-`.
    const chess::StandardFds standard = chess::OpenStandardFds();
    const int in_fd = standard.in_closed ? -1 : STDIN_FILENO;
    const int out_fd = standard.out_closed ? -1 : STDOUT_FILENO;
    // A reader that goes away is a write error with a message, and the
    // temporaries beside the outputs are removed, rather than a silent end.
    std::signal(SIGPIPE, SIG_IGN);
    chess::ProgressOptions progress;
    progress.terminal = !standard.err_closed && isatty(STDERR_FILENO) == 1;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.emplace_back(argv[i]);
    return chess::RunReplay(args, in_fd, out_fd, std::cerr, progress);
}
