#include "platform/standard_fds.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace chess {
namespace {

// In a child with some of 0, 1 and 2 closed: which were, and whether all
// three are open on /dev/null afterwards (those that were closed) and a file
// opened next is not one of them.
std::string InChild(bool in, bool out, bool err) {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return "no pipe";
    // The pipe must not be one of the descriptors the child closes.
    const int report = fcntl(pipe_fds[1], F_DUPFD_CLOEXEC, 10);
    const pid_t child = fork();
    if (child == 0) {
        if (in) close(0);
        if (out) close(1);
        if (err) close(2);
        const StandardFds fds = OpenStandardFds();
        struct stat null_info {};
        stat("/dev/null", &null_info);
        std::string result;
        result += fds.in_closed ? "in " : "";
        result += fds.out_closed ? "out " : "";
        result += fds.err_closed ? "err " : "";
        for (int fd = 0; fd < 3; ++fd) {
            struct stat info {};
            if (fstat(fd, &info) != 0) {
                result += "closed:" + std::to_string(fd) + " ";
            } else if (((fd == 0 && in) || (fd == 1 && out) || (fd == 2 && err)) &&
                       info.st_rdev != null_info.st_rdev) {
                result += "not-null:" + std::to_string(fd) + " ";
            }
        }
        const int next = open("/dev/null", O_RDONLY);
        if (next < 3) result += "next:" + std::to_string(next);
        if (write(report, result.data(), result.size()) < 0) _exit(1);
        _exit(0);
    }
    close(pipe_fds[1]);
    close(report);
    std::string got;
    char buffer[256];
    ssize_t count = 0;
    while ((count = read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        got.append(buffer, static_cast<std::size_t>(count));
    close(pipe_fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return got;
}

TEST(StandardFdsTest, ClosedOnesAreOpenedOnDevNullBeforeAnythingElse) {
    struct Case {
        bool in, out, err;
        std::string expected;
    };
    const Case cases[] = {
        {false, false, false, ""},       {false, false, true, "err "},
        {true, false, false, "in "},     {true, true, true, "in out err "},
        {false, true, true, "out err "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(InChild(c.in, c.out, c.err), c.expected) << c.in << c.out << c.err;
    }
}

}  // namespace
}  // namespace chess
