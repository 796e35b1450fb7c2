// Every window the plugin shows, opened as a person opens it, in every
// language the plugin ships: no caption, hint, menu item, list item, action
// or grid header still reads as a text key.
#include "tests/plugin/plugin_fixture.h"

#include "gui/form_manual_add.h"
#include "gui/form_properties.h"
#include "gui/columns_page.h"
#include "gui/preview_page.h"
#include "qd/custom_button.h"
#include "gui/report_dialog.h"
#include "platform/dx/page_control.h"
#include "platform/vcl/actions.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/win/locale.h"
#include "qd/grids/standard_grid.h"
#include "qd/grids/tree_grid.h"
#include "tests/qd/grids/modal_support.h"
#include "tests/support/source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The keys of a language file, and the words they start with.
struct Keys {
    std::set<std::string> all;
    std::set<std::string> prefixes;
};

Keys ReadKeys(const fs::path& file)
{
    Keys keys;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (line.empty() || line[0] == '#' || equals == std::string::npos)
            continue;
        const std::string key = line.substr(0, equals);
        keys.all.insert(key);
        if (const auto dot = key.find('.'); dot != std::string::npos)
            keys.prefixes.insert(key.substr(0, dot));
    }
    return keys;
}

std::string Narrow(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += c < 128 ? static_cast<char>(c) : '?';
    return out;
}

// Walks a window's controls, owned components, menus and grid headers and
// notes every text that is still a key of the language, or reads like one
// ("text.Something").
class TextWalk {
public:
    explicit TextWalk(const Keys& keys) : keys_(keys)
    {
        std::string words;
        for (const std::string& prefix : keys.prefixes)
            words += (words.empty() ? "" : "|") + prefix;
        pattern_ = std::regex("^(" + words + ")\\.[A-Z][A-Za-z0-9_]*$");
    }

    void Walk(TComponent* component, const std::string& window)
    {
        if (!component || !seen_.insert(component).second)
            return;
        const std::string where = window + " " + typeid(*component).name() + " " + Narrow(component->Name());
        if (auto* control = dynamic_cast<TControl*>(component)) {
            Check(control->Caption(), where + " caption");
            Check(control->Hint(), where + " hint");
        }
        if (auto* combo = dynamic_cast<TCustomComboBox*>(component))
            for (int i = 0; i < combo->Items()->Count(); ++i)
                Check(combo->Items()->Get(i), where + " item");
        if (auto* grid = dynamic_cast<QD_standard_grid*>(component); grid && grid->FixedRows() > 0)
            for (int col = 0; col < grid->ColCount(); ++col) {
                grid->getCellData(col, 0, false, nullptr, grid->CellRect(col, 0));
                Check(grid->cellData().text, where + " header " + std::to_string(col));
            }
        if (auto* action = dynamic_cast<TCustomAction*>(component)) {
            Check(action->Caption(), where + " action");
            Check(action->Hint(), where + " action hint");
        }
        if (auto* menu = dynamic_cast<TMenu*>(component))
            WalkItem(menu->Items(), where);
        if (auto* item = dynamic_cast<TMenuItem*>(component))
            WalkItem(item, where);
        if (auto* container = dynamic_cast<TWinControl*>(component))
            for (int i = 0; i < container->ControlCount(); ++i)
                Walk(container->Controls(i), window);
        for (int i = 0; i < component->ComponentCount(); ++i)
            Walk(component->Components(i), window);
    }

    std::vector<std::string> found;
    int checked = 0;

private:
    void WalkItem(TMenuItem* item, const std::string& where)
    {
        // An item bound to an action shows the action's texts when it opens.
        if (auto* action = dynamic_cast<TCustomAction*>(item->Action())) {
            Check(action->Caption(), where + " menu item");
            Check(action->Hint(), where + " menu item hint");
        } else {
            Check(item->Caption(), where + " menu item");
            Check(item->Hint(), where + " menu item hint");
        }
        for (int i = 0; i < item->Count(); ++i)
            WalkItem(item->Items(i), where);
    }
    void Check(const std::wstring& text, const std::string& where)
    {
        checked += !text.empty();
        const std::string narrow = Narrow(text);
        if (keys_.all.count(narrow) || std::regex_match(narrow, pattern_))
            found.push_back(where + ": " + narrow);
    }

