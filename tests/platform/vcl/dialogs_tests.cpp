/*
 * Runs the open and save dialogs in two ways and checks the name, filter index and options they
 * hand back. Some tests queue a zero-delay timer that finds the real Qt dialog while Execute
 * blocks and works it like a user. Others install a static answer function that stands in for the
 * dialog, together with a second one for message boxes. Either kind must be set up before Execute,
 * because control returns only once the dialog has been answered. The fixture gives the tests a
 * directory to work in and clears both static answers afterwards.
 */
#include "platform/vcl/dialogs.h"
#include "platform/win/message_box.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FileDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test processes running at the same time out of each
        // other's directory.
        dir = fs::temp_directory_path() / ("lumora_dialogs_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // The answers are static and hold lambdas that refer to locals of a finished test. Left in
        // place, the next dialog would call into dead stack variables.
        TOpenDialog::SetTestAnswer(nullptr);
        win::SetMessageBoxAnswer(nullptr);
        fs::remove_all(dir);
    }
    std::wstring Path(const char* name) const { return (dir / name).wstring(); }
    // The stream is a temporary, so it is flushed and closed when the statement ends, and the file
    // is on disk before a dialog looks for it.
    void Touch(const char* name) const { std::ofstream(dir / name) << "old"; }

    fs::path dir;
};

// Fills the shown file dialog as a person would and presses Save.
void AnswerShownDialog(const QString& name, int filter, bool tick, QStringList* filters = nullptr,
                       bool* boxShown = nullptr)
{
    // The timer fires inside the event loop that Execute starts, so this must be called before
    // Execute. The lambda copies its arguments, pointers included, so the variables behind filters
    // and boxShown must live until the dialog has closed.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "no file dialog is showing";
        if (filters)
            *filters = dialog->nameFilters();
        auto* box = dialog->findChild<QCheckBox*>("extraCheckBox");
        if (boxShown)
            *boxShown = box && box->isChecked();
        // A click toggles the box, so it is sent only when the state differs from the wanted one.
        // With the box ticked and tick false, one click clears it.
        if (box && tick != box->isChecked())
            box->click();
        // This index counts from zero while FilterIndex counts from one: passing 1 picks the CSV
        // entry, which the dialog reports as 2.
        dialog->selectNameFilter(dialog->nameFilters().at(filter));
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(name);
        // accept is protected in QFileDialog, so it is invoked by name through the meta-object.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

TEST_F(FileDialogs, SaveDialogShownAndAnsweredLikeAPerson)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(L"Arkusz kalkulacyjny Excel|*.xlsx|Pliki CSV|*.csv");
    dialog.SetDefaultExt(L"xlsx");
    dialog.SetFilterIndex(0);
    // The starting name and the default extension xlsx both differ from the answer given below, so
    // grid.csv can only come from what was typed and the filter that was chosen.
    dialog.SetFileName(Path("report"));
    dialog.SetCheckBoxCaption(L"Open in the default program");
    dialog.SetCheckBoxChecked(true);
    std::vector<std::string> events;
    dialog.OnShow = [&](TObject*) { events.push_back("show"); };
    dialog.OnClose = [&](TObject*) { events.push_back("close"); };

    QStringList filters;
    bool boxShownTicked = false;
    AnswerShownDialog(QString::fromStdWString(Path("grid")), 1, false, &filters, &boxShownTicked);
    ASSERT_TRUE(dialog.Execute());
    // A description without its pattern gets it appended in the Qt filter, so "Pliki CSV" with
    // *.csv becomes "Pliki CSV (*.csv)".
    EXPECT_EQ(filters, (QStringList{"Arkusz kalkulacyjny Excel (*.xlsx)", "Pliki CSV (*.csv)"}));
    EXPECT_TRUE(boxShownTicked) << "the box starts as the caller set it";
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(dialog.FileName(), Path("grid.csv")) << "a bare name takes the chosen filter's extension";
    EXPECT_FALSE(dialog.CheckBoxChecked());
    EXPECT_EQ(events, (std::vector<std::string>{"show", "close"}));
}

