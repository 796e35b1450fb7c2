// A small plugin library for the tests of the host's window: a ribbon group
// with a button that has pictures and opens a modal form, a context button,
// a tab sheet whose page holds a panel kept at the placement size, and a
// modeless Tools window with a page control, a toggle, a drop-down list and
// buttons that open every kind of modal window. It posts itself a message on every selection
// change. What it sees, it prints.
#include <dlfcn.h>
#include <iostream>
#include <string>

#include "platform/abi/teskar_api.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/buttons.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/extctrls.h"
#include "platform/vcl/forms.h"
#include "platform/vcl/grids.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/message_box.h"

namespace {

// The host's functions, looked up in the program by name.
template <class Function>
Function* Host(const char* name)
{
    // RTLD_DEFAULT searches the running program and its global libraries, so the program must
    // export every name used with HOST.
    return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}
// One word gives both the function's type and its name: HOST(get_selected) becomes
// Host<teskar::fn::get_selected>("get_selected"). The lookup is done anew at each use.
#define HOST(name) Host<teskar::fn::name>(#name)

// SelectionChanged posts this number and SheetPanel::WndProc waits for it; numbers from WM_USER on
// are free for a window's own messages.
constexpr UINT SelectionMessage = WM_USER + 7;

// The id the host gave this plugin at load; the calls back into the host pass it.
std::int32_t g_id = 0;
// g_mark is needed again by ContextMenu and g_sheet by TabSheetPlacement, so both outlive
// on_plugin_load.
std::int32_t g_ask = 0, g_mark = 0, g_sheet = 0;

// std::endl flushes each line, so none waits in the buffer while others write to the same output.
// The tests search for the "plugin: " prefix.
void Say(const std::string& text)
{
    std::cout << "plugin: " << text << std::endl;
}

// The page's content; it also takes the plugin's posted messages.
class SheetPanel : public TPanel {
public:
    using TPanel::TPanel;
    void WndProc(TMessage& message) override
    {
        // WParam carries the count that SelectionChanged put in. The message ends here and does
        // not reach TPanel.
        if (message.Msg == SelectionMessage) {
            Say("posted message ran, " + std::to_string(message.WParam) + " selected");
            return;
        }
        TPanel::WndProc(message);
    }
};

// Made at the first placement and without an owner, so on_plugin_unload must delete it.
SheetPanel* g_panel = nullptr;

void AskClicked()
{
    // The form is on the stack and owns the controls made with &form, so they are destroyed with
    // it and need no delete.
    TForm form(nullptr);
    form.SetCaption(L"Question");
    form.SetBounds(100, 100, 320, 240);
    auto* edit = new TEdit(&form);
    edit->SetName(L"AnswerEdit");
    edit->SetParent(&form);
    edit->SetBounds(10, 10, 200, 24);
    auto* grid = new TStringGrid(&form);
    grid->SetName(L"AnswerGrid");
    grid->SetParent(&form);
    grid->SetBounds(10, 44, 290, 110);
    grid->SetColCount(3);
    grid->SetRowCount(4);
    // SetCells takes the column first, but the text names the row first: the cell in column 1 of
    // row 2 holds "2,1".
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 3; ++col)
            grid->SetCells(col, row, std::to_wstring(row) + L"," + std::to_wstring(col));
    auto* ok = new TButton(&form);
    ok->SetParent(&form);
    ok->SetCaption(L"OK");
    // A click on a button with a modal result closes the form, and ShowModal returns that value, 1
    // for mrOk.
    ok->SetModalResult(mrOk);
    ok->SetBounds(140, 170, 75, 25);
    auto* cancel = new TButton(&form);
    cancel->SetParent(&form);
    cancel->SetCaption(L"Cancel");
    cancel->SetModalResult(mrCancel);
    cancel->SetBounds(225, 170, 75, 25);
    form.SetActiveControl(edit);
    int result = form.ShowModal();
    // The form is closed but not yet destroyed, so the edit and the grid can still be read.
    std::wstring text = edit->Text();
    Say("form closed with " + std::to_string(result) + ", text \"" + std::string(text.begin(), text.end()) +
        "\", grid row " + std::to_string(grid->Row()) + " column " + std::to_string(grid->Col()));
}

