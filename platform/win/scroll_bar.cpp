/*
 * Gives a window Win32-style scroll bars made of Qt scroll bars that are its direct children.
 * SetScrollInfo creates a bar on first use, keeps the Win32 range and page in its properties,
 * shows or hides it and has PlaceBars lay it out; GetScrollInfo reads the same properties back.
 * User actions on such a bar go to the window as scroll messages. GetScrollBarInfo only reports,
 * and also looks at the bars of a native scroll area.
 */
#include "platform/win/scroll_bar.h"

#include "platform/win/messages.h"
#include "platform/win/window.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace {

// Bars that are direct children come first, including those SetScrollInfo made; only without a
// match is the first scroll area asked for its own bar.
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
    // A missing bar is reported as invisible rather than as a failure. isVisibleTo does not depend
    // on whether the window itself is shown yet.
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

// The bars of SetScrollInfo ------------------------------------------------------

namespace {

// Scroll codes of WM_HSCROLL and WM_VSCROLL.
enum ScrollCode { kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbPosition = 4, kThumbTrack = 5,
                  kTop = 6, kBottom = 7 };
constexpr UINT kWmSize = 0x0005;
constexpr UINT kWmHScroll = 0x0114;
constexpr UINT kWmVScroll = 0x0115;
// These properties mark the child widgets made here, so later calls find them again without a
// separate table; the window, as their parent, owns and deletes them.
const char* const kBarProperty = "win_scroll_info_bar";
const char* const kCornerProperty = "win_scroll_info_corner";

// The window's own bar of one orientation, made on first use when make is set.
QScrollBar* OwnBar(QWidget* window, int bar, bool make)
{
    Qt::Orientation orientation = bar == 1 ? Qt::Vertical : Qt::Horizontal;
    for (QScrollBar* sb : window->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly))
        if (sb->property(kBarProperty).toBool() && sb->orientation() == orientation)
            return sb;
    if (!make)
        return nullptr;
    auto* sb = new QScrollBar(orientation, window);
    sb->setProperty(kBarProperty, true);
    sb->setFocusPolicy(Qt::NoFocus);
    sb->hide();
    const UINT message = bar == 1 ? kWmVScroll : kWmHScroll;
    // Qt emits this after it has moved sliderPosition but before value follows. While the window
    // handles the message, GetScrollInfo therefore still answers the old position in nPos and the
    // new one in nTrackPos.
    QObject::connect(sb, &QAbstractSlider::actionTriggered, sb, [window, sb, message](int action) {
        int code = -1;
        switch (action) {
        case QAbstractSlider::SliderSingleStepAdd: code = kLineDown; break;
        case QAbstractSlider::SliderSingleStepSub: code = kLineUp; break;
        case QAbstractSlider::SliderPageStepAdd: code = kPageDown; break;
        case QAbstractSlider::SliderPageStepSub: code = kPageUp; break;
        case QAbstractSlider::SliderToMinimum: code = kTop; break;
        case QAbstractSlider::SliderToMaximum: code = kBottom; break;
        case QAbstractSlider::SliderMove: code = kThumbTrack; break;
        default: return;
        }
        SendMessageW(window, message, MAKEWPARAM(code, sb->sliderPosition()), 0);
    });
    QObject::connect(sb, &QAbstractSlider::sliderReleased, sb, [window, sb, message] {
        SendMessageW(window, message, MAKEWPARAM(kThumbPosition, sb->sliderPosition()), 0);
    });
    return sb;
}

