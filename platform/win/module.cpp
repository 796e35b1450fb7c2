/*
 * Answers module handles, exported addresses and file paths through the dynamic loader's calls.
 * GetModuleHandleW turns a bare name into the loaded path and asks the loader for its handle;
 * GetProcAddress and GetModuleFileNameW reach the loader's record of a handle through LinkMapOf. A
 * null handle means the program itself for the path, but fails the address lookup. The call
 * counter is atomic, so lookups from several threads are all counted.
 */
#include "platform/win/module.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <dlfcn.h>
#include <link.h>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/win/utf8.h"

namespace {

std::atomic<std::size_t> g_lookups{0};

HMODULE ProgramHandle()
{
    static HMODULE program = dlopen(nullptr, RTLD_LAZY);
    return program;
}

const link_map* LinkMapOf(HMODULE module)
{
    link_map* map = nullptr;
    if (!module || dlinfo(module, RTLD_DI_LINKMAP, &map) != 0)
        return nullptr;
    return map;
}

std::string ProgramPath()
{
    char buffer[PATH_MAX];
    // readlink writes no terminator, so the text is built from the count it returns.
    ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The loader keeps an empty name for the main program, so that path comes from /proc; a name that
// realpath cannot resolve is given as the loader spells it.
std::string PathOf(HMODULE module)
{
    const link_map* map = LinkMapOf(module ? module : ProgramHandle());
    if (!map)
        return {};
    if (!map->l_name || !*map->l_name)
        return ProgramPath();
    char resolved[PATH_MAX];
    if (realpath(map->l_name, resolved))
        return resolved;
    return map->l_name;
}

} // namespace

HMODULE GetModuleHandleW(const wchar_t* moduleName)
{
    if (!moduleName)
        return ProgramHandle();
    std::string name = win::ToUtf8(moduleName);
    if (name.find('/') == std::string::npos) {
        // A bare file name names the loaded module of that file name.
        dl_iterate_phdr(
            [](dl_phdr_info* info, std::size_t, void* data) {
                auto* wanted = static_cast<std::string*>(data);
                std::string_view loaded = info->dlpi_name ? info->dlpi_name : "";
                std::size_t slash = loaded.rfind('/');
                // The main program's entry has no slash in its name and is passed over. A match
                // replaces the wanted name with a full path, so a slash in it afterwards tells
                // that the search succeeded.
                if (slash == std::string_view::npos || loaded.substr(slash + 1) != *wanted)
                    return 0;
                *wanted = std::string(loaded);
                return 1;
            },
            &name);
        if (name.find('/') == std::string::npos)
            return nullptr;
    }
    HMODULE module = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (module)
        dlclose(module); // the module stays loaded; the count is not kept
    return module;
}

FARPROC GetProcAddress(HMODULE module, const char* procName)
{
    ++g_lookups;
    if (!module || !procName)
        return nullptr;
    void* address = dlsym(module, procName);
    if (!address)
        return nullptr;
    // dlsym also searches the module's dependencies; only the module's own
    // exports count.
    Dl_info info;
    link_map* owner = nullptr;
    // Each loaded object has one link map in the loader, so comparing the pointers tells whether
    // the address lies in the module asked.
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != LinkMapOf(module))
        return nullptr;
    return reinterpret_cast<FARPROC>(address);
}

DWORD GetModuleFileNameW(HMODULE module, wchar_t* fileName, DWORD size)
{
    if (!fileName || size == 0)
        return 0;
    std::wstring path = win::FromUtf8(PathOf(module));
    if (path.empty()) {
        fileName[0] = L'\0';
        return 0;
    }
    // Ten characters need a size of 11; with a size of 10, nine are copied, the terminator follows
    // and 10 is answered.
    if (path.size() >= size) {
        std::wmemcpy(fileName, path.data(), size - 1);
        fileName[size - 1] = L'\0';
        return size;
    }
    std::wmemcpy(fileName, path.data(), path.size());
    fileName[path.size()] = L'\0';
    return static_cast<DWORD>(path.size());
}

namespace win {

std::size_t ProcAddressLookups()
{
    return g_lookups.load();
}

} // namespace win
