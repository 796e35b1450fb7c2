#include "platform/xls/xlsx_output.h"

#include "platform/vcl/system.h"
#include "platform/win/utf8.h"

#include <zip.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <random>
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

[[noreturn]] void CannotCreate(const std::wstring& target, int error)
{
    throw EFCreateError(L"Cannot create file \"" + target + L"\": " + ErrorText(error) + L".");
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

ReplacementFile::ReplacementFile(std::wstring target) : target_(std::move(target)), target_path_(win::ToUtf8(target_))
{
    struct stat info{};
    if (::stat(target_path_.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            CannotCreate(target_, EISDIR);
        if (::access(target_path_.c_str(), W_OK) != 0)
            CannotCreate(target_, errno);
    } else if (BaseName(target_path_).size() > NAME_MAX) {
        CannotCreate(target_, ENAMETOOLONG);
    }
    const std::string folder = Folder(target_path_);
    std::random_device seed;
    std::mt19937 random(seed());
    for (int attempt = 0;; ++attempt) {
        const std::string candidate = folder + "/.~" + std::to_string(random() % 1000000000u) + ".xlsx.tmp";
        // The mode the target would get from a plain create (the umask applies).
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            temporary_ = candidate;
            break;
        }
        if (errno != EEXIST || attempt > 100)
            CannotCreate(target_, errno);
    }
    // A replaced file keeps its permissions.
    if (info.st_mode != 0 && !S_ISDIR(info.st_mode))
        ::chmod(temporary_.c_str(), info.st_mode & 07777);
}

ReplacementFile::~ReplacementFile()
{
    if (!replaced_ && !temporary_.empty())
        ::unlink(temporary_.c_str());
}

void ReplacementFile::Replace(int write_error)
{
    const std::string fault = PackageFault(temporary_);
    if (!fault.empty()) {
        // The library does not notice that a write of its scratch files
        // failed: the error number it left, or else the limit that explains
        // a short part, is the cause.
        const bool failed_write = write_error == ENOSPC || write_error == EFBIG || write_error == EDQUOT || write_error == EIO;
        const int cause = failed_write ? write_error : LimitReached(Folder(temporary_));
        CannotWrite(target_, win::FromUtf8(fault) + (cause ? L" (" + ErrorText(cause) + L")" : L""));
    }
    const int fd = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        CannotWrite(target_, ErrorText(errno));
    const bool synced = ::fsync(fd) == 0;
    const int sync_error = errno;
    ::close(fd);
    if (!synced)
        CannotWrite(target_, ErrorText(sync_error));
    if (::rename(temporary_.c_str(), target_path_.c_str()) != 0)
        CannotCreate(target_, errno);
    replaced_ = true;
}

}  // namespace xlsw
