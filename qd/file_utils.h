// Process-level helpers of the control library: the table of open files,
// file-existence tests, the split command line, the out-of-memory stop,
// opening a document in its default program and the Ctrl-key test.
#pragma once

#include "platform/vcl/system.h"
#include "platform/win/types.h"

#include <cstdint>
#include <memory>
#include <new>
#include <string>

// Access bits and flags of qd_file_open, as the conventional low-level values.
constexpr int QD_O_RDONLY = 0x0000;
constexpr int QD_O_WRONLY = 0x0001;
constexpr int QD_O_RDWR = 0x0002;
constexpr int QD_O_ACCMODE = 0x0003;
constexpr int QD_O_CREAT = 0x0100;
constexpr int QD_O_TRUNC = 0x0200;
constexpr int QD_O_EXCL = 0x0400;
constexpr int QD_O_TEXT = 0x4000;    // accepted and ignored
constexpr int QD_O_BINARY = 0x8000;  // accepted and ignored
constexpr int QD_O_TEMPORARY = 0x10000000;  // deleted when closed

// Share flags of qd_file_sopen.
constexpr int QD_SH_DENYRW = 0x10;
constexpr int QD_SH_DENYWR = 0x20;
constexpr int QD_SH_DENYRD = 0x30;
constexpr int QD_SH_DENYNO = 0x40;

// One slot of the file-handle table; a file number is the slot's index.
struct QDFL_DSC {
    wchar_t* name;       // heap copy of the file name; null for a free slot
    std::uint32_t mode;  // 0 for every open file
    std::uint32_t reserved;  // 1 when the file goes when it is closed
    int handle;          // -1 after closing
};

// Opens a file without sharing; the file number, or -1 with errno set.
int qd_file_open(const wchar_t* name, int flags);
// Opens a file with the given sharing; the file number, or -1 with errno
// EMFILE, EACCES or ENOENT.
int qd_file_sopen(const wchar_t* name, int flags, int share);
// Closes the file and frees its slot; false for a number outside the table.
bool qd_file_close(int number);
// The file's size (low 32 bits); 0 for a bad number.
std::uint32_t qd_file_size(int number);
// Bytes transferred, -1 on failure, 0 for a negative number.
int qd_file_read(int number, void* buffer, int count);
int qd_file_write(int number, const void* buffer, int count);
// The access bits of the slot's mode word; 3 for a number outside the table.
int qd_file_mode(int number);
// Flushes the file to disk.
void qd_file_flush(int number);
// Closes every file still open and frees the table (library end).
void qd_close_all_files();

// File attributes as the platform's directory search reports them.
constexpr int QD_FA_READONLY = 0x01;
constexpr int QD_FA_HIDDEN = 0x02;
constexpr int QD_FA_SYSFILE = 0x04;
constexpr int QD_FA_VOLUMEID = 0x08;
constexpr int QD_FA_DIRECTORY = 0x10;
constexpr int QD_FA_ARCHIVE = 0x20;
constexpr int QD_FA_ANYFILE = 0x3F;

// The entry a directory search found.
struct Qd_Search_Rec {
    std::wstring name;
    int attributes = 0;
    std::int64_t size = 0;
};

// A directory search for one path, whose last part may hold * and ?.
// Plain files are always found; hidden, system and directory entries only
// when the attributes ask for them.
class Find_File {
public:
    bool found = false;

    Find_File(const wchar_t* path, int attributes);
    ~Find_File();
    Find_File(const Find_File&) = delete;
    Find_File& operator=(const Find_File&) = delete;

    // The found entry's attributes, 0 when nothing was found.
    int attributes() const;
    const Qd_Search_Rec* record() const { return rec_.get(); }

private:
    std::unique_ptr<Qd_Search_Rec> rec_;
};

// Whether something exists at the path and, for nonzero attributes, has one of them.
bool is_file(const wchar_t* path, int attributes);

// The command line split at library start; qd_argv ends with a null.
extern int qd_argc;
extern wchar_t** qd_argv;

// Splits a command line in place: the start text on the first call, null to
// continue; the next argument, or null at the end.
wchar_t* qd_next_arg(wchar_t* start);
// Fills and frees qd_argc and qd_argv from a command line text.
void qd_split_command_line(const wchar_t* command_line);
void qd_free_command_line();

// Allocation failure: raised by every allocator of the library, so that the
// command fails and the host process goes on. Carries the library's
// localized message and caption for whoever reports it: what() is the
// message in UTF-8, and an error box takes both.
class Qd_Out_Of_Memory : public std::bad_alloc, public ErrorBoxText {
public:
    Qd_Out_Of_Memory();
    const char* what() const noexcept override;
    const std::wstring& text() const noexcept { return text_; }
    const std::wstring& caption() const noexcept { return caption_; }
    std::wstring BoxCaption() const override { return caption_; }
    std::wstring BoxText() const override { return text_; }
    // Shown above every window: the application may be in any state.
    bool BoxOnTop() const override { return true; }

private:
    std::wstring text_;
    std::wstring caption_;
    std::string narrow_;
};

// The out-of-memory stop: throws Qd_Out_Of_Memory.
[[noreturn]] void qd_out_of_memory();
// Debug output; does nothing.
void qd_debug_print(const char* format, ...);
// Opens a document or address in its default program; the shell's result
// (above 32 on success).
HINSTANCE qd_shell_open(const wchar_t* path, HWND owner);
// True while the Ctrl key is down.
bool qd_is_ctrl_down();
