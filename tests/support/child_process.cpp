/*
 * Forks, runs the body in the child and brings its report back through a pipe, then judges the
 * child by its exit status.
 */
#include "tests/support/child_process.h"

#include <exception>
#include <sys/wait.h>
#include <unistd.h>

namespace lumora_test {

std::string InChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return "no pipe";
    const pid_t pid = ::fork();
    if (pid < 0)
        return "no child process";
    if (pid == 0) {
        ::close(channel[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& e) {
            report = std::string("unexpected exception: ") + e.what();
        }
        // The child leaves by _exit, so it runs no exit handlers and flushes no buffers inherited
        // from the test process.
        if (::write(channel[1], report.data(), report.size()) < 0)
            ::_exit(2);
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string report;
    char chunk[512];
    // Reading comes before waiting: a report larger than the pipe holds would otherwise block both
    // sides.
    for (ssize_t n; (n = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "the child ended abnormally: " + report;
    return report;
}

} // namespace lumora_test
