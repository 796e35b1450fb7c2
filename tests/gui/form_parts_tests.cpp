// The builders the dialogs share, on controls of a shown form.
#include "gui/form_parts.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/graphics.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A check box 21 pixels high (or as high as asked) whose caption, in its own
// font, measures w by h: it becomes w + 21 + 30 wide and h + 2 high.
TEST(FitControlToText, WidthIsCaptionPlusHeightPlus30AndHeightCaptionPlus2InTheControlsFont)
{
    ui_test::ensure_application();
    std::unique_ptr<TForm> form(NewObject<TForm>(nullptr));
    form->SetClientSize(400, 200);
    form->Show();
    struct Case {
        const char* name;
        int height;
        int size;
        TFontStyles style;
    };
    const Case cases[] = {{"the example's 21 pixels", 21, 8, {}},
                          {"a taller box in a larger bold font", 30, 14, TFontStyles{fsBold}}};
    for (const Case& c : cases) {
        auto* box = new TCheckBox(form.get());
        box->SetParent(form.get());
        box->SetCaption(L"Show only available properties");
        box->SetBounds(10, 10, 120, c.height);
        box->Font()->SetSize(c.size);
        box->Font()->SetStyle(c.style);
        TBitmap measure(1, 1);
        measure.Canvas()->SetFont(*box->Font());
        const TSize text = measure.Canvas()->TextExtent(box->Caption());
        gui::FitControlToText(box);
        EXPECT_EQ(box->Width(), text.cx + c.height + 30) << c.name;
        EXPECT_EQ(box->Height(), text.cy + 2) << c.name;
        delete box;
    }
}

} // namespace
