#include "gui/column_choosers.h"

#include "model/predicate_gradient.h"
#include "platform/vcl/graphics.h"

namespace gui {

namespace {

// The points' colours side by side in a frame, until the plugin's own bar
// painter is installed.
void draw_points(TCanvas* canvas, const TRect& rect, const predicate::Gradient& gradient)
{
    canvas->Brush()->SetColor(clGray);
    canvas->FrameRect(rect);
    const int n = static_cast<int>(gradient.Points.size());
    if (n == 0 || rect.Width() <= 2)
        return;
    const int inner = rect.Width() - 2;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t color = gradient.Points[static_cast<std::size_t>(i)].Color;
        if (color == 0)
            continue;
        canvas->Brush()->SetColor(static_cast<TColor>(color & 0xFFFFFF));
        canvas->FillRect(TRect(rect.Left + 1 + inner * i / n, rect.Top + 1, rect.Left + 1 + inner * (i + 1) / n,
                               rect.Bottom - 1));
    }
}

ColumnChoosers make_choosers()
{
    ColumnChoosers choosers;
    choosers.DrawGradientBar = draw_points;
    return choosers;
}

} // namespace

ColumnChoosers& Choosers()
{
    static ColumnChoosers choosers = make_choosers();
    return choosers;
}

} // namespace gui
