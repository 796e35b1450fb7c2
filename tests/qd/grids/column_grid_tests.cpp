// The column grid's column model: ids and display positions, set-up from a
// static description, default widths, hidden columns and the fixed-column
// rule, fill mode, reordering, header cells and moving over hidden columns.
#include "column_grid_fixture.h"
#include "modal_support.h"

#include "qd/grids/column_dialog.h"
#include "qd/grids/column_grid.h"
#include "platform/vcl/comctrls.h"
#include "qd/custom_button.h"
#include "qd/grids/grids_config.h"
#include "qd/drawing.h"
#include "qd/library_texts.h"

#include <cstdlib>
#include <functional>

using namespace grid_test;

namespace {

const GRID_COLUMN kColumns[6] = {
    {"Mark", L"", nullptr, 20, false},    {"Name", L"Name", L"8888888888", 60, false},
    {"Unit", L"Unit", nullptr, 40, false}, {nullptr, L"Value", L"888", 0, false},
    {"Note", L"Note", nullptr, 50, false}, {"Extra", L"Extra", nullptr, 30, false},
};

struct ColumnGrid : ColumnGridForm {
    INIT_GRID init{6, 5, -1, 1, 1, "GridTest", 1, 0};
};

} // namespace

TEST_F(ColumnGrid, IdsAndDisplayIndicesBeforeAndAfterSetUp)
{
    grid->setColCount(6);
    EXPECT_EQ(grid->get_col_id(5), 5);
    EXPECT_EQ(grid->get_col_nr(9), 9);
    grid->init_grid(&init, kColumns);
    EXPECT_EQ(grid->Id(), L"GridTest");
    EXPECT_EQ(grid->Columns()->Items(3)->Id, "3"); // an empty id becomes the decimal id
    EXPECT_EQ(grid->getColumnIdFromString(L"Unit"), 2);
    EXPECT_EQ(grid->getColumnIdFromString(L"Nothing"), -1);
    grid->ExchangeColumns(2, 3, true);
    EXPECT_EQ(grid->get_col_id(2), 3);
    EXPECT_EQ(grid->get_col_nr(3), 2);
    EXPECT_EQ(grid->get_col_id(-2), -2);
    EXPECT_EQ(grid->get_col_nr(-2), -2);
    EXPECT_EQ(grid->get_col_id(6), -1);
    EXPECT_EQ(grid->get_col_nr(-1), -1);
    // The widths went with the columns.
    EXPECT_EQ(grid->ColWidths(3), 40);
    // A header drag from display 5 to 2 shifts the columns between.
    grid->ExchangeColumns(2, 3, true);
    grid->MoveColumn(5, 2);
    EXPECT_EQ(order(), "0 1 5 2 3 4");
}

TEST_F(ColumnGrid, DefaultWidthFromCaptionAndMaskIsWrittenBack)
{
    grid->init_grid(&init, kColumns);
    const QD_FONT& header = tables.fonts[static_cast<std::size_t>(tables.elems[1].fontIndex)];
    const QD_FONT& data = tables.fonts[static_cast<std::size_t>(tables.elems[9].fontIndex)];
    int caption = grid->CalcCellWidth(header, L"Value", true, true);
    int mask = grid->CalcCellWidth(data, L"888", true, true);
    EXPECT_EQ(grid->Columns()->Items(3)->Width, std::max(caption, mask));
    EXPECT_EQ(grid->ColWidths(3), std::max(caption, mask));
    // The first column makes room for the menu button.
    EXPECT_EQ(grid->FindColWidth(L"", L"Value", grid->ButtonWidth() + 1), caption + 16);
}

TEST_F(ColumnGrid, CaptionsAreTranslatedWhenLocalizationIsOn)
{
    set_localization_callback([](const char* key) -> const wchar_t* {
        return std::string(key) == "Unit" ? L"Jednostka" : nullptr;
    });
    QD_column_grid::EnableColumnLocalization = true;
    grid->init_grid(&init, kColumns);
    QD_column_grid::EnableColumnLocalization = false;
    set_localization_callback(nullptr);
    EXPECT_EQ(grid->Columns()->Items(2)->Caption, L"Jednostka");
    EXPECT_EQ(grid->GetCellText(2, 0), L"Jednostka");
    EXPECT_EQ(grid->GetCellText(1, 0), L"");
}

