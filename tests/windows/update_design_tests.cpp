// The design: skins and skin names by host theme, host colours on forms,
// panels and splitters, and the faces of the library's buttons.
#include "windows/qd_window.h"
#include "windows/update_design.h"
#include "tests/windows/window_fixture.h"

#include "platform/dx/bars.h"
#include "platform/dx/page_control.h"
#include "platform/dx/ribbon.h"
#include "qd/custom_button.h"
#include "qd/grids/standard_grid.h"
#include "qd/grids/tree_grid.h"
#include "qd/panel.h"
#include "qd/splitter.h"

#include <gtest/gtest.h>

namespace {

// Fixture for the design tests. Host colour number i has the value 0x100 + i here, so an expected
// 0x103 reads as host colour 3.
class Design : public lumora_test::WindowFixture {
protected:
    Design() { NumberedColors(); }
    ~Design() override
    {
        // These static painters outlast each design, so they are reset to leave nothing behind for
        // the next test.
        QD_custom_button::m_draw_normal = nullptr;
        QD_custom_button::m_draw_hover = nullptr;
        QD_custom_button::m_draw_down = nullptr;
    }
};

// Builds a form with one control of each skinned kind for each theme and checks which skin names
// and which bevel they end up with.
TEST_F(Design, ThemePicksSkinsAndSplitterBevel)
{
    // The ribbon skin name is expected of the design's own skin as well as of the ribbon. Theme 5
    // stands for a number without a case of its own: it gets the skins of theme 0 but leaves the
    // bevel alone.
    struct Case {
        std::uint8_t theme;
        const char* ribbonSkin;
        const wchar_t* lookAndFeel;
        const wchar_t* barManager;
        TBevelType bevel;
    } cases[] = {
        {0, "White2013", L"Office2013White", L"Office2013LightGray", bvtDots},
        {1, "Blue", L"Office2007Blue", L"Office2007Blue", bvtStripes},
        {2, "Black2010", L"Office2013DarkGray", L"Office2010Black", bvtStripes},
        {5, "White2013", L"Office2013White", L"Office2013LightGray", bvtRaised},  // bevel unchanged
    };
    for (const Case& c : cases) {
        // The theme has to be set before the design is constructed, since the design picks its
        // skin then.
        host.gui.theme = c.theme;
        vcl_qd::UpdateDesign design(pluginId);
        TForm form(nullptr);
        auto* pages = new TcxPageControl(&form);
        pages->SetParent(&form);
        auto* tabs = new TcxTabControl(&form);
        tabs->SetParent(&form);
        auto* ribbon = new TdxRibbon(&form);
        ribbon->SetParent(&form);
        auto* splitter = new QD_splitter(&form);
        splitter->SetParent(&form);
        // A bevel that none of the themes 0, 1 and 2 yields, so a change, or the lack of one for
        // theme 5, can be seen.
        splitter->setBevelType(bvtRaised);
        // The bar manager has no parent; it is tied to the form by ownership alone.
        auto* bars = new TdxBarManager(&form);

        design.Apply(&form);
        // std::to_string turns the 8-bit theme into a number; streamed as it is, it would print as
        // a character.
        const std::string row = "theme " + std::to_string(c.theme);
        EXPECT_EQ(design.Skin()->Name(), c.ribbonSkin) << row;
        // Asserted because the next line dereferences the scheme.
        ASSERT_NE(ribbon->ColorScheme(), nullptr) << row;
        EXPECT_EQ(ribbon->ColorScheme()->Name(), c.ribbonSkin) << row;
        EXPECT_NE(ribbon->ColorScheme(), design.Skin()) << row << ": the ribbon gets a skin of its own";
        for (TcxLookAndFeel* lookAndFeel : {pages->LookAndFeel(), tabs->LookAndFeel()}) {
            EXPECT_FALSE(lookAndFeel->NativeStyle()) << row;
            EXPECT_EQ(lookAndFeel->SkinName(), c.lookAndFeel) << row;
        }
        EXPECT_EQ(bars->LookAndFeel()->SkinName(), c.barManager) << row;
        EXPECT_EQ(splitter->BevelType(), c.bevel) << row;
        // Holds for theme 5 too: bevelling is switched on even when its type is not changed.
        EXPECT_TRUE(splitter->Beveled()) << row;
    }
}

// A theme change reaches an existing design through Update, which replaces its skin.
TEST_F(Design, UpdateRenewsTheSkinForTheCurrentTheme)
{
    vcl_qd::UpdateDesign design(pluginId);
    EXPECT_EQ(design.Skin()->Name(), "White2013");
    EXPECT_EQ(design.Skin()->ReferenceCount(), 1);
    host.gui.theme = 2;
    design.Update();
    EXPECT_EQ(design.Skin()->Name(), "Black2010");
    // Still a single reference after the renewal, so the new skin is held once, as the first one
    // was.
    EXPECT_EQ(design.Skin()->ReferenceCount(), 1);
}

// The tag of a form or panel selects its background from the host colours, with special meanings
// for negative tags. The test nests controls to show where colouring passes through and where it
// stops.
TEST_F(Design, HostColoursByTagOnFormsPanelsAndSplitters)
{
    host.gui.theme = 1;
    vcl_qd::UpdateDesign design(pluginId);
    TForm form(nullptr);
    form.SetTag(2);
    // The panels belong to the form but may sit in another parent. They start with 0x777, which is
    // no host colour, so an untouched panel can be recognised.
    auto panel = [&](TWinControl* parent, NativeInt tag) {
        auto* p = new QD_Panel(&form);
        p->SetParent(parent);
        p->SetTag(tag);
        p->SetColor(0x777);
        return p;
    };
    // Tag -2 keeps the panel's own colour, -1 takes the parent's, and 3 picks host colour 3. Tag 7
    // falls back to colour 0, although the host does have a colour 7.
    QD_Panel* kept = panel(&form, -2);
    QD_Panel* parentColoured = panel(&form, -1);
    QD_Panel* third = panel(&form, 3);
    QD_Panel* other = panel(&form, 7);
    // A frame keeps its colour; what lies inside it is styled.
    auto* frame = new vcl::Frame();
    frame->SetParent(&form);
    frame->SetColor(0x555);
    QD_Panel* inFrame = panel(frame, 1);
    auto* splitter = new QD_splitter(&form);
    // The splitter has no tag set and ends up with the colour of the panel it sits in, 0x101,
    // rather than colour 0.
    splitter->SetParent(inFrame);
    auto* button = new QD_custom_button(&form);
    button->SetParent(third);
    // A plugin window inside takes the design as a window of its own.
    auto* inner = new vcl_qd::Window(base.get());
    inner->SetParent(&form);
    inner->SetTag(3);

    design.Apply(&form);
    EXPECT_EQ(form.Color(), 0x102);
    EXPECT_EQ(kept->Color(), 0x777);
    EXPECT_TRUE(parentColoured->ParentColor());
    // The parent is the form, whose tag 2 gave it 0x102.
    EXPECT_EQ(parentColoured->Color(), 0x102);
    EXPECT_EQ(third->Color(), 0x103);
    EXPECT_EQ(other->Color(), 0x100);
    EXPECT_EQ(frame->Color(), 0x555);
    EXPECT_EQ(inFrame->Color(), 0x101);
    // The borders are set on every panel, including the one that keeps its own background.
    for (QD_Panel* p : {kept, parentColoured, third, other, inFrame}) {
        EXPECT_EQ(p->ColorBorderHi(), 0x104) << "host colour 4 outside theme 0";
        EXPECT_EQ(p->ColorBorderLo(), 0x105);
    }
    EXPECT_EQ(splitter->Color(), 0x101);
    EXPECT_EQ(splitter->ColorBorderHi(), 0x100);
    EXPECT_EQ(splitter->ColorBorderLo(), 0x105);
    // Applying the design also sets the width of the arrow part, the 15 that the face tests use.
    EXPECT_EQ(button->DropDownWidth(), 15);
    EXPECT_EQ(inner->Color(), 0x103);

    host.gui.theme = 0;
    // The same design without an Update in between: Apply reads the theme at the time of the call.
    design.Apply(&form);
    EXPECT_EQ(kept->ColorBorderHi(), 0x100) << "host colour 0 in theme 0";
    // Neither has an owner; the form's end only takes them off it.
    delete inner;
    delete frame;
}

// Checks ApplyGrid called directly, then grids reached through Apply, then a grid without a text
// table.
TEST_F(Design, GridColoursAndTextElementsFromTheHost)
{
    vcl_qd::UpdateDesign design(pluginId);
    TForm form(nullptr);
    auto* grid = new QD_standard_grid(&form);
    grid->SetParent(&form);
    TEXT_ELEM elements[10];
    // The grid works on the caller's array, so the changes made by the design can be read from
    // elements afterwards.
    grid->SetTextElemTable(elements);
    // Remembered before the design runs, to show that these two colours are not among those it
    // sets.
    const TColor error = grid->Colors()->ErrorColor();
    const TColor focused = grid->Colors()->FocusedBorder();

    design.ApplyGrid(grid);
    const QD_Colors& c = *grid->Colors();
    // Comparing lists shows all mismatches at once. Values pair up by position, and they do not
    // simply count upwards: the header borders take colours 8 and 9, while the line colour is 7
    // and the background 6.
    EXPECT_EQ((std::vector<TColor>{c.BorderHi(), c.BorderLo(), c.HeaderBorderHi(), c.HeaderBorderLo(),
                                   c.GradientHi(), c.GradientLo(), c.SelGradientHi(), c.SelGradientMid(),
                                   c.SelGradientLo(), c.FocusGradientHi(), c.FocusGradientMid(),
                                   c.FocusGradientLo(), c.LineColor(), c.Background()}),
              (std::vector<TColor>{0x104, 0x105, 0x108, 0x109, 0x10B, 0x10C, 0x110, 0x111, 0x112, 0x10D, 0x10E,
                                   0x10F, 0x107, 0x106}));
    EXPECT_EQ(c.ErrorColor(), error);
    EXPECT_EQ(c.FocusedBorder(), focused);
    EXPECT_EQ(elements[8].backColor, 0x101);
    // Plain white, not one of the numbered host colours.
    EXPECT_EQ(elements[9].backColor, 0xFFFFFF);
    EXPECT_EQ(elements[1].textColor, 0x10A);
    EXPECT_EQ(elements[1].backColor, TEXT_ELEM().backColor) << "only the three named entries change";

    // Applying the design to a form styles the tree grids on it, and only
    // grids of exactly that class.
    TEXT_ELEM shared[10];
    auto* tree = new QD_tree_grid(&form);
    tree->SetParent(&form);
    tree->SetTextElemTable(shared);
    auto* plain = new QD_standard_grid(&form);
    plain->SetParent(&form);
    // Taken before Apply, so that the standard grid can be shown to keep its border while the tree
    // grid beside it changes.
    const TColor plainBorder = plain->Colors()->BorderHi();
    design.Apply(&form);
    EXPECT_EQ(tree->Colors()->BorderHi(), 0x104);
    EXPECT_EQ(shared[1].textColor, 0x10A);
    EXPECT_EQ(plain->Colors()->BorderHi(), plainBorder);

    // A grid without a text-element table gets its colours and nothing else.
    grid->SetTextElemTable(nullptr);
    // A new value for colour 4 proves that the call really ran and that host colours are read
    // afresh, not kept from the first call.
    host.gui.colors[4] = 0x444;
    design.ApplyGrid(grid);
    EXPECT_EQ(grid->Colors()->BorderHi(), 0x444);
}

} // namespace
