/*
 * Shows Win32-style message boxes through QMessageBox and sounds the system beep. A request goes
 * first to an installed answer function, whose return value is final; otherwise the bits of the
 * type choose the buttons, icon and default button, and the button clicked is mapped back to its
 * ID result. The answer and the beep hook are process-wide and stay in force until replaced, so a
 * test that installs one has to put back an empty function.
 */
#include "platform/win/message_box.h"
#include "platform/win/activation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>
#include <vector>

namespace {

// A function-local static is made at first use, so an answer can be installed even while other
// files' statics are still being initialised.
std::function<int(const win::MessageBoxRequest&)>& Answer()
{
    static std::function<int(const win::MessageBoxRequest&)> answer;
    return answer;
}

std::function<void(UINT)>& BeepHook()
{
    static std::function<void(UINT)> hook;
    return hook;
}

struct ButtonDef {
    QMessageBox::StandardButton button;
    int result;
};

// The order of each list matters, because the default button is chosen by its position here. An
// unlisted low nibble falls back to a lone OK.
std::vector<ButtonDef> ButtonsOf(UINT type)
{
    switch (type & 0x0F) {
    case MB_OKCANCEL: return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO: return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL: return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default: return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBoxW(HWND hWnd, const wchar_t* lpText, const wchar_t* lpCaption, UINT uType)
{
    // A null text or caption is replaced before the answer function is asked, so an installed
    // answer sees the same strings as the real box would show.
    win::MessageBoxRequest request{hWnd, lpText ? lpText : L"", lpCaption ? lpCaption : L"Error", uType};
    if (Answer())
        return Answer()(request);

    QMessageBox box(hWnd);
    box.setWindowTitle(QString::fromStdWString(request.caption));
    box.setText(QString::fromStdWString(request.text));
    box.setIcon(IconOf(uType));
    std::vector<ButtonDef> defs = ButtonsOf(uType);
    std::vector<std::pair<QAbstractButton*, int>> buttons;
    QAbstractButton* cancel = nullptr;
    for (const ButtonDef& def : defs) {
        QAbstractButton* b = box.addButton(def.button);
        buttons.emplace_back(b, def.result);
        // The Yes/No and Abort/Retry/Ignore sets have no such button; for them the escape button
        // is left to Qt.
        if (def.result == IDCANCEL || defs.size() == 1)
            cancel = b;
    }
    // Esc and the close box answer Cancel, or the lone OK button.
    if (cancel)
        box.setEscapeButton(cancel);
    // For example, MB_YESNO | MB_DEFBUTTON2 is 0x104: index 1, the No button. An index past the
    // last button leaves the default to Qt.
    std::size_t defIndex = (uType >> 8) & 0x0F;
    if (defIndex < buttons.size())
        box.setDefaultButton(static_cast<QPushButton*>(buttons[defIndex].first));
    {
        win::ActivationKeeper activation;
        box.exec();
    }
    // If no button was clicked, the escape button stands in for it; if there is none either,
    // nothing matches and the result is IDCANCEL.
    QAbstractButton* clicked = box.clickedButton() ? box.clickedButton() : box.escapeButton();
    for (const auto& [button, result] : buttons)
        if (button == clicked)
            return result;
    return IDCANCEL;
}

BOOL MessageBeep(UINT uType)
{
    if (BeepHook())
        BeepHook()(uType);
    else
        QApplication::beep();
    return TRUE;
}

namespace win {

void SetMessageBoxAnswer(std::function<int(const MessageBoxRequest&)> answer) { Answer() = std::move(answer); }

void SetMessageBeepHook(std::function<void(UINT)> hook) { BeepHook() = std::move(hook); }

} // namespace win
