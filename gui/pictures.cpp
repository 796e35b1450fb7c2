/*
 * Draws 16 by 16 pixel toolbar and dialog icons in code and gathers them into image lists. Each
 * public function passes an ordered series of painters to make_list, which runs every painter on
 * its own bitmap and appends the result. A painter's position in the series is therefore its image
 * index, so inserting or reordering one renumbers those after it. Fuchsia is reserved as the
 * transparent colour and can't appear as a visible one.
 */
#include "gui/pictures.h"

#include "platform/vcl/graphics.h"
#include "platform/vcl/imglist.h"

#include <functional>
#include <memory>
#include <vector>

namespace gui {

namespace {

// Blue is the high byte and red the low one: 0xB0662B means blue B0, green 66, red 2B.
constexpr TColor kBlue = 0xB0662B;   // 0x00BBGGRR
constexpr TColor kGreen = 0x2E9E3C;
constexpr TColor kRed = 0x2B2BC8;
constexpr TColor kGrey = 0x707070;
constexpr TColor kOrange = 0x1E8CF0;

using Painter = std::function<void(TCanvas*)>;

// The right and bottom edges are exclusive: l = 7 and r = 9 paint columns 7 and 8.
void fill(TCanvas* c, TColor color, int l, int t, int r, int b)
{
    c->Brush()->SetColor(color);
    c->FillRect(TRect(l, t, r, b));
}

// FrameRect draws its one-pixel border with the brush, so the pen colour has no effect here.
void frame(TCanvas* c, TColor color, int l, int t, int r, int b)
{
    c->Brush()->SetColor(color);
    c->FrameRect(TRect(l, t, r, b));
}

// Pen and brush share the colour so that the outline merges with the interior. The pen also paints
// the corner points, so unlike fill, a corner at 14 does reach column 14.
void shape(TCanvas* c, TColor color, const std::vector<TPoint>& points)
{
    c->Pen()->SetColor(color);
    c->Brush()->SetColor(color);
    c->Polygon(points);
}

// Both bars cover pixels 7 and 8, the middle of the 16 pixel square.
void plus(TCanvas* c, TColor color) { fill(c, color, 7, 2, 9, 14), fill(c, color, 2, 7, 14, 9); }
void minus(TCanvas* c, TColor color) { fill(c, color, 2, 7, 14, 9); }
void arrow_up(TCanvas* c, TColor color) { shape(c, color, {{8, 2}, {14, 8}, {10, 8}, {10, 14}, {6, 14}, {6, 8}, {2, 8}}); }
void arrow_down(TCanvas* c, TColor color) { shape(c, color, {{8, 14}, {14, 8}, {10, 8}, {10, 2}, {6, 2}, {6, 8}, {2, 8}}); }

void swatches(TCanvas* c)
{
    fill(c, kRed, 1, 1, 8, 8);
    fill(c, kGreen, 8, 1, 15, 8);
    fill(c, kBlue, 1, 8, 8, 15);
    fill(c, kOrange, 8, 8, 15, 15);
}

// The white area starts one pixel inside the frame, leaving its border visible. The horizontal bar
// alone reads as a minus; the vertical one turns it into a plus.
void box(TCanvas* c, bool with_plus)
{
    frame(c, kGrey, 3, 3, 13, 13);
    fill(c, clWhite, 4, 4, 12, 12);
    fill(c, clBlack, 5, 7, 11, 9);
    if (with_plus)
        fill(c, clBlack, 7, 5, 9, 11);
}

// State 1 draws a tick and 2 a grey square; any other value leaves the box empty.
void checkbox(TCanvas* c, int state)
{
    frame(c, kGrey, 2, 2, 14, 14);
    fill(c, clWhite, 3, 3, 13, 13);
    if (state == 1) {
        c->Pen()->SetColor(clBlack);
        c->Pen()->SetWidth(2);
        c->Polyline({{4, 8}, {7, 11}, {12, 5}});
        c->Pen()->SetWidth(1);
    } else if (state == 2) {
        fill(c, kGrey, 5, 5, 11, 11);
    }
}

TCustomImageList* make_list(TComponent* owner, const std::vector<Painter>& painters)
{
    // The list belongs to the owner component, which frees it; callers must not delete it while
    // the owner lives.
    auto* list = new TImageList(owner, 16, 16);
    for (const Painter& paint : painters) {
        TBitmap bitmap(16, 16);
        // Pixels the painter leaves untouched keep this colour, and AddMasked makes them
        // transparent.
        fill(bitmap.Canvas(), clFuchsia, 0, 0, 16, 16);
        paint(bitmap.Canvas());
        list->AddMasked(&bitmap, clFuchsia);
    }
    return list;
}

Painter property_picture()
{
    return [](TCanvas* c) {
        shape(c, kBlue, {{2, 3}, {9, 3}, {14, 8}, {9, 13}, {2, 13}});
        // The hole is painted white, so it stays white on any background.
        fill(c, clWhite, 4, 7, 6, 9);
    };
}

Painter material_picture()
{
    return [](TCanvas* c) {
        fill(c, kOrange, 2, 2, 14, 5);
        fill(c, kGrey, 2, 6, 14, 9);
        fill(c, kGreen, 2, 10, 14, 13);
    };
}

Painter classification_picture()
{
    return [](TCanvas* c) {
        fill(c, kBlue, 2, 2, 7, 6);
        fill(c, kGrey, 4, 6, 5, 13);
        // The grey stem's branches at rows 8 and 12 end at column 9, where the green boxes begin.
        fill(c, kGrey, 5, 8, 9, 9);
        fill(c, kGrey, 5, 12, 9, 13);
        fill(c, kGreen, 9, 6, 14, 10);
        fill(c, kGreen, 9, 11, 14, 15);
    };
}

Painter volume_picture()
{
    return [](TCanvas* c) {
        shape(c, kBlue, {{2, 5}, {5, 2}, {14, 2}, {14, 11}, {11, 14}, {2, 14}});
        frame(c, clWhite, 2, 5, 11, 14);
    };
}

} // namespace

TCustomImageList* MakeColumnsPictures(TComponent* owner)
{
    // Indexes run from 0 for the plus to 8 for the volume picture.
    return make_list(owner, {
        [](TCanvas* c) { plus(c, kGreen); },
        [](TCanvas* c) { minus(c, kRed); },
        [](TCanvas* c) { arrow_up(c, kBlue); },
        [](TCanvas* c) { arrow_down(c, kBlue); },
        swatches,
        property_picture(),
        material_picture(),
        classification_picture(),
        volume_picture(),
    });
}

TCustomImageList* MakePreviewPictures(TComponent* owner)
{
    return make_list(owner, {
        [](TCanvas* c) {  // refresh: a ring with an arrow head
            c->Pen()->SetColor(kGreen);
            c->Pen()->SetWidth(2);
            // The clear brush leaves the inside of the ring in the mask colour, hence transparent.
            c->Brush()->SetStyle(bsClear);
            c->Ellipse(3, 3, 13, 13);
            c->Pen()->SetWidth(1);
            c->Brush()->SetStyle(bsSolid);
            // Painting the mask colour erases the ring's upper right quarter, making a gap for the
            // arrow head.
            fill(c, clFuchsia, 8, 1, 15, 8);
            shape(c, kGreen, {{8, 1}, {13, 5}, {8, 8}});
        },
        [](TCanvas* c) {  // save: a disk
            fill(c, kBlue, 2, 2, 14, 14);
            fill(c, clWhite, 4, 3, 12, 8);
            fill(c, kGrey, 5, 10, 11, 14);
        },
        [](TCanvas* c) {  // options: three sliders
            for (int y : {3, 8, 13})
                fill(c, kGrey, 2, y, 14, y + 1);
            // Each knob is centred on its track: the track at row 3 gets a knob over rows 2 to 4.
            fill(c, kBlue, 9, 2, 12, 5);
            fill(c, kBlue, 4, 7, 7, 10);
            fill(c, kBlue, 10, 12, 13, 15);
        },
        [](TCanvas* c) {  // adjust widths: a double arrow between bars
            fill(c, kGrey, 1, 2, 2, 14);
            fill(c, kGrey, 14, 2, 15, 14);
            shape(c, kBlue, {{3, 8}, {6, 5}, {6, 7}, {10, 7}, {10, 5}, {13, 8}, {10, 11}, {10, 9}, {6, 9}, {6, 11}});
        },
        [](TCanvas* c) {  // single line
            for (int y : {3, 7, 11})
                fill(c, kGrey, 2, y, 14, y + 2);
        },
        [](TCanvas* c) { box(c, true); },
        [](TCanvas* c) { box(c, false); },
        [](TCanvas* c) {  // auto select: a pointer
            shape(c, clBlack, {{4, 1}, {4, 13}, {7, 10}, {10, 15}, {12, 14}, {9, 9}, {13, 9}});
        },
        [](TCanvas* c) {  // grid options: a small grid
            frame(c, kGrey, 1, 2, 15, 14);
            fill(c, kGrey, 1, 6, 15, 7);
            fill(c, kGrey, 1, 10, 15, 11);
            fill(c, kGrey, 6, 2, 7, 14);
        },
        [](TCanvas* c) {  // update model: a coloured block
            shape(c, kOrange, {{2, 5}, {5, 2}, {14, 2}, {14, 11}, {11, 14}, {2, 14}});
            // Green covers only the front face, so the orange stays visible as the top and right
            // side.
            fill(c, kGreen, 2, 5, 11, 14);
        },
        [](TCanvas* c) {  // restore defaults: a turning arrow
            shape(c, kBlue, {{2, 6}, {7, 1}, {7, 4}, {13, 4}, {13, 13}, {10, 13}, {10, 8}, {7, 8}, {7, 11}});
        },
        [](TCanvas* c) {  // restore colours: a grey block
            shape(c, kGrey, {{2, 5}, {5, 2}, {14, 2}, {14, 11}, {11, 14}, {2, 14}});
        },
    });
}

TCustomImageList* MakeDialogPictures(TComponent* owner)
{
    // The checkbox pictures sit at indexes 8 to 10, so a state's image is 8 plus the state. Shared
    // pictures have other indexes than in MakeColumnsPictures: the plus is 4 here and 0 there.
    std::vector<Painter> painters = {
        property_picture(), material_picture(), classification_picture(), volume_picture(),
        [](TCanvas* c) { plus(c, kGreen); },  [](TCanvas* c) { minus(c, kRed); },
        [](TCanvas* c) { arrow_up(c, kBlue); }, [](TCanvas* c) { arrow_down(c, kBlue); },
        [](TCanvas* c) { checkbox(c, 0); },   [](TCanvas* c) { checkbox(c, 1); },
        [](TCanvas* c) { checkbox(c, 2); },   swatches,
        [](TCanvas* c) { box(c, true); },
    };
    return make_list(owner, painters);
}

} // namespace gui
