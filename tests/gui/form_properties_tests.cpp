// The object data panel: the tree of one object's plugin data, its units,
// the labels' remembered expansion across objects, and what it paints.
#include "gui/form_properties.h"

#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "data/lumora_data_tab.h"
#include "tests/gui/data_forms_support.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

namespace {

using lumora_test::ClickSign;
using lumora_test::FindNode;
using lumora_test::TreeDump;

// The panel is created after the base fixture has published its services and released before they
// are withdrawn. Tests fill the data map through Wall, pick an object with setObject, then read
// the tree or the grid.
class FormProperties : public lumora_test::GuiFixture {
protected:
    FormProperties()
    {
        // The expected texts are written with a decimal point. saved already holds the previous
        // locale here, because member initialisers run before this body.
        SetUserLocale("en_US");
        panel.reset(NewObject<TFormProperties>());
        panel->Show();
        ui_test::process_events();
    }
    ~FormProperties() override
    {
        // The panel goes while the test's locale still stands; only then is the earlier locale put
        // back for later tests.
        panel.reset();
        SetUserLocale(saved);
    }

    // An attributed wall: 36 m2 measured, square metres as unit of reference.
    LumoraDataTab& Wall(std::uint64_t id, double quantity = 36.0)
    {
        DataRow row;
        row.elementIFC = L"IfcWall";
        row.classLumora = L"Exterior wall";
        row.BCCA = L"21.10.10";
        row.uniclass = L"EF_25_10_25";
        row.unitOfRef = 2;
        row.description = L"Clay brick cavity wall";
        row.CO2ref = 0.095;
        row.H2Oref = 0.42;
        row.energyRef = 820;
        row.budgetRef = 165;
        services->database.fileName = L"/data/lumora_database.xlsx";
        // The quantity belongs to the tab and not to the row, so it is set after Assign. The
        // returned reference is the map's own tab: a test that edits it sees the change after the
        // next setObject.
        services->DataMap().Assign(id, row);
        LumoraDataTab& tab = *services->DataMap().Find(id);
        tab.quantity = quantity;
        tab.unit = 1;  // an area measure
        return tab;
    }

    std::string Tree() { return TreeDump(panel->Root()); }

