// The file a workbook is written to: a temporary file beside the target that
// replaces the target only once it is complete and checked.
#pragma once

#include <string>

namespace xlsw {

class ReplacementFile {
public:
    // Makes an empty temporary file in the target's folder. EFCreateError,
    // with the system's reason, when the target is a folder, its name is too
    // long, it is read-only, or its folder is missing or not writable.
    explicit ReplacementFile(std::wstring target);
    // Removes the temporary file unless it replaced the target.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The temporary file's path (UTF-8), for the library to write.
    const std::string& Path() const { return temporary_; }
    // Checks the written file (not empty, a ZIP archive whose every part
    // reads back whole and, for XML, ends with its root element), makes it
    // durable and renames it over the target. EFileStreamError names what
    // is wrong, with write_error (the error number the writing left, when it
    // is one of a failed write) as its cause; EFCreateError when the rename
    // fails.
    void Replace(int write_error);

private:
    std::wstring target_;
    std::string target_path_;
    std::string temporary_;
    bool replaced_ = false;
};

// Why a written workbook package is incomplete, or "" when it is whole.
std::string PackageFault(const std::string& path);

// The system's text for an error number.
std::wstring ErrorText(int error);

}  // namespace xlsw
