// Parts the grid family's dialogs are built from: plain library panels and
// flat tool buttons stacked at the top of a bar.
#pragma once

#include "platform/vcl/controls.h"
#include "platform/vcl/extctrls.h"

#include <string>

class QD_Panel;
class QD_custom_button;

// A panel without inner bevel, aligned in its parent, with a tag.
QD_Panel* qd_make_dialog_panel(TWinControl* parent, TAlign align, TPanelBevel bevel, int tag);
// A flat tool button aligned to the top, with a hint when one is given.
QD_custom_button* qd_make_tool_button(TWinControl* parent, int height, const std::wstring& hint);
// The text on one line: line feeds become blanks.
std::wstring qd_one_line(std::wstring text);
