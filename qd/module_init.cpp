/*
 * Rebuilds the process command line as one text and has it split on the first start; the end that
 * balances that start frees the result and closes the open files. Both calls share one counter, so
 * nested pairs in between change nothing else.
 */
#include "qd/module_init.h"

#include "qd/file_utils.h"
#include "platform/win/utf8.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

int init_count = 0;

} // namespace

std::wstring qd_process_command_line()
{
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::wstring line;
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\0', start);
        if (end == std::string::npos)
            end = all.size();
        std::wstring argument = win::FromUtf8(all.substr(start, end - start));
        if (!line.empty())
            line += L' ';
        // Quotes keep an empty argument, or one with blanks, in one piece for the splitter: the
        // bytes of a b, NUL, c, NUL become "a b" c.
        bool quoted = argument.empty() || argument.find_first_of(L" \t") != std::wstring::npos;
        line += quoted ? L"\"" + argument + L"\"" : argument;
        start = end + 1;
    }
    return line;
}

void qd_library_init()
{
    if (init_count++ > 0)
        return;
    qd_split_command_line(qd_process_command_line().c_str());
}

void qd_library_fini()
{
    if (init_count == 0 || --init_count > 0)
        return;
    qd_free_command_line();
    qd_close_all_files();
}

int qd_library_init_count() { return init_count; }
