// A handler that throws while the user types or chooses in a native control
// is caught where the native control reports the change (an exception never
// unwinds through Qt's own code) and shown as the VCL shows it; the control
// and the form go on, and the next change reaches the handler again.
#include "platform/vcl/comctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace ui_test;

using HandlerGuard = FormTest;

TEST_F(HandlerGuard, AThrowingHandlerOfANativeControlIsShownAndTheControlGoesOn)
{
    struct Case {
        const char* name;
        // Puts the control on the form with a handler that throws, and
        // answers what the user does to it.
        std::function<std::function<void()>(HandlerGuard&, TNotifyEvent)> make;
    } cases[] = {
        {"edit typed into",
         [](HandlerGuard& t, TNotifyEvent throwing) {
             auto* edit = t.add<TEdit>(10, 10, 120, 22);
             edit->OnChange = throwing;
             return std::function<void()>([edit] {
                 edit->SetFocus();
                 type("a");
             });
         }},
        {"memo typed into",
         [](HandlerGuard& t, TNotifyEvent throwing) {
             auto* memo = t.add<TMemo>(10, 10, 120, 60);
             memo->OnChange = throwing;
             return std::function<void()>([memo] {
                 memo->SetFocus();
                 type("a");
             });
         }},
        {"combo box typed into",
         [](HandlerGuard& t, TNotifyEvent throwing) {
             auto* combo = t.add<TComboBox>(10, 10, 120, 22);
             combo->SetStyle(csDropDown);
             combo->OnChange = throwing;
             return std::function<void()>([combo] {
                 combo->SetFocus();
                 type("a");
             });
         }},
        {"date picker stepped",
         [](HandlerGuard& t, TNotifyEvent throwing) {
             auto* picker = t.add<TDateTimePicker>(10, 10, 150, 22);
             picker->SetDate(EncodeDate(2026, 12, 21));
             picker->OnChange = throwing;
             return std::function<void()>([picker] {
                 picker->SetFocus();
                 key(Qt::Key_Up);
             });
         }},
        {"list view row chosen",
         [](HandlerGuard& t, TNotifyEvent throwing) {
             auto* list = t.add<TListView>(10, 10, 300, 200);
             list->SetViewStyle(vsReport);
             list->SetRowSelect(true);
             list->AddColumn(L"Name", 150);
             for (const wchar_t* name : {L"Volume", L"Area", L"Name"})
                 list->Items()->Add()->SetCaption(name);
             list->OnSelectItem = [throwing](TObject* sender, TListItem*, bool) { throwing(sender); };
             return std::function<void()>([list] {
                 list->SetFocus();
                 key(Qt::Key_Down);
                 key(Qt::Key_Down);
                 key(Qt::Key_Up);
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        int thrown = 0;
        std::wstring shown;
        Application->OnException = [&](TObject*, Exception* e) { shown = e->Message(); };
        std::function<void()> use = c.make(*this, [&](TObject*) {
            ++thrown;
            throw EConvertError(L"not a number");
        });
        form->Show();
        process_events();
        use();
        process_events();
        EXPECT_GT(thrown, 0) << "the handler ran";
        EXPECT_EQ(shown, L"not a number");
        EXPECT_TRUE(form->Visible());
        const int first = thrown;
        shown.clear();
        use();
        process_events();
        Application->OnException = nullptr;
        EXPECT_GT(thrown, first) << "the control still reports its changes";
        EXPECT_EQ(shown, L"not a number");
    }
}

} // namespace
