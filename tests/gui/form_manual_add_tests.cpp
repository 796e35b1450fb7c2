// The manual attribution dialog: the database rows it lists, a row chosen
// and confirmed by the user attributed to every object and written to the
// host, the refusals, and the progress bar of large selections.
#include "gui/form_manual_add.h"

#include "platform/vcl/stdctrls.h"
#include "platform/vcl/sysutils.h"
#include "platform/win/locale.h"
#include "data/lumora_data_tab.h"
#include "tests/gui/data_forms_support.h"
#include "tests/gui/gui_fixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace {

using lumora_test::ClickCell;
using Ids = std::vector<std::uint64_t>;

// Each test gets a database of three rows and a fresh dialog built on it. Grid row n lists rows[n
// - 1], below the header in row 0.
class FormManualAdd : public lumora_test::GuiFixture {
protected:
    FormManualAdd()
    {
        // The locale is fixed before the dialog is made, so numbers such as 0.095 show the same
        // text on every machine.
        SetUserLocale("en_US");
        DataSheet& db = services->database;
        db.fileName = L"/data/lumora_database.xlsx";
        db.rows = {Row(L"IfcWall", L"Exterior wall", L"21.10.10", 2, 0.095, {}),
                   Row(L"IfcWall", L"Interior wall", L"21.20.10", 2, 0.021, {L"a"}),
                   Row(L"IfcDoor", L"Door", L"24.10.10", 0, 0.05, {L"x", L"y", L"z"})};
        dialog.reset(NewObject<TFormManualAdd>(services->database));
    }
    ~FormManualAdd() override
    {
        // The dialog goes first, while the fixture's services and the test locale are still in
        // place.
        dialog.reset();
        SetUserLocale(saved);
    }

    // The differing values are passed in and the rest are constant. In the grid, unit 2 shows as
    // m2 and unit 0 as u.
    static DataRow Row(const wchar_t* element, const wchar_t* klass, const wchar_t* bcca, int unit, double co2,
                       std::vector<std::wstring> user)
    {
        DataRow row;
        row.elementIFC = element;
        row.classLumora = klass;
        row.BCCA = bcca;
        row.uniclass = L"EF_1";
        row.unitOfRef = unit;
        row.description = std::wstring(L"About ") + klass;
        row.CO2ref = co2;
        row.H2Oref = 0.5;
        row.energyRef = 1000;
        row.budgetRef = 12.5;
        row.userDefined = std::move(user);
        return row;
    }

    // Runs the dialog with the answer a person gives once it shows.
    bool Execute(const Ids& ids, std::function<void(TFormManualAdd&)> answer)
    {
        // The answer is registered first because execute blocks until the dialog closes. The
        // handler runs once the dialog shows, and lets it finish painting before the answer acts
        // on it.
        ui_test::answer_modal([this, answer](TCustomForm* form) {
            ASSERT_EQ(form, dialog.get());
            ui_test::process_events();
            answer(*dialog);
        });
        return dialog->execute(ids);
    }
    static void ChooseAndOk(TFormManualAdd& d, int row)
    {
        // The cell click makes the row current, and OK then confirms that row. Column 3 is an
        // ordinary data column, so the click starts nothing else.
        ClickCell(d.gridManualAdd, 3, row);
        ui_test::click(d.buttonOk, 10, 10);
    }
    size_t Attributed(const Ids& ids)
    {
        size_t n = 0;
        // Counts the given ids that have an entry in the data map; an id without one adds nothing.
        for (std::uint64_t id : ids)
            n += services->DataMap().Find(id) != nullptr;
        return n;
    }
    static Ids Range(std::uint64_t first, size_t count)
    {
        Ids ids(count);
        std::iota(ids.begin(), ids.end(), first);
        return ids;
    }

    std::unique_ptr<TFormManualAdd> dialog;
    // This initializer runs before the constructor body, so it keeps the user's locale from before
    // en_US is set.
    UserLocale saved = GetUserLocale();
};

