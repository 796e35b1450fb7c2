/*
 * Finds the user's folders from the environment, opens files and addresses in an external program
 * and reads the display name from the account record. SHGetFolderPathW picks one lookup per folder
 * id and checks the length before it copies. ShellExecuteW refuses verbs and parameters it cannot
 * pass on, checks that a path exists, locates the opener and starts it detached. The opener's name
 * is state shared between calls, set through shell_set_open_program.
 */
#include "platform/win/shell.h"

#include "platform/win/utf8.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr HRESULT E_FAIL_RESULT = static_cast<HRESULT>(0x80004005u);

std::string& open_program()
{
    static std::string program = "xdg-open";
    return program;
}

// A HOME that is unset or not absolute is passed over for the folder in the account record; the
// result is empty when neither gives one.
std::string home_folder()
{
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/')
        return home;
    if (passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return {};
}

// An XDG variable holds an absolute path, or is ignored.
std::string xdg_folder(const char* variable, const char* under_home)
{
    const char* value = std::getenv(variable);
    if (value && value[0] == '/')
        return value;
    std::string home = home_folder();
    return home.empty() ? std::string() : home + "/" + under_home;
}

std::string first_data_dir()
{
    const char* value = std::getenv("XDG_DATA_DIRS");
    std::string list = value ? value : "";
    std::size_t start = 0;
    // Empty and relative entries are skipped: "share::/opt/share:/usr/share" gives /opt/share. A
    // list without an absolute entry ends at the default below the loop.
    while (start <= list.size()) {
        std::size_t end = list.find(':', start);
        std::string entry = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!entry.empty() && entry[0] == '/')
            return entry;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return "/usr/local/share";
}

HINSTANCE shell_result(int code) { return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code)); }

// "scheme:" with at least two letters (a drive letter is no scheme).
bool is_address(const std::wstring& text)
{
    // C:\x has its colon at 1 and is taken for a path, mailto:x has it at 6 and is an address.
    // Digits, plus, minus and dot may follow the first letter.
    std::size_t colon = text.find(L':');
    if (colon == std::wstring::npos || colon < 2)
        return false;
    for (std::size_t i = 0; i < colon; ++i) {
        wchar_t c = text[i];
        bool letter = (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z');
        if (!letter && !(i > 0 && ((c >= L'0' && c <= L'9') || c == L'+' || c == L'-' || c == L'.')))
            return false;
    }
    return true;
}

std::string working_folder()
{
    std::vector<char> buffer(4096);
    if (!getcwd(buffer.data(), buffer.size()))
        return "/";
    return buffer.data();
}

// The opener's full path: as given when it holds a slash, else found on PATH.
std::string find_program(const std::string& program)
{
    // A folder can carry the execute permission too, so the path must also be a regular file.
    auto executable = [](const std::string& path) {
        struct stat info;
        return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
    };
    if (program.find('/') != std::string::npos)
        return executable(program) ? program : std::string();
    const char* value = std::getenv("PATH");
    std::string list = value ? value : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    for (;;) {
        std::size_t end = list.find(':', start);
        std::string folder = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // An empty PATH entry stands for the working folder.
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + program;
        if (executable(candidate))
            return candidate;
        if (end == std::string::npos)
            return {};
        start = end + 1;
    }
}

// Starts the program with one argument and does not wait for it: an
// intermediate child starts it and ends at once, so nothing is left to reap.
bool start_detached(const std::string& program, const std::string& argument)
{
    // The argument list is built before the fork. Both children leave by _exit when they do not
    // become the program, so they neither run the parent's exit handlers nor write its buffered
    // output a second time.
    std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(argument.c_str()), nullptr};
    pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        pid_t grandchild = fork();
        if (grandchild == 0) {
            // A session of its own cuts the program loose from the caller's terminal.
            setsid();
            execve(argv[0], argv.data(), environ);
            _exit(127);
        }
        // This status tells only whether the second fork worked; a failed execve ends in 127,
        // which the caller does not see. The find_program call made beforehand is what catches a
        // missing opener.
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::wstring display_name()
{
    passwd* entry = getpwuid(getuid());
    if (!entry)
        return {};
    // The full name is the part of the record's text before the first comma; an empty one gives
    // way to the login name.
    std::string gecos = entry->pw_gecos ? entry->pw_gecos : "";
    std::string full_name = gecos.substr(0, gecos.find(','));
    if (!full_name.empty())
        return win::FromUtf8(full_name);
    return win::FromUtf8(entry->pw_name ? entry->pw_name : "");
}

} // namespace

HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, wchar_t* path)
{
    if (!path)
        return E_INVALIDARG;
    // Every failure after this leaves an empty text in path.
    path[0] = 0;
    std::string folder;
    switch (csidl) {
    case CSIDL_APPDATA: folder = xdg_folder("XDG_CONFIG_HOME", ".config"); break;
    case CSIDL_LOCAL_APPDATA: folder = xdg_folder("XDG_DATA_HOME", ".local/share"); break;
    case CSIDL_COMMON_APPDATA: folder = first_data_dir(); break;
    default: return E_INVALIDARG;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    if (folder.empty())
        return E_FAIL_RESULT;
    std::wstring wide = win::FromUtf8(folder);
    // At most 259 characters fit, with the terminator as unit 260; a longer path fails instead of
    // being cut.
    if (wide.size() >= static_cast<std::size_t>(MAX_PATH))
        return E_FAIL_RESULT;
    std::wmemcpy(path, wide.c_str(), wide.size() + 1);
    return S_OK;
}

void shell_set_open_program(const std::string& program) { open_program() = program; }

const std::string& shell_open_program() { return open_program(); }

HINSTANCE ShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t* directory, int show)
{
    if (verb && *verb && std::wcscmp(verb, L"open") != 0)
        return shell_result(SE_ERR_NOASSOC);
    if (parameters && *parameters)
        return shell_result(SE_ERR_NOASSOC);
    std::wstring target = file ? file : L"";
    if (target.empty())
        return shell_result(SE_ERR_FNF);

    std::string argument = win::ToUtf8(target);
    // An address goes to the opener as it stands; only a path is completed and checked for
    // existence.
    if (!is_address(target)) {
        // Absolute, so that the opener never takes a name for one of its options.
        if (argument[0] != '/') {
            std::string base = directory && *directory ? win::ToUtf8(directory) : working_folder();
            argument = base + "/" + argument;
        }
        struct stat info;
        // Errors other than the two named, such as a path that runs through a plain file, answer
        // SE_ERR_PNF.
        if (stat(argument.c_str(), &info) != 0)
            return shell_result(errno == ENOENT ? SE_ERR_FNF : errno == EACCES ? SE_ERR_ACCESSDENIED : SE_ERR_PNF);
    }
    std::string program = find_program(open_program());
    if (program.empty() || !start_detached(program, argument))
        return shell_result(SE_ERR_NOASSOC);
    return shell_result(42);
}

BOOLEAN GetUserNameExW(EXTENDED_NAME_FORMAT format, wchar_t* buffer, ULONG* size)
{
    if (!size)
        return FALSE;
    std::wstring name;
    if (format == NameDisplay)
        name = display_name();
    // A format other than NameDisplay ends here too, with size left untouched.
    if (name.empty())
        return FALSE;
    // Seven characters need a size of 8: with 7 the call fails and size becomes 8, with 8 it
    // succeeds and size becomes 7.
    if (!buffer || *size < name.size() + 1) {
        *size = static_cast<ULONG>(name.size() + 1);
        return FALSE;
    }
    std::wmemcpy(buffer, name.c_str(), name.size() + 1);
    *size = static_cast<ULONG>(name.size());
    return TRUE;
}
