#include "qd/file_utils.h"
#include "qd/library_texts.h"
#include "platform/win/utf8.h"

Qd_Out_Of_Memory::Qd_Out_Of_Memory()
    : text_(qd_localized_text(Qd_Text::error_out_of_memory)),
      caption_(qd_localized_text(Qd_Text::warning_error)), narrow_(win::ToUtf8(text_))
{
}

const char* Qd_Out_Of_Memory::what() const noexcept { return narrow_.c_str(); }

void qd_out_of_memory()
{
    // Ending the process would take the host down with unsaved work; the
    // command fails instead, and the boundary that catches the exception
    // shows the library's message and caption.
    throw Qd_Out_Of_Memory();
}

void qd_debug_print(const char* format, ...) {}