TEST_F(ColumnGrid, HidingTheFirstColumnAfterTheFixedOnesMovesTheFixedCount)
{
    grid->init_grid(&init, kColumns);
    EXPECT_EQ(grid->FixedCols(), 1);
    grid->setColHidden(0, true);
    EXPECT_EQ(grid->FixedCols(), 1); // display 1 is the first visible at or after 1
    grid->setColHidden(1, true);
    EXPECT_TRUE(grid->getColHidden(1));
    EXPECT_EQ(grid->FixedCols(), 2);
    grid->setColHidden(1, false);
    EXPECT_EQ(grid->FixedCols(), 1);
    EXPECT_EQ(grid->ColWidths(1), 60);
    // Cells of hidden columns and rows are not prepared.
    grid->setColHidden(4, true);
    grid->setRowHidden(2, true);
    EXPECT_EQ(grid->GetCellText(4, 1), L"");
    EXPECT_TRUE(grid->getRowHidden(2));
    EXPECT_EQ(grid->GetFirstVisibleCol(2), 3);
    EXPECT_EQ(grid->GetLastVisibleCol(-1), 5);
    EXPECT_EQ(grid->GetLastVisibleCol(5), 3);
}

TEST_F(ColumnGrid, FillModeSharesTheRestAmongVisibleAlignColumns)
{
    init.alignColId = -2;
    grid->init_grid(&init, kColumns);
    for (int id : {1, 2, 4})
        grid->Columns()->Items(id)->Align = true;
    grid->setColHidden(2, true);
    grid->SetAlignColMinWidth(25);
    grid->recalcAlignColSize(301);
    // The other columns keep their widths (20, Value, 30); one grid line per column.
    int rest = 301 - 6 - (20 + grid->ColWidths(3) + 30);
    EXPECT_EQ(grid->ColWidths(1), rest / 2);
    EXPECT_EQ(grid->ColWidths(4), rest - rest / 2);
    EXPECT_EQ(grid->ColWidths(2), -1);
    // Never narrower than the minimum.
    grid->recalcAlignColSize(60);
    EXPECT_EQ(grid->ColWidths(1), 25);
    EXPECT_EQ(grid->ColWidths(4), 25);
}

TEST_F(ColumnGrid, KeysPassOverHiddenColumnsAndWrapRows)
{
    grid->init_grid(&init, kColumns);
    grid->setColHidden(3, true);
    grid->SetFocus();
    grid->SetCol(2);
    grid->SetRow(1);
    grid->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(grid->Col(), 4);
    grid->Perform(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(grid->Col(), 2);
    grid->SetCol(5);
    grid->Perform(WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(grid->Col(), 1);
    EXPECT_EQ(grid->Row(), 2);
    grid->Perform(WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(grid->Col(), 5);
    EXPECT_EQ(grid->Row(), 1);
}

TEST(ColumnGridNames, TitleFromDocumentAndId)
{
    ui_test::ensure_application();
    struct Case {
        const wchar_t* path;
        const wchar_t* id;
        const wchar_t* title;
    };
    const Case cases[] = {
        {L"/home/u/models/house.ifc", L"GridColumns", L"house - GridColumns"},
        {L"C:\\m\\tower.v2.ifc", L"", L"tower.v2"},
        {L"", L"GridGradient", L"GridGradient"},
    };
    for (const Case& c : cases) {
        QD_column_grid grid(nullptr);
        grid.SetId(c.id);
        if (*c.path)
            grid.SetDocumentNameFromFileName(c.path);
        EXPECT_EQ(grid.getGridTitle(), c.title) << std::string(c.path, c.path + wcslen(c.path));
    }
}

TEST_F(ColumnGrid, MenuButtonOpensTheHeaderMenuWithoutSelectingACell)
{
    grid->init_grid(&init, kColumns);
    ui_test::process_events();
    int opened = 0;
    grid->OnBeforePopupGridMenu = [&](TObject*) { ++opened; };
    grid->SetRow(3);
    // Pressed on the button and released elsewhere: no menu, no selection.
    grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    EXPECT_TRUE(grid->getIsMenuButtonDown());
    grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(150, 60));
    EXPECT_FALSE(grid->getIsMenuButtonDown());
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(grid->Row(), 3);
    // A click on it: without a save dialog the export item is hidden, and
    // fitting the widths shows only when double-clicks fit them.
    ui_test::answer_popup(L"Lista jednowierszowa");
    ui_test::click(grid, 3, 3);
    ui_test::process_events();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(grid->Row(), 3);
    EXPECT_TRUE(grid->OneLineList());
    EXPECT_TRUE(qd_menu_item_visible(grid->menuItem(0)));
    EXPECT_FALSE(qd_menu_item_visible(grid->menuItem(1)));
    EXPECT_TRUE(qd_menu_item_visible(grid->menuItem(2)));
    EXPECT_FALSE(qd_menu_item_visible(grid->menuItem(3)));
}

TEST_F(ColumnGrid, RowDragStartsAfterTenPixelsWhenTheOwnerAllows)
{
    grid->init_grid(&init, kColumns);
    grid->SetOptions(grid->Options() | goRowMoving);
    ui_test::process_events();
    std::vector<int> asked;
    bool allow = false;
    grid->OnCanDragRow = [&](TObject*, int from, int, const TPoint&, bool& can) {
        asked.push_back(from);
        can = allow;
    };
    TRect r = grid->CellRect(2, 2);
    int x = (r.Left + r.Right) / 2, y = (r.Top + r.Bottom) / 2;
    for (bool a : {false, true}) {
        allow = a;
        grid->Perform(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + 8));
        EXPECT_TRUE(asked.size() == (a ? 1u : 0u)) << "not before 10 px";
        grid->Perform(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + 12));
        EXPECT_EQ(grid->GridState() == gsRowMoving, a);
        grid->Perform(WM_LBUTTONUP, 0, MAKELPARAM(x, y + 12));
    }
    EXPECT_EQ(asked, (std::vector<int>{2, 2}));
}