// A long task with the host's progress bar; the user may cancel it.
void CountClicked();

// Converts each character on its own, which is right for ASCII text only.
std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// The modeless Tools window: two pages with an edit each, a check box that
// keeps the page from changing, a toggle, and a button for each kind of
// modal window.
class ToolsForm : public TForm {
public:
    ToolsForm() : TForm(nullptr)
    {
        SetName(L"ToolsForm");
        SetCaption(L"Tools");
        SetBounds(200, 120, 420, 300);
        pages = new TcxPageControl(this);
        pages->SetName(L"ToolsPages");
        pages->SetParent(this);
        pages->SetBounds(0, 0, 420, 150);
        TEdit* edits[2] = {};
        const wchar_t* captions[] = {L"&First", L"Second"};
        const wchar_t* names[] = {L"FirstEdit", L"SecondEdit"};
        for (int i = 0; i < 2; ++i) {
            // Each edit has its sheet as parent, so it shows only while that page is in front.
            auto* sheet = new TcxTabSheet(this);
            sheet->SetCaption(captions[i]);
            sheet->SetPageControl(pages);
            edits[i] = new TEdit(this);
            edits[i]->SetName(names[i]);
            edits[i]->SetParent(sheet);
            edits[i]->SetBounds(10, 10, 200, 24);
        }
        // The handlers are set after both sheets are in place, so a page change during the setup
        // is not reported. This one reads keep when it runs, and keep is made just below, before
        // the window can be used.
        pages->OnChanging = [this](TObject*, bool& allow) {
            allow = !keep->Checked();
            Say(allow ? "page changing" : "page change refused");
        };
        // The caption is printed with its accelerator mark, so the first page is reported as
        // "&First".
        pages->OnChange = [this](TObject*) { Say("page changed to " + Narrow(pages->ActivePage()->Caption())); };
        keep = new TCheckBox(this);
        keep->SetName(L"KeepPage");
        keep->SetCaption(L"Keep the page");
        keep->SetParent(this);
        keep->SetBounds(10, 160, 150, 20);
        auto* toggle = new TSpeedButton(this);
        toggle->SetName(L"ToggleButton");
        toggle->SetCaption(L"Toggle");
        // A group index other than 0 makes the button stay down when pressed. It is alone in its
        // group, so only AllowAllUp lets a second press release it.
        toggle->SetGroupIndex(1);
        toggle->SetAllowAllUp(true);
        toggle->SetParent(this);
        toggle->SetBounds(170, 158, 80, 24);
        auto* combo = new TComboBox(this);
        combo->SetName(L"ToolsCombo");
        combo->SetParent(this);
        combo->SetStyle(csDropDownList);
        combo->SetBounds(260, 158, 120, 24);
        for (const wchar_t* item : {L"Red", L"Green", L"Blue"})
            combo->Items()->Add(item);
        int left = 10;
        // Places the buttons in a row 80 apart: 10, 90, 170, 250, 330. left is captured by
        // reference, which holds because the helper is used only inside this constructor; OnClick
        // keeps its own copy of run.
        auto button = [this, &left](const wchar_t* caption, std::function<void()> run) {
            auto* b = new TButton(this);
            b->SetCaption(caption);
            b->SetParent(this);
            b->SetBounds(left, 200, 75, 25);
            b->OnClick = [run](TObject*) { run(); };
            left += 80;
        };
        button(L"Question", [] { AskClicked(); });
        // The form's handle makes it the owner of the message box, which is the window to activate
        // again afterwards.
        button(L"Message", [this] { MessageBoxW(Handle(), L"A message", L"Note", MB_OK); });
        button(L"Save", [] {
            TSaveDialog dialog(nullptr);
            Say(dialog.Execute() ? "saved as " + Narrow(dialog.FileName()) : "save cancelled");
        });
        button(L"Menu", [this] {
            // The form owns the menu and the menu its item, so both outlive this handler.
            auto* popup = new TPopupMenu(this);
            auto* item = new TMenuItem(popup);
            item->SetCaption(L"One");
            item->OnClick = [](TObject*) { Say("menu item One"); };
            popup->Items()->Add(item);
            // Popup wants screen coordinates; the point lies just below the buttons, which end at
            // 225.
            TPoint at = ClientToScreen(TPoint(10, 230));
            popup->Popup(at.x, at.y);
        });
        button(L"Count", [] { CountClicked(); });
        // The first edit has the focus when the window opens, so text typed without a click goes
        // there.
        SetActiveControl(edits[0]);
    }
    // The sheets go with the form, changing pages: nothing is said then.
    ~ToolsForm() override
    {
        // This body runs before the base class destroys the controls, so pages is still valid
        // here.
        pages->OnChanging = nullptr;
        pages->OnChange = nullptr;
    }