// Places the shown bars along the right and bottom edges of the window.
void PlaceBars(QWidget* window)
{
    QScrollBar* vert = OwnBar(window, 1, false);
    QScrollBar* horz = OwnBar(window, 0, false);
    int extent = window->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // isHidden tells what was asked of the bar itself, so the layout comes out the same before the
    // window is shown.
    bool v = vert && !vert->isHidden();
    bool h = horz && !horz->isHidden();
    // The bars lie inside the window's frame, at the edges of its client area.
    RECT area{0, 0, window->width(), window->height()};
    if (win::WindowProcedure* proc = win::window_procedure(window))
        area = proc->client_area();
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    // With a client area of 200 by 100 and an extent of 17, both bars shown, the vertical one is
    // 83 high, the horizontal one 183 wide, and the corner square lies at 183, 83.
    if (v)
        vert->setGeometry(area.right - extent, area.top, extent, height - (h ? extent : 0));
    if (h)
        horz->setGeometry(area.left, area.bottom - extent, width - (v ? extent : 0), extent);
    // The square between two bars belongs to neither: the window system
    // paints it in the face colour of the bars.
    QWidget* corner = nullptr;
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->property(kCornerProperty).toBool())
            corner = child;
    if (!corner && v && h) {
        corner = new QWidget(window);
        corner->setProperty(kCornerProperty, true);
        corner->setAutoFillBackground(true);
        corner->setPalette(vert->palette());
    }
    if (corner) {
        corner->setGeometry(area.right - extent, area.bottom - extent, extent, extent);
        corner->setVisible(v && h);
    }
}

} // namespace

int SetScrollInfo(HWND window, int bar, const SCROLLINFO* info, BOOL redraw)
{
    if (!window || !info || (bar != 0 && bar != 1))
        return 0;
    QScrollBar* sb = OwnBar(window, bar, true);
    // No signal of the bar gets out until the function returns, which includes the time the window
    // handles WM_SIZE below.
    QSignalBlocker block(sb);
    // On a bar just made the properties are unset and read as 0. Range and page left out of fMask
    // keep their last values.
    int min = sb->property("win_min").toInt();
    int max = sb->property("win_max").toInt();
    UINT page = sb->property("win_page").toUInt();
    if (info->fMask & SIF_RANGE) {
        min = info->nMin;
        max = std::max(info->nMin, info->nMax);
    }
    if (info->fMask & SIF_PAGE)
        page = std::min<UINT>(info->nPage, static_cast<UINT>(max - min + 1));
    sb->setProperty("win_min", min);
    sb->setProperty("win_max", max);
    sb->setProperty("win_page", page);
    // The thumb moves from min to the last position that still shows a page.
    int last = std::max(min, max - static_cast<int>(page > 0 ? page - 1 : 0));
    // For 0 to 99 with a page of 10 the last position is 90, where 90 to 99 show; with a page of
    // 100 it is 0 and there is nothing to scroll.
    sb->setRange(min, last);
    sb->setPageStep(std::max(1, static_cast<int>(page)));
    sb->setSingleStep(1);
    // A thumb the user is holding is not pulled away: the position asked for is dropped while the
    // slider is down.
    if ((info->fMask & SIF_POS) && !sb->isSliderDown())
        sb->setValue(std::clamp(info->nPos, min, last));
    bool show = static_cast<long long>(max) - min + 1 > static_cast<long long>(page);
    // Equal means a hidden bar that must show, or a shown one that must hide.
    bool changed = show == sb->isHidden();
    // With this flag the bar stays in place and is disabled instead of hidden, so only its coming
    // into view changes the client area.
    if (info->fMask & SIF_DISABLENOSCROLL) {
        sb->setEnabled(show);
        show = true;
        changed = sb->isHidden();
    }
    sb->setVisible(show);
    PlaceBars(window);
    if (redraw)
        sb->update();
    if (changed) {
        // Another client area: the window lays itself out again.
        RECT client{};
        GetClientRect(window, &client);
        SendMessageW(window, kWmSize, 0, MAKELPARAM(client.right, client.bottom));
        // The window may have changed its layout in answer to WM_SIZE, so the bars are placed once
        // more against the client area as it now is.
        PlaceBars(window);
    }
    return sb->value();
}

BOOL GetScrollInfo(HWND window, int bar, SCROLLINFO* info)
{
    if (!window || !info || (bar != 0 && bar != 1))
        return FALSE;
    // Asking makes no bar; one that SetScrollInfo has not made yet is reported as missing.
    QScrollBar* sb = OwnBar(window, bar, false);
    if (!sb)
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = sb->property("win_min").toInt();
        info->nMax = sb->property("win_max").toInt();
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = sb->property("win_page").toUInt();
    if (info->fMask & SIF_POS)
        info->nPos = sb->value();
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = sb->sliderPosition();
    return TRUE;
}