TEST_F(ColumnGrid, LayoutIsKeptByGridIdAndAppliedAtSetUp)
{
    QD_grids_config layouts;
    QD_column_grid::GridsConfig = &layouts;
    grid->init_grid(&init, kColumns);
    grid->ExchangeColumns(1, 4, true);
    grid->setColWidths(2, 55);
    grid->setColHidden(5, true);
    grid->WriteColumnsToConfig();
    config::Grid* saved = layouts.find_grid(L"GridTest");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->columns.size(), 6u);
    EXPECT_EQ(saved->columns[1].id, "Note");
    // A column that no longer exists is dropped; one the layout lacks
    // comes at its id's position with its configured width.
    saved->columns[3].id = "Gone";
    saved->columns.erase(saved->columns.begin() + 2); // Unit
    auto* second = new QD_column_grid(form);
    second->SetParent(form);
    second->init_grid(&init, kColumns);
    QD_column_grid::GridsConfig = nullptr;
    std::string out;
    for (int c = 0; c < second->ColCount(); ++c)
        out += (c ? " " : "") + std::to_string(second->get_col_id(c));
    EXPECT_EQ(out, "0 4 2 3 1 5");
    EXPECT_EQ(second->ColWidths(2), 40);
    EXPECT_TRUE(second->getColHidden(5));
    EXPECT_EQ(saved->columns.size(), 6u); // "Gone" dropped, Unit and Value added
    EXPECT_EQ(saved->find_column("Gone"), nullptr);
    delete second;
    // Without an id nothing is read or written.
    QD_grids_config none;
    QD_column_grid::GridsConfig = &none;
    INIT_GRID anonymous = init;
    anonymous.gridId[0] = 0;
    auto* third = new QD_column_grid(form);
    third->init_grid(&anonymous, kColumns);
    delete third;
    QD_column_grid::GridsConfig = nullptr;
    EXPECT_TRUE(none.grids().empty());
}

// The header corner: the menu button fills the left of cell (0, 0) and the
// cell's own picture the rest, up to and including its right grid line.
TEST_F(ColumnGrid, HeaderCornerShowsTheMenuButtonBesideTheWholeCell)
{
    grid->init_grid(&init, kColumns);
    grid->setColWidths(0, 44);
    ui_test::process_events();
    const QImage image = ui_test::grab(grid);
    const RECT client = grid->client_area();
    const TRect cell = grid->CellRect(0, 0);
    const int button = grid->ButtonWidth() + 1;
    auto at = [&](int x, int y) { return ui_test::pixel(image, client.left + x, client.top + y); };

    TBitmap reference(button, cell.Bottom + 1);
    draw_menu_glyph_button(reference.Canvas(), TRect(0, 0, button, cell.Bottom + 1), false, grid->Colors());
    for (int y = 0; y <= cell.Bottom; ++y)
        for (int x = 0; x < button; ++x)
            ASSERT_EQ(at(x, y), ColorToRGB(reference.Canvas()->Pixel(x, y))) << "button pixel " << x << "," << y;
    for (int y = 0; y <= cell.Bottom; ++y)
        for (int x = button; x <= cell.Right; ++x)
            ASSERT_NE(image.pixel(client.left + x, client.top + y), ui_test::untouched) << x << "," << y;
    // The cell's 3D frame starts right after the button and ends on the
    // cell's right grid line.
    const int mid = cell.Bottom / 2;
    EXPECT_EQ(at(button, mid), ColorToRGB(grid->Colors()->HeaderBorderHi()));
    EXPECT_EQ(at(cell.Right, mid), ColorToRGB(grid->Colors()->HeaderBorderLo()));
    if (const char* dir = std::getenv("LUMORA_GRAB_DIR"))
        ui_test::save_png(grid, std::string(dir) + "/header_corner.png");
}

