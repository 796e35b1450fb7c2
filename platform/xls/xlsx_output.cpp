#include "platform/xls/xlsx_output.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

#include <zip.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <csignal>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace xlsw {

namespace {

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void CannotCreate(const std::wstring& target, const std::wstring& reason)
{
    throw EFCreateError(L"Cannot create file \"" + target + L"\": " + reason + L".");
}

[[noreturn]] void CannotCreate(const std::wstring& target, int error)
{
    CannotCreate(target, ErrorText(error));
}

// Whether the name still leads to the open file (and is no link).
bool SameFile(const std::string& path, int fd)
{
    struct stat named{}, open{};
    return ::lstat(path.c_str(), &named) == 0 && ::fstat(fd, &open) == 0 && named.st_dev == open.st_dev &&
           named.st_ino == open.st_ino;
}

// Whether an open file can be what a save of this user left: a regular file
// of its own, with no other name.
bool MayBeLeftover(int fd)
{
    struct stat info{};
    return ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && info.st_nlink == 1;
}

[[noreturn]] void CannotWrite(const std::wstring& target, const std::wstring& reason)
{
    throw EFileStreamError(L"Cannot write file \"" + target + L"\": " + reason + L".");
}

// Whether a part is a whole XML document, seen from its first and last
// bytes: after the declaration and comments, a root element that closes at
// the end, or a short part that is one element closing itself.
bool WholeXml(std::string_view head, std::string_view tail, bool short_part)
{
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!tail.empty() && space(tail.back()))
        tail.remove_suffix(1);
    std::size_t at = 0;
    for (;;) {
        at = head.find('<', at);
        if (at == std::string_view::npos || at + 1 >= head.size())
            return false;
        if (head[at + 1] != '?' && head[at + 1] != '!')
            break;
        at = head.find('>', at);
        if (at == std::string_view::npos)
            return false;
    }
    std::size_t end = at + 1;
    while (end < head.size() && !space(head[end]) && head[end] != '>' && head[end] != '/')
        ++end;
    const std::string_view root = head.substr(at + 1, end - at - 1);
    if (root.empty() || end == head.size())
        return false;
    const std::string closing = "</" + std::string(root) + ">";
    if (tail.ends_with(closing))
        return true;
    return short_part && tail.ends_with("/>") && tail.find('<', end) == std::string_view::npos;
}

// The error of a write that a limit stops: a file-size limit of the process
// (EFBIG) or a folder whose disk is full (ENOSPC); 0 when neither holds.
int LimitReached(const std::string& folder)
{
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return EFBIG;
    struct statvfs disk{};
    if (::statvfs(folder.c_str(), &disk) == 0 && disk.f_bavail * disk.f_frsize < 1024 * 1024)
        return ENOSPC;
    return 0;
}

}  // namespace

FileSizeSignalBlock::FileSizeSignalBlock()
{
    sigset_t signal{}, before{};
    sigemptyset(&signal);
    sigaddset(&signal, SIGXFSZ);
    if (::pthread_sigmask(SIG_BLOCK, &signal, &before) == 0)
        blocked_here_ = !sigismember(&before, SIGXFSZ);
}

FileSizeSignalBlock::~FileSizeSignalBlock()
{
    if (!blocked_here_)
        return;
    sigset_t signal{};
    sigemptyset(&signal);
    sigaddset(&signal, SIGXFSZ);
    // The failed write has been reported: its signal must not end the process
    // once it is let through.
    const timespec now{0, 0};
    while (::sigtimedwait(&signal, nullptr, &now) == SIGXFSZ) {
    }
    ::pthread_sigmask(SIG_UNBLOCK, &signal, nullptr);
}

std::wstring ErrorText(int error)
{
    return win::FromUtf8(std::strerror(error));
}

std::string PackageFault(const std::string& path)
{
    struct stat info{};
    if (::stat(path.c_str(), &info) != 0)
        return std::strerror(errno);
    if (info.st_size == 0)
        return "the file is empty";
    int code = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!zip)
        return "the file is not a complete workbook (no ZIP archive)";
    std::string fault;
    const zip_int64_t count = zip_get_num_entries(zip, 0);
    if (count <= 0)
        fault = "the workbook holds no part";
    for (zip_int64_t i = 0; i < count && fault.empty(); ++i) {
        const char* name = zip_get_name(zip, static_cast<zip_uint64_t>(i), 0);
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        if (!name || !file) {
            fault = "a part of the workbook cannot be read back";
            if (file)
                zip_fclose(file);
            break;
        }
        const std::string_view part = name;
        const bool xml = part.ends_with(".xml") || part.ends_with(".rels");
        // The first and the last bytes tell whether an XML part is whole.
        constexpr std::size_t keep = 4096;
        std::string head, tail;
        std::size_t size = 0;
        char chunk[64 * 1024];
        zip_int64_t n = 0;
        while ((n = zip_fread(file, chunk, sizeof chunk)) > 0) {
            const std::string_view bytes(chunk, static_cast<std::size_t>(n));
            size += bytes.size();
            if (!xml)
                continue;
            if (head.size() < keep)
                head.append(bytes.substr(0, keep - head.size()));
            tail.append(bytes.size() > keep ? bytes.substr(bytes.size() - keep) : bytes);
            if (tail.size() > keep)
                tail.erase(0, tail.size() - keep);
        }
        // Reading to the end checks the part's checksum.
        if (n < 0)
            fault = "the workbook part \"" + std::string(part) + "\" is damaged";
        else if (xml && !WholeXml(head, tail, size <= keep))
            fault = "the workbook part \"" + std::string(part) + "\" is incomplete";
        zip_fclose(file);
    }
    zip_discard(zip);
    return fault;
}

