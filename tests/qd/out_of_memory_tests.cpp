// The library running out of memory inside a command: the command fails,
// the application goes on, and the error box shows the library's own text
// and caption in the installed translation.
#include "qd/file_utils.h"
#include "qd/library_texts.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/stdctrls.h"

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include <cstring>
#include <string>

namespace {

using namespace ui_test;

// The text has no full stop here, while the box is expected to end with one, so the library adds
// it.
const wchar_t* english(const char* key)
{
    if (std::strcmp(key, "error.out_of_memory") == 0)
        return L"There is not enough memory";
    if (std::strcmp(key, "warning.error") == 0)
        return L"Error";
    // A request for any other key would put "?" in the box and fail the comparison.
    return L"?";
}

// A click on the push button itself, where a person's click lands.
void press_button(TWinControl* button)
{
    // The control's handle is a widget that holds the real push button as a child, so the child
    // under the point has to receive the events.
    QWidget* native = button->Handle()->childAt(10, 10);
    ASSERT_NE(native, nullptr);
    // A Qt button reports its click on release, so both events are needed. The held buttons passed
    // along are the state after each event: left for the press, none for the release.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, QPointF(5, 5), QPointF(native->mapToGlobal(QPoint(5, 5))), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(native, &e);
    }
}

struct OutOfMemory : ControlTest {
    QString caption, text;
    bool onTop = false;
    void TearDown() override
    {
        // Done here rather than in the test, so the translation is removed even when an assertion
        // ends the test early.
        set_localization_callback(nullptr);
        ControlTest::TearDown();
    }
    // Reads and closes the next error box.
    void read_error_box()
    {
        // Must be armed before the click. The error box blocks that click, and the timer fires
        // inside the box's own event loop.
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // With no box up nothing is read, and the emptied caption and text make the row fail.
            if (!box)
                return;
            caption = box->windowTitle();
            text = box->text();
            onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            box->done(QMessageBox::Ok);
        });
    }
};

TEST_F(OutOfMemory, TheCommandFailsWithTheLibrarysTextAndCaption)
{
    int finished = 0;
    auto* button = add<TButton>(10, 10, 100, 25);
    button->OnClick = [&](TObject*) {
        qd_out_of_memory();
        // Reached only if qd_out_of_memory returned normally, so the count shows whether the
        // command was broken off.
        ++finished;
    };
    form->Show();
    process_events();

    struct Row {
        const char* name;
        Qd_Localization_Callback translation;
        QString caption, text;
    } rows[] = {
        {"built-in texts", nullptr, QString::fromUtf8("Błąd"), QString::fromUtf8("Brak dostępnej pamięci.")},
        {"installed translation", english, "Error", "There is not enough memory."},
    };
    for (const Row& r : rows) {
        set_localization_callback(r.translation);
        // Emptied for each row, so the texts of the row before cannot pass for a box that never
        // came.
        caption.clear();
        text.clear();
        read_error_box();
        press_button(button);
        process_events();
        EXPECT_EQ(caption, r.caption) << r.name;
        EXPECT_EQ(text, r.text) << r.name;
        EXPECT_TRUE(onTop) << r.name << ": the box stays above every window";
    }
    EXPECT_EQ(finished, 0) << "the command stops where the memory ran out";
    EXPECT_TRUE(form->Visible()) << "and the application goes on";
}

} // namespace
