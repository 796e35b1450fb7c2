// The shared control-test form, yellow so that what a control leaves
// unpainted shows, with a pixel read-back of the whole form.
#pragma once

#include "tests/platform/vcl/form_fixture.h"

struct ControlTest : FormTest {
    void SetUp() override
    {
        FormTest::SetUp();
        form->SetColor(clYellow);
    }
    COLORREF at(int x, int y) { return ui_test::pixel(ui_test::grab(form), x, y); }
};
