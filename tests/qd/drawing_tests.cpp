// Colour set, colour arithmetic, fills, gradients, tree lines and cell text.
#include "qd/colors.h"
#include "qd/drawing.h"
#include "qd/smp_node.h"
#include "tests/qd/drawing_support.h"

#include "platform/vcl/published.h"
#include "platform/win/keyboard.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(ColorArithmetic, ClampsAndMixes)
{
    // Colours are 0xBBGGRR, and each channel is clamped on its own. Shifting 0x00F005 by 20 gives
    // 0x14, 0xFF (240 + 20 = 260 stops at 255) and 0x19. Black and white average to 255 / 2 = 127,
    // which is 0x7F; a delta of 300 pushes each channel past 255, hence white.
    struct Row {
        const char* name;
        COLORREF got, expected;
    } rows[] = {
        {"white +10 stays white", shift_color(clWhite, 10), 0xFFFFFF},
        {"black -10 stays black", shift_color(clBlack, -10), 0x000000},
        {"shift each channel", shift_color(0x102030, -16), 0x001020},
        {"shift clamps only one way", shift_color(0x00F005, 20), 0x14FF19},
        {"mix black and white", mix_colors(clBlack, clWhite, 0), 0x7F7F7F},
        {"mix with delta", mix_colors(0x000010, 0x000020, 300), 0xFFFFFF},
        {"lighten halfway", lighten_color(0x000000, 50), 0x7F7F7F},
        {"lighten negative clamps at 0", lighten_color(0x101010, -200), 0x000000},
        {"swap red and blue", swap_red_blue(0x00112233), 0x00332211},
        {"swap clears the high byte", swap_red_blue(0x05112233), 0x00332211},
        {"swap resolves a system colour", swap_red_blue(clBtnFace),
         RGB(GetBValue(GetSysColor(COLOR_BTNFACE)), GetGValue(GetSysColor(COLOR_BTNFACE)),
             GetRValue(GetSysColor(COLOR_BTNFACE)))},
        {"system colour shifted", shift_color(clBtnShadow, 0), GetSysColor(COLOR_BTNSHADOW)},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.got, r.expected) << r.name;
}

TEST(QDColors, DefaultsArePublishedInOrder)
{
    QD_Colors colors;
    const auto props = colors.ClassInfo()->Properties();
    ASSERT_EQ(props.size(), 16u);
    const char* names[] = {"BorderHi",       "BorderLo",        "GradientHi",       "GradientLo",
                           "SelGradientHi",  "SelGradientMid",  "SelGradientLo",    "FocusGradientHi",
                           "FocusGradientMid", "FocusGradientLo", "FocusedBorder",  "ErrorColor",
                           "LineColor",      "HeaderBorderLo",  "HeaderBorderHi",   "Background"};
    for (std::size_t i = 0; i < props.size(); ++i) {
        EXPECT_EQ(props[i]->Name, names[i]);
        EXPECT_TRUE(props[i]->IsDefault(colors)) << names[i];
    }
    EXPECT_EQ(colors.FocusedBorder(), clBtnShadow);
    EXPECT_EQ(colors.color(QD_FOCUSED_BORDER), clBtnShadow);
    EXPECT_EQ(colors.SelGradientMid(), 0x0059DAFF);
    EXPECT_EQ(colors.ErrorColor(), 0x000000FF);
    // A property setter goes through set_color with its index.
    props[15]->SetOrd(colors, clRed);
    // Entry 15 is the last name in the list, so property order and colour index have to agree.
    EXPECT_EQ(colors.Background(), clRed);
}

