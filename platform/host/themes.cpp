/*
 * Switches the interface between a dark palette built here and the standard palette of the current
 * Qt style. The host's own colours change in the same call, before the plugins hear of it.
 */
#include "platform/host/themes.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "platform/host/gui_colors.h"
#include "platform/host/host.h"

namespace teskar {

namespace {

QPalette DarkPalette()
{
    QPalette p;
    const QColor window(0x33, 0x33, 0x33), base(0x2B, 0x2B, 0x2B), text(0xE8, 0xE8, 0xE8);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, window);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, base);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x56, 0x7A));
    p.setColor(QPalette::HighlightedText, Qt::white);
    // These follow the two-argument calls, which set a role for all colour groups and would
    // overwrite the disabled greys.
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x90, 0x90, 0x90));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x90, 0x90));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x90, 0x90, 0x90));
    return p;
}

} // namespace

void ApplyTheme(Host& host, std::uint8_t theme)
{
    host.gui.theme = theme;
    host.gui.colors = GuiColors(theme);
    // A value other than DarkTheme gets the standard palette.
    QApplication::setPalette(theme == DarkTheme ? DarkPalette() : QApplication::style()->standardPalette());
    // Comes last, so a handler that reads the colours finds the new ones.
    host.FireGuiColorsChange();
}

} // namespace teskar
