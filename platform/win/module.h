// Module lookup as the Windows API spells it, on the dynamic loader:
// a module handle is the loader's handle of a loaded object (dlopen), the
// null name stands for the program itself, and a procedure is found only in
// the module asked, never in the libraries that module depends on.
#pragma once

#include <cstddef>

#include "platform/win/types.h"

using FARPROC = void (*)();

// Directory separator of the paths that module and file functions answer.
constexpr wchar_t PathDelim = L'/';

// The handle of a loaded module by file name or path; null: the program itself.
// Answers null when no such module is loaded.
HMODULE GetModuleHandleW(const wchar_t* moduleName);

// The address of an exported name of that module, or null when it has none.
FARPROC GetProcAddress(HMODULE module, const char* procName);

// The module's full path into the buffer (null module: the program itself).
// Answers the length written without the terminator; a path that does not fit
// is cut, terminated, and answered with the buffer size. 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, wchar_t* fileName, DWORD size);

namespace win {

// How many times GetProcAddress has been called in this process.
std::size_t ProcAddressLookups();

} // namespace win
