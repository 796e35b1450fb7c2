// The gradient editor driven as a person would: keys, clicks and the modal
// answers of the colour dialog and of the editor itself.
#include "gui/gradient_editor.h"

#include "model/object_values.h"
#include "model/predicate_selector.h"
#include "platform/dx/color_dialog.h"
#include "qd/grids/tree_grid.h"
#include "qd/number_edit.h"
#include "qd/standard_edit.h"
#include "platform/vcl/menus.h"
#include "platform/vcl/stdctrls.h"
#include "platform/vcl/actions.h"
#include "report/column.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <list>

namespace {

using lumora_test::GuiFixture;

// Each test fills column and values, then calls Open with a lambda that plays the user and has to
// close the dialog; the result is checked on column. The members are public because the case
// table's lambdas reach them through a GradientEditor&, which a derived test class could not do
// with protected ones.
class GradientEditor : public GuiFixture {
public:
    GradientEditor()
    {
        column.Name = L"Width";
        values.Name = L"Width";
    }
    // The answer is static and may hold a reference to a local of the test that set it, so it is
    // dropped before the next test.
    ~GradientEditor() override { TdxColorDialog::SetTestAnswer({}); }

    // Number values carry Kind 1 and a text with six decimals, so 0.1 gets "0.100000". Text points
    // into texts and does not own its characters.
    void Numbers(std::initializer_list<double> numbers)
    {
        std::vector<objects::Value> list;
        for (double n : numbers) {
            objects::Value v;
            v.Kind = 1;
            v.Number = n;
            // A list keeps its strings in place as it grows; in a vector a reallocation could move
            // short strings and leave the earlier Text pointers dangling.
            texts.push_back(std::to_wstring(n));
            v.Text = texts.back().c_str();
            list.push_back(v);
        }
        values.Assign(list);
    }

    void Texts(std::initializer_list<const wchar_t*> list)
    {
        std::vector<objects::Value> items;
        for (const wchar_t* t : list) {
            objects::Value v;
            v.Kind = 0;
            v.Text = t;
            items.push_back(v);
        }
        values.Assign(items);
    }

    // Opens the editor; answer runs once its modal loop runs.
    bool Open(std::function<void(TformGradient&)> answer)
    {
        // The answer is registered first, because Edit returns only after the dialog has closed.
        // The result is true for OK and false for Cancel.
        ui_test::answer_modal([answer](TCustomForm* form) {
            auto* dialog = dynamic_cast<TformGradient*>(form);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
        });
        return TformGradient::Edit(column, values, selector);
    }

