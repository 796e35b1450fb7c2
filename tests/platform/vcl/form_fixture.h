// A form for the standard control tests, a helper that puts a control on
// it, and an event recorder.
#pragma once

#include "platform/vcl/forms.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

struct FormTest : ::testing::Test {
    TForm* form = nullptr;
    std::vector<std::string> events;

    void SetUp() override
    {
        ui_test::ensure_application();
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(400, 300);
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
    // A handler that notes its name in events.
    TNotifyEvent record(const std::string& name)
    {
        return [this, name](TObject*) { events.push_back(name); };
    }
};
