// The property chooser driven as a person would: typing in the grid and the
// filter, clicks on ticks, headers and buttons, and its modal loop answered.
#include "gui/property_choose.h"

#include "plugin/data/settings.h"
#include "qd/grids/tree_grid.h"
#include "platform/vcl/stdctrls.h"
#include "qd/custom_button.h"
#include "qd/panel.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

using gui::TformPropertyChoose;

// Walls with the "Lumora" set, names and entities in two sets, and
// properties that the chooser does not offer.
const char* model = R"({"objects": [{"id": 100, "entity": "IfcProject", "name": "P", "children": [
  {"id": 101, "entity": "IfcWall", "properties": {
     "Lumora": {"Wall10": 1.5, "Wall2": {"value": 2, "unit": "m2"}, "Class": "Brick"},
     " Element Specific": {"IfcEntity": "IfcWall", "Name": "South wall"},
     "Pset_WallCommon": {"Name": "Common name", "IsExternal": true}}},
  {"id": 102, "entity": "IfcSlab", "properties": {
     "Lumora": {"Code": "EF_30"},
     "Other": {"Height": 3.0}}}]}]})";

class PropertyChooser : public lumora_test::GuiFixture {
protected:
    PropertyChooser() { Model(model); }

    Settings& settings() { return services->GetSettings(); }

    // Makes the dialog (not shown) in a mode for a property.
    std::unique_ptr<TformPropertyChoose> Make(int mode, const exporter::Property& property = {})
    {
        dialog.reset(NewObject<TformPropertyChoose>(mode, property));
        dialog->Show();
        ui_test::process_events();
        return std::move(dialog);
    }
    void Type(TformPropertyChoose& d, const std::wstring& keys)
    {
        d.grid->SetFocus();
        for (wchar_t c : keys) {
            d.grid->Perform(WM_CHAR, c, 0);
            ui_test::process_events();
        }
    }
    // A click in the middle of a cell (display column and row).
    void Click(TformPropertyChoose& d, int col, int row)
    {
        TRect r = d.grid->CellRect(col, row);
        ui_test::click(d.grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ui_test::process_events();
    }
    int RowOf(TformPropertyChoose& d, const std::wstring& name, const std::wstring& set = L"*")
    {
        for (int row = 1; row < d.grid->RowCount(); ++row) {
            auto* node = static_cast<gui::Node*>(d.grid->getNode(row));
            if (node && node->property.Name == name && (set == L"*" || node->property.Set == set))
                return row;
        }
        return -1;
    }

    std::unique_ptr<TformPropertyChoose> dialog;
};

TEST_F(PropertyChooser, ListsOnlyTheLumoraSetTheEntityAndNamesWithTheObjectLink)
{
    auto d = Make(2);
    // The stored sort is by set, the build order (name, then set) kept within one set.
    EXPECT_EQ(d->DumpTree(), "[Miscellaneous] Object link| "
                             "[Properties] IfcEntity| Element Specific Name| Element Specific "
                             "Class|Lumora Code|Lumora Wall10|Lumora Wall2|Lumora Name|Pset_WallCommon ");
    ui_test::save_png(d.get(), PictureFolder() + "/property_chooser.png");
}

} // namespace
