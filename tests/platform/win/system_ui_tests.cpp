// Stock icons, the message font of the non-client metrics, and the log of
// accessibility events.
#include "platform/win/accessibility.h"
#include "platform/win/system_ui.h"
#include "platform/win/syscolors.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(SystemIcons, StockIconsDrawOnTheFace)
{
    for (LPCWSTR id : {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK}) {
        // LoadIconW hands out a shared icon, so the loop never destroys it; the second load must
        // give the same handle.
        HICON icon = LoadIconW(nullptr, id);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(LoadIconW(nullptr, id), icon) << "the system keeps one of each";
        HDC dc = CreateCompatibleDC(nullptr);
        // The 1 x 1 bitmap a new memory DC starts with would hide the drawing. Drawn at (4, 4),
        // the icon has its corner there, and pixel (20, 24) lies 16 across and 20 down inside it.
        HBITMAP bitmap = CreateBitmap(40, 40, 1, 24, nullptr);
        SelectObject(dc, bitmap);
        EXPECT_TRUE(DrawIcon(dc, 4, 4, icon));
        EXPECT_EQ(GetPixel(dc, 4, 4), GetSysColor(COLOR_BTNFACE)) << "corners in the face colour";
        EXPECT_NE(GetPixel(dc, 20, 24), GetSysColor(COLOR_BTNFACE));
        // The DC goes first, since a bitmap cannot be deleted while a DC has it selected.
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(1)), nullptr);
    EXPECT_FALSE(DrawIcon(nullptr, 0, 0, LoadIconW(nullptr, IDI_HAND)));
}

TEST(SystemParameters, MessageFontNeedsTheRightSize)
{
    NONCLIENTMETRICSW metrics;
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    EXPECT_EQ(std::wstring(metrics.lfMessageFont.lfFaceName), L"Tahoma");
    // A negative lfHeight gives the height of the characters instead of the cell.
    EXPECT_LT(metrics.lfMessageFont.lfHeight, 0);
    // Both sizes say 12, so they agree and the refusal comes from the size itself.
    metrics.cbSize = 12;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, 12, &metrics, 0));
    EXPECT_FALSE(SystemParametersInfoW(0x1234, 0, &metrics, 0));
}

TEST(WinEvents, AreLoggedInOrder)
{
    // The log outlives a single test, so entries left by earlier code would shift the indexes
    // below.
    clear_win_event_log();
    NotifyWinEvent(EVENT_OBJECT_SELECTION, nullptr, OBJID_CLIENT, CHILDID_SELF);
    NotifyWinEvent(EVENT_OBJECT_FOCUS, nullptr, OBJID_CLIENT, CHILDID_SELF);
    ASSERT_EQ(win_event_log().size(), 2u);
    EXPECT_EQ(win_event_log()[0].event, EVENT_OBJECT_SELECTION);
    EXPECT_EQ(win_event_log()[1].event, EVENT_OBJECT_FOCUS);
    EXPECT_EQ(win_event_log()[1].object, OBJID_CLIENT);
    clear_win_event_log();
    EXPECT_TRUE(win_event_log().empty());
}

} // namespace