    exporter::Column column;
    std::list<std::wstring> texts; // the values' texts, kept as the pool keeps them
    objects::Values values;
    predicate::Selector selector;
    std::size_t snapshot = 0;
};

// Points as "value/text/#colour" with the colour's RGBA hex, one per point.
std::string dump(const predicate::Gradient& g)
{
    std::string out;
    char buf[96];
    for (const predicate::Point& p : g.Points) {
        // Five characters are kept: 50 prints as 50.00 and 100 as 100.0, so smaller differences do
        // not show.
        std::string value = p.Value == predicate::NoValue ? "-" : std::to_string(p.Value).substr(0, 5);
        // The hex digits run alpha, blue, green, red: opaque red is FF0000FF and opaque blue
        // FFFF0000. 00000000 marks a point without a colour.
        std::snprintf(buf, sizeof buf, "%s/%ls/%08X ", value.c_str(), p.Text.c_str(), p.Color);
        out += buf;
    }
    return out;
}

predicate::Point point(double value, std::uint32_t color = 0, std::wstring text = {})
{
    predicate::Point p;
    p.Value = value;
    p.Color = color;
    p.Text = std::move(text);
    return p;
}

// A key on the grid, as the user presses it with the grid focused.
void press(TformGradient& d, int qtKey, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    // While an in-place edit has the focus the key has to reach it; focusing the grid would pull
    // the user out of the edit.
    if (!d.editNumber->Focused() && !d.editText->Focused())
        d.grid->SetFocus();
    ui_test::key(qtKey, mods, text);
    ui_test::process_events();
}

// Row 0 is the header, so row n is the nth point and the row after the last point is the add row.
void go(TformGradient& d, int row)
{
    d.grid->SetFocus();
    d.grid->SetCol(1);
    d.grid->SetRow(row);
    ui_test::process_events();
}

TEST_F(GradientEditor, OkWritesTheWorkingCopyBackAndCancelLeavesTheColumn)
{
    column.Gradient.Points = {point(0, 0xFF0000FF), point(100, 0xFFFF0000)};
    // Cancel runs first: it has to leave the two points for the OK run, which then writes back
    // three.
    for (bool ok : {false, true}) {
        bool result = Open([ok](TformGradient& d) {
            go(d, 2);
            press(d, Qt::Key_Insert);
            EXPECT_EQ(d.grid->RowCount(), 5) << "header, three points, the add row";
            (ok ? d.buttonOk : d.buttonCancel)->Click();
        });
        EXPECT_EQ(result, ok);
        EXPECT_EQ(column.Gradient.Points.size(), ok ? 3u : 2u);
    }
    // Inserted before the last point, the inner value spread.
    EXPECT_EQ(dump(column.Gradient), "0.000//FF0000FF 50.00//00000000 100.0//FFFF0000 ");
}

// Numbers give a continuous gradient over their range: 2.5, 4 and 10 yield points at 2.5 and 10,
// and the 4 is dropped. A single number gives one point. Texts give a list with a point each, and
// so do layer thicknesses, which are numbers but go in as their texts.
TEST_F(GradientEditor, WithoutPointsTheModelsValuesFillTheGradient)
{
    struct Case {
        const char* name;
        std::function<void(GradientEditor&)> values;
        int columnType;
        int type;
        std::string points;
    };
    Case cases[] = {
        {"numbers", [](GradientEditor& t) { t.Numbers({2.5, 4, 10}); }, exporter::TypeProperty,
         predicate::gtContinuous, "2.500//00000000 10.00//00000000 "},
        {"one number", [](GradientEditor& t) { t.Numbers({7}); }, exporter::TypeProperty, predicate::gtContinuous,
         "7.000//00000000 "},
        {"texts", [](GradientEditor& t) { t.Texts({L"Brick", L"Wood"}); }, exporter::TypeProperty,
         predicate::gtList, "-/Brick/00000000 -/Wood/00000000 "},
        {"thickness", [](GradientEditor& t) { t.Numbers({0.1, 0.2}); }, exporter::TypeLayerThickness,
         predicate::gtList, "-/0.100000/00000000 -/0.200000/00000000 "},
        {"nothing", [](GradientEditor& t) { t.values.Clear(); }, exporter::TypeProperty, predicate::gtList, ""},
    };
    for (const Case& c : cases) {
        // OK wrote the previous case's points back; without this reset the editor would find
        // points and not turn to the values.
        column.Gradient = predicate::Gradient();
        column.Type = c.columnType;
        c.values(*this);
        Open([](TformGradient& d) { d.buttonOk->Click(); });
        EXPECT_EQ(column.Gradient.Type, c.type) << c.name;
        EXPECT_EQ(dump(column.Gradient), c.points) << c.name;
    }
    EXPECT_EQ(column.Gradient.TextIndex.size(), 0u);
}

// Call the points A (0, red) and B (100, blue). Insert gives A 0, N 50, B 100; moving A down gives
// N 50, A 75, B 100, because the inner value is spread again between its new neighbours.
TEST_F(GradientEditor, InsertRemoveClearAndMoveByTheirKeys)
{
    column.Gradient.Points = {point(0, 0xFF0000FF), point(100, 0xFFFF0000)};
    Open([this](TformGradient& d) {
        go(d, 2);
        press(d, Qt::Key_Insert);
        EXPECT_EQ(d.grid->GetCellText(1, 2), L"50");
        EXPECT_TRUE(d.grid->GetCellState(1, 2) & gcsReadOnly) << "inner values are spread";
        EXPECT_FALSE(d.grid->GetCellState(1, 1) & gcsReadOnly);
        go(d, 1);
        press(d, Qt::Key_Down, Qt::ControlModifier);
        EXPECT_EQ(d.grid->Row(), 2) << "the current row follows the point";
        go(d, 1);
        // The order becomes U, N 50, A 75, B 100, with U unset. A spread needs both ends, so
        // moving B up only swaps it with A.
        press(d, Qt::Key_Insert);
        // The new first point is unset, so nothing is spread.
        EXPECT_EQ(d.grid->GetCellText(1, 1), L"");
        EXPECT_EQ(d.grid->GetCellText(1, 4), L"100");
        go(d, 4);
        press(d, Qt::Key_Up, Qt::ControlModifier);
        go(d, 5);
        press(d, Qt::Key_Delete); // the add row has no point
        EXPECT_EQ(d.grid->RowCount(), 6);
        // Removing U leaves N 50, B 100, A 75: the removal does not spread the values again, or B
        // would become 62.5.
        go(d, 1);
        press(d, Qt::Key_Delete);
        EXPECT_EQ(d.grid->RowCount(), 5);
        snapshot = d.Presets().size();
        d.buttonOk->Click();
    });
    // Moving the first point down respread the values: 50, 75, 100; the
    // unset first point then stopped any spreading.
    EXPECT_EQ(dump(column.Gradient), "50.00//00000000 100.0//FFFF0000 75.00//FF0000FF ");
    Open([](TformGradient& d) {
        go(d, 1);
        press(d, Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(d.grid->RowCount(), 2);
        EXPECT_FALSE(d.actionClear->Enabled()) << "nothing left to clear";
        EXPECT_FALSE(d.actionSort->Enabled()) << "a continuous gradient is never sorted";
        d.buttonOk->Click();
    });
    EXPECT_TRUE(column.Gradient.Points.empty());
    EXPECT_EQ(snapshot, 4u);
}

// The toolbar follows the row the user moves to, by arrow keys or clicks:
// Remove on every point, Move up on all but the first, Move down on all
// but the last, none of them on the add row.
TEST_F(GradientEditor, TheEditingCommandsFollowTheCurrentRowAsItMoves)
{
    column.Gradient.Points = {point(0), point(50), point(100)};
    std::vector<std::string> states;
    Open([&states](TformGradient& d) {
        // A state is the row, then R, U and D for the enabled commands or a dash: 2:RUD is a
        // middle point, 4:--- the add row.
        auto state = [&d] {
            return std::to_string(d.grid->Row()) + ":" + (d.actionRemove->Enabled() ? "R" : "-") +
                   (d.actionMoveUp->Enabled() ? "U" : "-") + (d.actionMoveDown->Enabled() ? "D" : "-");
        };
        auto click = [&d](int row) {
            const TRect r = d.grid->CellRect(1, row);
            ui_test::click(d.grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
            ui_test::process_events();
        };
        click(1);
        states.push_back(state());
        for (int key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up}) {
            press(d, key);
            states.push_back(state());
        }
        for (int row : {3, 4, 2, 1, 4}) {
            click(row);
            states.push_back(state());
        }
        d.buttonCancel->Click();
    });
    EXPECT_EQ(states, (std::vector<std::string>{"1:R-D", "2:RUD", "3:RU-", "4:---", "3:RU-", "2:RUD", "1:R-D",
                                                "3:RU-", "4:---", "2:RUD", "1:R-D", "4:---"}));
}

// The editor opens with the focus on its first control, the type list: the
// first keys pick the type and Enter confirms it.
TEST_F(GradientEditor, TheFirstKeysReachTheTypeListAndEnterConfirms)
{
    column.Gradient.Points = {point(0), point(100)};
    const bool confirmed = Open([](TformGradient&) {
        // The keys are sent directly, since press would first move the focus to the grid. One Down
        // steps from continuous to discrete.
        ui_test::key(Qt::Key_Down);
        ui_test::process_events();
        ui_test::key(Qt::Key_Return);
        ui_test::process_events();
    });
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(column.Gradient.Type, predicate::gtDiscreet);
}

TEST_F(GradientEditor, PresetsRecolourTheExistingPointsOnly)
{
    // Five points over six preset colours sit at 0, 1.25, 2.5, 3.75 and 5 colour steps. The second
    // is a quarter of the way from cyan to green, so its blue is 255 x 0.75 = 191, hex BF.
    column.Gradient.Points = {point(0), point(1), point(2), point(3), point(4)};
    Open([](TformGradient& d) {
        ASSERT_EQ(d.Presets().size(), 4u);
        // The menu holds the two random items, a line and the four presets.
        ASSERT_EQ(d.popupGradient->Items()->Count(), 7);
        // Items 0 and 1 are random and 2 is the line, so the presets start at 3 and item 5 is
        // preset 2, counted from 0.
        d.popupGradient->Items()->Items(5)->Click();
        d.buttonOk->Click();
    });
    // Preset 2 (blue, cyan, green, yellow, orange, red) sampled at quarters.
    EXPECT_EQ(dump(column.Gradient), "0.000//FFFF0000 1.000//FFBFFF00 2.000//FF00FF7F 3.000//FF009FFF "
                                     "4.000//FF0000FF ");
    column.Gradient.Points = {point(5, 0xFF123456)};
    Open([](TformGradient& d) {
        d.popupGradient->Items()->Items(3)->Click();
        d.buttonOk->Click();
    });
    EXPECT_EQ(dump(column.Gradient), "5.000//00000000 ") << "one point takes no colour";
}

// The hue (degrees) of an RGB colour that has a zero and a full channel.
double hue(std::uint32_t c)
{
    // Red is the low byte, as in dump. With one channel 0 and another 255, d is 1; a grey would
    // divide by zero.
    double r = (c & 0xFF) / 255.0, g = (c >> 8 & 0xFF) / 255.0, b = (c >> 16 & 0xFF) / 255.0;
    double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    // The largest channel picks the sector, the other two the place in it: blue gives 4, or 240
    // degrees. Red with more blue than green comes out negative, and adding 360 lifts it, -30 to
    // 330.
    double h = mx == r ? std::fmod((g - b) / d, 6) : (mx == g ? (b - r) / d + 2 : (r - g) / d + 4);
    return std::fmod(h * 60 + 360, 360);
}

TEST_F(GradientEditor, RandomColoursAreSaturatedAQuarterTurnApartAndPastelsMixWithWhite)
{
    for (int item : {0, 1}) {
        column.Gradient.Points = {point(0), point(1), point(2), point(3)};
        Open([item](TformGradient& d) {
            d.popupGradient->Items()->Items(item)->Click();
            d.buttonOk->Click();
        });
        const auto& points = column.Gradient.Points;
        for (std::size_t i = 0; i < points.size(); ++i) {
            std::uint32_t c = points[i].Color;
            int channels[3] = {int(c & 0xFF), int(c >> 8 & 0xFF), int(c >> 16 & 0xFF)};
            EXPECT_EQ(c >> 24, 0xFFu);
            EXPECT_EQ(*std::max_element(channels, channels + 3), 255) << i;
            // A pastel is the mean of a full colour and white: a channel of 0 becomes 255 / 2 =
            // 127 in whole numbers, while 255 stays 255.
            EXPECT_EQ(*std::min_element(channels, channels + 3), item == 0 ? 0 : 127) << i;
            if (item == 0 && i > 0) {
                // Adding 360 before the modulo carries the step over the end of the circle: from
                // 300 to 30 is -270, which becomes 90. The tolerance covers rounding to 8-bit
                // channels.
                double step = std::fmod(hue(c) - hue(points[i - 1].Color) + 360, 360);
                EXPECT_NEAR(step, 90, 1.5) << i;
            }
        }
    }
}

TEST_F(GradientEditor, SortedListColoursEachTextWithItsOwnPoint)
{
    column.Gradient.Type = predicate::gtList;
    column.Gradient.Points = {point(predicate::NoValue, 0xFF0000FF, L"Wood"),
                              point(predicate::NoValue, 0xFF00FF00, L"Brick"),
                              point(predicate::NoValue, 0xFFFF0000, L"")};
    Open([](TformGradient& d) {
        go(d, 1);
        press(d, Qt::Key_1, Qt::AltModifier);
        EXPECT_EQ(d.grid->GetCellText(1, 1), L"") << "an empty text first";
        EXPECT_EQ(d.grid->GetCellText(1, 2), L"Brick");
        d.buttonOk->Click();
    });
    EXPECT_EQ(dump(column.Gradient), "-//FFFF0000 -/Brick/FF00FF00 -/Wood/FF0000FF ");
    // Sorting moves Wood from the first place to the third, so a text index still holding the old
    // places would give it the empty text's colour. Brick is second before and after.
    EXPECT_EQ(column.Gradient.ColorForText(L"Wood"), 0xFF0000FFu);
    EXPECT_EQ(column.Gradient.ColorForText(L"Brick"), 0xFF00FF00u);
}

TEST_F(GradientEditor, DiscreteRowsShowTheirUpperBoundMark)
{
    column.Gradient.Type = predicate::gtDiscreet;
    column.Gradient.Points = {point(1), point(5)};
    Open([](TformGradient& d) {
        EXPECT_EQ(d.grid->GetCellText(0, 1), L"<=");
        EXPECT_EQ(d.grid->GetCellText(0, 2), L"<=");
        EXPECT_EQ(d.grid->GetCellText(0, 3), L"") << "the add row";
        EXPECT_FALSE(d.grid->GetCellState(1, 2) & gcsReadOnly) << "every discrete value is editable";
        EXPECT_EQ(d.grid->GetCellText(2, 3), L"+ add");
        d.comboType->SetFocus();
        ui_test::key(Qt::Key_Up); // continuous, the item above
        ui_test::process_events();
        EXPECT_EQ(d.grid->GetCellText(0, 1), L"");
        d.buttonCancel->Click();
    });
}

TEST_F(GradientEditor, NumbersAndTextsAreTypedIntoTheirCells)
{
    column.Gradient.Points = {point(0), point(10)};
    Open([](TformGradient& d) {
        go(d, 3); // the add row
        // The character opens the number edit and is its first digit. Typing 2, Backspace and 5
        // then turns 4 into 45.
        d.grid->Perform(WM_CHAR, L'4', 0);
        ui_test::process_events();
        ASSERT_TRUE(d.editNumber->Focused());
        EXPECT_FALSE(d.actionRemove->Enabled()) << "Del belongs to the edit";
        ui_test::type("2");
        press(d, Qt::Key_Backspace);
        ui_test::type("5");
        EXPECT_EQ(d.editNumber->Text(), L"45");
        // At the end of the text Delete has nothing to erase, and with Remove disabled it takes no
        // point either. Return then commits the number.
        press(d, Qt::Key_Delete);
        press(d, Qt::Key_Return);
        EXPECT_EQ(d.grid->RowCount(), 5) << "typed on the add row: a new point";
        EXPECT_EQ(d.grid->GetCellText(1, 3), L"45");
        d.buttonOk->Click();
    });
    EXPECT_EQ(dump(column.Gradient), "0.000//00000000 10.00//00000000 45.00//00000000 ");

    column.Gradient = predicate::Gradient();
    column.Gradient.Type = predicate::gtList;
    Open([](TformGradient& d) {
        go(d, 1);
        d.grid->Perform(WM_CHAR, L'S', 0);
        ui_test::process_events();
        ASSERT_TRUE(d.editText->Focused());
        ui_test::type("teel");
        press(d, Qt::Key_Return);
        d.buttonOk->Click();
    });
    EXPECT_EQ(dump(column.Gradient), "-/Steel/00000000 ");
    EXPECT_EQ(column.Gradient.TextIndex.count(L"Steel"), 1u);
}

TEST_F(GradientEditor, AColourPickedOnTheAddRowAddsAPoint)
{
    column.Gradient.Points = {point(1, 0xFF0000FF)};
    std::uint32_t seen = 0;
    TdxColorDialog::SetTestAnswer([&seen](TdxColorDialog& dialog) {
        seen = dialog.Color();
        dialog.SetColor(0x8000FF00); // green at half alpha, as ARGB
        return true;
    });
    Open([](TformGradient& d) {
        // Column 2 is the colour, and row 2 is the add row below the single point. The point added
        // this way has no value, hence the dash in the dump.
        TRect r = d.grid->CellRect(2, 2);
        ui_test::double_click(d.grid, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        ui_test::process_events();
        d.buttonOk->Click();
    });
    EXPECT_EQ(seen, 0xFF000000u) << "a new point starts opaque black";
    EXPECT_EQ(dump(column.Gradient), "1.000//FF0000FF -//8000FF00 ");
    EXPECT_EQ(services->GetSettings().customColors()->Count(), 0);
}

TEST_F(GradientEditor, UpdateColoursColoursTheModelWithTheEditedScaleAndRedrawsOnce)
{
    Model(R"({"objects": [{"id": 100, "entity": "IfcProject", "children": [
      {"id": 101, "properties": {"Pset": {"Width": 1.0}}},
      {"id": 102, "properties": {"Pset": {"Width": 3.0}}}]}]})");
    // The column has no points, so the editor fills in 1 and 3 from these values; they take the
    // preset's first and last colours, yellow and red.
    Numbers({1, 3});
    Open([this](TformGradient& d) {
        d.popupGradient->Items()->Items(3)->Click(); // yellow, orange, red on the two points
        // Cleared so that the counts cover Ctrl+U alone: one default colour, one colour for each
        // of the two objects with a Width, and one redraw.
        host.log.Clear();
        press(d, Qt::Key_U, Qt::ControlModifier);
        EXPECT_EQ(host.log.Count("invalidate"), 1u);
        EXPECT_EQ(host.log.Count("set_object_default_color"), 1u);
        EXPECT_EQ(host.log.Count("set_object_color"), 2u);
        // Cancel drops the edited scale but does not take back the colours already given to the
        // model.
        d.buttonCancel->Click();
    });
    EXPECT_EQ(host.display.colors.at(101), 0xFF00FFFFu) << "kept after Cancel";
    EXPECT_EQ(host.display.colors.at(102), 0xFF0000FFu);
    EXPECT_TRUE(column.Gradient.Points.empty()) << "the column stays as it was";
}

TEST_F(GradientEditor, PictureOfTheDialog)
{
    column.Gradient.Type = predicate::gtDiscreet;
    column.Gradient.Points = {point(1, 0xFF00FFFF), point(2, 0x800080FF), point(4, 0xFF0000FF)};
    Open([](TformGradient& d) {
        ui_test::process_events();
        std::string path = PictureFolder() + "/gradient_editor.png";
        EXPECT_TRUE(ui_test::save_png(&d, path));
        d.buttonOk->Click();
    });
}

} // namespace
