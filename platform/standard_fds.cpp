#include "platform/standard_fds.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace chess {

namespace {

// Whether `fd` was closed; opens it on /dev/null then. The lowest free
// descriptor is the one taken, so they are done in order.
bool Reopen(int fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return false;
    const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
    return true;
}

}  // namespace

StandardFds OpenStandardFds() {
    StandardFds fds;
    fds.in_closed = Reopen(STDIN_FILENO);
    fds.out_closed = Reopen(STDOUT_FILENO);
    fds.err_closed = Reopen(STDERR_FILENO);
    return fds;
}

}  // namespace chess
