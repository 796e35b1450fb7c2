/*
 * Turns key paths and value names into folders and files, and moves whole values between memory
 * and those files. A key lookup goes through ResolveKey, which escapes the path part by part below
 * RootFolder. OpenKey remembers the resulting folder and ValueFile builds a value's path from it,
 * so a key must be open before a value can be sized, read or written. Lookups report failure by
 * false, -1 or an empty path, while reading and writing a value throw ERegistryException.
 */
#include "platform/vcl/registry.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Longest escaped name a file name can hold with its prefix and suffix.
constexpr std::size_t kMaxEscaped = 240;

// Appends the UTF-8 bytes of one code point, each as %XX.
void AppendEscaped(std::string& out, char32_t c)
{
    // The size of the code point picks one to four bytes: U+00E9 takes the second branch, gives C3
    // A9 and is appended as %C3%A9.
    unsigned char bytes[4];
    int n = 0;
    if (c < 0x80) {
        bytes[n++] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
        bytes[n++] = static_cast<unsigned char>(0xC0 | (c >> 6));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        bytes[n++] = static_cast<unsigned char>(0xE0 | (c >> 12));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
        bytes[n++] = static_cast<unsigned char>(0xF0 | ((c >> 18) & 0x07));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        bytes[n++] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
    static const char hex[] = "0123456789ABCDEF";
    for (int i = 0; i < n; ++i) {
        out += '%';
        out += hex[bytes[i] >> 4];
        out += hex[bytes[i] & 0x0F];
    }
}

// A name as one file-name component: letters folded to lower case (names are
// case-insensitive), everything but letters, digits, '_' and '-' escaped.
std::string EscapeName(const std::wstring& name)
{
    // '%' is itself escaped, to %25, so a name that already looks like an escape cannot collide
    // with a real one. "My Key" gives my%20key.
    std::string out;
    for (wchar_t wc : name) {
        char32_t c = static_cast<char32_t>(wc);
        if (c >= U'A' && c <= U'Z')
            c = c - U'A' + U'a';
        if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_' || c == U'-')
            out += static_cast<char>(c);
        else
            AppendEscaped(out, c > 0x10FFFF ? 0xFFFD : c);
    }
    return out;
}

// Splits a key path at backslashes, dropping empty parts.
std::vector<std::wstring> SplitKey(const std::wstring& key)
{
    std::vector<std::wstring> parts;
    std::wstring part;
    for (wchar_t c : key) {
        if (c == L'\\') {
            if (!part.empty())
                parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    if (!part.empty())
        parts.push_back(part);
    return parts;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    // write may take fewer bytes than asked, so the loop moves on by what was taken. A call
    // interrupted by a signal is repeated.
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string TRegistry::RootFolder()
{
    // A relative path in either variable is ignored, since it would tie the registry to the
    // current directory.
    std::string base;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else if (home && home[0] == '/') {
        base = std::string(home) + "/.config";
    } else {
        // A shared folder such as /tmp would hand the user's values to anyone.
        static bool told = false;
        // The folder is looked up again for each key, so the flag keeps the notice to one per
        // process.
        if (!told)
            std::fprintf(stderr, "lumora: no folder for the user's registry (neither XDG_CONFIG_HOME nor HOME "
                                 "names one): nothing is read or saved there\n");
        told = true;
        return {};
    }
    return base + "/lumora/registry/hkey_current_user";
}

bool TRegistry::ResolveKey(const std::wstring& Key, std::wstring& path, std::string& folder) const
{
    if (RootKey != HKEY_CURRENT_USER)
        return false;
    // A key without a leading backslash continues from the open key, or from the root when none is
    // open. With A\B open, C gives A\B\C and \C gives C.
    bool relative = (Key.empty() || Key[0] != L'\\') && FOpen;
    std::vector<std::wstring> parts = SplitKey(relative ? FCurrentPath + L"\\" + Key : Key);
    path.clear();
    folder = RootFolder();
    if (folder.empty())
        return false;
    for (const std::wstring& part : parts) {
        std::string escaped = EscapeName(part);
        // The limit applies to each part alone, as each becomes one folder name. A single
        // character outside ASCII can take up to 12 characters once escaped.
        if (escaped.size() > kMaxEscaped)
            return false;
        folder += "/k_" + escaped;
        if (!path.empty())
            path += L'\\';
        path += part;
    }
    return true;
}

bool TRegistry::OpenKey(const std::wstring& Key, bool CanCreate)
{
    std::wstring path;
    std::string folder;
    if (!ResolveKey(Key, path, folder))
        return false;
    std::error_code ec;
    if (CanCreate)
        fs::create_directories(folder, ec);
    // This test decides the outcome for both modes, so the error code of the creation needs no
    // check of its own.
    if (!fs::is_directory(folder, ec))
        return false;
    // The old key is given up only now, so a failed call leaves it open and usable.
    CloseKey();
    FOpen = true;
    FCurrentPath = path;
    FFolder = folder;
    return true;
}

void TRegistry::CloseKey()
{
    FOpen = false;
    FCurrentPath.clear();
    FFolder.clear();
}

bool TRegistry::KeyExists(const std::wstring& Key) const
{
    std::wstring path;
    std::string folder;
    std::error_code ec;
    return ResolveKey(Key, path, folder) && fs::is_directory(folder, ec);
}

std::string TRegistry::ValueFile(const std::wstring& Name) const
{
    // An empty result means no open key or too long a name, and callers must test for it. An empty
    // name is valid and gives v_.bin.
    std::string escaped = EscapeName(Name);
    if (!FOpen || escaped.size() > kMaxEscaped)
        return {};
    return FFolder + "/v_" + escaped + ".bin";
}

bool TRegistry::ValueExists(const std::wstring& Name) const { return GetDataSize(Name) >= 0; }

int TRegistry::GetDataSize(const std::wstring& Name) const
{
    std::string file = ValueFile(Name);
    std::error_code ec;
    // A missing value answers -1, because 0 is the size of an existing empty one.
    if (file.empty() || !fs::is_regular_file(file, ec))
        return -1;
    auto size = fs::file_size(file, ec);
    return ec ? -1 : static_cast<int>(size);
}

void TRegistry::WriteBinaryData(const std::wstring& Name, const void* Buffer, int BufSize)
{
    std::string file = ValueFile(Name);
    if (file.empty() || BufSize < 0 || (BufSize > 0 && !Buffer))
        throw ERegistryException(L"Failed to set data for a registry value");
    // The temporary file lies beside the target because rename cannot cross file systems. The
    // process id keeps two processes from sharing one.
    std::string temp = file + ".tmp" + std::to_string(::getpid());
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        throw ERegistryException(L"Failed to set data for a registry value");
    bool ok = WriteAll(fd, static_cast<const unsigned char*>(Buffer), static_cast<std::size_t>(BufSize));
    // ok stands last in both lines so that fsync and close run even after a failed write. The data
    // must reach the disk before the rename, or a crash could leave an incomplete file under the
    // final name.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw ERegistryException(L"Failed to set data for a registry value");
    }
}

int TRegistry::ReadBinaryData(const std::wstring& Name, void* Buffer, int BufSize) const
{
    int size = GetDataSize(Name);
    if (size < 0 || size > BufSize || (size > 0 && !Buffer))
        throw ERegistryException(L"Failed to get data for a registry value");
    std::FILE* f = std::fopen(ValueFile(Name).c_str(), "rb");
    if (!f)
        throw ERegistryException(L"Failed to get data for a registry value");
    std::size_t read = size > 0 ? std::fread(Buffer, 1, static_cast<std::size_t>(size), f) : 0;
    std::fclose(f);
    // The size was taken before the file was opened, so a file that shrank in between shows up
    // here as a short read.
    if (read != static_cast<std::size_t>(size))
        throw ERegistryException(L"Failed to get data for a registry value");
    return size;
}
