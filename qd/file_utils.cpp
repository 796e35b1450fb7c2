/*
 * Keeps open files in a table of numbered records, finds files by name or wildcard, splits a
 * command line into arguments, and wraps a shell call and a key query. An open fills the first
 * free record and returns its index; the other file calls find the record again by that index. A
 * null name marks a record as free. The argument walker keeps its place in file-wide variables, so
 * one walk must end before another starts.
 */
#include "qd/file_utils.h"

#include "qd/buffers.h"
#include "qd/dptr_vct.h"
#include "platform/win/keyboard.h"
#include "platform/win/utf8.h"
#include "platform/win/shell.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// File-handle table

namespace {

Dptr_vct<QDFL_DSC>& file_table()
{
    static Dptr_vct<QDFL_DSC> table(1);
    return table;
}

QDFL_DSC* slot(int number)
{
    // Every lookup by number passes here: a number out of range and a closed record both give
    // null.
    Dptr_vct<QDFL_DSC>& table = file_table();
    if (number < 0 || number >= table.count || !table[number].name)
        return nullptr;
    return &table[number];
}

constexpr std::uint32_t delete_on_close = 1;

// The open(2) flags of the creation disposition in the 0x700 bits.
int disposition_flags(int flags)
{
    // The three bits are judged together, since exclusive creation counts only along with create;
    // exclusive alone falls through to opening an existing file.
    switch (flags & (QD_O_CREAT | QD_O_TRUNC | QD_O_EXCL)) {
    case QD_O_CREAT: return O_CREAT;                                // open always
    case QD_O_TRUNC:
    case QD_O_TRUNC | QD_O_EXCL: return O_TRUNC;                   // truncate existing
    case QD_O_CREAT | QD_O_TRUNC: return O_CREAT | O_TRUNC;        // create always
    case QD_O_CREAT | QD_O_EXCL:
    case QD_O_CREAT | QD_O_TRUNC | QD_O_EXCL: return O_CREAT | O_EXCL;  // create new
    default: return 0;                                              // open existing
    }
}

int access_flags(int flags)
{
    switch (flags & QD_O_ACCMODE) {
    case QD_O_WRONLY: return O_WRONLY;
    case QD_O_RDWR: return O_RDWR;
    default: return O_RDONLY;  // 3 asks only for the right to read data
    }
}

// Sharing as advisory locks, which every open of this table honours: a
// file opened without sharing refuses every other open, one that lets
// others read only refuses writers.
int lock_of_share(int share, int access)
{
    // Two readers that deny writing both take a shared lock and coexist; a writer with the same
    // share value needs the exclusive lock and clashes with them. 0 means no lock, and open_file
    // then skips flock.
    switch (share) {
    case QD_SH_DENYRW: return LOCK_EX;
    case QD_SH_DENYWR: return access == O_RDONLY ? LOCK_SH : LOCK_EX;
    default: return 0;
    }
}

int error_of(int error)
{
    // Callers see just three errors: too many files, access refused, and ENOENT for everything
    // else, such as a "create new" that meets an existing file.
    switch (error) {
    case EMFILE:
    case ENFILE: return EMFILE;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return EACCES;
    default: return ENOENT;
    }
}

int open_file(const wchar_t* name, int flags, int share)
{
    if (!name || !*name) {
        errno = ENOENT;
        return -1;
    }
    std::string path = win::ToUtf8(name);
    int access = access_flags(flags);
    int disposition = disposition_flags(flags);
    // Truncation waits for the lock, so that a file open elsewhere is not cut.
    int fd = ::open(path.c_str(), access | (disposition & ~O_TRUNC) | O_CLOEXEC, 0666);
    if (fd < 0) {
        errno = error_of(errno);
        return -1;
    }
    // A step after the open fails: the descriptor goes, the error stays.
    auto fail = [fd](int error) {
        ::close(fd);
        errno = error;
        return -1;
    };
    // LOCK_NB makes a conflict fail at once instead of waiting for the other holder. flock locks
    // belong to the single open, so a second exclusive open of the same file conflicts within this
    // process too.
    if (int lock = lock_of_share(share, access); lock && flock(fd, lock | LOCK_NB) != 0)
        return fail(ENOENT);  // a sharing violation, which is neither of the two named errors
    if ((disposition & O_TRUNC) && ftruncate(fd, 0) != 0)
        return fail(error_of(errno));
    // The name's copy and the table's growth may run out of memory: the
    // descriptor is closed before the error goes on.
    wchar_t* kept_name = nullptr;
    Dptr_vct<QDFL_DSC>& table = file_table();
    int number = 0;
    try {
        kept_name = wcsdup_or_null(name);
        // Numbers of closed files are used again: with records 0 and 2 open and 1 closed, the next
        // open gets 1. The table grows only when no record is free.
        while (number < table.count && table[number].name)
            ++number;
        if (number == table.count)
            table.push(QDFL_DSC{});
    } catch (...) {
        std::free(kept_name);
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        errno = error;
        throw;
    }
    QDFL_DSC& record = table[number];
    record.name = kept_name;
    record.mode = 0;
    record.reserved = (flags & QD_O_TEMPORARY) ? delete_on_close : 0;
    record.handle = fd;
    return number;
}

void close_record(QDFL_DSC& record)
{
    if (record.handle >= 0)
        ::close(record.handle);
    // The name is still needed for the deletion, so it is freed afterwards. Resetting the record
    // then clears the name, which offers the number for reuse.
    if (record.reserved & delete_on_close)
        ::unlink(win::ToUtf8(record.name).c_str());
    std::free(record.name);
    record = QDFL_DSC{nullptr, 0, 0, -1};
}

} // namespace

