// The library stand-in: skins record what they were asked to draw and paint
// plain faces; page controls show one page at a time; the units loader.
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "platform/dx/ribbon_skin.h"
#include "platform/dx/units_loader.h"

#include "tests/support/ui_support.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

COLORREF pixel(TBitmap& bitmap, int x, int y)
{
    const auto* line = static_cast<const std::uint8_t*>(bitmap.ScanLine(y));
    return RGB(line[x * 4 + 2], line[x * 4 + 1], line[x * 4]);
}

TEST(RibbonSkin, RecordsEveryCallInOrderAndPaintsItsFaces)
{
    TdxWhiteRibbon2013Skin skin;
    TBitmap bitmap(40, 30);
    HDC dc = bitmap.Canvas()->Handle();
    skin.DrawSmallButton(dc, TRect(0, 0, 40, 22), 0);
    skin.DrawSmallButtonDropButtonArrowPart(dc, TRect(26, 0, 40, 22), 3);
    skin.DrawDropDownArrow(dc, TRect(30, 9, 35, 13), 4);
    skin.DrawSeparator(dc, TRect(0, 22, 40, 30), true);
    EXPECT_EQ(skin.CallsText(), "SmallButton (0,0,40,22) 0\n"
                                "SmallButtonDropButtonArrowPart (26,0,40,22) 3\n"
                                "DropDownArrow (30,9,35,13) 4\n"
                                "Separator (0,22,40,30) 1\n");
    EXPECT_EQ(pixel(bitmap, 1, 1), RGB(0xFF, 0xFF, 0xFF)) << "state 0 is the plain face";
    EXPECT_NE(pixel(bitmap, 27, 20), RGB(0xFF, 0xFF, 0xFF)) << "a higher state is darker";
    EXPECT_EQ(pixel(bitmap, 30, 9), 0u) << "a hot arrow is black";
    EXPECT_EQ(pixel(bitmap, 5, 26), RGB(0xC6, 0xC6, 0xC6)) << "the separator line runs across the middle";
    skin.ClearCalls();
    EXPECT_TRUE(skin.Calls().empty());
}

TEST(RibbonSkin, SkinClassesHaveTheirOwnFacesAndNames)
{
    TdxBlueRibbonSkin blue;
    TdxBlackRibbon2010Skin black;
    TdxWhiteRibbon2013Skin white;
    TBitmap bitmap(3, 1);
    HDC dc = bitmap.Canvas()->Handle();
    blue.DrawLargeButton(dc, TRect(0, 0, 1, 1), 0);
    black.DrawLargeButton(dc, TRect(1, 0, 2, 1), 0);
    white.DrawLargeButton(dc, TRect(2, 0, 3, 1), 0);
    EXPECT_NE(pixel(bitmap, 0, 0), pixel(bitmap, 1, 0));
    EXPECT_NE(pixel(bitmap, 1, 0), pixel(bitmap, 2, 0));
    EXPECT_EQ(blue.Name(), "Blue");
    EXPECT_EQ(black.Name(), "Black2010");
    EXPECT_EQ(white.Name(), "White2013");
}

TEST(RibbonSkin, DrawingWithoutDeviceContextIsOnlyRecorded)
{
    TdxBlueRibbonSkin skin;
    skin.DrawLargeButton(nullptr, TRect(0, 0, 5, 5), 7);
    EXPECT_EQ(skin.CallsText(), "LargeButton (0,0,5,5) 7\n");
}

TEST(RibbonSkin, LogKeepsTheRecentCallsOfALongSession)
{
    TdxBlueRibbonSkin skin;
    for (std::size_t i = 0; i <= TdxCustomRibbonSkin::MaxCalls; ++i)
        skin.DrawSmallButton(nullptr, TRect(0, 0, 1, 1), static_cast<int>(i % 8));
    EXPECT_LE(skin.Calls().size(), TdxCustomRibbonSkin::MaxCalls);
    EXPECT_EQ(skin.Calls().back().state, static_cast<int>(TdxCustomRibbonSkin::MaxCalls % 8)) << "the last call is kept";
}

TEST(PageControl, ShowsOnlyTheActivePageAndFollowsRemovals)
{
    ui_test::ensure_application();
    TForm form(nullptr);
    auto* pages = new TcxPageControl(&form);
    pages->SetParent(&form);
    auto* first = new TcxTabSheet(&form);
    auto* second = new TcxTabSheet(&form);
    first->SetPageControl(pages);
    second->SetPageControl(pages);
    EXPECT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(pages->ActivePage(), first) << "the first page inserted becomes active";
    EXPECT_FALSE(second->Visible());

    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    pages->SetActivePageIndex(1);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_TRUE(second->Visible());
    EXPECT_FALSE(first->Visible());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(second->Top(), TcxPageControl::TabHeight);
    EXPECT_EQ(second->Height(), pages->Height() - TcxPageControl::TabHeight) << "pages fill the area below the tabs";

    second->SetPageControl(nullptr);
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), first) << "removing the active page activates the first one left";
    delete second;

    // Deleting a sheet takes it out of its page control, and deleting the
    // page control leaves its sheets without one.
    auto* third = new TcxTabSheet(&form);
    third->SetPageControl(pages);
    delete first;
    EXPECT_EQ(pages->PageCount(), 1);
    EXPECT_EQ(pages->ActivePage(), third);
    delete pages;
    EXPECT_EQ(third->PageControl(), nullptr);
}

TEST(TabControl, TabIndexStaysWithinTheTabs)
{
    ui_test::ensure_application();
    TcxTabControl tabs(nullptr);
    tabs.Tabs()->Add(L"one");
    tabs.Tabs()->Add(L"two");
    tabs.SetTabIndex(1);
    EXPECT_EQ(tabs.TabIndex(), 1);
    tabs.SetTabIndex(2);
    EXPECT_EQ(tabs.TabIndex(), 1);
}

TEST(Ribbon, OwnsItsColorScheme)
{
    ui_test::ensure_application();
    TdxRibbon ribbon(nullptr);
    EXPECT_EQ(ribbon.ColorScheme(), nullptr);
    ribbon.SetColorScheme(std::make_unique<TdxBlueRibbonSkin>());
    ASSERT_NE(ribbon.ColorScheme(), nullptr);
    EXPECT_EQ(ribbon.ColorScheme()->Name(), "Blue");
}

TEST(UnitsLoader, IsInitialisedBetweenInitializeAndFinalize)
{
    EXPECT_FALSE(TdxUnitsLoader::Initialized());
    TdxUnitsLoader::Initialize();
    EXPECT_TRUE(TdxUnitsLoader::Initialized());
    TdxUnitsLoader::Finalize();
    EXPECT_FALSE(TdxUnitsLoader::Initialized());
}

} // namespace
