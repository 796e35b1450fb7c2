// A form of the given client size for the library's control tests, with a
// helper that puts a control on it.
#pragma once

#include "platform/vcl/forms.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

struct ControlTest : ::testing::Test {
    TForm* form = nullptr;
    void SetUp() override
    {
        ui_test::ensure_application();
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(300, 200);
        form->SetColor(clYellow);
    }
    void TearDown() override
    {
        delete form;
        ui_test::process_events();
    }
    template <class T>
    T* add(int left, int top, int width, int height, TWinControl* parent = nullptr)
    {
        T* c = new T(form);
        c->SetParent(parent ? parent : form);
        c->SetBounds(left, top, width, height);
        return c;
    }
    COLORREF at(int x, int y) { return ui_test::pixel(ui_test::grab(form), x, y); }
};