// The file type list shows each description as the caller wrote it, with
// its patterns in it or not, and the keys pick a type and a name.
TEST_F(FileDialogs, FileTypesReadAsTheirDescriptionsAndAreChosenByKeys)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(L"Excel workbooks (*.xlsx)|*.xlsx|Pliki CSV|*.csv");
    dialog.SetFileName(Path("report"));
    QStringList shown;
    QTimer::singleShot(0, [&shown] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        auto* types = d->findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        for (int i = 0; i < types->count(); ++i)
            shown << types->itemText(i);
        types->setFocus();
        // One press of Down moves the list from its first entry to the second, which gives filter
        // index 2.
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(types, &down);
        auto* name = d->findChild<QLineEdit*>("fileNameEdit");
        name->setFocus();
        // With the whole name selected, the first typed letter replaces "report" instead of adding
        // to it.
        name->selectAll();
        for (QChar c : QString("grid")) {
            // The key code is counted from the letter: 'g' is 6 after 'a', giving Key_A + 6, which
            // is Key_G. This holds for the lower-case letters a to z only.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_A + (c.unicode() - 'a'), Qt::NoModifier, QString(c));
            QApplication::sendEvent(name, &press);
        }
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(name, &enter);
    });
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(shown.join(" | ").toStdString(), "Excel workbooks (*.xlsx) | Pliki CSV");
    EXPECT_EQ(dialog.FilterIndex(), 2);
    EXPECT_EQ(dialog.FileName(), Path("grid.csv"));
}

TEST_F(FileDialogs, CancelLeavesTheNameAlone)
{
    TSaveDialog dialog(nullptr);
    dialog.SetFileName(Path("keep.xlsx"));
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        d->reject();
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), Path("keep.xlsx"));
}

TEST_F(FileDialogs, OverwritePromptAsksAgainAfterNo)
{
    Touch("taken.xlsx");
    std::vector<std::wstring> questions;
    win::SetMessageBoxAnswer([&](const win::MessageBoxRequest& r) {
        questions.push_back(r.text);
        return IDNO;
    });
    std::vector<std::wstring> offered = {Path("taken.xlsx"), Path("fresh")};
    std::size_t asked = 0;
    // This runs in place of the dialog each time it would be shown, and returning true means the
    // user accepted. A third showing would make at() throw instead of repeating a name.
    TOpenDialog::SetTestAnswer([&](TOpenDialog& d) {
        d.SetFileName(offered.at(asked++));
        return true;
    });
    TSaveDialog dialog(nullptr);
    dialog.SetFilter(L"Excel|*.xlsx|All|*.*");
    dialog.SetOptions(dialog.Options() << ofOverwritePrompt);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(asked, 2u) << "a refused overwrite shows the dialog again";
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find(L"taken.xlsx"), std::wstring::npos);
    // "fresh" has no extension and takes xlsx from the first filter, which is current although no
    // index was set.
    EXPECT_EQ(dialog.FileName(), Path("fresh.xlsx"));
    EXPECT_EQ(dialog.FilterIndex(), 1);

    // Without the option an existing file is taken as it is.
    asked = 0;
    // The answer function is still installed, and with asked back at zero it offers taken.xlsx
    // again. That name has an extension, so the default txt is not added.
    TSaveDialog plain(nullptr);
    plain.SetFilter(L"All|*.*");
    plain.SetDefaultExt(L"txt");
    ASSERT_TRUE(plain.Execute());
    EXPECT_EQ(plain.FileName(), Path("taken.xlsx"));
    EXPECT_EQ(questions.size(), 1u);
}

TEST_F(FileDialogs, OpenDialogWantsAnExistingFile)
{
    Touch("there.csv");
    int warnings = 0;
    win::SetMessageBoxAnswer([&](const win::MessageBoxRequest&) {
        ++warnings;
        return IDOK;
    });
    std::vector<std::wstring> offered = {Path("missing.csv"), Path("there.csv")};
    std::size_t asked = 0;
    TOpenDialog::SetTestAnswer([&](TOpenDialog& d) {
        // Once both names are used the answer becomes a cancel, so a dialog that refused them both
        // would end with a failed assertion rather than ask forever.
        if (asked == offered.size())
            return false;
        d.SetFileName(offered[asked++]);
        return true;
    });
    TOpenDialog dialog(nullptr);
    dialog.SetOptions(dialog.Options() << ofFileMustExist);
    ASSERT_TRUE(dialog.Execute());
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(dialog.FileName(), Path("there.csv"));
    ASSERT_EQ(dialog.Files()->Count(), 1);
    EXPECT_EQ(dialog.Files()->Get(0), Path("there.csv"));
}

} // namespace