TEST_F(FormManualAdd, ListsEveryDatabaseRowWithColouredColumnGroups)
{
    QImage picture;
    Execute({}, [&picture](TFormManualAdd& d) {
        ClickCell(d.gridManualAdd, 3, 2);
        picture = ui_test::grab(&d);
        picture.save(QString::fromStdString(PictureFolder() + "/form_manual_add.png"));
        d.SetModalResult(mrCancel);
    });
    // Counts the pixels that still have the marker colour of the grab. Zero means the dialog
    // painted its whole area and left no gap between controls.
    int untouched = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            untouched += picture.pixel(x, y) == ui_test::untouched;
    EXPECT_EQ(untouched, 0);
    QD_tree_grid* grid = dialog->gridManualAdd;
    EXPECT_EQ(dialog->ClientWidth(), 700);
    EXPECT_EQ(dialog->ClientHeight(), 361);
    EXPECT_EQ(dialog->buttonOk->Caption(), L"OK");
    EXPECT_EQ(dialog->buttonCancel->Caption(), L"Cancel");
    EXPECT_EQ(grid->RowCount(), 4);
    // The three user columns come from the longest list, that of the door. Rows with fewer values
    // show empty cells, so the exterior wall has three of them.
    EXPECT_EQ(lumora_test::RowsDump(grid),
              " | Element IFC | Class Lumora | BCCA | Uniclass code | Unit of ref. | Description | CO2 | H2O | Energy | "
              "Budget | User defined 1 | User defined 2 | User defined 3\n"
              " | IfcWall | Exterior wall | 21.10.10 | EF_1 | m2 | About Exterior wall | 0.095 | 0.5 | 1000 | 12.5 |  |  | \n"
              " | IfcWall | Interior wall | 21.20.10 | EF_1 | m2 | About Interior wall | 0.021 | 0.5 | 1000 | 12.5 | a |  | \n"
              " | IfcDoor | Door | 24.10.10 | EF_1 | u | About Door | 0.05 | 0.5 | 1000 | 12.5 | x | y | z\n");

    // Header fills by column group, bold at 9 points; alignment of the data.
    const TColor headers[14] = {gridColorUnset, 0x00A5FF, 0x00A5FF, 0x808080, 0x808080, 0xFFFF00, 0xFFFF00,
                                0x008000, 0x008000, 0x008000, 0x00FFFF, gridColorUnset, gridColorUnset,
                                gridColorUnset};
    for (int col = 0; col < 14; ++col) {
        // getCellData fills the grid's shared cell, which the checks below then read. Columns
        // without a group colour skip the fill check but must still be bold at size 9.
        ASSERT_TRUE(grid->getCellData(col, 0, false, nullptr, grid->CellRect(col, 0)));
        GridCellData& cell = grid->cellData();
        if (headers[col] != gridColorUnset) {
            EXPECT_EQ(cell.backColor, headers[col]) << col;
        }
        EXPECT_TRUE(cell.has_state(gcsBold)) << col;
        EXPECT_EQ(cell.fontSize, 9) << col;
    }
    // Left alignment has no flag of its own in the Windows text formats, so 0 after masking means
    // left.
    auto format = [grid](int col) {
        grid->getCellData(col, 1, false, nullptr, grid->CellRect(col, 1));
        return grid->cellData().textFormat & (DT_CENTER | DT_RIGHT);
    };
    EXPECT_EQ(format(1), static_cast<std::uint32_t>(DT_CENTER));
    EXPECT_EQ(format(2), static_cast<std::uint32_t>(DT_CENTER));
    EXPECT_EQ(format(3), 0u);
    EXPECT_EQ(format(6), 0u);
    for (int col = 7; col < 14; ++col)
        EXPECT_EQ(format(col), static_cast<std::uint32_t>(DT_RIGHT)) << col;
    grid->getCellData(0, 1, false, nullptr, grid->CellRect(0, 1));
    EXPECT_EQ(grid->cellData().cellType, gctFixed);
    // The description column takes the width the others leave.
    EXPECT_GE(grid->ColWidths(6), 170);
}