int qd_file_open(const wchar_t* name, int flags) { return open_file(name, flags, QD_SH_DENYRW); }

int qd_file_sopen(const wchar_t* name, int flags, int share) { return open_file(name, flags, share); }

bool qd_file_close(int number)
{
    QDFL_DSC* record = slot(number);
    if (!record)
        return false;
    close_record(*record);
    return true;
}

std::uint32_t qd_file_size(int number)
{
    QDFL_DSC* record = slot(number);
    struct stat info;
    // 0 also stands for an unknown number or a failed query, so it does not prove that the file is
    // empty.
    if (!record || fstat(record->handle, &info) != 0)
        return 0;
    return static_cast<std::uint32_t>(info.st_size);
}

int qd_file_read(int number, void* buffer, int count)
{
    // A negative number, as a failed open returns, reads nothing and gives 0; a number that is
    // merely not open gives -1.
    if (number < 0)
        return 0;
    QDFL_DSC* record = slot(number);
    if (!record || count < 0)
        return -1;
    ssize_t done;
    do
        done = ::read(record->handle, buffer, static_cast<std::size_t>(count));
    while (done < 0 && errno == EINTR);
    return done < 0 ? -1 : static_cast<int>(done);
}

int qd_file_write(int number, const void* buffer, int count)
{
    if (number < 0)
        return 0;
    QDFL_DSC* record = slot(number);
    if (!record || count < 0)
        return -1;
    // Like WriteFile on a disk file: everything is written, or it fails.
    const char* bytes = static_cast<const char*>(buffer);
    int written = 0;
    // A write may accept only part of the bytes, so the loop goes on from where it stopped. After
    // a failure the result is -1 even if earlier rounds already reached the file.
    while (written < count) {
        ssize_t done = ::write(record->handle, bytes + written, static_cast<std::size_t>(count - written));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return -1;
        written += static_cast<int>(done);
    }
    return written;
}

int qd_file_mode(int number)
{
    QDFL_DSC* record = slot(number);
    return record ? static_cast<int>(record->mode & 3) : 3;
}

void qd_file_flush(int number)
{
    if (number < 0)
        return;
    int mode = qd_file_mode(number);
    // An unknown number has mode 3 and leaves here, which is why the lookup below cannot give
    // null.
    if (mode == 2 || mode == 3)
        return;
    fsync(slot(number)->handle);
}

void qd_close_all_files()
{
    Dptr_vct<QDFL_DSC>& table = file_table();
    for (int i = 0; i < table.count; ++i) {
        // Records already closed have no name and are passed over, so no descriptor is closed
        // twice.
        if (table[i].name)
            close_record(table[i]);
    }
    table.clear();
}

// Directory search

namespace {

int attributes_of(const std::string& path, const std::string& name, const struct stat& info)
{
    int attributes = S_ISDIR(info.st_mode) ? QD_FA_DIRECTORY : QD_FA_ARCHIVE;
    if (!name.empty() && name[0] == '.' && name != "." && name != "..")
        attributes |= QD_FA_HIDDEN;
    // Only a refusal by permissions counts as read-only; other failures of the check leave the bit
    // unset.
    if (access(path.c_str(), W_OK) != 0 && errno == EACCES)
        attributes |= QD_FA_READONLY;
    if (!S_ISDIR(info.st_mode) && !S_ISREG(info.st_mode))
        attributes |= QD_FA_SYSFILE;
    return attributes;
}

// Plain files are always found; special entries only when asked for.
bool wanted(int found, int asked)
{
    constexpr int special = QD_FA_HIDDEN | QD_FA_SYSFILE | QD_FA_VOLUMEID | QD_FA_DIRECTORY;
    // Each special bit found must also be asked for: a hidden folder is refused when only folders
    // are asked for. Read-only and archive are not special and never exclude an entry.
    return (found & special & ~asked) == 0;
}

} // namespace