std::string TemporaryPathFor(const std::string& target)
{
    const std::string folder = Folder(target);
    const std::string base = BaseName(target);
    std::string name = ".~" + base + ".tmp";
    if (name.size() > NAME_MAX) {
        // A long name is replaced by its hash (FNV-1a), still one per target.
        std::uint64_t hash = 14695981039346656037ull;
        for (const unsigned char c : base) {
            hash ^= c;
            hash *= 1099511628211ull;
        }
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
        name = ".~" + std::string(hex) + ".xlsx.tmp";
    }
    return (folder == "/" ? folder : folder + "/") + name;
}

ReplacementFile::ReplacementFile(std::wstring target) : target_(std::move(target)), target_path_(win::ToUtf8(target_))
{
    struct stat info{};
    if (::stat(target_path_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            CannotCreate(target_, EISDIR);
        if (::access(target_path_.c_str(), W_OK) != 0)
            CannotCreate(target_, errno);
        mode_ = info.st_mode & 07777;
    } else if (BaseName(target_path_).size() > NAME_MAX) {
        CannotCreate(target_, ENAMETOOLONG);
    }
    temporary_ = TemporaryPathFor(target_path_);
    for (int attempt = 0; fd_ < 0; ++attempt) {
        if (attempt == 4)
            CannotCreate(target_, L"another save of the file is under way");
        // The mode the target would get from a plain create (the umask applies).
        const int fd = ::open(temporary_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            // Another save may have taken the name between the create and the lock.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(temporary_, fd))
                fd_ = fd;
            else
                ::close(fd);
            continue;
        }
        if (errno != EEXIST)
            CannotCreate(target_, errno);
        RemoveLeftover();
    }
    RemoveRewriteLeftovers();
    write_path_ = "/proc/self/fd/" + std::to_string(fd_);
    if (::access(write_path_.c_str(), W_OK) != 0)
        write_path_ = temporary_;
}

void ReplacementFile::Retake()
{
    const int fd = ::open(temporary_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || !MayBeLeftover(fd) || ::flock(fd, LOCK_EX | LOCK_NB) != 0 || !SameFile(temporary_, fd)) {
        if (fd >= 0)
            ::close(fd);
        CannotWrite(target_, L"the temporary file \"" + win::FromUtf8(temporary_) + L"\" was replaced");
    }
    ::close(fd_);
    fd_ = fd;
    if (write_path_ != temporary_)
        write_path_ = "/proc/self/fd/" + std::to_string(fd_);
}

void ReplacementFile::RemoveRewriteLeftovers() const
{
    // The ZIP library names its new archive after the old one and six random
    // characters; with this save's lock held, no other save is rewriting.
    const std::string prefix = BaseName(temporary_) + ".";
    DIR* folder = ::opendir(Folder(temporary_).c_str());
    if (!folder)
        return;
    const int folder_fd = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix))
            continue;
        const int fd = ::openat(folder_fd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat named{}, open{};
        if (MayBeLeftover(fd) && ::fstatat(folder_fd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            ::fstat(fd, &open) == 0 && named.st_ino == open.st_ino && named.st_dev == open.st_dev)
            ::unlinkat(folder_fd, entry->d_name, 0);
        ::close(fd);
    }
    ::closedir(folder);
}

void ReplacementFile::RemoveLeftover() const
{
    const std::wstring in_the_way = L"\"" + win::FromUtf8(temporary_) + L"\" is in the way";
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT)
            return;  // gone meanwhile
        CannotCreate(target_, in_the_way);
    }
    if (!MayBeLeftover(fd)) {
        ::close(fd);
        CannotCreate(target_, in_the_way);
    }
    // A save under way holds the lock; a killed one has lost it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        CannotCreate(target_, L"another save of the file is under way");
    }
    if (SameFile(temporary_, fd))
        ::unlink(temporary_.c_str());
    ::close(fd);
}

ReplacementFile::~ReplacementFile()
{
    if (fd_ < 0)
        return;
    if (!replaced_ && SameFile(temporary_, fd_))
        ::unlink(temporary_.c_str());
    ::close(fd_);
}

void ReplacementFile::Replace(int write_error)
{
    const std::string fault = PackageFault(write_path_);
    if (!fault.empty()) {
        // The library does not notice that a write of its scratch files
        // failed: the error number it left, or else the limit that explains
        // a short part, is the cause.
        const bool failed_write = write_error == ENOSPC || write_error == EFBIG || write_error == EDQUOT || write_error == EIO;
        const int cause = failed_write ? write_error : LimitReached(Folder(temporary_));
        CannotWrite(target_, win::FromUtf8(fault) + (cause ? L" (" + ErrorText(cause) + L")" : L""));
    }
    // A replaced file keeps its permissions.
    if (mode_ != 0 && ::fchmod(fd_, mode_) != 0)
        CannotWrite(target_, ErrorText(errno));
    if (::fsync(fd_) != 0)
        CannotWrite(target_, ErrorText(errno));
    if (!SameFile(temporary_, fd_))
        CannotWrite(target_, L"the temporary file \"" + win::FromUtf8(temporary_) + L"\" was replaced");
    if (::rename(temporary_.c_str(), target_path_.c_str()) != 0)
        CannotCreate(target_, errno);
    replaced_ = true;
}

}  // namespace xlsw