TEST_F(FormManualAdd, ConfirmedRowIsAttributedAndWrittenForEveryObject)
{
    // Row 2 is rows[1], the interior wall.
    EXPECT_TRUE(Execute({1005, 1006}, [](TFormManualAdd& d) { ChooseAndOk(d, 2); }));
    for (std::uint64_t id : {1005u, 1006u}) {
        const LumoraDataTab* tab = services->DataMap().Find(id);
        ASSERT_NE(tab, nullptr) << id;
        EXPECT_EQ(tab->classLumora, L"Interior wall");
        EXPECT_EQ(tab->ExcelFileName, L"/data/lumora_database.xlsx");
    }
    // Two objects with fifteen properties each make 30 writes, whereas the project is marked as
    // changed only once for the whole run.
    EXPECT_EQ(host.log.Count("add_or_change_object_property"), 30u) << "fifteen properties per object";
    EXPECT_EQ(CallTexts("need_save_tkf"), std::vector<std::string>{"need_save_tkf(1, 1)"});
    EXPECT_EQ(host.log.Count("show_progress_bar"), 0u);

    // Rows imported since are listed the next time.
    services->database.rows.push_back(Row(L"IfcSlab", L"Slab", L"23.10.10", 3, 0.3, {}));
    // The same dialog object runs again and must show the added row: the header and four database
    // rows make 5, with the slab in row 4.
    EXPECT_TRUE(Execute({1010}, [](TFormManualAdd& d) {
        EXPECT_EQ(d.gridManualAdd->RowCount(), 5);
        ChooseAndOk(d, 4);
    }));
    EXPECT_EQ(services->DataMap().Find(1010)->classLumora, L"Slab");
}

TEST_F(FormManualAdd, DoubleClickConfirmsTheRow)
{
    // Row 3 is the door, counted by the piece. The double-click closes the dialog as confirmed
    // without OK.
    EXPECT_TRUE(Execute({7}, [](TFormManualAdd& d) { ClickCell(d.gridManualAdd, 2, 3, true); }));
    EXPECT_EQ(services->DataMap().Find(7)->classLumora, L"Door");
    EXPECT_EQ(services->DataMap().Find(7)->quantity, 1.0) << "a piece counts one";
}

// Cancel, Escape or closing the window attribute nothing; so does OK on a
// row that lists no database line.
TEST_F(FormManualAdd, RefusalsAttributeNothing)
{
    const std::vector<std::pair<const char*, std::function<void(TFormManualAdd&)>>> answers = {
        {"cancel", [](TFormManualAdd& d) { ui_test::click(d.buttonCancel, 10, 10); }},
        {"escape", [](TFormManualAdd& d) {
             // A row is chosen before Escape, which shows that choosing alone attributes nothing.
             ClickCell(d.gridManualAdd, 3, 1);
             ui_test::key(Qt::Key_Escape);
         }},
        {"close", [](TFormManualAdd& d) { d.Close(); }},
    };
    for (const auto& [name, answer] : answers) {
        // The log is emptied for every answer, so a save request can be traced to the answer that
        // caused it.
        host.log.Clear();
        EXPECT_FALSE(Execute({5}, answer)) << name;
        EXPECT_EQ(services->DataMap().Find(5), nullptr) << name;
        EXPECT_EQ(host.log.Count("need_save_tkf"), 0u) << name;
    }

    // With no database rows the grid keeps the header and a grey "No data" row. OK on that row
    // must count as a refusal, so Execute returns false.
    services->database.rows.clear();
    EXPECT_FALSE(Execute({5}, [](TFormManualAdd& d) {
        QD_tree_grid* grid = d.gridManualAdd;
        EXPECT_EQ(grid->RowCount(), 2);
        EXPECT_EQ(grid->GetCellText(3, 1), L"No data");
        grid->getCellData(3, 1, false, nullptr, grid->CellRect(3, 1));
        EXPECT_EQ(grid->cellData().backColor, static_cast<TColor>(0xC0C0C0));
        ChooseAndOk(d, 1);
    }));
    EXPECT_EQ(services->DataMap().Find(5), nullptr);
}

