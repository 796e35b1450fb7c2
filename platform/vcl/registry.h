// The registry of the current user, kept as files under the user's
// configuration folder: a key is a folder, a value a file. Key and value
// names are case-insensitive and escaped, so that no name can form a path
// (no separator, no "." or ".." survives); a value is written to a temporary
// file and renamed over the old one.
#pragma once

#include "platform/vcl/system.h"
#include "platform/win/types.h"

#include <string>

struct HKEY__;
using HKEY = HKEY__*;

// The one root the stand-in keeps; others open nothing.
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));

// Raised when a value cannot be written or read.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

class TRegistry {
public:
    TRegistry() = default;
    ~TRegistry() { CloseKey(); }
    TRegistry(const TRegistry&) = delete;
    TRegistry& operator=(const TRegistry&) = delete;

    HKEY RootKey = HKEY_CURRENT_USER;

    // Opens a key, a path below the root (leading "\") or below the open key;
    // creates the missing keys when CanCreate. False when it cannot.
    bool OpenKey(const std::wstring& Key, bool CanCreate);
    bool OpenKeyReadOnly(const std::wstring& Key) { return OpenKey(Key, false); }
    void CloseKey();
    bool KeyExists(const std::wstring& Key) const;
    // The open key's path below the root, without a leading "\"; empty when none is open.
    const std::wstring& CurrentPath() const { return FCurrentPath; }

    bool ValueExists(const std::wstring& Name) const;
    // Size of a value in bytes; -1 when it does not exist.
    int GetDataSize(const std::wstring& Name) const;
    void WriteBinaryData(const std::wstring& Name, const void* Buffer, int BufSize);
    // Copies a value into the buffer and answers its size; throws when the
    // value is missing or the buffer is too small.
    int ReadBinaryData(const std::wstring& Name, void* Buffer, int BufSize) const;

    // The folder that holds the current user's keys; empty when neither
    // XDG_CONFIG_HOME nor HOME names one, and then no key opens.
    static std::string RootFolder();

private:
    bool ResolveKey(const std::wstring& Key, std::wstring& path, std::string& folder) const;
    std::string ValueFile(const std::wstring& Name) const;

    bool FOpen = false;
    std::wstring FCurrentPath;
    std::string FFolder;
};
