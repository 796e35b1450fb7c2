// The gradient editor driven as a person would: keys, clicks and the modal
// answers of the colour dialog and of the editor itself.
#include "gui/gradient_editor.h"

#include "model/object_values.h"
#include "model/predicate_selector.h"
#include "platform/dx/color_dialog.h"
#include "qd/grids/tree_grid.h"
#include "report/column.h"
#include "tests/gui/gui_fixture.h"

#include <gtest/gtest.h>

#include <list>

namespace {

using lumora_test::GuiFixture;

class GradientEditor : public GuiFixture {
protected:
    GradientEditor()
    {
        column.Name = L"Width";
        values.Name = L"Width";
    }
    ~GradientEditor() override { TdxColorDialog::SetTestAnswer({}); }

    void Numbers(std::initializer_list<double> numbers)
    {
        std::vector<objects::Value> list;
        for (double n : numbers) {
            objects::Value v;
            v.Kind = 1;
            v.Number = n;
            texts.push_back(std::to_wstring(n));
            v.Text = texts.back().c_str();
            list.push_back(v);
        }
        values.Assign(list);
    }

    // Opens the editor; answer runs once its modal loop runs.
    bool Open(std::function<void(TformGradient&)> answer)
    {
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
};

TEST_F(GradientEditor, Smoke)
{
    Numbers({2.5, 4, 10});
    bool ok = Open([](TformGradient& dialog) {
        ui_test::process_events();
        ui_test::save_png(&dialog, PictureFolder() + "/gradient_editor.png");
        dialog.buttonOk->Click();
    });
    EXPECT_TRUE(ok);
    ASSERT_EQ(column.Gradient.Points.size(), 2u);
}

} // namespace