TEST_F(FormManualAdd, OkWithNoObjectsStillMarksTheProjectChanged)
{
    EXPECT_TRUE(Execute({}, [](TFormManualAdd& d) { ChooseAndOk(d, 1); }));
    EXPECT_EQ(host.log.Count("add_or_change_object_property"), 0u);
    EXPECT_EQ(CallTexts("need_save_tkf"), std::vector<std::string>{"need_save_tkf(1, 1)"});
}

// Up to 2000 objects go without the progress bar; above, it shows with the
// host's text, counts the objects done before the current one, and hides.
TEST_F(FormManualAdd, ProgressBarAboveTwoThousandObjects)
{
    // The two counts sit on either side of the limit: 2000 objects still run without the bar, and
    // 2001 show it.
    for (const auto& [count, shown] : {std::pair{size_t{2000}, false}, std::pair{size_t{2001}, true}}) {
        host.log.Clear();
        const Ids ids = Range(1, count);
        EXPECT_TRUE(Execute(ids, [](TFormManualAdd& d) { ChooseAndOk(d, 1); }));
        EXPECT_EQ(Attributed(ids), count);
        const std::vector<std::string> bar = CallTexts("show_progress_bar");
        if (!shown) {
            EXPECT_TRUE(bar.empty()) << count;
            EXPECT_EQ(host.log.Count("update_progress_bar"), 0u);
            continue;
        }
        // The same call shows and hides the bar: the second argument is 1 at the start and 0 at
        // the end.
        EXPECT_EQ(bar, (std::vector<std::string>{"show_progress_bar(1, 1, 0, \"Assigning data to objects\")",
                                                 "show_progress_bar(1, 0, 0, \"Assigning data to objects\")"}));
        const std::vector<std::string> updates = CallTexts("update_progress_bar");
        // There is one update per whole percent, from 1 to 99. It never reaches 100 because the
        // current object is not counted yet: at the last of 2001 objects 2000 are done, which is
        // 99.95 and is cut to 99.
        EXPECT_EQ(updates.size(), 99u);
        EXPECT_EQ(updates.front(), "update_progress_bar(1, 1, null, 100, 0)");
        EXPECT_EQ(updates.back(), "update_progress_bar(1, 99, null, 100, 0)");
    }
}

// A cancel on the progress bar stops after the current object: everything
// up to it is attributed and written, nothing after, and the host still
// learns that the project changed.
TEST_F(FormManualAdd, CancelledProgressKeepsWhatWasDone)
{
    const Ids ids = Range(1, 3000);
    host.QueueProgressAnswers(49, true);  // the fiftieth update, at 50 %, is cancelled
    EXPECT_TRUE(Execute(ids, [](TFormManualAdd& d) { ChooseAndOk(d, 1); }));
    // Half of 3000 is 1500 objects done when the cancel arrives, and the current one is still
    // finished. The range leaves room for rounding at that step.
    const size_t done = Attributed(ids);
    EXPECT_GE(done, 1500u);
    EXPECT_LE(done, 1502u);
    // The count alone would not show which objects were done, so this checks that they are the
    // first ones without a gap.
    for (size_t i = 0; i < done; ++i)
        ASSERT_NE(services->DataMap().Find(ids[i]), nullptr) << "the first ones, in order";
    // Fifteen writes for each attributed object show that none was left half written by the
    // cancel.
    EXPECT_EQ(host.log.Count("add_or_change_object_property"), 15 * done);
    EXPECT_EQ(CallTexts("update_progress_bar").back(), "update_progress_bar(1, 50, null, 100, 0)");
    EXPECT_EQ(host.log.Count("need_save_tkf"), 1u);
    // The bar must be hidden after a cancel too, not just after a full run.
    EXPECT_FALSE(host.dialogs.progressVisible);
}

} // namespace