// The chooser from the header menu: hiding, showing and moving columns
// applies to the grid at once, and the saved layout follows on closing.
TEST_F(ColumnGrid, ColumnChooserFromTheHeaderMenuHidesShowsAndMoves)
{
    QD_grids_config layouts;
    QD_column_grid::GridsConfig = &layouts;
    grid->init_grid(&init, kColumns);
    grid->setColHidden(4, true);
    grid->column(5)->SetVisible(false); // not listed, and hidden
    ui_test::process_events();
    int closed = 0;
    grid->OnColumnDialogClose = [&](TObject*) { ++closed; };
    std::string listed;
    ui_test::answer_popup(L"Wybierz kolumny");
    when_modal([&](TCustomForm* form) {
        auto* dialog = dynamic_cast<Tdlg_cols*>(form);
        ASSERT_NE(dialog, nullptr);
        TListItems* items = dialog->list->Items();
        auto dump = [&] {
            std::string out;
            for (int i = 0; i < items->Count(); ++i) {
                std::wstring text = items->Item(i)->SubItems()->Get(0);
                out += std::string(text.begin(), text.end()) + ":" + std::to_string(items->Item(i)->StateIndex()) +
                       (items->Item(i)->Selected() ? "*" : "") + " ";
            }
            return out;
        };
        listed = dump();
        if (const char* dir = std::getenv("LUMORA_GRAB_DIR"))
            ui_test::save_png(dialog, std::string(dir) + "/column_chooser.png");
        auto state_click = [&](int index) {
            TRect r = items->Item(index)->DisplayRect(TListItem::drLabel);
            ui_test::click(dialog->list, r.Left + 2, (r.Top + r.Bottom) / 2);
            ui_test::process_events();
        };
        auto press = [&](QD_custom_button* button) {
            ui_test::click(button, button->Width() / 2, button->Height() / 2);
            ui_test::process_events();
        };
        state_click(4); // Note: shown again
        EXPECT_FALSE(grid->getColHidden(4));
        state_click(2); // Unit: hidden
        EXPECT_TRUE(grid->getColHidden(2));
        state_click(0); // the first column cannot be changed
        EXPECT_FALSE(grid->getColHidden(0));
        // Value (second item after the selected Name) moves up twice: the
        // second move stops below the first item.
        dialog->list->SetSelected(items->Item(3));
        press(dialog->btn_move_up);
        press(dialog->btn_move_up);
        press(dialog->btn_move_up);
        EXPECT_EQ(dump(), "Zaznaczenie:3 Value:1* Name:1 Unit:0 Note:1 ");
        form->SetModalResult(mrOk);
    });
    ui_test::click(grid, 3, 3);
    ui_test::process_events();
    EXPECT_EQ(listed, "Zaznaczenie:3 Name:1* Unit:1 Value:1 Note:0 ");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(order(), "0 3 1 2 4 5");
    EXPECT_EQ(grid->ColWidths(1), grid->column(3)->Width) << "widths move with the columns";
    EXPECT_TRUE(grid->getColHidden(2));
    EXPECT_FALSE(grid->getColHidden(4));
    EXPECT_TRUE(grid->getColHidden(5));
    config::Grid* saved = layouts.find_grid(L"GridTest");
    QD_column_grid::GridsConfig = nullptr;
    ASSERT_NE(saved, nullptr);
    std::string stored;
    for (const auto& c : saved->columns)
        stored += c.id + (c.hidden ? "-" : "") + " ";
    EXPECT_EQ(stored, "Mark 3 Name Unit- Note Extra- ");
}
