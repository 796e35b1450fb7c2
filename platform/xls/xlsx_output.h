// The file a workbook is written to: a temporary file beside the target that
// replaces the target only once it is complete and checked.
//
// The temporary file has one name per target (".~report.xlsx.tmp" beside
// "report.xlsx"), so that what a killed save left is found and removed by the
// next save of the same file. The file is locked while it is written: a
// locked one belongs to a save under way and is never taken.
#pragma once

#include <string>

#include <sys/types.h>

namespace xlsw {

class ReplacementFile {
public:
    // Makes an empty temporary file in the target's folder, removing first a
    // leftover of an earlier save (a regular file of this user, not locked;
    // never a link). EFCreateError, with the system's reason, when the target
    // is a folder, its name is too long, it is read-only, its folder is
    // missing or not writable, or the temporary name is taken by something
    // else or by a save under way.
    explicit ReplacementFile(std::wstring target);
    // Removes the temporary file unless it replaced the target.
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // The path for the library to write the temporary file through (UTF-8):
    // its open descriptor, so that nothing put at its name meanwhile is
    // written instead.
    const std::string& Path() const { return write_path_; }
    // The temporary file's name in the target's folder (UTF-8), for tools
    // that rewrite the file in place; Retake must follow them.
    const std::string& TemporaryPath() const { return temporary_; }
    // Takes the temporary file again after a tool replaced it at its name
    // (a ZIP rewrite renames a new archive over it). EFileStreamError when
    // the name no longer holds a file of this save.
    void Retake();
    // Checks the written file (not empty, a ZIP archive whose every part
    // reads back whole and, for XML, ends with its root element), makes it
    // durable and renames it over the target. EFileStreamError names what
    // is wrong, with write_error (the error number the writing left, when it
    // is one of a failed write) as its cause; EFCreateError when the rename
    // fails.
    void Replace(int write_error);

private:
    // Removes what an earlier save left at the temporary name; raises
    // EFCreateError when the name holds anything else or a save under way.
    void RemoveLeftover() const;
    // Removes what an earlier save's in-place rewrite left: its new archive
    // under the temporary name and a random suffix.
    void RemoveRewriteLeftovers() const;

    std::wstring target_;
    std::string target_path_;
    std::string temporary_;
    std::string write_path_;
    int fd_ = -1;  // open, and locked, until the end
    mode_t mode_ = 0;  // of the replaced target, 0 for a new one
    bool replaced_ = false;
};

// The temporary file's name for a target path (UTF-8).
std::string TemporaryPathFor(const std::string& target);

// Blocks SIGXFSZ in the calling thread while it lives, so that a write past
// the process's file-size limit fails with EFBIG, and the writer reports it,
// instead of the signal ending the process; one raised meanwhile is
// discarded, and the signal mask is restored.
class FileSizeSignalBlock {
public:
    FileSizeSignalBlock();
    ~FileSizeSignalBlock();
    FileSizeSignalBlock(const FileSizeSignalBlock&) = delete;
    FileSizeSignalBlock& operator=(const FileSizeSignalBlock&) = delete;

private:
    bool blocked_here_ = false;  // it was not blocked before
};

// Why a written workbook package is incomplete, or "" when it is whole.
std::string PackageFault(const std::string& path);

// The system's text for an error number.
std::wstring ErrorText(int error);

}  // namespace xlsw