    // Both controls belong to the form; these pointers only let the handlers and the destructor
    // reach them.
    TcxPageControl* pages = nullptr;
    TCheckBox* keep = nullptr;
};

ToolsForm* g_tools = nullptr;

void ToolsClicked()
{
    // The form is made at the first press and kept, so later presses show the same one instead of
    // a second.
    if (!g_tools)
        g_tools = new ToolsForm();
    g_tools->Show();
}

void MarkClicked()
{
    Say("context button clicked");
}

// Writes two properties of one object, as a command that attributes data.
void WriteClicked()
{
    // Two separate writes in one command let a test see whether the host reports them as one
    // change. The object 1005 is one of the sample model's.
    for (const wchar_t* name : {L"First", L"Second"}) {
        viewer::PropertyKey key;
        key.objectId = 1005;
        key.setName = L"Test";
        key.propertyName = name;
        viewer::PropertyValue value;
        value.name = name;
        value.kind = viewer::PropertyValueNumber;
        value.number = 1.0;
        HOST(add_or_change_object_property)(g_id, &key, &value);
    }
    Say("wrote two properties");
}

void PropertiesChanged() { Say("properties changed"); }

void CountClicked()
{
    // The bar is opened with 1 here and closed with 0 below, on the cancelled path too.
    HOST(show_progress_bar)(g_id, 1, 0, L"Counting");
    int done = 0;
    // The limit is tested first, so the host is not asked to show step 1000. A zero answer ends
    // the loop with done at the refused step: refused at 37, it says "counted to 37".
    while (done < 1000 && HOST(update_progress_bar)(g_id, done, L"Counting objects", 1000, 0))
        ++done;
    HOST(show_progress_bar)(g_id, 0, 0, nullptr);
    Say("counted to " + std::to_string(done));
}

void SelectionChanged()
{
    // With no buffer and size 0 the call only asks for the number of selected objects.
    std::int32_t count = HOST(get_selected)(g_id, nullptr, 0);
    Say("selection changed");
    // Before the first placement there is no panel to post to. The message is posted, not sent, so
    // it runs later from the message loop, after this callback has returned.
    if (g_panel)
        PostMessageW(g_panel->Handle(), SelectionMessage, static_cast<WPARAM>(count), 0);
}

void ContextMenu()
{
    // The button is added each time a menu is about to open. It is the ribbon's own Mark button,
    // so both places run MarkClicked.
    HOST(add_context_button)(g_id, g_mark);
}

void TabSheetChange(viewer::TabSheet* sheet)
{
    Say("tab sheet " + std::to_string(sheet->tabSheet) + " to the front");
}