Find_File::Find_File(const wchar_t* path, int attributes)
{
    std::string full = path ? win::ToUtf8(path) : std::string();
    if (full.empty())
        return;
    // Windows separators in a path are folder separators here too.
    for (char& c : full) {
        if (c == '\\')
            c = '/';
    }
    std::size_t slash = full.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : full.substr(0, slash);
    std::string pattern = slash == std::string::npos ? full : full.substr(slash + 1);
    if (pattern.empty())
        return;

    auto take = [&](const std::string& entry_path, const std::string& name) {
        struct stat info;
        // stat follows links, so a link whose target is gone counts as not found.
        if (stat(entry_path.c_str(), &info) != 0)
            return false;
        int found_attributes = attributes_of(entry_path, name, info);
        if (!wanted(found_attributes, attributes))
            return false;
        rec_ = std::make_unique<Qd_Search_Rec>();
        rec_->name = win::FromUtf8(name);
        rec_->attributes = found_attributes;
        rec_->size = info.st_size;
        found = true;
        return true;
    };

    // Without * or ? the name is looked up directly, so square brackets in it are taken literally.
    if (pattern.find_first_of("*?") == std::string::npos) {
        take(full, pattern);
        return;
    }
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        // FNM_PERIOD keeps a leading dot from matching a wildcard: "*" passes over ".rc", while
        // ".*" finds it. The first entry that matches and is wanted ends the search.
        if (fnmatch(pattern.c_str(), name.c_str(), FNM_PERIOD) == 0 && take(folder + "/" + name, name))
            break;
    }
    closedir(dir);
}

Find_File::~Find_File() = default;

int Find_File::attributes() const { return found && rec_ ? rec_->attributes : 0; }

bool is_file(const wchar_t* path, int attributes)
{
    // No drive can be "not ready" here, so there is no error mode to set.
    Find_File search(path, attributes);
    // With attributes given, the entry must carry at least one of them: asking for a folder does
    // not accept a plain file of that name.
    return search.found && (attributes == 0 || (search.attributes() & attributes) != 0);
}

// Command line

int qd_argc = 0;
wchar_t** qd_argv = nullptr;

namespace {

wchar_t* arg_cursor = nullptr;      // where the next search starts
wchar_t overwritten = 0;            // the character replaced by the last terminator
bool overwritten_was_quote = false;

} // namespace

wchar_t* qd_next_arg(wchar_t* start)
{
    // Pass the text to begin a walk and null to go on. The text must be writable and stay alive
    // meanwhile, since each argument is ended in place and the replaced character is put back by
    // the following call.
    if (start) {
        arg_cursor = start;
        overwritten = 0;
        overwritten_was_quote = false;
    } else if (arg_cursor) {
        *arg_cursor = overwritten;
        // For "a b" c with the quotes typed, the first call ends a b at the closing quote. The
        // second restores that quote and steps over it; otherwise it would open a new argument.
        if (overwritten && overwritten_was_quote)
            ++arg_cursor;
    }
    if (!arg_cursor)
        return nullptr;
    wchar_t* p = arg_cursor;
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (!*p) {
        arg_cursor = p;
        overwritten = 0;
        overwritten_was_quote = false;
        return nullptr;
    }
    wchar_t* argument;
    if (*p == L'"') {
        argument = ++p;
        // Blanks count as text between quotes, and a missing closing quote lets the argument run
        // to the end.
        while (*p && *p != L'"')
            ++p;
        overwritten_was_quote = *p == L'"';
    } else {
        argument = p;
        while (*p && *p != L' ' && *p != L'\t')
            ++p;
        overwritten_was_quote = false;
    }
    overwritten = *p;
    *p = 0;
    arg_cursor = p;
    return argument;
}

void qd_free_command_line()
{
    if (qd_argv) {
        for (int i = 0; i < qd_argc; ++i)
            std::free(qd_argv[i]);
        std::free(qd_argv);
    }
    qd_argv = nullptr;
    qd_argc = 0;
}

void qd_split_command_line(const wchar_t* command_line)
{
    qd_free_command_line();
    wchar_t* copy = wcsdup_or_null(command_line ? command_line : L"");
    int count = 0;
    // The first walk only counts; running it until null also restores the text for the second
    // walk, which copies the arguments.
    for (wchar_t* arg = qd_next_arg(copy); arg; arg = qd_next_arg(nullptr))
        ++count;
    // The walk has put every overwritten character back.
    if (count > 0) {
        // The extra zeroed element leaves a null pointer after the last argument. Without
        // arguments the array stays null and the count 0.
        auto** argv = static_cast<wchar_t**>(std::calloc(static_cast<std::size_t>(count) + 1, sizeof(wchar_t*)));
        if (!argv) {
            std::free(copy);
            qd_out_of_memory();
        }
        int i = 0;
        for (wchar_t* arg = qd_next_arg(copy); arg && i < count; arg = qd_next_arg(nullptr))
            argv[i++] = wcsdup_or_null(arg);
        qd_argv = argv;
        qd_argc = count;
    }
    // The cursor points into the copy about to be freed, so it is cleared for later calls with
    // null.
    arg_cursor = nullptr;
    std::free(copy);
}

// Shell and keyboard

HINSTANCE qd_shell_open(const wchar_t* path, HWND owner)
{
    return ShellExecuteW(owner, L"open", path ? path : L"", nullptr, nullptr, SW_SHOWNORMAL);
}

// The high bit tells whether the key is down; the low bit is only its toggle state.
bool qd_is_ctrl_down() { return (GetKeyState(VK_CONTROL) & 0x8000) != 0; }