TEST(QDColors, ChangesNotifyAndAssignCopiesOnlyItsOwnClass)
{
    QD_Colors colors, other;
    int changes = 0;
    colors.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &colors);
        ++changes;
    };
    colors.set_color(QD_LINE_COLOR, clRed);
    EXPECT_EQ(colors.LineColor(), clRed);
    EXPECT_EQ(changes, 1);

    other.set_color(QD_BORDER_HI, clLime);
    colors.Assign(&other);
    EXPECT_EQ(colors.BorderHi(), clLime);
    // The line colour of the other set was never changed, so the copy puts the default back over
    // the red. The whole copy counts as one change.
    EXPECT_EQ(colors.LineColor(), clBtnShadow);
    EXPECT_EQ(changes, 2);

    TFont font;
    colors.set_color(QD_BORDER_HI, clBlue);
    // A font is not a colour set, so the colours stay as they are, yet OnChange still fires:
    // set_color makes the count 3 and this call makes it 4.
    colors.Assign(&font);
    EXPECT_EQ(colors.BorderHi(), clBlue);
    EXPECT_EQ(changes, 4);
}

TEST(QDColors, GradientColorsFollowTheFace)
{
    struct Row {
        const char* name;
        // The channels of a face move by equal amounts. The dark face is raised by 0x46 for the
        // high colour (0x10 to 0x56), the light face is lowered by 0x28 for the low one (0xF0 to
        // 0xC8), and the ordinary face goes 0x12 both ways (0xC0 to 0xD2 and 0xAE).
        COLORREF face, high, low;
    } rows[] = {
        {"very dark face", 0x101810, 0x565E56, 0x101810},
        {"very light face", 0xF0E2F0, 0xF0E2F0, 0xC8BAC8},
        {"ordinary face", 0xC0C0C0, 0xD2D2D2, 0xAEAEAE},
    };
    for (const Row& r : rows) {
        const int index = COLOR_BTNFACE;
        SetSysColors(1, &index, &r.face);
        QD_Colors colors;
        COLORREF high = 0, low = 0;
        colors.get_gradient_colors(high, low);
        EXPECT_EQ(high, r.high) << r.name;
        EXPECT_EQ(low, r.low) << r.name;
    }
    // System colours are global state; without the reset the checks below and later tests would
    // see the last face set.
    ResetSysColors();
    QD_Colors set;
    // With one gradient colour set, no spread is derived from the face: the set colour is used as
    // it is, and the other end is the plain button face.
    set.set_color(QD_GRADIENT_HI, clRed);
    COLORREF high = 0, low = 0;
    set.get_gradient_colors(high, low);
    EXPECT_EQ(high, 0x0000FFu);
    EXPECT_EQ(low, GetSysColor(COLOR_BTNFACE));
}

TEST(Fills, LinesAndFramesLeaveOutTheirEnds)
{
    TestSurface s(8, 6);
    // End coordinates are exclusive: 1 to 4 paints columns 1, 2 and 3, and the frame below covers
    // columns 1 to 4 and rows 2 to 5.
    draw_hline(s.dc, 1, 0, 4, clRed);
    draw_vline(s.dc, 6, 1, 3, clRed);
    draw_frame(s.dc, RECT{1, 2, 5, 6}, clRed);
    EXPECT_EQ(s.dump(0x0000FF, 0, 0, 8, 6),
              ".###....\n"
              "......#.\n"
              ".####.#.\n"
              ".#..#...\n"
              ".#..#...\n"
              ".####...\n");
    // Solid fills keep the text colour and use the background colour.
    fill_device_rect(s.dc, 0, 0, 8, 6, clBtnFace);
    EXPECT_EQ(s.at(7, 5), GetSysColor(COLOR_BTNFACE));
}

