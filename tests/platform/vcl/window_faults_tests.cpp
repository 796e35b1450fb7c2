// Windows as controls built on them expect: menus and lists in one unit with
// one owner-draw state, controls hidden before their window exists, and the
// focus a form chooses while it is being shown.
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "tests/platform/vcl/form_fixture.h"
#include "tests/platform/vcl/test_controls.h"

#include <QWidget>
#include <algorithm>
#include <functional>
#include <type_traits>

namespace {

using namespace ui_test;

using Windows = FormTest;

// The list is drawn through its own handler, and the state set given for each item must tell the
// selected row from the others.
TEST_F(Windows, MenusAndListsShareTheOwnerDrawState)
{
    // A menu's state handler takes what a list's drawing gives.
    static_assert(std::is_invocable_v<TAdvancedMenuDrawItemEvent, TObject*, TCanvas*, TRect, TOwnerDrawState>);
    static_assert(std::is_invocable_v<TDrawItemEvent, TWinControl*, int, const TRect&, TOwnerDrawState>);

    auto* list = add<TListBox>(10, 10, 120, 100);
    // In this style the list leaves the drawing of its items to OnDrawItem, so the handler below
    // gets called at all.
    list->SetStyle(lbOwnerDrawFixed);
    for (const wchar_t* s : {L"a", L"b", L"c"})
        list->Items()->Add(s);
    std::vector<std::string> drawn;
    // Each call leaves one entry, so item 1 drawn while selected gives "1 selected" and item 0
    // drawn plainly gives "0". The checks look for entries and not for an exact list, because an
    // item may be painted more than once.
    list->OnDrawItem = [&](TWinControl*, int index, const TRect&, TOwnerDrawState state) {
        drawn.push_back(std::to_string(index) + (state.Contains(odSelected) ? " selected" : ""));
    };
    // The selection is made before the form is shown, so even the first painting must carry it.
    list->SetItemIndex(1);
    form->Show();
    grab(form);
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "1 selected"), drawn.end());
    EXPECT_EQ(std::find(drawn.begin(), drawn.end(), "0 selected"), drawn.end());
}

// A control of each kind: drawn by the stand-in, and on a native widget.
template <class T>
TWinControl* place(TForm* form, int top)
{
    // The form is both owner and parent: deleting the form frees the control, and a control
    // deleted earlier leaves the form by itself.
    T* c = new T(form);
    c->SetParent(form);
    c->SetBounds(10, top, 100, 22);
    return c;
}
// A factory pointer lets the same steps run over both control classes without making the tests
// templates.
struct Kind {
    const char* name;
    TWinControl* (*make)(TForm* form, int top);
};
const Kind kinds[] = {{"custom", place<TestEdit>}, {"native", place<TEdit>}};

TEST_F(Windows, ControlHiddenBeforeItsWindowStaysHidden)
{
    for (const Kind& k : kinds) {
        TWinControl* hidden = k.make(form, 10);
        TWinControl* first = k.make(form, 40);
        TWinControl* second = k.make(form, 70);
        // This comes before Show, so the wish to be hidden has to be remembered until the window
        // is made.
        hidden->SetVisible(false);
        form->Show();
        process_events();
        // Allocation is asserted first, since the visibility check below goes through the handle.
        ASSERT_TRUE(hidden->HandleAllocated()) << k.name;
        EXPECT_FALSE(hidden->Handle()->isVisible()) << k.name;
        EXPECT_FALSE(hidden->Showing()) << k.name;
        EXPECT_FALSE(hidden->Focused()) << k.name;
        EXPECT_TRUE(first->Focused()) << k.name << ": the first visible control takes the focus";

        // Tab from the last control wraps to the start of the order, where the hidden one at top
        // 10 comes before the one at 40. The focus must land on the latter.
        second->SetFocus();
        key(Qt::Key_Tab);
        EXPECT_TRUE(first->Focused()) << k.name << ": Tab passes over the hidden control";

        hidden->SetVisible(true);
        EXPECT_TRUE(hidden->Handle()->isVisible()) << k.name << ": showing it again shows its window";
        // The fixture's form is used again for the next kind, so it is hidden and emptied;
        // otherwise the next Show would not start from a form out of sight.
        form->Hide();
        delete hidden;
        delete first;
        delete second;
    }
}

TEST_F(Windows, FocusChosenWhileShowingSurvivesActivation)
{
    struct Row {
        const char* name;
        std::function<void(TForm*, TWinControl* target)> choose;
        // True runs the choice from the OnShow handler, false runs it before Show is called.
        bool in_on_show;
    };
    const Row rows[] = {
        {"ActiveControl before showing", [](TForm* f, TWinControl* t) { f->SetActiveControl(t); }, false},
        {"ActiveControl in OnShow", [](TForm* f, TWinControl* t) { f->SetActiveControl(t); }, true},
        {"SetFocus in OnShow", [](TForm*, TWinControl* t) { t->SetFocus(); }, true},
    };
    for (const Row& r : rows)
        for (const Kind& k : kinds) {
            TForm* f = NewObject<TForm>(nullptr);
            f->SetClientSize(200, 150);
            TWinControl* first = k.make(f, 10);
            TWinControl* target = k.make(f, 40);
            // The final focus alone would not reveal a short visit to the first control, so its
            // OnEnter is watched too.
            bool first_entered = false;
            first->OnEnter = [&](TObject*) { first_entered = true; };
            if (r.in_on_show)
                f->OnShow = [&](TObject*) { r.choose(f, target); };
            else
                r.choose(f, target);
            f->Show();
            process_events();
            EXPECT_TRUE(target->Focused()) << r.name << ", " << k.name;
            EXPECT_EQ(f->ActiveControl(), target) << r.name << ", " << k.name;
            EXPECT_FALSE(first_entered) << r.name << ", " << k.name << ": the first control never had the focus";
            // The handlers refer to locals of this pass, so the form goes before they do, and
            // events still queued are then drained before the next form.
            delete f;
            process_events();
        }
}

TEST_F(Windows, FocusChosenInOnShowOfAModalForm)
{
    add<TestEdit>(10, 10, 100, 22);
    auto* target = add<TestEdit>(10, 40, 100, 22);
    form->OnShow = [&](TObject*) { form->SetActiveControl(target); };
    // The focus is read while the modal loop runs, because the form is closed again once ShowModal
    // returns.
    bool focused = false;
    // The answer is arranged beforehand, as ShowModal blocks until a modal result is set.
    answer_modal([&](TCustomForm* modal) {
        process_events();
        focused = target->Focused();
        modal->SetModalResult(mrOk);
    });
    form->ShowModal();
    EXPECT_TRUE(focused);
}

} // namespace
