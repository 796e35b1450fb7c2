// Host functions: the message box, the open-file dialog and the progress
// bar, answered from the host's queue of scripted answers.
#include "platform/host/exports_common.h"

#include "platform/win/utf8.h"

using namespace teskar;
using teskar::exports::Enter;

namespace teskar::exported {

// The host picks the answer; without a current host it is 0.
TESKAR_EXPORT std::int32_t message_box(std::int32_t plugin, const wchar_t* caption, const wchar_t* text, std::int32_t style)
{
    Host* host = Enter("message_box", plugin, caption, text, style);
    return host ? host->MessageBox(caption, text, style) : 0;
}

TESKAR_EXPORT void set_open_dialog_params(std::int32_t plugin, const wchar_t* filter, std::int32_t flags)
{
    // The filter is kept for the next open_file_dialog, and a null one clears it. The flags are
    // only logged.
    if (Host* host = Enter("set_open_dialog_params", plugin, filter, flags))
        host->dialogs.openFilter = filter ? filter : L"";
}

TESKAR_EXPORT std::uint8_t open_file_dialog(std::int32_t plugin, std::uint8_t multiple)
{
    Host* host = Enter("open_file_dialog", plugin, multiple);
    if (!host)
        return 0;
    Dialogs& dialogs = host->dialogs;
    // Emptied before anything else, so that after a cancelled dialog get_open_dialog_file_nr no
    // longer finds the files of an earlier one.
    dialogs.openFiles.clear();
    // Scripted answers go first: the window is asked only when none is queued. Its answer is put
    // in the same queue, so both kinds take the same path below.
    if (dialogs.openAnswers.empty() && host->window && host->window->AsksTheUser())
        dialogs.openAnswers.emplace_back(host->window->OpenFiles(dialogs.openFilter, multiple != 0));
    if (dialogs.openAnswers.empty()) {
        host->Notice("open file dialog -> cancelled");
        return 0;
    }
    // Moved out before pop_front destroys the queue's element. An answer without a value and one
    // with an empty list both count as cancelled.
    std::optional<std::vector<std::wstring>> answer = std::move(dialogs.openAnswers.front());
    dialogs.openAnswers.pop_front();
    if (!answer || answer->empty()) {
        host->Notice("open file dialog -> cancelled");
        return 0;
    }
    dialogs.openFiles = std::move(*answer);
    host->Notice("open file dialog -> " + win::ToUtf8(dialogs.openFiles.front()));
    return 1;
}

TESKAR_EXPORT const wchar_t* get_open_dialog_file_nr(std::int32_t plugin, std::int32_t index)
{
    Host* host = Enter("get_open_dialog_file_nr", plugin, index);
    if (!host)
        return nullptr;
    const auto& files = host->dialogs.openFiles;
    // Indexes start at 0. One outside the list gives an empty text, while null is answered only
    // without a host.
    if (index < 0 || static_cast<std::size_t>(index) >= files.size())
        return L"";
    // The pointer belongs to the host's list and is good only until the next open_file_dialog
    // clears it.
    return files[static_cast<std::size_t>(index)].c_str();
}

TESKAR_EXPORT void show_progress_bar(std::int32_t plugin, std::uint8_t show, std::int32_t flags, const wchar_t* caption)
{
    Host* host = Enter("show_progress_bar", plugin, show, flags, caption);
    if (!host)
        return;
    Dialogs& dialogs = host->dialogs;
    dialogs.progressVisible = show != 0;
    // A null caption keeps the previous one, so a call that hides the bar needn't repeat it.
    if (caption)
        dialogs.progressCaption = caption;
    // Only showing resets the position and text; after hiding, the last ones can still be read.
    if (show) {
        dialogs.progressPosition = 0;
        dialogs.progressText.clear();
    }
    if (host->window)
        host->window->ShowProgress(show != 0, dialogs.progressCaption);
    host->Notice(std::string("progress bar ") + (show ? "shown" : "hidden") + " [" + win::ToUtf8(dialogs.progressCaption) + "]");
}

// Answers 1 to go on and 0 when the user cancels.
TESKAR_EXPORT std::uint8_t update_progress_bar(std::int32_t plugin, std::int32_t position, const wchar_t* text,
                                               std::int32_t maximum, std::int32_t flags)
{
    Host* host = Enter("update_progress_bar", plugin, position, text, maximum, flags);
    if (!host)
        return 0;
    Dialogs& dialogs = host->dialogs;
    dialogs.progressPosition = position;
    dialogs.progressMaximum = maximum;
    // A null text leaves the last one in place, and that is what the window gets.
    if (text)
        dialogs.progressText = text;
    // The dialog's Cancel counts as well as a scripted one.
    bool goOn = !host->window || host->window->UpdateProgress(position, maximum, dialogs.progressText);
    // NextProgressAnswer stands first because && would skip it after a Cancel in the window, and
    // it has to be called once per update to keep the scripted answers in step.
    goOn = host->NextProgressAnswer() && goOn;
    if (!goOn)
        host->Notice("progress bar -> cancelled");
    return goOn ? 1 : 0;
}

TESKAR_CHECK_EXPORT(message_box);
TESKAR_CHECK_EXPORT(set_open_dialog_params);
TESKAR_CHECK_EXPORT(open_file_dialog);
TESKAR_CHECK_EXPORT(get_open_dialog_file_nr);
TESKAR_CHECK_EXPORT(show_progress_bar);
TESKAR_CHECK_EXPORT(update_progress_bar);

} // namespace teskar::exported