    const Keys& keys_;
    std::regex pattern_;
    std::set<TComponent*> seen_;
};

class PluginTexts : public lumora_test::PluginFixture {
protected:
    PluginTexts() { SetUserLocale("en_US"); }
    ~PluginTexts() override { SetUserLocale(saved); }
    UserLocale saved = GetUserLocale();
};

TEST_F(PluginTexts, EveryWindowShowsTranslatedTextsInEveryShippedLanguage)
{
    std::vector<fs::path> languages;
    for (const auto& entry : fs::directory_iterator(lumora_test::SourceFile("plugin/lumora_data")))
        if (entry.path().filename().string().rfind("lang.", 0) == 0)
            languages.push_back(entry.path());
    ASSERT_FALSE(languages.empty());
    for (const fs::path& file : languages) {
        const std::string language = file.extension().string().substr(1);
        SCOPED_TRACE("language " + language);
        const Keys keys = ReadKeys(file);
        TextWalk walk(keys);
        host.gui.language = std::wstring(language.begin(), language.end());
        Load();
        LoadSampleModel();
        SmallDatabase();

        // The object data panel on its tab sheet.
        walk.Walk(plugin().PropertiesPanel(), "data panel");

        // The manual attribution, for the selected walls.
        host.SetSelection({1005});
        std::set<std::string> shown;
        ui_test::answer_modal([&walk, &shown](TCustomForm* form) {
            shown.insert("attribution");
            walk.Walk(form, "attribution");
            form->SetModalResult(mrCancel);
        });
        host.ClickButton(plugin().LumoraButton());

        // The report dialog on both its pages.
        TformExport* dialog = ClickReport();
        ASSERT_NE(dialog, nullptr);
        gui::TformColumns& columns = *dialog->Columns();
        columns.grid->SetFocus();
        ui_test::process_events();
        walk.Walk(dialog, "report dialog, columns");
        // Ctrl+Shift+Right and back: the Preview page, built.
        for (TcxTabSheet* sheet : {dialog->sheetPreview, dialog->sheetColumns}) {
            ui_test::key(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
            ui_test::process_events();
            ASSERT_EQ(dialog->pageControl->ActivePage(), sheet);
            if (sheet == dialog->sheetPreview)
                walk.Walk(dialog->Preview(), "report dialog, preview");
        }
        // Add opens the property chooser; a double click on a column's
        // colour cell opens the gradient editor.
        ui_test::answer_modal([&walk, &shown](TCustomForm* form) {
            shown.insert("property chooser");
            walk.Walk(form, "property chooser");
            form->SetModalResult(mrCancel);
        });
        ui_test::click(columns.buttonAdd, 5, 5);
        ui_test::process_events();
        const int gradientColumn = columns.grid->get_col_nr(7);
        ASSERT_GE(gradientColumn, 0);
        const TRect cell = columns.grid->CellRect(gradientColumn, columns.grid->FixedRows());
        ui_test::double_click(columns.grid, (cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2);
        // The editor opens from a message the double click posted, inside
        // whose delivery a posted answer would wait: a timer answers it.
        grid_test::when_modal([&walk, &shown](TCustomForm* form) {
            shown.insert("gradient editor");
            walk.Walk(form, "gradient editor");
            form->SetModalResult(mrCancel);
        });
        ui_test::process_events();
        EXPECT_EQ(shown, (std::set<std::string>{"attribution", "gradient editor", "property chooser"}));

        EXPECT_EQ(walk.found, std::vector<std::string>{}) << "texts still keys";
        EXPECT_GT(walk.checked, 200) << "the walk reached the windows' texts";
        host.UnloadPlugins();
    }
}

} // namespace
