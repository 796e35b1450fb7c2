/*
 * Saves bytes by filling a fresh temporary file beside the target and renaming it over the target
 * as the last step, so the target's name leads to either the old content or the complete new one.
 * The temporary shares the target's folder because rename cannot cross file systems. Writing,
 * permissions and sync run only while the earlier steps succeeded, and the first failure's errno
 * is kept for the exception.
 */
#include "qd/grids/replacing_file.h"

#include "platform/vcl/streams.h"
#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace {

std::wstring reason(int error) { return win::FromUtf8(std::strerror(error)); }

[[noreturn]] void cannot_create(const std::wstring& target, int error)
{
    throw EFCreateError(L"Cannot create file \"" + target + L"\": " + reason(error) + L".");
}

[[noreturn]] void cannot_write(const std::wstring& target, int error)
{
    throw EFileStreamError(L"Cannot write file \"" + target + L"\": " + reason(error) + L".");
}

std::string folder_of(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    // A slash at position 0 means the root folder, where the substring would be empty;
    // "/tmp/a.txt" gives "/tmp".
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes a file of a fresh name in the folder; O_EXCL refuses any name that
// exists, a link included, so nothing is written through a planted link.
int create_temporary(const std::wstring& target, const std::string& folder, std::string& name)
{
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0;; ++attempt) {
        name = folder + "/.~" + std::to_string(random() % 1000000000u) + ".tmp";
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0)
            return fd;
        // Only a taken name is worth another try; any other error, or the 102nd taken name,
        // throws.
        if (errno != EEXIST || attempt > 100)
            cannot_create(target, errno);
    }
}

bool write_all(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write that returns 0 sets no errno, so EIO supplies the cause.
            if (n == 0)
                errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

void write_replacing_file(const std::wstring& file_name, const std::string& bytes)
{
    const std::string target = FileNameToNative(file_name);
    struct stat old{};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode))
        cannot_create(file_name, EISDIR);
    std::string temporary;
    const int fd = create_temporary(file_name, folder_of(target), temporary);
    bool ok = write_all(fd, bytes);
    // Saved at once because later calls can overwrite errno; it matters only when ok is false.
    int cause = errno;
    // A replaced file keeps its permissions.
    if (ok && exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
        ok = false;
        cause = errno;
    }
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        cause = errno;
    }
    // The descriptor is closed even after a failure, but a close error counts only if nothing
    // failed before it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        cause = errno;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        cannot_write(file_name, cause);
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        cause = errno;
        ::unlink(temporary.c_str());
        cannot_create(file_name, cause);
    }
}
