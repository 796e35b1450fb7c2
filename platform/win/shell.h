// Shell stand-ins: the special folders (mapped to the XDG folders), opening
// a document or address in its default program (a child process started with
// an argument vector, never through a command interpreter), and the user's
// display name.
#pragma once

#include "platform/win/hresult.h"
#include "platform/win/types.h"

#include <string>

using BOOLEAN = BYTE;

constexpr int MAX_PATH = 260;

// Folders of SHGetFolderPathW.
constexpr int CSIDL_APPDATA = 0x001A;         // roaming: $XDG_CONFIG_HOME
constexpr int CSIDL_LOCAL_APPDATA = 0x001C;   // local: $XDG_DATA_HOME
constexpr int CSIDL_COMMON_APPDATA = 0x0023;  // all users: first of $XDG_DATA_DIRS
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// Writes the folder (at most MAX_PATH units with the terminator, without a
// trailing separator) into path; S_OK, or a failure HRESULT.
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, wchar_t* path);

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_NORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOW = 5;

// Results of ShellExecuteW at or below 32 are errors.
constexpr int SE_ERR_FNF = 2;
constexpr int SE_ERR_PNF = 3;
constexpr int SE_ERR_ACCESSDENIED = 5;
constexpr int SE_ERR_NOASSOC = 31;

// The "open" verb (or none) on a file, folder or address: the opener program
// gets it as its one argument. A relative path is made absolute against the
// folder (or the working folder). Returns a value above 32 on success;
// SE_ERR_FNF for a missing file, SE_ERR_NOASSOC for another verb, for
// parameters, or when the opener cannot be started.
HINSTANCE ShellExecuteW(HWND owner, const wchar_t* verb, const wchar_t* file, const wchar_t* parameters,
                        const wchar_t* directory, int show);

// The program that opens documents ("xdg-open" by default, looked up on PATH).
void shell_set_open_program(const std::string& program);
const std::string& shell_open_program();

enum EXTENDED_NAME_FORMAT {
    NameUnknown = 0,
    NameFullyQualifiedDN = 1,
    NameSamCompatible = 2,
    NameDisplay = 3,
};

// The current user's display name (the account's full name, else its login
// name); other formats fail. size: in, the buffer's
// units; out, the units written without the terminator, or the units needed
// with it when the buffer is too small (then FALSE).
BOOLEAN GetUserNameExW(EXTENDED_NAME_FORMAT format, wchar_t* buffer, ULONG* size);