    std::unique_ptr<TFormProperties> panel;
    UserLocale saved = GetUserLocale();
};

TEST_F(FormProperties, ShowsTheRecordAsATreeWithUnitsAndTotals)
{
    EXPECT_EQ(Tree(), "\n") << "an empty root before the first object";
    Wall(1005);
    panel->setObject(1005);
    EXPECT_EQ(panel->Current(), services->DataMap().Find(1005));
    // Each total is quantity times reference: 36 x 0.095 = 3.42 t, 36 x 0.42 = 15.12 m3, 36 x 820
    // = 29520 MJ and 36 x 165 = 5940 EUR.
    EXPECT_EQ(Tree(),
              "Lumora Data +\n"
              "  Excel file name = /data/lumora_database.xlsx\n"
              "  Quantity = 36 [m2]\n"
              "  Classification\n"
              "    Element IFC = IfcWall\n"
              "    Class Lumora = Exterior wall\n"
              "    Code\n"
              "      BCCA = 21.10.10\n"
              "      Unicode = EF_25_10_25\n"
              "    Description = Clay brick cavity wall\n"
              "    Unit of ref. [m2]\n"
              "  Environmental impact\n"
              "    CO2\n"
              "      Reference = 0.095 [t/m2]\n"
              "      Total = 3.42 [t]\n"
              "    H2O\n"
              "      Reference = 0.42 [m3/m2]\n"
              "      Total = 15.12 [m3]\n"
              "    Energy\n"
              "      Reference = 820 [MJ/m2]\n"
              "      Total = 29520 [MJ]\n"
              "  Budget\n"
              "    Reference = 165 [EUR/m2]\n"
              "    Total = 5940 [EUR]\n");
    // The grid shows the root and its children; remembered nodes start collapsed.
    QD_tree_grid* grid = panel->gridProperties;
    // A header row, the root and its five children: two plain values and three groups.
    EXPECT_EQ(grid->RowCount(), 1 + 1 + 5);
    // Column 0 holds the label, 1 the value and 2 the unit, so the tree's "36 [m2]" is split over
    // two cells.
    EXPECT_EQ(UTF8Encode(grid->GetCellText(0, 2)), "Excel file name");
    EXPECT_EQ(UTF8Encode(grid->GetCellText(1, 3)), "36");
    EXPECT_EQ(UTF8Encode(grid->GetCellText(2, 3)), "m2");
    // Bold labels: the root and the three groups, nothing in other columns.
    for (int row = 1; row < grid->RowCount(); ++row) {
        // Rows 2 and 3 are the file name and the quantity; the groups start at row 4.
        const bool bold = row == 1 || row >= 4;
        EXPECT_EQ((grid->GetCellState(0, row) & gcsBold) != 0, bold) << row;
        EXPECT_EQ(grid->GetCellState(1, row) & gcsBold, 0u) << row;
    }
}

// A quantity of 0 has no unit and totals of 0; a unit of reference outside
// the four leaves the per-unit suffix bare; numbers take the user's decimal
// separator.
TEST_F(FormProperties, QuantityAndUnitEdgeCases)
{
    LumoraDataTab& tab = Wall(7, 0.0);
    panel->setObject(7);
    // The tab still has its area unit, yet the zero suppresses the suffix; the totals keep theirs.
    EXPECT_NE(Tree().find("  Quantity = 0\n"), std::string::npos) << Tree();
    EXPECT_NE(Tree().find("      Total = 0 [t]\n"), std::string::npos) << Tree();

    // Only the unit of reference is out of range. The quantity keeps m2, which comes from the
    // tab's own unit, and the budget total is 2.5 x 165 = 412.5.
    tab.unitOfRef = 9;
    tab.quantity = 2.5;
    SetUserLocale("de_DE");
    // Setting the same id again rebuilds the tree, from the edited tab and in the new locale.
    panel->setObject(7);
    for (const char* line : {"  Quantity = 2,5 [m2]\n", "    Unit of ref.\n", "      Reference = 0,095 [t/]\n",
                             "      Reference = 0,42 [m3/]\n", "      Reference = 820 [MJ/]\n",
                             "    Reference = 165 [EUR/]\n", "    Total = 412,5 [EUR]\n"})
        EXPECT_NE(Tree().find(line), std::string::npos) << line << "\n" << Tree();
}

TEST_F(FormProperties, ObjectWithoutDataLeavesOnlyTheRoot)
{
    Wall(1005);
    panel->setObject(1005);
    // 4242 has no entry in the map, so the earlier object's nodes have to go rather than stay on
    // show.
    panel->setObject(4242);
    EXPECT_EQ(panel->Current(), nullptr);
    EXPECT_EQ(Tree(), "Lumora Data\n") << "the root keeps its label";
    EXPECT_EQ(panel->gridProperties->RowCount(), 2);
    panel->setObject(0);
    EXPECT_EQ(Tree(), "Lumora Data\n");
}

// The user's expansion of a label holds for the next object; labels never
// touched stay collapsed, and the panel forgets nothing while it lives.
TEST_F(FormProperties, ExpansionChosenByTheUserHoldsAcrossObjects)
{
    Wall(1005);
    Wall(1006, 24.0);
    panel->setObject(1005);
    QD_tree_grid* grid = panel->gridProperties;
    // The parent is opened first, since a child of a collapsed node has no row to click.
    ClickSign(grid, FindNode(*panel, L"Environmental impact"));
    ClickSign(grid, FindNode(*panel, L"Environmental impact/CO2"));
    EXPECT_TRUE(FindNode(*panel, L"Environmental impact/CO2")->is_expanded());
    const int rowsShown = grid->RowCount();

    panel->setObject(1006);
    EXPECT_TRUE(FindNode(*panel, L"Environmental impact")->is_expanded());
    EXPECT_TRUE(FindNode(*panel, L"Environmental impact/CO2")->is_expanded());
    EXPECT_FALSE(FindNode(*panel, L"Environmental impact/H2O")->is_expanded());
    EXPECT_FALSE(FindNode(*panel, L"Classification")->is_expanded());
    EXPECT_EQ(grid->RowCount(), rowsShown);
    // 24 x 0.095 = 2.28: the open branch shows the second wall's figures, not those of the first.
    EXPECT_EQ(UTF8Encode(grid->GetCellText(1, grid->getRowFromNodesMap(
                                                  FindNode(*panel, L"Environmental impact/CO2/Total")))),
              "2.28");

    // Collapsing is remembered too.
    ClickSign(grid, FindNode(*panel, L"Environmental impact"));
    panel->setObject(1005);
    EXPECT_FALSE(FindNode(*panel, L"Environmental impact")->is_expanded());
    // CO2 keeps its own state although its collapsed parent hides it.
    EXPECT_TRUE(FindNode(*panel, L"Environmental impact/CO2")->is_expanded());
    // A collapsed label stays in the map as false; at would throw if the entry had been dropped.
    EXPECT_EQ(panel->ExpandedByLabel().at(L"Environmental impact"), false);
    EXPECT_EQ(panel->ExpandedByLabel().count(L"Reference"), 0u) << "leaves are not remembered";
}

TEST_F(FormProperties, PaintsTheExpandedTree)
{
    Wall(1005);
    panel->SetClientSize(420, 330);
    panel->setObject(1005);
    QD_tree_grid* grid = panel->gridProperties;
    grid->change_all_state(true);
    grid->ForceRedraw(true);
    ui_test::process_events();
    const std::string file = PictureFolder() + "/form_properties.png";
    ASSERT_TRUE(ui_test::save_png(panel.get(), file));
    const QImage image = ui_test::grab(panel.get());
    // Counts the pixels that still have the marker colour; a single one means a spot that was not
    // painted.
    int untouched = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            untouched += image.pixel(x, y) == ui_test::untouched;
    EXPECT_EQ(untouched, 0) << file;
}

} // namespace