void TabSheetPlacement(viewer::TabSheetPlacement* placement)
{
    if (placement->tabSheet != g_sheet)
        return;
    // The panel waits for the first placement because the page's window is known only from there.
    // HandleNeeded then creates its window at once, so that SelectionChanged has a handle to post
    // to.
    if (!g_panel) {
        g_panel = new SheetPanel(nullptr);
        g_panel->SetName(L"SheetPanel");
        g_panel->SetColor(RGB(0x20, 0xA0, 0x60));
        g_panel->SetParentWindow(placement->window);
        g_panel->HandleNeeded();
    }
    // Runs at every placement, so the panel follows the page when the window is resized.
    g_panel->SetBounds(0, 0, placement->clientWidth, placement->clientHeight);
    g_panel->SetVisible(true);
    Say("placement " + std::to_string(placement->clientWidth) + "x" + std::to_string(placement->clientHeight) +
        (placement->window ? " on a page" : " without a page"));
}

// Widens each character on its own, so the data folder's path must be ASCII.
std::wstring DataFile(const char* name)
{
    std::string path = std::string(LUMORA_WINDOW_TEST_DATA) + "/" + name;
    return std::wstring(path.begin(), path.end());
}

} // namespace

// extern "C" keeps the name unmangled and the visibility exports it, so the host can find it by
// name. The host's version is ignored; the answer is 5.52 in any case.
extern "C" __attribute__((visibility("default"))) void get_api_verion(const viewer::Version*, viewer::Version* plugin)
{
    *plugin = {5, 52};
}

extern "C" __attribute__((visibility("default"))) void get_plugin_info(viewer::PluginInfo* info)
{
    // String literals last as long as the library is loaded, so these pointers stay good after the
    // return.
    info->name = L"window test";
    info->author = L"tests";
}

extern "C" __attribute__((visibility("default"))) void on_plugin_load(std::int32_t id, std::uint8_t, HWND main)
{
    // Set before anything is registered, because the callbacks pass g_id to the host.
    g_id = id;
    Say(main ? "loaded with a main window" : "loaded without a main window");
    HOST(on_selection_change)(id, SelectionChanged);
    HOST(on_context_menu)(id, ContextMenu);
    HOST(on_property_change)(id, PropertiesChanged);
    HOST(on_tab_sheet_change)(id, TabSheetChange);
    HOST(on_tab_sheet_placement)(id, TabSheetPlacement);
    std::int32_t group = HOST(create_group)(id, 0, L"Test tools");
    g_ask = HOST(create_button)(id, group, AskClicked);
    HOST(set_button_text)(id, g_ask, L"Ask", L"Opens the question form");
    // The string from DataFile lives only until this call returns.
    HOST(set_button_image)(id, g_ask, DataFile("ask32.png").c_str());
    HOST(set_button_small_image)(id, g_ask, DataFile("ask16.png").c_str());
    g_mark = HOST(create_button)(id, group, MarkClicked);
    HOST(set_button_text)(id, g_mark, L"Mark", L"Marks the selection");
    HOST(set_button_small_image)(id, g_mark, DataFile("ask16.png").c_str());
    // The ids from here on are needed only to set the texts, so they stay local.
    std::int32_t count = HOST(create_button)(id, group, CountClicked);
    HOST(set_button_text)(id, count, L"Count", L"Counts with a progress bar");
    std::int32_t write = HOST(create_button)(id, group, WriteClicked);
    HOST(set_button_text)(id, write, L"Write", L"Writes two properties");
    std::int32_t tools = HOST(create_button)(id, group, ToolsClicked);
    HOST(set_button_text)(id, tools, L"Tools", L"Opens the Tools window");
    g_sheet = HOST(create_tab_sheet)(id, L"Test sheet", 0);
}

extern "C" __attribute__((visibility("default"))) void on_plugin_unload()
{
    // The panel and the form run code of this library, so they must go before it is unloaded.
    // Either may be null if it was not used, which delete allows; the reset keeps later callbacks
    // off the deleted objects.
    delete g_panel;
    g_panel = nullptr;
    delete g_tools;
    g_tools = nullptr;
}
