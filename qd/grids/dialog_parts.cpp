/*
 * Creates dialog panels and tool buttons, each parented and aligned before the caller gets it, and
 * flattens text to one line.
 */
#include "qd/grids/dialog_parts.h"

#include "qd/custom_button.h"
#include "qd/panel.h"

#include <algorithm>

QD_Panel* qd_make_dialog_panel(TWinControl* parent, TAlign align, TPanelBevel bevel, int tag)
{
    auto* panel = new QD_Panel(parent);
    panel->SetParent(parent);
    panel->SetAlign(align);
    panel->SetBevelOuter(bevel);
    panel->SetBevelInner(bvNone);
    panel->SetTag(tag);
    return panel;
}

QD_custom_button* qd_make_tool_button(TWinControl* parent, int height, const std::wstring& hint)
{
    auto* button = new QD_custom_button(parent);
    button->SetParent(parent);
    button->SetAlign(alTop);
    button->SetHeight(height);
    button->SetFlat(true);
    // An empty hint leaves the button's hint settings untouched.
    if (!hint.empty()) {
        button->SetHint(hint);
        button->SetShowHint(true);
    }
    return button;
}

// Works on its own copy and replaces character by character, so the length stays the same.
std::wstring qd_one_line(std::wstring text)
{
    std::replace(text.begin(), text.end(), L'\n', L' ');
    return text;
}
