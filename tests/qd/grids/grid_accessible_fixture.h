// A tree grid on a form as an accessibility client meets it: a small tree
// of named rows, another control to take the focus, and the questions a
// client asks of the grid's accessible object.
#pragma once

#include "qd/grids/grid_accessible.h"
#include "qd/grids/tree_grid.h"

#include "platform/vcl/forms.h"
#include "platform/vcl/stdctrls.h"
#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace grid_test {

struct Named : Smp_Node {
    explicit Named(std::wstring n) : name(std::move(n)) {}
    std::wstring name;
};

const GRID_COLUMN kColumns[3] = {
    {"Mark", L"", nullptr, 20, false},
    {"Name", L"Name", nullptr, 160, false},
    {"Value", L"Value", nullptr, 60, false},
};

inline VARIANT Child(LONG id)
{
    VARIANT v;
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

inline std::wstring Take(BSTR text)
{
    std::wstring out = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return out;
}

struct GridAccessibility : ::testing::Test {
    TForm* form = nullptr;
    QD_tree_grid* grid = nullptr;
    // Another control to take the focus away from the grid.
    TEdit* other = nullptr;
    INIT_GRID init{3, 2, -1, 1, 1, "GridTree", 1, 0};
    std::vector<std::unique_ptr<Named>> nodes;

    void SetUp() override
    {
        ui_test::ensure_application();
        // a (a1, a2), b, c; rows: header, a, a1, a2, b, c
        for (const wchar_t* name : {L"a", L"a1", L"a2", L"b", L"c"})
            nodes.push_back(std::make_unique<Named>(name));
        nodes[0]->append_child(nodes[1].get());
        nodes[0]->append_child(nodes[2].get());
        nodes[0]->append_sibling(nodes[3].get());
        nodes[0]->append_sibling(nodes[4].get());
        nodes[0]->set_expanded(true);
        form = NewObject<TForm>(nullptr);
        form->SetClientSize(300, 200);
        grid = new QD_tree_grid(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 300, 170);
        other = new TEdit(form);
        other->SetParent(form);
        other->SetBounds(0, 175, 100, 20);
        grid->OnCellData = [](TObject*, GridCellData& cell) {
            auto* node = static_cast<Named*>(cell.item);
            if (!node)
                return;
            if (cell.colId == 1)
                cell.text = node->name;
            else if (cell.colId == 2)
                cell.text = L"v-" + node->name;
        };
        form->Show();
        grid->init_grid(&init, kColumns, nodes[0].get(), false);
        other->SetFocus();
        ui_test::process_events();
    }
    void TearDown() override
    {
        delete form;
        ui_test::process_events();
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            (*it)->unlink();
    }
    // What a client gets for the grid's window.
    IAccessible* object()
    {
        IAccessible* acc = nullptr;
        EXPECT_EQ(AccessibleObjectFromWindow(grid->Handle(), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&acc)),
                  S_OK);
        return acc;
    }
    std::wstring name(IAccessible* acc, LONG id)
    {
        BSTR text = nullptr;
        EXPECT_EQ(acc->get_accName(Child(id), &text), S_OK) << id;
        return Take(text);
    }
    LONG value_of(HRESULT hr, const VARIANT& v)
    {
        EXPECT_EQ(hr, S_OK);
        EXPECT_EQ(v.vt, VT_I4);
        return v.lVal;
    }
    LONG role(IAccessible* acc, LONG id)
    {
        VARIANT v;
        return value_of(acc->get_accRole(Child(id), &v), v);
    }
    DWORD state(IAccessible* acc, LONG id)
    {
        VARIANT v;
        return static_cast<DWORD>(value_of(acc->get_accState(Child(id), &v), v));
    }
};

} // namespace grid_test