TEST(Fills, ThreeDFramesDiamondsAndArrowHeads)
{
    QD_Colors colors;
    colors.set_color(QD_HEADER_BORDER_HI, clRed);
    colors.set_color(QD_HEADER_BORDER_LO, clLime);
    colors.set_color(QD_LINE_COLOR, clBlue);
    TestSurface s(7, 4);
    // Raised: the high colour takes the top and left edges, the low colour the right and bottom
    // ones. Where two edges of different colour meet, the corner pixel belongs to the low colour.
    draw_3d_frame(s.dc, RECT{0, 0, 5, 4}, &colors, true);
    EXPECT_EQ(s.dump(0x0000FF, 0, 0, 7, 4), "####...\n#......\n#......\n.......\n");
    EXPECT_EQ(s.dump(0x00FF00, 0, 0, 7, 4), "....#..\n....#..\n....#..\n#####..\n");
    s.clear();
    // Sunken uses the line colour for the right and bottom edges. The bottom row reaches column 5,
    // one past the rectangle, so a neighbouring cell's pixel is painted too.
    draw_3d_frame(s.dc, RECT{0, 0, 5, 4}, &colors, false);
    EXPECT_EQ(s.dump(0xFF0000, 0, 0, 7, 4), "....#..\n....#..\n....#..\n######.\n")
        << "sunken: bottom row one pixel longer, and the right column";

    TestSurface shapes(20, 12);
    SelectObject(shapes.dc, GetStockObject(BLACK_BRUSH));
    draw_diamond(shapes.dc, 5, 5, 3);
    EXPECT_EQ(shapes.at(5, 5), 0u);
    EXPECT_EQ(shapes.at(5, 3), 0u);
    EXPECT_EQ(shapes.at(3, 3), 0xFFFFFFu);
    shapes.clear();
    // The tip is at the second point and the head is 12 / 3 = 4 long, so it covers x from 8 to 12:
    // column 10 is inside and column 5 is not.
    draw_arrow_head(shapes.dc, 0, 5, 12, 5, 12);
    EXPECT_EQ(shapes.at(10, 5), 0u) << "inside the head, near its tip";
    EXPECT_EQ(shapes.at(5, 5), 0xFFFFFFu) << "the head is size / 3 long";
    EXPECT_EQ(shapes.at(10, 9), 0xFFFFFFu);
    shapes.clear();
    draw_arrow_head(shapes.dc, 4, 4, 4, 4, 12);
    EXPECT_FALSE(shapes.touched(0, 0, 20, 12)) << "equal points draw nothing";
}

