// A library dialog's edits in the insert/overwrite mode the application
// holds: asked for when the dialog is made, and pushed again by the
// dialog's set_insert_mode, down to edits nested in panels.
#include "qd/combo.h"
#include "qd/combo_edit.h"
#include "qd/multi_edit.h"
#include "qd/number_edit.h"
#include "qd/size_form.h"
#include "qd/standard_edit.h"
#include "tests/qd/control_fixture.h"

#include "platform/vcl/extctrls.h"

#include <string>
#include <vector>

namespace {

using namespace ui_test;

// A dialog with every kind of library edit, some of them inside a panel.
class EditsDialog : public TSizeForm {
public:
    EditsDialog()
    {
        SetClientSize(300, 260);
        auto* panel = new TPanel(this);
        panel->SetParent(this);
        panel->SetBounds(0, 100, 300, 160);
        line = place<QD_line_edit>(this, 10);
        number = place<QD_number_edit>(this, 40);
        memo = place<QD_multi_edit>(this, 70);
        combo = place<QD_combo>(panel, 10);
        combo_edit = place<QD_combo_edit>(panel, 40);
        nested_line = place<QD_line_edit>(panel, 70);
    }
    template <class T>
    T* place(TWinControl* parent, int top)
    {
        T* c = new T(this);
        c->SetParent(parent);
        c->SetBounds(10, top, 200, 24);
        return c;
    }
    QD_line_edit* line;
    QD_number_edit* number;
    QD_multi_edit* memo;
    QD_combo* combo;
    QD_combo_edit* combo_edit;
    QD_line_edit* nested_line;
};

struct Row {
    const char* name;
    TWinControl* control;
    std::wstring text;
    std::wstring overwritten; // after typing "9" at the start in overwrite mode
    std::wstring inserted;    // after typing "9" at the start in insert mode
};

std::vector<Row> rows(EditsDialog* d)
{
    return {
        {"line edit", d->line, L"abc", L"9bc", L"9abc"},
        {"number edit", d->number, L"123", L"923", L"9123"},
        {"multi-line edit", d->memo, L"abc", L"9bc", L"9abc"},
        {"combo", d->combo, L"abc", L"9bc", L"9abc"},
        {"combo edit", d->combo_edit, L"abc", L"9bc", L"9abc"},
        {"edit in a panel", d->nested_line, L"abc", L"9bc", L"9abc"},
    };
}

// Types "9" at the start of the control's text, as a person does.
std::wstring type_at_start(EditsDialog* dialog, TWinControl* control, const std::wstring& text)
{
    control->SetText(text);
    dialog->focus_control(control);
    process_events();
    key(Qt::Key_Home);
    type("9");
    return control->Text();
}

struct DialogInsertMode : ::testing::Test {
    EditsDialog* dialog = nullptr;
    void SetUp() override { ensure_application(); }
    void TearDown() override
    {
        Application->OnMessage = nullptr;
        delete dialog;
        process_events();
    }
};

TEST_F(DialogInsertMode, EditsStartInTheApplicationsModeAndFollowTheDialog)
{
    // The application holds overwrite mode: it answers the dialog's query so.
    Application->OnMessage = [](MSG& m, bool&) {
        if (m.message == QD_MSG_QUERY_INSERT_MODE)
            m.lParam = 0;
    };
    dialog = NewObject<EditsDialog>();
    Application->OnMessage = nullptr;
    dialog->Show();
    for (const Row& r : rows(dialog))
        EXPECT_EQ(type_at_start(dialog, r.control, r.text), r.overwritten) << r.name << ": overwrite from the start";

    dialog->set_insert_mode(true);
    for (const Row& r : rows(dialog))
        EXPECT_EQ(type_at_start(dialog, r.control, r.text), r.inserted) << r.name << ": insert after the push";

    dialog->set_insert_mode(false);
    for (const Row& r : rows(dialog))
        EXPECT_EQ(type_at_start(dialog, r.control, r.text), r.overwritten) << r.name << ": overwrite again";
}

TEST_F(DialogInsertMode, WithoutAnApplicationHookEditsInsert)
{
    dialog = NewObject<EditsDialog>();
    dialog->Show();
    for (const Row& r : rows(dialog))
        EXPECT_EQ(type_at_start(dialog, r.control, r.text), r.inserted) << r.name;
}

} // namespace
