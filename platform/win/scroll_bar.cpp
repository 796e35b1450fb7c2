#include "platform/win/scroll_bar.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace {

QScrollBar* BarOf(QWidget* window, Qt::Orientation orientation)
{
    for (QScrollBar* bar : window->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (bar->orientation() == orientation)
            return bar;
    // A native scroll area filling the window keeps its bars inside.
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>(Qt::FindDirectChildrenOnly))
        return orientation == Qt::Vertical ? area->verticalScrollBar() : area->horizontalScrollBar();
    return nullptr;
}

} // namespace

BOOL GetScrollBarInfo(HWND window, LONG idObject, SCROLLBARINFO* info)
{
    if (!window || !info || (idObject != OBJID_HSCROLL && idObject != OBJID_VSCROLL))
        return FALSE;
    QScrollBar* bar = BarOf(window, idObject == OBJID_VSCROLL ? Qt::Vertical : Qt::Horizontal);
    *info = SCROLLBARINFO();
    if (!bar || !bar->isVisibleTo(window)) {
        info->rgstate[0] = STATE_SYSTEM_INVISIBLE;
        return TRUE;
    }
    QPoint origin = bar->mapToGlobal(QPoint(0, 0));
    info->rcScrollBar = RECT{origin.x(), origin.y(), origin.x() + bar->width(), origin.y() + bar->height()};
    if (!bar->isEnabled() || bar->maximum() == bar->minimum())
        info->rgstate[0] = STATE_SYSTEM_UNAVAILABLE;
    return TRUE;
}
