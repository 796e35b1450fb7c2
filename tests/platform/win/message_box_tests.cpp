/*
 * Drives MessageBoxW both through a real Qt box and through an installed answer. The call blocks
 * until the box is answered, so WhenShown must queue its action first, and the action then runs
 * inside the box's own event loop. A QApplication has to exist before these tests run. The answer
 * and beep hooks stay in place between calls, so the last test clears them with nullptr.
 */
#include "platform/win/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Runs an action on the message box once it is shown, as a person would answer it.
void WhenShown(std::function<void(QMessageBox&)> act)
{
    // A zero timer fires only once an event loop runs, which here happens inside MessageBoxW. The
    // action is captured by value because this function has returned by then.
    QTimer::singleShot(0, [act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // On failure this leaves the lambda, so the null box is not dereferenced.
        ASSERT_NE(box, nullptr) << "no message box is showing";
        act(*box);
    });
}

// Keys go to the focused child if there is one, as real typing would. sendEvent delivers before it
// returns, so the events can live on the stack.
void Press(QWidget& w, int key)
{
    QWidget* target = w.focusWidget() ? w.focusWidget() : &w;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QApplication::sendEvent(target, &release);
}

// Mnemonic marks are dropped from a copy of the label, so "&No" matches "No".
QAbstractButton* ButtonNamed(QMessageBox& box, const QString& text)
{
    for (QAbstractButton* b : box.buttons())
        if (b->text().remove('&') == text)
            return b;
    return nullptr;
}

TEST(MessageBox, ShowsTextCaptionAndButtonsAndAnswersTheClick)
{
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Capturing locals by reference works because MessageBoxW returns only after the box is
    // answered. Everything is read before the click that ends it.
    WhenShown([&](QMessageBox& box) {
        title = box.windowTitle();
        text = box.text();
        icon = box.icon();
        for (QAbstractButton* b : box.buttons())
            buttons << b->text().remove('&');
        ButtonNamed(box, "No")->click();
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"Save the report?", L"Lumora", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(title, "Lumora");
    EXPECT_EQ(text, "Save the report?");
    EXPECT_EQ(icon, QMessageBox::Question);
    // Button order depends on the platform's layout, so it is sorted away.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"Cancel", "No", "Yes"}));
}

TEST(MessageBox, KeysAnswerByTheWin32Rules)
{
    // Esc gives IDCANCEL where there is a Cancel button and IDOK where OK stands alone. Enter
    // takes the default button, the first unless the type says otherwise: MB_DEFBUTTON3 on Abort,
    // Retry, Ignore gives IDIGNORE.
    struct Case {
        const char* name;
        UINT type;
        int key;
        int result;
    } cases[] = {
        {"Esc on OK", MB_OK | MB_ICONERROR, Qt::Key_Escape, IDOK},
        {"Esc on OK and Cancel", MB_OKCANCEL, Qt::Key_Escape, IDCANCEL},
        {"Esc on Retry and Cancel", MB_RETRYCANCEL, Qt::Key_Escape, IDCANCEL},
        {"Enter on Yes and No", MB_YESNO, Qt::Key_Return, IDYES},
        {"Enter with the second default", MB_YESNO | MB_DEFBUTTON2, Qt::Key_Return, IDNO},
        {"Enter with the third default", MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, Qt::Key_Return, IDIGNORE},
    };
    for (const Case& c : cases) {
        WhenShown([&](QMessageBox& box) { Press(box, c.key); });
        EXPECT_EQ(MessageBoxW(nullptr, L"text", L"caption", c.type), c.result) << c.name;
    }
}

TEST(MessageBox, InstalledAnswerShowsNothing)
{
    std::vector<win::MessageBoxRequest> asked;
    // The value returned here becomes the result of MessageBoxW. The lambda refers to a local
    // vector, so it must be removed before the test ends.
    win::SetMessageBoxAnswer([&](const win::MessageBoxRequest& r) {
        asked.push_back(r);
        return IDYES;
    });
    EXPECT_EQ(MessageBoxW(nullptr, L"Overwrite?", nullptr, MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    win::SetMessageBoxAnswer(nullptr);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].text, L"Overwrite?");
    EXPECT_EQ(asked[0].caption, L"Error") << "a missing caption reads as the system's";
    EXPECT_EQ(asked[0].type, MB_YESNO | MB_ICONQUESTION);

    std::vector<UINT> beeps;
    win::SetMessageBeepHook([&](UINT t) { beeps.push_back(t); });
    EXPECT_TRUE(MessageBeep(MB_ICONASTERISK));
    win::SetMessageBeepHook(nullptr);
    EXPECT_EQ(beeps, (std::vector<UINT>{MB_ICONASTERISK}));
}

} // namespace
