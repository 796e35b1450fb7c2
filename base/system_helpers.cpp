// The helpers that only ask the system: the shell and the user's name.
#include "base/interface_helpers.h"

#include "platform/win/shell.h"

#include <algorithm>
#include <cstdint>
#include <vector>

bool ShellOpen(HWND window, const std::wstring& file)
{
    HINSTANCE result = ShellExecuteW(window, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<std::intptr_t>(result) > 32;
}

std::wstring CurrentUserName()
{
    std::vector<wchar_t> buffer(1000, L'\0');
    ULONG size = static_cast<ULONG>(buffer.size());
    if (!GetUserNameExW(NameDisplay, buffer.data(), &size))
        return {};
    return std::wstring(buffer.data(), std::min<std::size_t>(size, buffer.size()));
}