TEST(Fills, MenuGlyphButton)
{
    QD_Colors colors;
    TBitmap bitmap(20, 20);
    draw_menu_glyph_button(bitmap.Canvas(), TRect(0, 0, 20, 20), false, &colors);
    EXPECT_EQ(bitmap.Canvas()->Pixel(0, 0), static_cast<TColor>(GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(bitmap.Canvas()->Pixel(19, 19), static_cast<TColor>(GetSysColor(COLOR_BTNSHADOW)));
    // Table outline from (x-5, y-4) to (x+3, y-4) at the centre (10, 10).
    EXPECT_EQ(bitmap.Canvas()->Pixel(5, 6), clBlack);
    EXPECT_EQ(bitmap.Canvas()->Pixel(12, 6), clBlack);
    EXPECT_EQ(bitmap.Canvas()->Pixel(13, 10), clBlack);
    EXPECT_NE(bitmap.Canvas()->Pixel(13, 11), clBlack) << "the end pixel is left out";
    // The canvas pen is left silver after the call, so a caller that draws on must set its own
    // colour.
    EXPECT_EQ(bitmap.Canvas()->Pen()->Color(), clSilver);
    draw_menu_glyph_button(bitmap.Canvas(), TRect(0, 0, 20, 20), true, &colors);
    EXPECT_EQ(bitmap.Canvas()->Pixel(6, 7), clBlack) << "pressed: the glyph moves by one";
}

TEST(Gradients, EqualColoursFillSolidAndFourteenRowsMakeFourteenBands)
{
    TestSurface s(3, 14);
    draw_vertical_gradient(s.dc, RECT{0, 0, 3, 14}, clBlue, clBlue);
    std::string solid;
    for (int i = 0; i < 14; ++i)
        solid += "###\n";
    EXPECT_EQ(s.dump(0xFF0000, 0, 0, 3, 14), solid);

    draw_vertical_gradient(s.dc, RECT{0, 0, 3, 14}, 0x000000, 0x0E1C8C);
    for (int i = 0; i < 14; ++i) {
        // The end colour's channels are multiples of 14: red 0x8C = 140 rises by 10 per band,
        // green by 2 and blue by 1. Band 0 is the exact start colour, and band 13 has 130, 26 and
        // 13, one step short of the end colour.
        const COLORREF expected = RGB(static_cast<BYTE>(i * 0x8C / 14), static_cast<BYTE>(i * 0x1C / 14),
                                      static_cast<BYTE>(i * 0x0E / 14));
        EXPECT_EQ(s.at(1, i), expected) << "band " << i;
    }
}

TEST(Gradients, SplitGradientMeetsInTheMiddle)
{
    TBitmap bitmap(2, 29);
    // The 29 rows split at 29 / 2 = 14. Row 14 opens the second half with the middle colour
    // itself, while row 13 ends the first half still short of white.
    draw_split_gradient(bitmap.Canvas(), TRect(0, 0, 2, 29), clBlack, clWhite, clRed);
    EXPECT_EQ(bitmap.Canvas()->Pixel(0, 0), clBlack);
    EXPECT_EQ(bitmap.Canvas()->Pixel(0, 14), clWhite);
    EXPECT_NE(bitmap.Canvas()->Pixel(0, 13), clWhite);
}

TEST(TreeSigns, BitmapHoldsPlusAndMinusBoxes)
{
    TestSurface s(22, 11);
    // Each dump picks out one colour, so the light box and the darker sign are checked apart. With
    // true the upright stroke is left out, which makes the minus.
    draw_tree_sign(s.dc, RECT{1, 1, 10, 10}, false);
    draw_tree_sign(s.dc, RECT{12, 1, 21, 10}, true);
    EXPECT_EQ(s.dump(0xC0C0C0, 0, 0, 22, 11),
              "......................\n"
              ".#########..#########.\n"
              ".#.......#..#.......#.\n"
              ".#.......#..#.......#.\n"
              ".#.......#..#.......#.\n"
              ".#.......#..#.......#.\n"
              ".#.......#..#.......#.\n"
              ".#.......#..#.......#.\n"
              ".#.......#..#.......#.\n"
              ".#########..#########.\n"
              "......................\n");
    EXPECT_EQ(s.dump(0x808080, 0, 0, 22, 11),
              "......................\n"
              "......................\n"
              "......................\n"
              ".....#................\n"
              ".....#................\n"
              "...#####......#####...\n"
              ".....#................\n"
              ".....#................\n"
              "......................\n"
              "......................\n"
              "......................\n");
}

// A root with two children; the first child has a child of its own.
struct SmallTree {
    Smp_Node root, first, second, grandchild;
    SmallTree()
    {
        root.append_child(&first);
        root.append_child(&second);
        first.append_child(&grandchild);
        root.set_expanded(true);
        first.set_expanded(true);
    }
    // Unlinks from the grandchild upwards, so no node is still attached to a parent when the
    // members are destroyed one by one.
    ~SmallTree()
    {
        grandchild.unlink();
        second.unlink();
        first.unlink();
    }
};

TEST(TreeRows, IndentAndSignHit)
{
    SmallTree t;
    Smp_Node lone;
    struct Row {
        const char* name;
        const Smp_Node* node;
        // Each level adds 10 to the text indent (10, 20, 30), and the sign variant is 6 more. A
        // childless node at root level gets 0 for both, while a childless child is indented like
        // its sibling.
        int indent_sign, indent_text;
    } rows[] = {
        {"root-level leaf", &lone, 0, 0},
        {"root with children", &t.root, 16, 10},
        {"child with children", &t.first, 26, 20},
        {"leaf child", &t.second, 26, 20},
        {"grandchild", &t.grandchild, 36, 30},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(tree_node_indent(r.node, 0, true), r.indent_sign) << r.name;
        EXPECT_EQ(tree_node_indent(r.node, 0, false), r.indent_text) << r.name;
    }
    t.first.set_not_expandable(true);
    EXPECT_EQ(tree_node_indent(&t.first, 1, true), 0);
    // The hit range runs from 9 to 25; the row's sign indent, 26, is the first position outside
    // it.
    EXPECT_FALSE(tree_sign_hit(&t.second, 0, 8));
    EXPECT_TRUE(tree_sign_hit(&t.second, 0, 9));
    EXPECT_TRUE(tree_sign_hit(&t.second, 0, 25));
    EXPECT_FALSE(tree_sign_hit(&t.second, 0, 26));
}

TEST(TreeRows, ConnectorLines)
{
    SmallTree t;
    Smp_Node lone;
    TestSurface s(60, 20);
    const int ymid = s.text_height(L"Wy") / 2 + 2;

    draw_tree_lines(s.dc, &lone, nullptr, 20, 60, 0, 0, &lone, false, 0, false);
    EXPECT_FALSE(s.touched(0, 0, 60, 20)) << "a root-level leaf draws nothing";

    // The last leaf child: a horizontal connector and the half line up.
    draw_tree_lines(s.dc, &t.second, nullptr, 20, 60, 0, 0, &t.root, false, 0, false);
    // The indent is 20 here, so the upright line is expected in column 7 and the connector in
    // columns 8 to 25.
    const int x = tree_node_indent(&t.second, 0, false);
    EXPECT_TRUE(s.touched(x - 12, ymid, x + 5 - (x - 12) + 1, 1));
    EXPECT_TRUE(s.touched(x - 13, 0, 1, ymid));
    EXPECT_FALSE(s.touched(x - 13, ymid + 1, 1, 20 - ymid - 1)) << "nothing below the last child";

    // A grandchild whose parent is not the last child: its parent's line runs on.
    s.clear();
    draw_tree_lines(s.dc, &t.grandchild, &t.second, 20, 60, 0, 0, &t.root, false, 0, true);
    // The indent is 30, and 30 - 23 = 7 is the column of the parent's upright line. Probing the
    // top two and bottom two rows shows that the line reaches both edges of the 20 pixel row.
    const int gx = tree_node_indent(&t.grandchild, 0, false);
    EXPECT_TRUE(s.touched(gx - 23, 0, 1, 2));
    EXPECT_TRUE(s.touched(gx - 23, 18, 1, 2));
    EXPECT_TRUE(s.has_color(0x808080)) << "the dark pen of a highlighted row";
}

TEST(CellText, MarkerSelectsTagFormatting)
{
    const std::wstring tagged = std::wstring(1, UTF_TEXT_MARK) + L"<b>Word</b>";
    EXPECT_TRUE(UTF_Text(tagged).tagged);
    EXPECT_EQ(UTF_Text(tagged).text, L"<b>Word</b>");
    EXPECT_FALSE(UTF_Text(L"").tagged);
    EXPECT_FALSE(UTF_Text(L"<b>Word</b>").tagged);

    const RECT cell{0, 0, 140, 24};
    TestSurface drawn(140, 24), bold(140, 24, -13, FW_BOLD), literal(140, 24), plain(140, 24);
    const int height = draw_cell_text(drawn.dc, 4, clBlack, cell, tagged, DT_SINGLELINE);
    // The 4 passed above is split into 2 on the left and 2 on the right. The 2 above and below do
    // not depend on it: the centring test passes 0 and still has them.
    RECT r{2, 2, 138, 22};
    DrawTextW(bold.dc, L"Word", 4, &r, DT_SINGLELINE);
    EXPECT_TRUE(drawn.same_pixels(bold)) << "drawn bold without the marker";
    // This agrees with DrawHTML returning the last line's offset when it draws, 0 for one line,
    // plus 4 for the vertical margins. Plain text below returns its full height plus 4.
    EXPECT_EQ(height, 4);

    const int plain_height = draw_cell_text(literal.dc, 4, clBlack, cell, L"<b>Word</b>", DT_SINGLELINE);
    r = RECT{2, 2, 138, 22};
    DrawTextW(plain.dc, L"<b>Word</b>", -1, &r, DT_SINGLELINE);
    EXPECT_TRUE(literal.same_pixels(plain)) << "drawn plain, tags and all";
    EXPECT_EQ(plain_height, literal.text_height(L"W") + 4);
}

TEST(CellText, CentresWrappedTextVertically)
{
    TestSurface centred(100, 60), top(100, 60);
    const RECT cell{0, 0, 100, 60};
    draw_cell_text(centred.dc, 0, clBlack, cell, L"one", DT_VCENTER | DT_WORDBREAK);
    const int h = centred.text_height(L"one");
    // The cell's 60 rows less 2 above and 2 below leave 56; with h = 15 the text starts at 2 + 41
    // / 2 = 22. The reference works this out itself, because GDI's DT_VCENTER needs DT_SINGLELINE.
    RECT r{0, 2 + (56 - h) / 2, 100, 58};
    DrawTextW(top.dc, L"one", 3, &r, DT_WORDBREAK);
    EXPECT_TRUE(centred.same_pixels(top));
}

// Records the key messages and the Alt key state while each is handled.
class KeyRecorder : public TWinControl {
public:
    using TWinControl::TWinControl;
    std::vector<std::pair<UINT, bool>> seen;
    std::vector<LPARAM> lparams;
    void WndProc(TMessage& m) override
    {
        // The range also takes in the character messages between WM_KEYUP and WM_SYSKEYDOWN, so
        // the count of two in the test shows that none arrived. The key state has to be read here,
        // because it is put back once post_key_press is done.
        if (m.Msg >= WM_KEYDOWN && m.Msg <= WM_SYSKEYUP) {
            seen.emplace_back(m.Msg, (GetKeyState(VK_MENU) & 0x8000) != 0);
            lparams.push_back(m.LParam);
        }
        TWinControl::WndProc(m);
    }
};

TEST(Keyboard, PostKeyPressFakesTheShiftStateAndRestoresIt)
{
    EXPECT_EQ(post_key_press(nullptr, 'A', TShiftState()), 0);
    KeyRecorder control(nullptr);
    keyboard_reset();
    keyboard_key_event(VK_SHIFT, true);
    EXPECT_EQ(post_key_press(&control, 'F', TShiftState{ssAlt}), 1);
    ASSERT_EQ(control.seen.size(), 2u);
    EXPECT_EQ(control.seen[0], std::make_pair(static_cast<UINT>(WM_SYSKEYDOWN), true));
    EXPECT_EQ(control.seen[1], std::make_pair(static_cast<UINT>(WM_SYSKEYUP), true));
    // 0x21 is the scan code of F in bits 16 to 23, and 0x20000000 is the Alt bit. The release adds
    // the previous-state and transition bits, 0xC0000000, and is compared as unsigned because its
    // top bit is set.
    EXPECT_EQ(control.lparams[0], (0x21 << 16) | 0x20000000);
    EXPECT_EQ(static_cast<std::uint32_t>(control.lparams[1]), 0xC0000000u + ((0x21u << 16) | 0x20000000u));
    EXPECT_TRUE(GetKeyState(VK_SHIFT) & 0x8000) << "the real state comes back";
    EXPECT_FALSE(GetKeyState(VK_MENU) & 0x8000);

    // The real Shift is still down here, so the letter is upper case. After the reset the same key
    // gives lower case, and a key without a character gives 0.
    EXPECT_EQ(key_to_char('A'), L'A');
    keyboard_reset();
    EXPECT_EQ(key_to_char('A'), L'a');
    EXPECT_EQ(key_to_char(VK_F1), 0);
}

} // namespace
