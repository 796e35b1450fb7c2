// One measurement in a forked child process: the child starts from the
// parent's state (a loaded model, say) and nothing it allocates or frees
// touches the parent's heap or the next measurement.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace bench {

// The numbers that work computes in a child process; empty when the child
// failed.
inline std::vector<double> InChild(const std::function<std::vector<double>()>& work)
{
    int pipe_ends[2];
    if (::pipe(pipe_ends) != 0)
        return {};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipe_ends[0]);
        ::close(pipe_ends[1]);
        return {};
    }
    if (child == 0) {
        ::close(pipe_ends[0]);
        const std::vector<double> numbers = work();
        const std::uint64_t count = numbers.size();
        bool written = ::write(pipe_ends[1], &count, sizeof count) == sizeof count;
        const auto bytes = static_cast<ssize_t>(count * sizeof(double));
        written = written && ::write(pipe_ends[1], numbers.data(), static_cast<std::size_t>(bytes)) == bytes;
        ::_exit(written ? 0 : 1);
    }
    ::close(pipe_ends[1]);
    std::vector<double> numbers;
    std::uint64_t count = 0;
    if (::read(pipe_ends[0], &count, sizeof count) == sizeof count && count < 1024) {
        numbers.resize(count);
        char* out = reinterpret_cast<char*>(numbers.data());
        std::size_t left = count * sizeof(double);
        while (left > 0) {
            const ssize_t got = ::read(pipe_ends[0], out, left);
            if (got <= 0)
                break;
            out += got;
            left -= static_cast<std::size_t>(got);
        }
        if (left > 0)
            numbers.clear();
    }
    ::close(pipe_ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        numbers.clear();
    return numbers;
}

}  // namespace bench
